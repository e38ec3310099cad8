#pragma once

#include "Core/Actions/ActionTypes.h"
#include "Core/Serialization/SerializableObject.h"
#include "Platform/RegEx/RegEx.h"

namespace Norvik::Core {

/// In a wildcard pattern "*" stands for any run of characters, and "?" for one.
CZ_ENUM(TMonitorMatchMode, mmString, mmWildcard, mmRegex);
CZ_ENUM(TMonitorBehaviour, mbFailIfFound, mbFailIfNotFound, mbSucceedIfFound, mbSucceedIfNotFound, mbSuppress,
        mbSuppressNonMatching, mbTerminateIfFound, mbFirstMatchToVariable, mbLastMatchToVariable,
        mbAllMatchesToVariable, mbMatchCountToVariable);

/// A message on its way through the monitors of an action.
struct TMonitoredMessage {
  struct TFatalLine {
    String Text;
    bool CanTerminate;
  };

  String Text;
  TStatusTag Tag;
  bool IsSuppressed{false};
  /// The lines that ask for the action to be terminated.
  std::vector<TFatalLine> FatalLines;

  /// Logs those lines and terminates the action. It can run scripts, so the action's lock must not be held.
  void Terminate(ICZAction& action) const;
};

/// What a monitor has seen during one attempt.
struct TMonitorFindings {
  int MatchCount{0};
  String Collected;
  /// The first failure, after which the monitor sees nothing more.
  std::optional<String> Error;
};

/// Watches what an action logs for a pattern, and then decides the action's result, hides lines or fills a variable.
/// The action's lock guards its state.
class TCZActionOutputMonitor final : public TSerializableObject {
  CZ_CLASS(TCZActionOutputMonitor, TSerializableObject)
 public:
  TMonitorMatchMode MatchMode{TMonitorMatchMode::mmString};
  TMonitorBehaviour Behaviour{TMonitorBehaviour::mbFailIfFound};
  /// May hold references.
  String MatchString;
  bool CaseSensitive{false};
  bool WholeWords{false};
  String VariableName;

  void Reset();
  /// Gives the message a new tag, and takes hidden lines out. It never raises.
  void MonitorOutput(const ICZAction& action, TMonitoredMessage& message);
  const TMonitorFindings& GetFindings() const { return FFindings; }
  /// Logs the verdict on `findings`, and answers the action's result after it.
  bool GetResult(bool resultSoFar, ICZAction& action, const TMonitorFindings& findings) const;

 private:
  void UpdatePattern(const ICZAction& action);
  /// Whether the line stays in the message.
  bool CheckLine(const ICZAction& action, StringView line, TMonitoredMessage& message);
  void Collect(StringView text);

  TMonitorFindings FFindings;
  String FExpandedMatchString;
  std::optional<TRegularExpression> FPattern;
  /// Outlasts `Reset`.
  std::atomic<bool> FTerminateFailed{false};
};
using ICZActionOutputMonitor = TCZActionOutputMonitor;

}  // namespace Norvik::Core
