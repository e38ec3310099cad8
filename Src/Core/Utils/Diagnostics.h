#pragma once

// Hooks through which a host takes diagnostics. They run on the caller's thread, so what a host supplies must be safe
// from any thread.

#include <any>
#include <functional>

#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

/// Takes a message at one of four levels: as it is, or as a `Format` pattern when arguments follow.
class ILogger : public virtual IInterface {
 public:
  enum class TLevel { Debug, Information, Warning, Error };

  virtual void Log(TLevel level, StringView message) = 0;
  template <class First, class... Others>
  void Log(TLevel level, StringView pattern, const First& first, const Others&... others) {
    Log(level, Format(pattern, first, others...));
  }
};

class TDiagnostics {
 public:
  /// Never null. It discards everything until a host sets its own.
  static Ref<ILogger> Log();
  /// Null brings back the one that discards.
  static void SetLog(Ref<ILogger> logger);
};

/// A method of an object, which takes the message of an error.
class TErrorReporter {
 public:
  /// `instance` must live until the reporter is removed.
  template <class T>
  TErrorReporter(T* instance, void (T::*method)(StringView))
      : FCall(std::bind_front(method, instance)), FMethod(method), FIsMethod([method](const std::any& other) {
          const auto* otherMethod = std::any_cast<decltype(method)>(&other);
          return otherMethod && *otherMethod == method;
        }) {}

  void operator()(StringView message) const { FCall(message); }
  bool HasSameMethod(const TErrorReporter& other) const { return FIsMethod(other.FMethod); }

 private:
  std::function<void(StringView)> FCall;
  std::any FMethod;
  std::function<bool(const std::any&)> FIsMethod;
};

void AssignGlobalErrorReportingProcedure(TErrorReporter reporter);
/// Removes the assigned reporter only when it is the same method, of whichever object.
void RemoveGlobalErrorReportingProcedure(const TErrorReporter& reporter);
/// Tells the host of an error that no build is there to log. Raises when there is no reporter.
void ReportGlobalError(StringView message);

/// What the three options mean is the provider's business.
using TStackTraceProc = std::function<String(bool, bool, bool)>;
void AssignStackTraceProc(TStackTraceProc provider);
/// Empty when there is no provider.
String GetStackTrace(bool first = false, bool second = false, bool third = false);

}  // namespace Norvik::Core
