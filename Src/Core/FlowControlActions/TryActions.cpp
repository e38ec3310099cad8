// The four actions that mark a try statement, and Raise Exception. Where the run goes is the runner's decision: see
// Stepping/BlockStack.h.

#include "Core/Actions/ActionInterfaces.h"
#include "Core/FlowControlActions/FlowControlAction.h"
#include "Core/FlowControlActions/Registration.h"
#include "Core/Stepping/BlockStack.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TCZActionType;

// A null action is of no type, so a missing sibling fails the test just as a wrong one does.
bool IsOneOf(const ICZAction* action, TSet<TCZActionType> types) {
  return action && types.Contains(action->GetActionType());
}

// Base of Try, Catch, Finally and End. A subclass supplies the structure check, and both Validate
// and Execute use it, so a broken statement is reported in validation and also fails the action
// when it runs. A subclass with its own Execute has to call this one first and stop when it
// returns false.
class TCZExceptionBlockAction : public TCZFlowControlAction {
  CZ_CLASS(TCZExceptionBlockAction, TCZFlowControlAction)
 protected:
  /// What is wrong with the statement around the action; empty when nothing is.
  virtual StringView CheckProjectStructure() = 0;

  bool Execute() override {
    const StringView problem = CheckProjectStructure();
    return problem.empty() || Fail(problem);
  }

  bool Validate(ICZActionValidationError& error) override {
    const StringView problem = CheckProjectStructure();
    if (!problem.empty()) error.AddError(u"Project Structure", problem);
    return problem.empty();
  }

  // Looks at the nearest active sibling before the action and no further. The problem comes back
  // as a view, so the text passed in must outlive the call, as the literals used here do.
  StringView MustFollow(TSet<TCZActionType> types, StringView problem) const {
    return IsOneOf(PrevActiveSibling(*this), types) ? u"" : problem;
  }
};

void TCZExceptionBlockAction::Describe(TClassBuilder<TCZExceptionBlockAction>& self) {
  self.Action({.HelpTopic = 3060, .QuickHelp = u"trycatchfinally.html", .Keywords = u"Try Catch Finally End"});
}

class TCZTryAction final : public TCZExceptionBlockAction {
  CZ_CLASS(TCZTryAction, TCZExceptionBlockAction)
 public:
  TCZActionType GetActionType() const override { return atTryAction; }

 protected:
  // Judges the statement as a whole, and the order of the tests picks the message. A matching End
  // settles it at once. Without one, a missing Catch and Finally is named first, then a Catch that
  // directly follows the Finally, which would otherwise be reported as a missing End.
  StringView CheckProjectStructure() override {
    const TTryStatement statement(*this);
    if (statement.End) return {};
    if (!statement.Catch && !statement.Finally) return u"Next Sibling Action not Catch or Finally";
    if (statement.Finally && IsOneOf(NextActiveSibling(*statement.Finally), {atCatchAction}))
      return u"Catch Action must be before Finally Action";
    return u"No Matching End Action Found";
  }

  bool Execute() override {
    if (!Inherited::Execute()) return false;
    // The count holds the retries, while the message also counts the first run. With a retry count
    // of 1 and a MaxRetryAttempts of 3 it reads "try 2 of 4".
    if (GetRetryCount() > 0)
      SendMessage(Format(u"Retrying Try block (try %u of %u)...", GetRetryCount() + 1ull, MaxRetryAttempts + 1ull));
    return true;
  }
};

void TCZTryAction::Describe(TClassBuilder<TCZTryAction>& self) {
  self.StoredAs(u"action.try").Action({.Name = u"Try"});
}

// Receives a failure through Catch() and writes it to the user's variables when it executes.
// FCaught is the sign that there is something to handle, so Catch() has to be called before
// Execute.
class TCZExceptAction final : public TCZExceptionBlockAction, public ICZCatchAction {
  CZ_CLASS(TCZExceptAction, TCZExceptionBlockAction)
 public:
  String ErrorsVariableName;
  String ErrorActionVariableName;
  bool AppendErrors{false};

  TCZActionType GetActionType() const override { return atCatchAction; }
  void Catch(StringView actionDescription, StringView errors, const Os::TTrace& trace) override {
    // The texts are copied, since the views need not outlive the call.
    FCaught = {String(actionDescription), String(errors), trace};
  }

  void ResetBuildStatus() override {
    Inherited::ResetBuildStatus();
    // A failure left from an earlier run must not make this Catch run in the next one.
    FCaught.reset();
  }

 protected:
  void EndAction(bool actionResult) override {
    // The failure is used up when the action ends. A Catch that is reached again, as inside a
    // loop, is then skipped unless a new failure has come in.
    FCaught.reset();
    Inherited::EndAction(actionResult);
  }

  StringView CheckProjectStructure() override { return MustFollow({atTryAction}, u"Previous Sibling not Try Action"); }

