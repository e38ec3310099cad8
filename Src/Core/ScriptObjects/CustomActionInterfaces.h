#pragma once

// What the author of a custom action in native code implements. One object implements one of the first three
// interfaces, and any of the others. A failure may also be raised as an exception.

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

class ICustomActionExecuteContext;
class ICustomActionValidateContext;
class ICustomActionDesignTimeContext;
class TCommandLine;
class TStringsObject;

/// An action that does its work itself.
class ICustomAction : public virtual IInterface {
 public:
  virtual bool Validate(ICustomActionValidateContext& context) = 0;
  virtual bool Execute(ICustomActionExecuteContext& context) = 0;
  virtual bool GetCanTerminate() = 0;
  /// Called from another thread while `Execute` runs.
  virtual void Terminate(ICustomActionExecuteContext& context) = 0;
};

/// How a program is started. `BeforeExecute` gets the action's settings and may change them.
struct TCustomExecuteOptions {
  bool RedirectStdOut{false};
  bool RedirectStdErr{false};
  bool LiveCapture{false};
  bool HideWindow{false};
  bool WaitForCompletion{false};
};

/// An action that runs a program. Answering false fails it.
class ICustomExecuteAction : public virtual IInterface {
 public:
  virtual bool Validate(ICustomActionValidateContext& context) = 0;

  virtual String GetExecutablePath(ICustomActionExecuteContext& context) = 0;
  virtual String GetStartDir(ICustomActionExecuteContext& context) = 0;
  virtual bool GetCommandLine(ICustomActionExecuteContext& context, TCommandLine& commandLine) = 0;
  virtual bool BeforeExecute(ICustomActionExecuteContext& context, TCommandLine& commandLine,
                             TCustomExecuteOptions& options) = 0;

  virtual void OnStdOut(ICustomActionExecuteContext& context, StringView text) = 0;
  virtual void OnStdErr(ICustomActionExecuteContext& context, StringView text) = 0;

  virtual bool InterpretResult(ICustomActionExecuteContext& context, int exitCode) = 0;
  virtual bool OnSuccess(ICustomActionExecuteContext& context, int exitCode) = 0;
  virtual bool OnFailure(ICustomActionExecuteContext& context, int exitCode) = 0;
};

/// An action that runs its children once for each item.
class ICustomIteratorAction : public virtual IInterface {
 public:
  virtual bool Validate(ICustomActionValidateContext& context) = 0;
  /// Fills `items`.
  virtual bool InitialiseIterator(ICustomActionExecuteContext& context, TStringsObject& items) = 0;
  /// `iteration` counts from 1.
  virtual String GetCurrentValue(ICustomActionExecuteContext& context, TStringsObject& items, int iteration) = 0;
  virtual bool IsVariableCompulsory(ICustomActionExecuteContext& context) = 0;
};

class ICustomActionDesignTime : public virtual IInterface {
 public:
  virtual void OnLoaded(ICustomActionDesignTimeContext& context) = 0;
  virtual void OnPropertiesChanged(ICustomActionDesignTimeContext& context) = 0;
};

class ICustomActionDesignTimeCleanup : public virtual IInterface {
 public:
  virtual void CleanUp(ICustomActionDesignTimeContext& context) = 0;
};

class ICustomActionRenameVariables : public virtual IInterface {
 public:
  virtual void RenameVariables(ICustomActionDesignTimeContext& context, TStringsObject& renames) = 0;
};

}  // namespace Norvik::Core
