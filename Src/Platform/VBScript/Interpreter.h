#pragma once

#include <unordered_set>

#include "Platform/Os/Stack.h"
#include "Platform/VBScript/Instance.h"
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {

/// One run of a script, with all its state. It walks the syntax tree: names and calls are in Interpreter.cpp, and the
/// rest in Expressions.cpp and Statements.cpp.
class TInterpreter final : public IScriptBackEnd, private IRunServices {
 public:
  explicit TInterpreter(IScriptHost& host);
  ~TInterpreter() override { FLink->Cut(); }

  void Parse(StringView text) override;
  void Start(StringView text) override;
  Variant Evaluate(StringView expression) override;
  std::optional<Variant> Call(StringView name, TScriptMethodArgs arguments) override;
  void Close() override;

  Variant CallProcedure(const TProcedure& procedure, TScriptMethodArgs arguments, TInstance* me);

 private:
  /// The variables of one call of a procedure, or the global ones.
  struct TScope {
    TSlot& SlotOf(const String& name);

    const TCode* Code{nullptr};
    Ref<TInstance> Me;
    /// For the names of `Code`, and for those that only the text of an `Execute` has.
    std::vector<TSlot> Slots;
    TTextMap<TSlot> Others;
  };

  /// Code that is running in a scope.
  struct TFrame {
    TScope& Scope;
    /// For the names of the code.
    std::span<TSlot> Slots;
    bool IsExplicit{false};
    bool ResumesNext{false};
    const Variant* With{nullptr};
  };

  class TArguments;

  IScriptHost& Host() override { return FHost; }
  uint32_t& RandomState() override { return FRandomState; }
  Variant Eval(StringView expression) override;
  void Execute(StringView statements, TExecuteIn where) override;
  Variant GetRef(StringView name) override;

  Variant RunScript(const std::shared_ptr<const TScript>& script, TScope& scope, bool isExplicit);
  void Declare(const TScript& script, std::span<const TSlot> aliases);
  /// Still unbound when nobody knows the name.
  TSlot& Find(TSlot& slot, const String& name);
  void BindOutside(TSlot& slot, StringView name);
  /// Makes a variable of an unknown name, unless the code is explicit.
  TSlot& Resolve(const TExpression& name);
  Variant CreateInstance(StringView className);
  void TerminateReleased();
  void CheckStop() const {
    if (FStopFlag.load(std::memory_order_relaxed)) throw EScriptInterrupted();
  }
  void CheckStack() const {
    if (FStack.IsReached()) Raise(TError::OutOfStackSpace);
  }

  Variant ValueOf(const TExpression& expression);
  Variant ValueOfChain(const TExpression& chain);
  /// The value after the first `count` steps.
  Variant ValueOfPath(const TExpression& path, size_t count);
  Variant ValueOfName(const TExpression& name, TCalledAs how = TCalledAs::Value);
  Variant ValueOfStep(const Variant& value, const TStep& step);
  Variant ValueOfSlot(TSlot& slot, StringView name, TScriptMethodArgs arguments, TCalledAs how = TCalledAs::Value);
  void Assign(const TExpression& target, Variant value, TAssignment how);
  void AssignToName(const TExpression& target, Variant value, TAssignment how);
  void AssignToNested(Variant& array, std::span<const TStep> steps, Variant value, TAssignment how);
  void AssignAlong(Variant start, std::span<const TStep> steps, Variant value, TAssignment how);

  TFlow Run(const TBlock& block);
  TFlow Run(const TStatement& statement);
  /// For the exception that is being handled. Returns only under `On Error Resume Next`.
  void HandleError(int line, int column);
  /// Nothing when it failed and the script goes on.
  std::optional<bool> Test(const TExpression& condition, int line, int column);
  void RunAssignment(const TStatement& statement);
  void RunAppend(const TStatement& statement);
  void RunDim(const TExpression& array);
  void RunReDim(const TExpression& array, bool preserves);
  void RunErase(const TExpression& array);
  TFlow RunIf(const TStatement& statement);
  TFlow RunSelect(const TStatement& statement);
  TFlow RunFor(const TStatement& loop);
  TFlow RunForEach(const TStatement& loop);
  TFlow RunAfterFailedHeader(const TStatement& loop);
  TFlow RunDo(const TStatement& loop);
  TFlow RunWith(const TStatement& statement);

  IScriptHost& FHost;
  const std::atomic<bool>& FStopFlag;
  const Os::TStackLimit FStack;
  const std::shared_ptr<TRunLink> FLink{std::make_shared<TRunLink>(*this)};
  const Ref<TErrObject> FErr{New<TErrObject>()};
  uint32_t FRandomState{InitialRandomState};
  /// Those whose procedures may still be called.
  std::unordered_set<std::shared_ptr<const TScript>> FScripts;
  TTextMap<std::shared_ptr<const TClass>> FClasses;
  TScope FGlobals;
  TFrame* FFrame{nullptr};
  bool FIsExplicit{false};
  bool FIsTerminating{false};
};

}  // namespace Norvik::VBScript