  bool Execute() override {
    if (!Inherited::Execute()) return false;
    // Nothing was caught, which is the normal course. The variables keep their values and the
    // result is a success.
    if (!FCaught) {
      SetActionStatus(bsCompletedSkipped);  // which also keeps the children from running
      return true;
    }
    // The errors go on with what they were written with, after earlier ones with what those were.
    const Os::TTracedText caught(FCaught->Errors, FCaught->Trace);
    const Os::TTracedText earlier = AppendErrors ? GetTracedVariable(ErrorsVariableName) : Os::TTracedText();
    // Earlier errors "A" and new errors "B" give "A", a line break and "B". When the variable was
    // empty no break is added, so the text does not start with a blank line.
    SetTracedVariable(ErrorsVariableName, earlier.empty() ? caught : earlier + LineBreak + caught);
    SetVariable(ErrorActionVariableName, FCaught->Description);
    return true;
  }

 private:
  // Holds a value from Catch() until EndAction or ResetBuildStatus clears it.
  std::optional<TErrorTexts> FCaught;
};

void TCZExceptAction::Describe(TClassBuilder<TCZExceptAction>& self) {
  self.StoredAs(u"action.catch").Action({.Name = u"Catch", .Keywords = u"Try Catch Finally End Except"});
  CZ_PROPERTY(self, ErrorsVariableName).NamesVariable().Help(u"The variable that receives the errors of the failure");
  CZ_PROPERTY(self, ErrorActionVariableName)
      .NamesVariable()
      .Help(
          u"The variable that receives the Description of the action that failed, expanded, or without one its "
          u"automatic description; not its Action Log Title");
  CZ_PROPERTY(self, AppendErrors)
      .Help(u"Append the errors to the variable's value, after a line break, instead of replacing it");
}

class TCZFinallyAction final : public TCZExceptionBlockAction {
  CZ_CLASS(TCZFinallyAction, TCZExceptionBlockAction)
 public:
  TCZActionType GetActionType() const override { return atFinallyAction; }

 protected:
  StringView CheckProjectStructure() override {
    // Catch is optional, so a Finally may follow the Try directly.
    return MustFollow({atTryAction, atCatchAction}, u"Previous Sibling not Try or Except Action");
  }
};

void TCZFinallyAction::Describe(TClassBuilder<TCZFinallyAction>& self) {
  self.StoredAs(u"action.finally").Action({.Name = u"Finally"});
}

class TCZEndBlockAction final : public TCZExceptionBlockAction {
  CZ_CLASS(TCZEndBlockAction, TCZExceptionBlockAction)
 public:
  TCZActionType GetActionType() const override { return atEndAction; }

 protected:
  StringView CheckProjectStructure() override {
    // End cannot follow Try directly: a statement needs a Catch or a Finally.
    return MustFollow({atCatchAction, atFinallyAction}, u"Previous Sibling not Catch or Finally Action");
  }
};

void TCZEndBlockAction::Describe(TClassBuilder<TCZEndBlockAction>& self) {
  self.StoredAs(u"action.end").Action({.Name = u"End"});
}

// Fails on purpose with the user's message. The trace of the expanded message is kept, so that
// GetErrorTrace can hand it on with the failure.
class TCZRaiseExceptionAction final : public TCZFlowControlAction {
  CZ_CLASS(TCZRaiseExceptionAction, TCZFlowControlAction)
 public:
  String ExceptionMessage{u"Exception raised"};

  bool GetIsErrorFatal() const override { return false; }
  // Shows the message as written, with its variables not expanded.
  String GetFormattedDescription() const override { return GetActionName() + u" [" + ExceptionMessage + u"]"; }
  Os::TTrace GetErrorTrace() const override { return FMessageTrace; }

 protected:
  // No path returns true. A message that cannot be expanded, or that expands to nothing, fails the
  // action without a call to Fail here.
  bool Execute() override {
    const std::optional<Os::TTracedText> text = TryExpandTraced(u"ExceptionMessage", ExceptionMessage);
    if (!text || text->empty()) return false;
    // Set before Fail, so that GetErrorTrace already answers for this message while the failure is
    // being reported.
    FMessageTrace = text->Trace();
    return Fail(text->Text());
  }

 private:
  /// The record of the message.
  Os::TTrace FMessageTrace;
};

void TCZRaiseExceptionAction::Describe(TClassBuilder<TCZRaiseExceptionAction>& self) {
  self.StoredAs(u"action.raise")
      .Action({.Name = u"Raise Exception",
               .HelpTopic = 3190,
               .QuickHelp = u"RaiseException.html",
               .Keywords = u"Try Catch Finally End Throw Raise"});
  CZ_PROPERTY(self, ExceptionMessage)
      .Caption(u"Exception Message")
      .Help(u"A message to store in the log when the action runs");
}

}  // namespace

// The classes sit in an unnamed namespace, so these functions are what the table of actions
// reaches them by.
const TClassInfo& TryAction() { return TCZTryAction::Class(); }
const TClassInfo& CatchAction() { return TCZExceptAction::Class(); }
const TClassInfo& FinallyAction() { return TCZFinallyAction::Class(); }
const TClassInfo& EndBlockAction() { return TCZEndBlockAction::Class(); }
const TClassInfo& RaiseExceptionAction() { return TCZRaiseExceptionAction::Class(); }

}  // namespace Norvik::Core
