#pragma once

// What a script language and its host know of each other.

#include <atomic>

#include "Platform/Automation/Dispatch.h"

namespace Norvik {

/// A script did not compile, or failed while it ran. The message is the error's description.
class EScriptError : public Exception {
 public:
  EScriptError(StringView source, StringView description, int line, int column)
      : Exception(description), Source(source), Line(line), Column(column) {}

  /// Such as "VBScript runtime error", or the class name of an exception of the host.
  String Source;
  /// Both count from 1.
  int Line;
  int Column;
};

/// The script saw the stop flag. No script can catch this.
class EScriptInterrupted : public Exception {
 public:
  EScriptInterrupted() : Exception(u"Script execution interrupted.") {}
};

/// What a bare name of the host stands for: a member of `Object`, or without one the object itself.
struct THostName {
  Ref<IDispatch> Object;
  std::optional<TDispID> Member;
};

class IScriptHost {
 public:
  virtual ~IScriptHost() = default;

  /// Asked for the names that neither the script nor its language defines. Case does not matter.
  virtual std::optional<THostName> ResolveName(StringView name) = 0;
  /// By ProgID or class id. Raises when there is no such class.
  virtual Ref<IDispatch> CreateObject(StringView progID) = 0;
  /// Answers the button's number. Neither of these two blocks when there is no user interface.
  virtual int MessageBox(StringView text, StringView title, int flags) = 0;
  /// Nothing when it was cancelled.
  virtual std::optional<String> InputBox(StringView prompt, StringView title, StringView defaultText) = 0;
  /// Any thread may set it. The script then ends with `EScriptInterrupted`.
  virtual const std::atomic<bool>& StopFlag() const = 0;
};

/// One run of a script, on one thread. Its host outlives it. Script objects that the host still holds afterwards fail
/// when they are called. Every operation can raise `EScriptError` and `EScriptInterrupted`.
class IScriptBackEnd {
 public:
  virtual ~IScriptBackEnd() = default;

  /// Checks a whole script and runs nothing.
  virtual void Parse(StringView text) = 0;
  /// Declares what the script defines and runs its global code.
  virtual void Start(StringView text) = 0;
  virtual Variant Evaluate(StringView expression) = 0;
  /// Calls a function of the script; nothing when it has none of that name. A `Variant::ReferenceTo` is passed by
  /// reference, where the language has that.
  virtual std::optional<Variant> Call(StringView name, TScriptMethodArgs arguments) = 0;
  /// Runs what the language runs at the end of a script, such as destructors. A run that was stopped is not closed.
  virtual void Close() {}
};

}  // namespace Norvik
