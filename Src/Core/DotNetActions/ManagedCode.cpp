/*
 * Calls the managed class behind an action through the interface of its contract, or through
 * optional design-time, rename and mailbox interfaces. The object is created by the first call
 * that needs it, shared under FLock, and dropped by NotifyUnloadPending, after which the next such
 * call creates a new one. Calls during a run go through Run, which logs a failure and raises an
 * exception with an empty message, so that callers know it has been reported. Validation reports
 * to its context instead, and design-time calls raise with the full text.
 */
#include "Core/DotNetActions/ManagedCode.h"

#include "Core/Process/CommandLineBuilder.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {

TManagedCode::TManagedCode(TCZAction& action, Ref<IPropertyStore> properties, String assembly, String className,
                           TContract contract)
    : FAction(&action),
      FProperties(std::move(properties)),
      FAssembly(std::move(assembly)),
      FClassName(std::move(className)),
      FContract(contract) {}

// For calls that make sense only if the object was already created: unlike GetActionObject, it
// never loads an assembly.
Ref<TManagedObject> TManagedCode::ExistingObject() {
  const std::lock_guard lock(FLock);
  return FActionObject;
}

Ref<TManagedObject> TManagedCode::GetActionObject() try {
  // Held while the assembly loads, so that two threads cannot create two objects. A null result is
  // not remembered; the next call tries again.
  const std::lock_guard lock(FLock);
  if (!FActionObject) FActionObject = CoreAssemblyCache().LoadAssembly(FAssembly)->CreateInstance(FClassName);
  return FActionObject;
} catch (const ECLRException& error) {
  // A type of its own lets OnPropertiesChanged ignore a failed load while it still passes on
  // errors from the method itself.
  throw EAssemblyLoadException(error.Message());
}

std::vector<Variant> TManagedCode::Call(TManagedObject& object, StringView method,
                                        std::vector<Variant> arguments) const {
  if (!object.Supports(FContract.Name))
    throw Exception(u"Action does not implement the " + FContract.Caption + u" interface");
  return object.Invoke(FContract.Name, method, std::move(arguments));
}

void TManagedCode::LogError(StringView text) const {
  // The reference does not keep the action alive; once the action is gone, the text is dropped.
  if (const Ref<TCZAction> action = FAction.Data()) action->SendMessage(text, TStatusTag::Error);
}

std::vector<Variant> TManagedCode::Run(StringView method, std::vector<Variant> arguments, StringView lead) {
  // Outside the try block, so a failed load leaves with its own message and unlogged, for the
  // caller to report.
  const Ref<TManagedObject> object = GetActionObject();
  if (!object) throw Exception(u"Unable to create an instance of " + FClassName);
  try {
    return Call(*object, method, std::move(arguments));
  } catch (const Exception& error) {
    LogError(u"Error executing Action : " + lead + error.Message());
    if (const auto* managed = dynamic_cast<const ECLRException*>(&error)) {
      LogError(u"Source     : " + managed->Source);
      if (!managed->StackTrace.empty()) LogError(u"StackTrace : " + managed->StackTrace);
    }
    // Empty on purpose: the details are in the log, and TCZDotNetBackedAction::Execute adds
    // nothing to an empty message.
    throw Exception({});
  }
}

bool TManagedCode::Ask(StringView method, TRun& context, const Variant& argument) {
  return Run(method, {Ref(&context), argument})[0].AsBoolean();
}

bool TManagedCode::Validate(ICustomActionValidateContext& context) {
  const Ref<TManagedObject> object = GetActionObject();
  if (!object) {
    // Nothing is logged here; problems become entries in the validation result. A failed load is
    // not caught and reaches the caller.
    context.SendValidationErrorMessage(u"Unable to create an instance of ", FClassName);
    return false;
  }
  try {
    // ECLRException must be caught before its base Exception, or the source and stack trace would
    // be lost.
    return Call(*object, u"Validate", {Ref(&context)})[0].AsBoolean();
  } catch (const ECLRException& error) {
    context.SendValidationErrorMessage(u"Error executing Action", error.Message());
    context.SendValidationErrorMessage(u"Source", error.Source);
    if (!error.StackTrace.empty()) context.SendValidationErrorMessage(u"StackTrace", error.StackTrace);
  } catch (const Exception& error) {
    context.SendValidationErrorMessage(FContract.Name == Program.Name ? u"Error" : u"Error executing Action",
                                       error.Message());
  }
  return false;
}

void TManagedCode::Terminate(TRun& context) try {
  // Stopping must not load the assembly just to tell it to stop. Failures are logged and not
  // raised.
  if (const Ref<TManagedObject> object = ExistingObject(); object && FCanTerminate)
    Call(*object, u"Terminate", {Ref(&context)});
} catch (const Exception& error) {
  LogError(u"Error executing Action : " + error.Message());
}

String TManagedCode::GetExecutablePath(TRun& context) {
  String path = Run(u"GetExecutablePath", {Ref(&context)})[0].AsString();
  // Trimming serves only the test: a path of blanks counts as not set, but a usable one is
  // returned as it came.
  if (!TrimmedView(path).empty()) return path;
  LogError(u"Executable Path not set");
  throw Exception({});
}

bool TManagedCode::GetCommandLine(TRun& context, TCommandLine& commandLine) {
  return Ask(u"GetCommandLine", context, Ref(&commandLine));
}

