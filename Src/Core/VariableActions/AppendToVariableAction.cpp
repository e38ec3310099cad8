/*
 * Defines the action that appends text, after an optional separator, to an existing variable.
 * Loading first turns the separator flags of older files into `Separator`, the only form that
 * `Execute` reads. `Execute` then checks the variable, expands the text if asked, and hands text
 * and separator to the variable namespace in one call. Every failure it detects or catches ends in
 * the same message with a differing reason.
 */
#include "Core/Actions/Action.h"
#include "Core/VariableActions/Registration.h"
#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {
namespace {

CZ_ENUM(TAppendSeparator, sepNone, sepCRLF, sepTab);
using enum TAppendSeparator;

/// Adds to a variable's text in one step, so that parallel branches lose nothing.
class TAppendToVariableAction final : public TCZAction {
  CZ_CLASS(TAppendToVariableAction, TCZAction)
 public:
  String VariableName;
  String NewValue;
  bool ExpandVariables{true};
  TAppendSeparator Separator{sepNone};

  String GetFormattedDescription() const override { return GetActionName() + u"[" + VariableName + u"]"; }
  bool FreesOnlyMemory() const override { return true; }
  void Loaded() override {
    Inherited::Loaded();
    // Without either flag the loaded `Separator` stands; with both, the line break wins.
    if (FSeparateWithCRLF || FSeparateWithTAB) Separator = FSeparateWithCRLF ? sepCRLF : sepTab;
  }

 protected:
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override {
    // Both properties are checked before returning, so a user who left out both sees both problems
    // at once.
    if (VariableName.empty()) error.AddError(u"VariableName", u"No variable Selected");
    if (NewValue.empty()) error.AddError(u"Text to Append", u"No text provided.");
    return !VariableName.empty() && !NewValue.empty();
  }

 private:
  // As older files give the separator.
  bool FSeparateWithCRLF{false};
  bool FSeparateWithTAB{false};
};

void TAppendToVariableAction::Describe(TClassBuilder<TAppendToVariableAction>& self) {
  using T = TAppendToVariableAction;
  self.StoredAs(u"action.variable.append")
      .Action({.Name = u"Append To Variable",
               .QuickHelp = u"Plugins\\AppendVariable.html",
               .Keywords = u"Assign Modify Set Variable"});
  // The old names are still accepted on loading but not written back, so a saved project holds
  // only `Separator` and `VariableName`.
  self.Property(u"SeparateWithCRLF", &T::FSeparateWithCRLF).NotStored().Hidden();
  self.Property(u"SeparateWithTAB", &T::FSeparateWithTAB).NotStored().Hidden();
  // Fills the same field as `VariableName`, so this older name needs no conversion in `Loaded`.
  self.Property(u"TheVariable", &T::VariableName).NamesVariable().NotStored().Hidden();
  CZ_PROPERTIES(self, ExpandVariables, NewValue);
  CZ_PROPERTY(self, VariableName).NamesVariable();
  CZ_PROPERTY(self, Separator);
}

bool TAppendToVariableAction::Execute() {
  const auto unable = [&](StringView why) {
    // Shows the text as it was entered, with its references not expanded.
    return Fail({u"Unable to Append to Variable : " + VariableName + u" to : " + NewValue, why});
  };
  if (VariableName.empty()) return unable(u"No Variable specified");
  // Appending does not create a variable: one that is not defined or not in scope fails the
  // action.
  if (!IsVariableDefined(VariableName)) return unable(u"Variable " + VariableName + u" is not defined or in scope.");
  try {
    // Passed along with the text rather than appended on its own, so that no other branch's text
    // can come between the two.
    const StringView separator = Separator == sepCRLF ? LineBreak : Separator == sepTab ? u"\t" : u"";
    if (!ExpandVariables) {
      // The text as it stands, whose references the value's readings expand.
      GetVariableNameSpace()->AppendToVariable(VariableName, separator, Os::TTracedText::Data(NewValue));
    } else {
      // What the text was written with goes with it, wherever a piece of the value is used.
      GetVariableNameSpace()->AppendToVariable(VariableName, separator, ExpandTraced(NewValue));
    }
  } catch (const std::exception& error) {
    return unable(ExceptionMessage(error));
  }
  SendMessage(u"Value appended to variable : " + VariableName, Success);
  return true;
}

}  // namespace

const TClassInfo& AppendToVariableAction() { return TAppendToVariableAction::Class(); }

}  // namespace Norvik::Core
