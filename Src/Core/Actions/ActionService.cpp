#include "Core/Actions/ActionService.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Actions/OutputMonitor.h"
#include "Core/Actions/RootAction.h"
#include "Core/IoC/IoC.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Os/SystemInfo.h"

namespace Norvik::Core {
namespace {

void Update(IActionRegistrationNotifier& notifier, const std::function<void()>& changes) {
  notifier.BeginUpdate();
  try {
    changes();
  } catch (const std::exception&) {
    notifier.EndUpdate();
    throw;
  }
  notifier.EndUpdate();
}

StringView TypeKeyOf(const TCZActionTypeData& type) {
  return type.ActionTypeID.empty() ? type.ActionClass->ClassName() : type.ActionTypeID;
}

}  // namespace

void TCoreActionService::RegisterAction(StringView category, const TClassInfo& actionClass, StringView iconName) {
  if (FByTypeID.contains(actionClass.ClassName())) return;
  const TActionClassInfo& info = ActionInfoOf(actionClass);
  const auto* icons = Os::IsIDE() ? FindValue(FIcons, FCurrentPackageName) : nullptr;
  Add({.ActionClass = &actionClass,
       .Name = String(info.Name),
       .Category = String(category),
       .Package = FCurrentPackageName,
       .Keywords = String(info.Keywords),
       .IconName = String(iconName),
       .ImageIndex = icons ? FImages.Add(LoadIcon(*icons, iconName)) : -1});
  const bool hasStoredName = !actionClass.Head().StoredName.empty();
  TSerializationRegistry::RegisterClass(actionClass, hasStoredName ? StringView() : actionClass.ClassName());
}

void TCoreActionService::RegisterActions(std::span<const TActionRow> rows, TWithPages pages) {
  for (const TActionRow& row : rows) {
    RegisterAction(row.Category, row.Class(), row.Icon);
    if (pages == TWithPages::Yes) RegisterPropertyPages(row.Class(), row.Pages);
  }
}

void TCoreActionService::RegisterCustomAction(const TCustomActionRegoRec& custom) {
  if (FByTypeID.contains(custom.CustomActionID)) return;
  if (custom.SerializeAs.empty()) throw Exception(u"Action [" + custom.Name + u"] had no serialize as value");
  Assert(custom.ActionClass != nullptr, u"A custom action needs a class");
  Add({.ActionClass = custom.ActionClass,
       .Name = custom.Name,
       .Category = custom.Category,
       .Package = custom.Package,
       .ActionTypeID = custom.CustomActionID,
       .Keywords = custom.SearchKeyWords,
       .ImageIndex = FImages.AddInFreeSlot(custom.Bitmap)});
  // A package that is loaded again may have given its actions another technique, and so another class of the same
  // family; a built-in or a plug-in's action keeps its stored name.
  const TClassInfo* stored = TSerializationRegistry::FindClass(custom.SerializeAs).ClassType;
  const TClassInfo* family = custom.ActionClass->Base();
  if (stored && family && stored->InheritsFrom(*family))
    TSerializationRegistry::RegisterProxy(*custom.ActionClass, custom.SerializeAs, {});
  else
    TSerializationRegistry::RegisterClass(*custom.ActionClass, custom.SerializeAs);
}

void TCoreActionService::Add(TCZActionTypeData data) {
  const auto type = std::make_shared<const TCZActionTypeData>(std::move(data));
  FindOrCreateCategory(type->Category).Actions.push_back(type);
  FByName[type->Name] = type;
  FByTypeID[String(TypeKeyOf(*type))] = type;
  for (const auto& notifier : std::vector(FNotifiers)) Update(*notifier, [&] { notifier->ActionRegistered(*type); });
}

void TCoreActionService::UnregisterCustomAction(StringView name, StringView category, StringView customActionID) {
  for (const auto& notifier : std::vector(FNotifiers)) {
    Update(*notifier, [&] { notifier->ActionUnregistered(customActionID); });
  }
  const auto* found = customActionID.empty() ? FindValue(FByName, name) : FindValue(FByTypeID, customActionID);
  if (!found) return;

  const IBuildActionInfo type = *found;
  for (TIndex* index : {&FByName, &FByTypeID}) {
    std::erase_if(*index, [&](const auto& entry) { return entry.second == type; });
  }
  FindOrCreateCategory(category);
  std::erase(FindOrCreateCategory(type->Category).Actions, type);
  if (type->ImageIndex >= 0) FImages.Free(type->ImageIndex);
}

void TCoreActionService::BeginCustomActionsUpdate() {
  for (const auto& notifier : std::vector(FNotifiers)) notifier->BeginCustomActionsUpdate();
}

void TCoreActionService::EndCustomActionsUpdate() {
  for (const auto& notifier : std::vector(FNotifiers)) notifier->EndCustomActionsUpdate();
}

void TCoreActionService::AddNotifier(Ref<IActionRegistrationNotifier> notifier, TReplay replay) {
  FNotifiers.push_back(notifier);
  if (replay == TReplay::No) return;
  Update(*notifier, [&] {
    for (const TBuildActionCategory& category : GetCategories()) {
      for (const IBuildActionInfo& type : category.Actions) notifier->ActionRegistered(*type);
    }
  });
}

void TCoreActionService::RemoveNotifier(const IActionRegistrationNotifier* notifier) {
  std::erase(FNotifiers, notifier);
}

void TCoreActionService::RegisterPropertyPages(const TClassInfo& actionClass, std::vector<TPropertyPageClass> pages) {
  std::ranges::move(pages, std::back_inserter(FPages[&actionClass]));
}

std::vector<TPropertyPageClass> TCoreActionService::GetPropertyPages(const TClassInfo& actionClass) const {
  const auto* pages = FindValue(FPages, &actionClass);
  return pages ? *pages : std::vector<TPropertyPageClass>();
}

void TCoreActionService::UpdateActionImageIndex(ICZAction& action) const {
  action.SetImageIndex(GetImageIndex(action.ClassType()));
}

const TCZActionTypeData& TCoreActionService::Find(const TIndex& index, StringView key) {
  static const TCZActionTypeData none;
  const IBuildActionInfo* type = FindValue(index, key);
  return type ? **type : none;
}

TBuildActionCategory& TCoreActionService::FindOrCreateCategory(StringView name) {
  for (TBuildActionCategory& category : FCategories) {
    if (SameText(category.Name, name)) return category;
  }
  const auto place = std::ranges::lower_bound(FCategories, name, {}, &TBuildActionCategory::Name);
  return *FCategories.insert(place, {.Name = String(name)});
}

Ref<ICoreActionService> ActionService() { return TCoreIoC::Resolve<ICoreActionService>(); }

Ref<ICoreActionService> FindActionService() {
  return TCoreIoC::IsRegistered<ICoreActionService>() ? ActionService() : nullptr;
}

void RegisterActionServiceTypes() {
  if (TCoreIoC::IsRegistered<ICoreActionService>()) return;
  TCoreIoCRegister::RegisterType<ICoreActionService>(TLifetime::Singleton);
  TCoreIoCRegister::RegisterType<ICZActionOutputMonitor>(TLifetime::PerResolve);
  TSerializationRegistry::RegisterClasses<TRootAction, TBuildScript, TCZActionOutputMonitor>();
}

}  // namespace Norvik::Core
