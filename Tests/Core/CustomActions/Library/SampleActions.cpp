// A library of native custom actions that the ProgID table can load: a standard action, an iterator over "a", "b" and
// "c", a standard action that tries the context that the first one kept, and one that runs the program in its
// property "Path".

#include "Core/CustomActions/Contexts.h"
#include "Core/ScriptObjects/CustomActionInterfaces.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Platform/Automation/ProgIDTable.h"

namespace Norvik::Core {
namespace {

/// Kept beyond the call that it served, which user code must not do.
Ref<ICustomActionExecuteContext> KeptContext;

// Shows that a native action can read its properties and write to the log, and then plants its
// context for TKeptContextUser to try in a later action.
class TGreeting final : public TWeakReferencedObject, public ICustomAction {
 public:
  bool Validate(ICustomActionValidateContext&) override { return true; }
  bool Execute(ICustomActionExecuteContext& context) override {
    const String name = context.Properties()->Get(u"Variable").GetAsString();
    context.ActionInfo()->PrivateSendLogMessage(u"Hello from the library, " + name, TStatusTag::Information);
    // The new reference keeps the context object alive after Execute returns, so a later use meets
    // an object that still exists rather than freed memory.
    KeptContext = Ref(&context);
    return true;
  }
  bool GetCanTerminate() override { return false; }
  void Terminate(ICustomActionExecuteContext&) override {}
};

// InitialiseIterator fills the list once and GetCurrentValue only reads it, so both calls need the
// same list.
class TLetters final : public TWeakReferencedObject, public ICustomIteratorAction {
 public:
  bool Validate(ICustomActionValidateContext&) override { return true; }
  bool InitialiseIterator(ICustomActionExecuteContext&, TStringsObject& items) override {
    for (const StringView letter : {u"a", u"b", u"c"}) items.Lines.Add(letter);
    return true;
  }
  String GetCurrentValue(ICustomActionExecuteContext&, TStringsObject& items, int iteration) override {
    // Iterations count from 1 and lines from 0: iteration 1 gives a and iteration 3 gives c.
    return items.Lines[iteration - 1];
  }
  bool IsVariableCompulsory(ICustomActionExecuteContext&) override { return true; }
};

// Reports in the log what came of using the kept context: that there was none, that the call went
// through, or the message of the exception it raised.
class TKeptContextUser final : public TWeakReferencedObject, public ICustomAction {
 public:
  bool Validate(ICustomActionValidateContext&) override { return true; }
  bool Execute(ICustomActionExecuteContext& context) override {
    String outcome = u"none kept";
    // The exchange empties the global in the same step, so the reference is dropped at the end of
    // this block and a second run reports that none was kept.
    if (const Ref<ICustomActionExecuteContext> kept = std::exchange(KeptContext, nullptr)) {
      try {
        kept->ActionInfo()->PrivateSendLogMessage(u"reached", TStatusTag::Information);
        outcome = u"reached";
      } catch (const Exception& error) {
        outcome = error.Message();
      }
    }
    // This goes through the context of the current call, so the outcome can be logged even when
    // the kept one refuses.
    context.ActionInfo()->PrivateSendLogMessage(u"Kept context: " + outcome, TStatusTag::Information);
    return true;
  }
  bool GetCanTerminate() override { return false; }
  void Terminate(ICustomActionExecuteContext&) override {}
};

// Names the program through its property and leaves the start directory, command line and options
// as they come. Only the exit code decides about success.
class TTool final : public TWeakReferencedObject, public ICustomExecuteAction {
 public:
  bool Validate(ICustomActionValidateContext&) override { return true; }
  String GetExecutablePath(ICustomActionExecuteContext& context) override {
    return context.Properties()->Get(u"Path").GetAsString();
  }
  String GetStartDir(ICustomActionExecuteContext&) override { return {}; }
  bool GetCommandLine(ICustomActionExecuteContext&, TCommandLine&) override { return true; }
  bool BeforeExecute(ICustomActionExecuteContext&, TCommandLine&, TCustomExecuteOptions&) override { return true; }
  void OnStdOut(ICustomActionExecuteContext& context, StringView text) override {
    // The prefix sets the program's output apart from other log lines; what it writes to the error
    // stream is dropped.
    context.ActionInfo()->PrivateSendLogMessage(u"out: " + text, TStatusTag::Information);
  }
  void OnStdErr(ICustomActionExecuteContext&, StringView) override {}
  bool InterpretResult(ICustomActionExecuteContext&, int exitCode) override { return exitCode == 0; }
  bool OnSuccess(ICustomActionExecuteContext&, int) override { return true; }
  // Returning false leaves the failure standing, so an exit code other than 0 is not turned into a
  // success.
  bool OnFailure(ICustomActionExecuteContext&, int) override { return false; }
};

}  // namespace
}  // namespace Norvik::Core

// Creates the object for a class ID. An unknown ID leaves the caller's reference as it was, so the
// caller should pass an empty one to be able to tell.
void CZCreateObject(const char16_t* classID, Norvik::Ref<Norvik::IInterface>* object) {
  using namespace Norvik;
  using namespace Norvik::Core;
  // The view makes the comparisons below compare text; two raw pointers would be compared by
  // address. The ID has to be null-terminated and include its braces.
  const StringView id = classID;
  if (id == u"{0B0B0B0B-0000-0000-0000-000000000001}") *object = New<TGreeting>();
  if (id == u"{0B0B0B0B-0000-0000-0000-000000000002}") *object = New<TLetters>();
  if (id == u"{0B0B0B0B-0000-0000-0000-000000000003}") *object = New<TKeptContextUser>();
  if (id == u"{0B0B0B0B-0000-0000-0000-000000000004}") *object = New<TTool>();
}
