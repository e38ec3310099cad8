#include "Core/Utils/Diagnostics.h"

#include <optional>

#include "Core/Utils/HostSlot.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {
namespace {

class TNullLogger final : public TWeakReferencedObject, public ILogger {
  void Log(TLevel, StringView) override {}
};

THostSlot<Ref<ILogger>> hostLogger;
THostSlot<std::optional<TErrorReporter>> errorReporter;
THostSlot<TStackTraceProc> stackTraceProvider;

}  // namespace

Ref<ILogger> TDiagnostics::Log() {
  static const Ref<ILogger> nullLogger = New<TNullLogger>();
  const Ref<ILogger> logger = hostLogger.Get();
  return logger ? logger : nullLogger;
}

void TDiagnostics::SetLog(Ref<ILogger> logger) { hostLogger.Set(std::move(logger)); }

void AssignGlobalErrorReportingProcedure(TErrorReporter reporter) { errorReporter.Set(std::move(reporter)); }

void RemoveGlobalErrorReportingProcedure(const TErrorReporter& reporter) {
  const std::optional<TErrorReporter> assigned = errorReporter.Get();
  if (assigned && assigned->HasSameMethod(reporter)) errorReporter.Set(std::nullopt);
}

void ReportGlobalError(StringView message) {
  const std::optional<TErrorReporter> reporter = errorReporter.Get();
  if (!reporter) throw Exception(u"Unable to report global error : " + message);
  (*reporter)(message);
}

void AssignStackTraceProc(TStackTraceProc provider) { stackTraceProvider.Set(std::move(provider)); }

String GetStackTrace(bool first, bool second, bool third) {
  const TStackTraceProc provider = stackTraceProvider.Get();
  return provider ? provider(first, second, third) : String();
}

}  // namespace Norvik::Core
