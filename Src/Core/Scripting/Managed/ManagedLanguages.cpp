#include "Core/Scripting/Managed/ManagedLanguages.h"

#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/Managed/ManagedScriptEngine.h"

namespace Norvik::Core {
namespace {

constexpr TManagedLanguageRow PowerShell{.Language = u"PowerShell",
                                         .Program = u"pwsh",
                                         .Options = u"-NoLogo -NoProfile -NonInteractive -File",
                                         .HostScript = u"PowerShellHost.ps1",
                                         .NotInstalled = u"Microsoft PowerShell is not installed or is not accessible.",
                                         .Assignment = u"$Result = ",
                                         .ToCondition = LenientBoolean,
                                         .EventHeader =
                                             [](StringView, std::span<const String> parameters) {
                                               return parameters.empty() ? String()
                                                                         : u"Parameters : $" + Join(parameters, u", $");
                                             },
                                         .DefinitionHeader = [](StringView, StringView) { return String(); }};

String PythonHeader(StringView name, StringView parameters) { return u"def " + name + u"(" + parameters + u"):"; }

constexpr TManagedLanguageRow Python{
    .Language = u"Python",
    .Program = u"python3",
    .Options = u"",
    .HostScript = u"PythonHost.py",
    .NotInstalled = u"Dynamic Language Runtime is not installed or is not accessible.",
    .Assignment = u"Result = ",
    .ToCondition = [](const Variant& result) { return result.AsBoolean(); },
    .EventHeader =
        [](StringView name, std::span<const String> parameters) {
          return PythonHeader(name, Join(parameters, u", ")) +
                 u" #NOTE : Iron Python causes memory leaks, we recommend not using Python until further notice";
        },
    .DefinitionHeader = PythonHeader};

class TManagedLanguage final : public TCZScriptEngineClass {
 public:
  explicit TManagedLanguage(const TManagedLanguageRow& row) : FRow(row) {}

  Ref<TCZScriptEngine> CreateEngine() const override { return New<TCZManagedScriptEngine>(*this, FRow); }
  StringView EngineLanguage() const override { return FRow.Language; }
  bool CanBeCached() const override { return false; }

  String GetScriptHeader(StringView procedureName, std::span<const TScriptParam> parameters,
                         TVarParameters) const override {
    std::vector<String> names;
    for (const TScriptParam& parameter : parameters) names.push_back(parameter.Name);
    return FRow.EventHeader(procedureName, names);
  }
  String GetScriptFooter() const override { return {}; }
  String GetScriptFunctionFooter() const override { return {}; }
  String GetActionDefScriptProcHeader(StringView procedureName, StringView methodPrefix,
                                      const TStringList& parameters) const override {
    return FRow.DefinitionHeader(methodPrefix + procedureName, GenerateParameterString(parameters, u", "));
  }
  String GetActionDefScriptFunctionHeader(StringView procedureName, StringView methodPrefix,
                                          const TStringList& parameters) const override {
    return GetActionDefScriptProcHeader(procedureName, methodPrefix, parameters);
  }
  String GetCommentToken() const override { return u"#"; }

 private:
  const TManagedLanguageRow& FRow;
};

}  // namespace

bool LenientBoolean(const Variant& value) {
  return value.Type() == TVarType::Boolean ? value.AsBoolean() : !value.IsEmpty() && !value.IsNull();
}

void RegisterManagedScriptEngines() {
  static const auto& languages = *new std::array{TManagedLanguage(PowerShell), TManagedLanguage(Python)};
  for (const TManagedLanguage& language : languages) TCoreScripting::Provider().RegisterEngineClass(language);
}

}  // namespace Norvik::Core
