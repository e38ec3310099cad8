#pragma once

#include <mutex>

#include "Core/ScriptObjects/ScriptAction.h"
#include "Platform/Automation/Dispatch.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

class TCZScriptEngine;
class TCZVariablesScriptObject;
using ICZActionScriptEngine = TCZScriptEngine;

/// Whether a generated header shows by-reference parameters as they are, or under the language's disguise for them.
enum class TVarParameters { Plain, Disguised };

/// One language: makes its engines, and answers what can be asked without one. An instance lives as long as the
/// process.
class TCZScriptEngineClass {
 public:
  virtual ~TCZScriptEngineClass() = default;

  virtual Ref<TCZScriptEngine> CreateEngine() const = 0;
  virtual StringView EngineLanguage() const = 0;
  /// Whether an engine that was given back may be lent again.
  virtual bool CanBeCached() const = 0;

  /// The texts around a generated procedure or function.
  virtual String GetScriptHeader(StringView procedureName, std::span<const TScriptParam> parameters,
                                 TVarParameters varParameters) const = 0;
  virtual String GetScriptFooter() const = 0;
  virtual String GetScriptFunctionFooter() const = 0;
  virtual String GetActionDefScriptProcHeader(StringView procedureName, StringView methodPrefix,
                                              const TStringList& parameters) const = 0;
  virtual String GetActionDefScriptFunctionHeader(StringView procedureName, StringView methodPrefix,
                                                  const TStringList& parameters) const = 0;
  virtual String GetCommentToken() const = 0;

  bool IsScriptLanguage(StringView language) const { return SameText(EngineLanguage(), language); }

 protected:
  /// Joins the entries' name parts; an entry without one counts whole.
  static String GenerateParameterString(const TStringList& parameters, StringView separator);
};

struct TScriptError {
  String Message;
  /// Both count from 1.
  int Line{0};
  int Character{0};
};

/// What a run does with an exception of its script, in the languages that can raise one.
enum class TScriptFailure { AnswerFalse, Raise };

/// Whether the members of a named item can also be used without its name.
enum class TItemScope { Named, Global };

/// Runs the scripts of one language for one borrower at a time. Other threads may call only `GetAction`, `IsRunning`
/// and `InterruptScript`.
class TCZScriptEngine : public TWeakReferencedObject {
 public:
  /// Applied when the next script runs.
  bool DisableDebugger{false};
  /// Scripts do not see the project's variables by their bare names.
  bool DisableVariables{false};

  const TCZScriptEngineClass& EngineClass() const { return FEngineClass; }
  StringView GetLanguage() const { return FEngineClass.EngineLanguage(); }
  bool GetCanCache() const { return FEngineClass.CanBeCached(); }

  /// Null unbinds.
  virtual void SetAction(IScriptAction* action);
  Ref<IScriptAction> GetAction() const;

  /// A mark for the borrower's own use.
  void Lock() { FLocked = true; }
  void UnLock() { FLocked = false; }
  bool GetLocked() const { return FLocked; }

  /// Evaluates the bound action's script of that name as a condition.
  virtual bool Evaluate(StringView scriptName) = 0;
  virtual bool EvaluateScript(StringView name, StringView expression, StringView language) = 0;
  /// Runs the bound action's script of that name as an event procedure.
  virtual bool ExecuteScript(StringView scriptName, Variant& result, StringView globalScript, String& errorMessage) = 0;
  /// Runs a custom action's script together with the common scripts of its action and its package.
  virtual bool ExecuteScript(IScriptDefinition& script, Variant& result, TScriptFailure onFailure,
                             StringView actionScript, StringView packageScript) = 0;
  /// Nothing when the text has no syntax error.
  virtual std::optional<TScriptError> CheckScriptSyntax(StringView script) = 0;
  virtual void AddItem(StringView name, const Ref<IDispatch>& item, TItemScope scope) = 0;

  virtual bool IsRunning() const = 0;
  virtual void InterruptScript() = 0;

  /// The provider calls these at the start and the end of each loan.
  virtual void EngineAllocated() {}
  virtual void EngineReleased() {}

  /// Logs through the bound action, if there is one.
  void SendLogMessage(StringView text, TStatusTag tag) const;

 protected:
  explicit TCZScriptEngine(const TCZScriptEngineClass& engineClass);

  /// The bound action's variables, and the files that triggered the build.
  Ref<IDispatch> VariablesObject() const;
  static Ref<IDispatch> TriggerFilesObject();

  /// Kept by the descendants: the script that is running, and the last error.
  Ref<IScriptDefinition> FCurrentScript;
  TScriptError FError;

 private:
  const TCZScriptEngineClass& FEngineClass;
  Ref<TCZVariablesScriptObject> FVariablesDisp;
  mutable std::mutex FActionLock;
  Ref<IScriptAction> FAction;
  std::atomic<bool> FLocked{false};
};

}  // namespace Norvik::Core
