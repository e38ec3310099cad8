#pragma once

// What a running build tells the log archive. The texts are views, which need only last for the call.

#include "Core/Classes/RunStatus.h"
#include "Platform/Rtl/DateTime.h"

namespace Norvik::Core {

/// One run of an action or of an action list (a target) within a build. An empty id means none.
struct TLogKey {
  StringView ID;
  int Instance{0};
};

struct TLogBuildStart {
  StringView Title;
  TDateTime Time;
  /// Goes on with the latest build, if there is one.
  bool IsRestart{false};
  StringView ServerProjectID;
  bool IsAutoStart{false};
  StringView StartedBy;
};

struct TLogBuildEnd {
  bool Result{true};
  TDateTime Time;
  bool IsStopped{false};
  TLogKey ActionInError;
};

struct TLogActionStart {
  TLogKey Action;
  StringView OriginalActionID;
  TLogKey ParentAction;
  TLogKey ActionList;
  StringView ActionName;
  StringView ActionType;
  StringView Title;
  TCZActionStatus Status{TCZActionStatus::bsRunning};
  TDateTime Time;
  bool Hidden{false};
};

struct TLogActionEnd {
  TLogKey Action;
  TLogKey ActionList;
  bool Result{true};
  TCZActionStatus Status{TCZActionStatus::bsCompleted};
  TDateTime Time;
  /// Only the end time is stored, and the action is not counted.
  bool IsGroup{false};
};

}  // namespace Norvik::Core
