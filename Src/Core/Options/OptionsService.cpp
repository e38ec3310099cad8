#include "Core/Options/OptionsService.h"

#include "Core/IoC/IoC.h"
#include "Core/ScriptObjects/DispatchWrapper.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptItems.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Utils/Diagnostics.h"
#include "Platform/Crypto/PassPhrase.h"

namespace Norvik::Core {
namespace {

String RegistrationName(StringView category, StringView name) { return category + u"\\" + name; }

auto* FindRegistration(auto& registrations, StringView name) {
  const auto found = std::ranges::find_if(registrations, [&](const auto& info) { return SameText(info.Name, name); });
  return found == registrations.end() ? nullptr : &*found;
}

class TOptionsAPIGlobalWrapper final : public TGlobalWrapper {
  CZ_CLASS(TOptionsAPIGlobalWrapper, TGlobalWrapper)

  static Variant GetOptionsObject(const String& name) {
    const Ref<ICZOptionsObject> options = OptionsService().FindOptionsObject(name);
    return options ? CoreScriptingService().GetDispatchWrapper(&*options) : Variant::Null();
  }
};

void TOptionsAPIGlobalWrapper::Describe(TClassBuilder<TOptionsAPIGlobalWrapper>& self) {
  self.Row(StaticScriptMethod(u"GetOptionsObject", &GetOptionsObject, u"Name").Published());
}

/// A misspelt name would leave the built-in pass phrase in use while the user believes it replaced.
void WarnOfUnknownPassPhrase(const TCZOptionsStore& store, StringView name) {
  const String text = Format(u"The section Keys of %s names \"%s\", which is no pass phrase, and is ignored.",
                             store.GetFilename(), name) +
                      u" The names are " + Join(Crypto::PassPhraseNames(), u", ") + u".";
  try {
    ReportGlobalError(text);
  } catch (const Exception&) {
    TDiagnostics::Log()->Log(ILogger::TLevel::Warning, text);
  }
}

void LoadPassPhrases(TCZOptionType type) {
  TCZOptionsStore store(type);
  store.SetKey(u"Keys");
  for (const String& name : store.ReadCurrentSectionNames()) {
    if (const auto row = Crypto::FindPassPhrase(name)) {
      Crypto::SetPassPhrase(*row, store.ReadString(name));
    } else {
      WarnOfUnknownPassPhrase(store, name);
    }
  }
}

}  // namespace

void TOptionsService::RegisterOptions(const TClassInfo& optionsClass, StringView iconName) {
  const TOptionsClassInfo& info = OptionsInfoOf(optionsClass);
  RegisterCustomOptions({.OptionClass = &optionsClass,
                         .Name = RegistrationName(info.Category, info.Name),
                         .Category = String(info.Category),
                         .IconName = String(iconName),
                         .SearchKeyWords = String(info.SearchKeyWords)});
}

void TOptionsService::RegisterCustomOptions(TOptionInfo info) {
  const std::lock_guard guard(FLock);
  if (!FindRegistration(FRegistrations, info.Name)) FRegistrations.push_back(std::move(info));
  FList = nullptr;
}

void TOptionsService::RegisterOptionPages(const TClassInfo& optionsClass, const TOptionPages& pages) {
  const TOptionsClassInfo& info = OptionsInfoOf(optionsClass);
  AddPages(RegistrationName(info.Category, info.Name), pages);
}

void TOptionsService::RegisterOptionPagesFor(const ICZOptionsObject& options, const TOptionPages& pages) {
  AddPages(RegistrationName(options.GetOptionsCategory(), options.GetOptionsName()), pages);
}

void TOptionsService::AddPages(StringView name, const TOptionPages& pages) {
  const std::lock_guard guard(FLock);
  if (TOptionInfo* info = FindRegistration(FRegistrations, name))
    info->Pages.insert(info->Pages.end(), pages.begin(), pages.end());
}

std::vector<TOptionInfo> TOptionsService::GetOptionInfos() const {
  const std::lock_guard guard(FLock);
  return FRegistrations;
}

std::optional<TOptionInfo> TOptionsService::GetOptionInfoFor(const ICZOptionsObject& options) const {
  const String name = RegistrationName(options.GetOptionsCategory(), options.GetOptionsName());
  const std::lock_guard guard(FLock);
  const TOptionInfo* info = FindRegistration(FRegistrations, name);
  return info ? std::optional(*info) : std::nullopt;
}

Ref<ICZOptionsList> TOptionsService::GetOptionsList() {
  const std::lock_guard guard(FLock);
  if (FList) return FList;
  // In place before it loads, since one object may consult another meanwhile.
  const Ref<ICZOptionsList> list = FList = New<TCZOptionsList>(FRegistrations);
  try {
    list->LoadOptions();
  } catch (...) {
    FList = nullptr;
    throw;
  }
  return list;
}

void TOptionsService::ResetRegisteredOptionsList() {
  const std::lock_guard guard(FLock);
  FList = nullptr;
}

Ref<ICZOptionsObject> TOptionsService::GetOptionsObject(StringView category, StringView name) {
  return GetOptionsList()->GetOptionsObject(category, name);
}

IOptionsService& OptionsService() {
  static const auto& service = *new Ref<TOptionsService>(New<TOptionsService>());
  return *service;
}

void RegisterOptionsServiceTypes() {
  TCoreIoCRegister::RegisterType<IOptionsService>(TLifetime::Singleton,
                                                  [] { return Ref<IInterface>(&OptionsService()); });
}

void InitOptionsService() {
  LoadPassPhrases(TCZOptionType::ktMachine);
  LoadPassPhrases(TCZOptionType::ktUser);
  CoreScriptingService().RegisterGlobalWrapper(TOptionsAPIGlobalWrapper::Class());
}

void ShutDownOptionsService() {
  OptionsService().ResetRegisteredOptionsList();
  TCZOptionsStore::ForgetFiles();
}

}  // namespace Norvik::Core
