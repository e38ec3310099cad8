#include "Core/Actions/ActionInterfaces.h"
#include "PlugIns/FileAndMiscPackage/Variables/VariableNames.h"

namespace Norvik::FilePackage {
namespace {

class TCZLogVariablesAction final : public TCZAction, public IActionRenameVariableReferences {
  CZ_CLASS(TCZLogVariablesAction, TCZAction)
 public:
  TStringList VariablesToLog;
  bool FailIfNotDefined{true};
  bool LogAllVariables{false};

  String GetFormattedDescription() const override {
    return GetActionName() +
           (LogAllVariables ? u" [All Variables]" : u" [Variables: " + VariablesToLog.GetCommaText() + u"]");
  }
  void RenameVariableReference(const TStringList& renamings) override {
    RenameAll(VariablesToLog, renamings);
    if (SameText(GetDescription(), GetFormattedDescription())) SetDescription({});
  }

 protected:
  bool Execute() override;

 private:
  bool LogSelected();
  String ShownValue(StringView name) const;
};

void TCZLogVariablesAction::Describe(TClassBuilder<TCZLogVariablesAction>& self) {
  using T = TCZLogVariablesAction;
  self.StoredAs(u"action.variables.log")
      .Action({.Name = u"Log Variable Values", .HelpTopic = 6170, .QuickHelp = u"Plugins\\LogVariableValues.html"});
  CZ_PROPERTY(self, VariablesToLog)
      .NotStored()
      .Caption(u"Variables To Log")
      .Help(u"A list of all the variables to log");
  self.Property(
          u"VariableStorageString", [](T& action) { return action.VariablesToLog.GetText(); },
          [](T& action, const String& text) { action.VariablesToLog.SetText(text); })
      .Hidden();
  CZ_PROPERTY(self, FailIfNotDefined)
      .Caption(u"Fail If Not Defined")
      .Help(u"Fail the action if a selected variable isn't defined when the action runs");
  CZ_PROPERTY(self, LogAllVariables)
      .Caption(u"Log All Variables")
      .Help(u"Log all variables that exist when the action runs");
}

String TCZLogVariablesAction::ShownValue(StringView name) const {
  if (GetVariableType(name) == TVariableType::btPassword) return u"*****";
  try {
    return LogAllVariables ? GetVariableAsString(name) : GetVariableValue(name).AsString();
  } catch (const Exception&) {
    return LogAllVariables ? u"(Cannot be represented as a string)" : u"(Cannot be represented as string)";
  }
}

bool TCZLogVariablesAction::LogSelected() {
  SendMessage(u"Current variable values : ");
  for (const String& line : VariablesToLog) {
    const std::optional<String> name = TryExpandExpression(u"Variable to Log", line, TIfBlank::Allow);
    if (!name) return false;
    if (name->empty()) continue;
    if (IsVariableDefined(*name)) {
      SendMessage(*name + u" = " + ShownValue(*name));
    } else {
      SendMessage(u"Variable " + *name + u" not defined.", FailIfNotDefined ? Error : Warning);
      if (FailIfNotDefined) return false;
    }
  }
  return true;
}

bool TCZLogVariablesAction::Execute() {
  if (LogAllVariables) {
    SendMessage(u"All variable values : ");
    for (const String& name : SortedVariableNames(*this)) SendMessage(name + u" = " + ShownValue(name));
  } else if (!LogSelected()) {
    return false;
  }
  SendMessage(u"Success", Success);
  return true;
}

}  // namespace

const TClassInfo& LogVariablesAction() { return TCZLogVariablesAction::Class(); }

}  // namespace Norvik::FilePackage