bool TManagedCode::BeforeExecute(TRun& context, TCommandLine& commandLine, TCustomExecuteOptions& options) {
  // Whatever the caller had set, the managed method is shown false and must ask for this itself.
  options.RedirectStdErr = false;
  // The order is that of the managed method's parameters, and the answers are read back in the
  // same order.
  const std::array flags{&options.RedirectStdOut, &options.RedirectStdErr, &options.LiveCapture, &options.HideWindow,
                         &options.WaitForCompletion};
  std::vector<Variant> arguments{Ref(&context), Ref(&commandLine)};
  for (const bool* flag : flags) arguments.emplace_back(*flag);
  const std::vector<Variant> answers = Run(u"BeforeExecute", std::move(arguments));
  // The first answer is the method's result and the flags follow, so LiveCapture, at index 2, is
  // read from answer 3. Pointers let the new values land in the caller's options.
  for (size_t i = 0; i < flags.size(); ++i) *flags[i] = answers.at(i + 1).AsBoolean();
  // Output can be passed on live only while somebody waits for the program.
  FLiveCapture = options.LiveCapture && options.WaitForCompletion;
  // Once the program is left to itself, there is nothing for the action to stop.
  if (!options.WaitForCompletion) context.Action()->SetCanTerminate(false);
  return answers[0].AsBoolean();
}

void TManagedCode::OnStdOut(TRun& context, StringView text) {
  // Without live capture empty text is not worth a call; with it, an empty piece is passed on too.
  if (FLiveCapture || !text.empty()) Run(u"OnStdOut", {Ref(&context), text});
}

bool TManagedCode::InitialiseIterator(TRun& context, TStringsObject& items) {
  return Run(u"InitialiseIterator", {Ref(&context), Ref(&items)}, u"Error occurred in OnInitialiseIterator: ")[0]
      .AsBoolean();
}

String TManagedCode::GetCurrentValue(TRun& context, TStringsObject& items, int iteration) {
  return Run(u"GetCurrentValue", {Ref(&context), Ref(&items), iteration}, u"Error calling OnGetCurrentValue: ")[0]
      .AsString();
}

bool TManagedCode::IsVariableCompulsory(TRun& context) {
  return Run(u"IsVariableCompulsory", {Ref(&context)})[0].AsBoolean();
}

namespace {

/// The message, its source and its stack trace, a line each.
String WithOrigin(const ECLRException& error) {
  return error.Message() + u"\r\nSource : " + error.Source + LineBreak +
         (error.StackTrace.empty() ? String() : u"StackTrace : " + error.StackTrace);
}

}  // namespace

void TManagedCode::Notify(StringView event, ICustomActionDesignTimeContext& context) {
  constexpr StringView Interface = u"ICustomActionDesignTime";
  // Fetched outside the try block, so a failed load keeps its type, which OnPropertiesChanged
  // relies on.
  const Ref<TManagedObject> object = GetActionObject();
  try {
    // The interface is optional: a class without it is simply not told.
    if (object && object->Supports(Interface)) object->Invoke(Interface, event, {Ref(&context)});
  } catch (const ECLRException& error) {
    throw Exception(u"Error calling " + event + u" of action : " + WithOrigin(error));
  }
}

void TManagedCode::OnPropertiesChanged(ICustomActionDesignTimeContext& context) try {
  Notify(u"OnPropertiesChanged", context);
} catch (const EAssemblyLoadException&) {
  // An action can be edited without its assembly.
}

void TManagedCode::CleanUp(ICustomActionDesignTimeContext& context) {
  constexpr StringView Interface = u"ICustomActionDesignTimeCleanup";
  // An object that was never created has nothing to clean up. Errors pass to the caller unchanged.
  const Ref<TManagedObject> object = ExistingObject();
  if (object && object->Supports(Interface)) object->Invoke(Interface, u"CleanUp", {Ref(&context)});
}

void TManagedCode::RenameVariables(ICustomActionDesignTimeContext& context, TStringsObject& renames) {
  constexpr StringView Interface = u"ICustomActionRenameVariables";
  const Ref<TManagedObject> object = GetActionObject();
  try {
    if (object && object->Supports(Interface))
      object->Invoke(Interface, u"RenameVariables", {Ref(&context), Ref(&renames)});
  } catch (const ECLRException& error) {
    throw Exception(WithOrigin(error));
  }
}

void TManagedCode::NotifyUnloadPending() {
  // The object is dropped even if its clean-up raises, since it must not be used once its domain
  // is unloaded. If the action is already gone, it is dropped without clean-up.
  const Finally drop([this] {
    const std::lock_guard lock(FLock);
    FActionObject = nullptr;
  });
  if (const Ref<TCZAction> action = FAction.Data())
    CleanUp(*TContextScope<ICustomActionDesignTimeContext>(*action, FProperties));
}

bool TManagedCode::Mailbox(StringView method, const Variant& argument, TCZAction& action) {
  constexpr StringView Interface = u"ICustomActionMailbox";
  // Unregistering must not create an object, since a new one would not know the mailbox. The
  // result tells whether the class has a mailbox at all.
  const Ref<TManagedObject> object = method == u"UnRegister" ? ExistingObject() : GetActionObject();
  if (!object || !object->Supports(Interface)) return false;
  if (method != u"SendToAll") {
    object->Invoke(Interface, method, {argument}, FMailSession.Get());
    return true;
  }
  const TContextScope<ICustomActionMailboxContext> context(action, FProperties);
  // Kept in a variable because the same values must be forgotten in the session afterwards.
  // Register skips that step, as its mailbox has to outlast the call.
  const std::vector<Variant> arguments{argument, Variant(Ref<IDispatch>(&*context))};
  // Declared after the context and the arguments, so it runs while both still exist, also when the
  // call raises.
  const Finally forget([&] {
    for (const Variant& sent : arguments) FMailSession->Forget(sent);
  });
  object->Invoke(Interface, method, arguments, FMailSession.Get());
  return true;
}

}  // namespace Norvik::Core
