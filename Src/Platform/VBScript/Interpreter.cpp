/*
 * Runs scripts for the host: compiled text gets a frame over a scope, and names are bound to slots
 * when first used. The host's calls enter through `ForHost`, while `Eval` and `Execute` come from
 * running code and need its frame. Both ways lead to `RunScript`, which works on aliases of slots
 * in an existing scope, whereas `CallProcedure` builds a new scope for each call. `Start` leaves
 * its procedures and classes behind for later calls, and `Close` terminates the objects that are
 * still there.
 */
#include "Platform/VBScript/Interpreter.h"

#include "Platform/Rtl/Finally.h"
#include "Platform/VBScript/Parser.h"
#include "Platform/VBScript/VBScript.h"

namespace Norvik::VBScript {
namespace {

using enum TSlot::TKind;

/// Does work for the host, which gets its failure as an `EScriptError`.
template <class Work>
auto ForHost(const Work& work) {
  try {
    return work();
  } catch (const std::exception&) {
    // Reads the exception being handled, so it has to be called inside the handler.
    const EVBScriptError error = CurrentError();
    // An error without a place has line and column 0, which become 1 for the host.
    throw EScriptError(error.Info.Source, error.Message(), std::max(error.Line, 1), std::max(error.Column, 1));
  }
}

/// A place in a text that the script made means nothing to the user, who gets that of the calling statement.
template <class Work>
auto WithoutPosition(const Work& work) {
  try {
    return work();
  } catch (const EVBScriptError& error) {
    EVBScriptError unplaced = error;
    unplaced.Line = unplaced.Column = 0;
    throw unplaced;
  }
}

// Holds a bare pointer, so the slot must stay where it is for as long as the alias is used.
TSlot AliasOf(TSlot& slot) { return {.Kind = Alias, .Alias = &slot}; }

}  // namespace

std::unique_ptr<IScriptBackEnd> CreateBackEnd(IScriptHost& host) { return std::make_unique<TInterpreter>(host); }

TSlot& TInterpreter::TScope::SlotOf(const String& name) {
  // The global scope has no `Code`, so all its names live in `Others`. In a procedure, only names
  // that its own code lacks go there, where a later `Execute` in the same call finds them again.
  const size_t* index = Code ? FindValue(Code->Slots, name) : nullptr;
  return index ? Slots[*index] : Others[name];
}

// Both the host and its stop flag are kept by reference and must outlive the interpreter.
TInterpreter::TInterpreter(IScriptHost& host) : FHost(host), FStopFlag(host.StopFlag()) {}

void TInterpreter::Parse(StringView text) {
  ForHost([&] { Compile(text, TSourceKind::Statements); });
}

void TInterpreter::Start(StringView text) {
  ForHost([&] {
    const std::shared_ptr<const TScript> script = Compile(text, TSourceKind::Statements);
    // Kept for `Evaluate`, whose expressions follow the same rule on undeclared names.
    FIsExplicit = script->Code.IsExplicit;
    RunScript(script, FGlobals, FIsExplicit);
  });
}

Variant TInterpreter::Evaluate(StringView expression) {
  return ForHost(
      [&] { return ToHost(RunScript(Compile(expression, TSourceKind::Expression), FGlobals, FIsExplicit)); });
}

std::optional<Variant> TInterpreter::Call(StringView name, TScriptMethodArgs arguments) {
  const TSlot* slot = FindValue(FGlobals.Others, name);
  // Nothing means that there is no such procedure, as opposed to one that failed, which throws.
  if (!slot || slot->Kind != Procedure) return std::nullopt;
  return ForHost([&] {
    TConvertedArguments converted(arguments, FromHost);
    Variant result = ToHost(CallProcedure(*slot->Procedure, converted.Get(), nullptr));
    converted.WriteBack(ToHost);
    // The call's local variables are gone by now, so objects that only they held are terminated
    // before the host gets control back.
    TerminateReleased();
    return result;
  });
}

void TInterpreter::Close() {
  ForHost([&] {
    TerminateReleased();
    // Works on strong references, so no object disappears during the loop. What the loop releases
    // is queued and taken by the call after it.
    for (const Ref<TInstance>& instance : FLink->LivingInstances()) instance->Terminate();
    TerminateReleased();
  });
}

Variant TInterpreter::Eval(StringView expression) {
  return WithoutPosition(
      [&] { return RunScript(Compile(expression, TSourceKind::Expression), FFrame->Scope, FFrame->IsExplicit); });
}

void TInterpreter::Execute(StringView statements, TExecuteIn where) {
  TScope& scope = where == TExecuteIn::GlobalScope ? FGlobals : FFrame->Scope;
  WithoutPosition([&] {
    RunScript(Compile(statements, TSourceKind::Statements), scope,
              where == TExecuteIn::CallersScope && FFrame->IsExplicit);
  });
}

Variant TInterpreter::GetRef(StringView name) {
  const TSlot* slot = FindValue(FGlobals.Others, name);
  if (!slot || slot->Kind != Procedure) Raise(TError::InvalidCall, u"GetRef");
  return New<TProcedureReference>(FLink, *slot->Procedure);
}

Variant TInterpreter::RunScript(const std::shared_ptr<const TScript>& script, TScope& scope, bool isExplicit) {
  CheckStop();
  std::vector<TSlot> aliases;
  // The order is that of `Names`, because the code refers to a name by its index there.
  for (const String& name : script->Code.Names) aliases.push_back(AliasOf(scope.SlotOf(name)));
  // Procedure slots point into the script, which would otherwise be freed after this run.
  if (!script->Procedures.empty()) FScripts.insert(script);
  Declare(*script, aliases);

  TFrame frame{.Scope = scope, .Slots = aliases, .IsExplicit = isExplicit || script->Code.IsExplicit};
  // Puts the new frame in place and brings the caller's back on every way out, exceptions
  // included.
  const Finally leave([this, caller = std::exchange(FFrame, &frame)] { FFrame = caller; });
  if (script->Value) return ValueOf(*script->Value);
  Run(script->Code.Body);
  return {};
}

void TInterpreter::Declare(const TScript& script, std::span<const TSlot> aliases) {
  for (const TDeclaration& declaration : script.Code.Declarations) {
    // One step only: if `Find` has already turned the scope's slot into an alias of a global, the
    // declaration replaces that alias and leaves the global alone.
    TSlot& slot = *aliases[declaration.Slot].Alias;
    if (slot.Kind == Constant) Raise(TError::NameRedefined, script.Code.Names[declaration.Slot]);
    slot = MakeSlot(declaration);
  }
  // Done before the body runs, so a procedure can be called above its definition.
  for (const auto& [slot, procedure] : script.Procedures)
    *aliases[slot].Alias = {.Kind = Procedure, .Procedure = &procedure};
  for (const std::shared_ptr<const TClass>& type : script.Classes) FClasses[type->Name] = type;
}

Variant TInterpreter::CallProcedure(const TProcedure& procedure, TScriptMethodArgs arguments, TInstance* me) {
  // Script calls nest on the native stack, so endless recursion has to become a script error
  // before the stack runs out.
  CheckStack();
  if (arguments.size() != procedure.Parameters.size()) Raise(TError::WrongArguments, procedure.Name);
  const TCode& code = procedure.Code;
  TScope scope{.Code = &code, .Me = Ref(me), .Slots = std::vector<TSlot>(code.Names.size())};
  for (const TDeclaration& declaration : code.Declarations) scope.Slots[declaration.Slot] = MakeSlot(declaration);
  for (size_t i = 0; i < arguments.size(); ++i) {
    const auto [slot, isByValue] = procedure.Parameters[i];
    // `Target` takes the value out of a reference; without it the parameter would stay tied to the
    // caller's variable.
    scope.Slots[slot] = {.Kind = Variable, .Value = isByValue ? arguments[i].Target() : arguments[i]};
  }
  // Makes the function's name a variable inside its own body. It returns an empty value if nothing
  // is assigned to it.
  if (procedure.ResultSlot) scope.Slots[*procedure.ResultSlot].Kind = Variable;

  TFrame frame{.Scope = scope, .Slots = scope.Slots, .IsExplicit = code.IsExplicit};
  const Finally leave([this, caller = std::exchange(FFrame, &frame)] { FFrame = caller; });
  Run(code.Body);
  return procedure.ResultSlot ? std::move(scope.Slots[*procedure.ResultSlot].Value) : Variant();
}

TSlot& TInterpreter::Find(TSlot& slot, const String& name) {
  if (slot.Kind == Alias) return Find(*slot.Alias, name);
  if (slot.Kind != Unbound) return slot;

  TInstance* me = FFrame->Scope.Me;
  if (const std::optional<TSlot*> member = me ? me->FindOwn(name) : std::nullopt) {
    // A field can be aliased for good, but a method or property is only marked, as each use has to
    // call it.
    slot = *member ? AliasOf(**member) : TSlot{.Kind = Member};
    return Find(slot, name);
  }
  TSlot& global = FGlobals.Others[name];
  if (global.Kind == Unbound) BindOutside(global, name);
  // An unknown name stays unbound, so a later use looks again. The second test is for code in the
  // global scope, where an alias would point to itself and `Find` would never return.
  if (global.Kind == Unbound || &global == &slot) return slot;
  slot = AliasOf(global);
  return global;
}

void TInterpreter::BindOutside(TSlot& slot, StringView name) {
  // Reached only for names that the script has not defined, so its own definitions win over
  // built-ins, and these over the host's names.
  if (const TBuiltIn* builtIn = FindBuiltIn(name)) {
    slot = {.Kind = BuiltIn, .BuiltIn = builtIn};
  } else if (std::optional<Variant> constant = SameText(name, u"Err") ? Variant(FErr) : FindConstant(name)) {
    slot = {.Kind = Outside, .Value = std::move(*constant)};
  } else if (const std::optional<THostName> host = FHost.ResolveName(name)) {
    // `Host` is written out in full because the bare name would mean the member function here.
    slot = {.Kind = host->Member ? TSlot::TKind::Host : Outside,
            .Value = host->Object,
            .HostMember = host->Member.value_or(DISPID_VALUE)};
  }
}

TSlot& TInterpreter::Resolve(const TExpression& name) {
  TSlot& slot = Find(FFrame->Slots[name.Slot], name.Steps[0].Member);
  if (slot.Kind == Unbound) {
    if (FFrame->IsExplicit) Raise(TError::UndefinedVariable, name.Steps[0].Member);
    // `Find` returned the scope's own slot, so inside a procedure the new variable is local.
    slot.Kind = Variable;
  }
  return slot;
}

Variant TInterpreter::CreateInstance(StringView className) {
  // The built-in class comes before one of the script's own by that name.
  if (SameText(className, u"RegExp")) return CreateRegExp();
  const std::shared_ptr<const TClass>* type = FindValue(FClasses, className);
  if (!type) Raise(TError::UndefinedClass, className);
  std::vector<TSlot> fields;
  for (const TDeclaration& field : (*type)->Fields) fields.push_back(MakeSlot(field));
  const auto instance = New<TInstance>(FLink, *type, std::move(fields));
  instance->Initialize();
  return instance;
}

void TInterpreter::TerminateReleased() {
  // `Terminate` runs script code that may lead back here. The outer loop picks up whatever that
  // code releases.
  if (FIsTerminating) return;
  FIsTerminating = true;
  // Keeps `Err` as the interrupted code left it, whatever a `Class_Terminate` does to it.
  const Finally restore([this, error = FErr->Info] {
    FErr->Info = error;
    FIsTerminating = false;
  });
  while (const Ref<TInstance> instance = FLink->TakeReleased()) instance->Terminate();
}

}  // namespace Norvik::VBScript
