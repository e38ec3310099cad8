#pragma once

// What a run posts on its application's action channel. In these records a target is called an action list.

#include "Core/Classes/RunStatus.h"
#include "Core/Messaging/Message.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/SharedText.h"

namespace Norvik::Core {

template <uint32_t MessageID>
struct TRunMessage : TMessage {
  static constexpr uint32_t Id = MessageID;
  TRunMessage() : TMessage{Id} {}

  TDateTime MessageDateTime{Now()};
};

// The parts that say whom a record is about. An instance numbers the runs of an action or target within one build.
// Their ids are shared texts, since every record of a step repeats them.

struct TOfAction {
  TSharedText ActionID;
  int ActionInstance{0};
  bool ActionHidden{false};

  String ActionInstanceID() const { return ActionID + IntToStr(ActionInstance); }
};

/// In a copy of a target, this is the action that the user sees.
struct TOfOriginalAction {
  TSharedText OriginalActionID;
};

/// Of an action, its parent; of a target, the action that called it. Empty when there is none.
struct TOfParent {
  TSharedText ParentActionID;
  int ParentActionInstance{0};

  String ParentActionInstanceID() const { return ParentActionID + IntToStr(ParentActionInstance); }
};

struct TOfTarget {
  /// The object id, which a copy of the target does not share.
  TSharedText TargetCurrentID;
  TSharedText TargetID;
  int ActionListInstance{0};
  /// Posted by a branch of a parallel group.
  bool IsAsync{false};

  String ActionListInstanceID() const { return TargetCurrentID + IntToStr(ActionListInstance); }
};

enum class TCoreMetricType { mtInt, mtString };
enum class TCoreEndActionMessageSubType { msNone, msEndSwitchList, msExceptionHandled };

struct TActionResultFields : TOfAction, TOfOriginalAction, TOfParent, TOfTarget {
  bool ActionResult{false};
  TCZActionStatus ActionStatus{};
  TCoreEndActionMessageSubType MessageSubType{};
};

struct TCoreBuildStartMessage : TRunMessage<0x1401> {
  String ProjectFile;
  String ServerProjectID;
  String StartedBy;
  bool IsAutoStart{false};
  /// The archive is to go on with its latest build.
  bool IsRestart{false};
};

struct TCoreBuildEndMessage : TRunMessage<0x1402> {
  String ErrorActionID;
  int ErrorActionInstance{0};
  bool BuildResult{false};
  bool BuildStopped{false};
};

struct TCoreBuildPauseMessage : TRunMessage<0x1403> {};
struct TCoreBuildContinueMessage : TRunMessage<0x1404> {};

struct TCoreBuildSetLogTitleMessage : TRunMessage<0x1405> {
  String LogTitle;
};

struct TCoreBuildExportLogMessage : TRunMessage<0x1407> {
  String CallingActionID;
};

struct TCoreActionListStartMessage : TRunMessage<0x1414>, TOfTarget, TOfParent {
  String ActionListName;
};

struct TCoreActionListEndMessage : TRunMessage<0x1415>, TOfTarget {
  String ActionListName;
  bool ActionListResult{false};
};

struct TCoreTargetStatusMessage : TRunMessage<0x1418>, TOfTarget, TOfParent {
  String TargetName;
  String MessageText;
  TStatusTag Status{};
};

struct TCoreActionStartMessage : TRunMessage<0x141E>, TOfAction, TOfOriginalAction, TOfParent, TOfTarget {
  int ActionImageIndex{-1};
  /// Of a custom action, its type id.
  TSharedText ActionClassName;
  String ActionName;
  String ActionDescription;
  String ActionLogTitle;
  TCZActionStatus ActionStatus{};
  bool IgnoreErrors{false};
};

/// The action's own work is done; its children may follow.
struct TCoreActionEndMessage : TRunMessage<0x141F>, TActionResultFields {
  String ActionLogTitle;
};

struct TCoreActionEndGroupMessage : TRunMessage<0x1420>, TActionResultFields {};
struct TCoreActionBreakPointMessage : TRunMessage<0x1421>, TOfOriginalAction, TOfTarget {};
struct TCoreActionEndBreakPointMessage : TRunMessage<0x1422>, TOfOriginalAction, TOfTarget {};

struct TCoreActionStatusMessage : TRunMessage<0x1423>, TOfAction, TOfTarget {
  TSharedText ActionClassName;
  String MessageText;
  TStatusTag Status{};
  bool ActionIgnoreErrors{false};
};

struct TCoreActionProgressMessage : TRunMessage<0x1424>, TOfAction, TOfOriginalAction, TOfTarget {
  String MessageText;
  int Progress{0};
  TStatusTag Status{TStatusTag::Information};
};

struct TCoreActionPausingMessage : TRunMessage<0x1425> {
  uint32_t Milliseconds{0};
};

struct TCoreActionContinuingMessage : TRunMessage<0x1426> {};

struct TCoreActionSetLogTitleMessage : TRunMessage<0x1427>, TOfAction, TOfTarget {
  String LogTitle;
};

struct TCoreActionStartMessageGroupMessage : TRunMessage<0x1428>, TOfAction, TOfTarget {
  TMessageGroupType MessageGroupType{};
  String MessageGroupName;
  TStatusTag Status{};
};

struct TCoreActionEndMessageGroupMessage : TRunMessage<0x1429>, TOfAction, TOfTarget {
  String GroupName;
  TStatusTag Status{};
};

struct TCoreActionChildrenDoneMessage : TRunMessage<0x142A>, TActionResultFields {
  /// The action's log title.
  String MessageText;
  TStatusTag Status{TStatusTag::Information};
  bool HasChildErrors{false};
};

struct TCoreMetricsDataMessage : TRunMessage<0x143C>, TOfAction {
  String Category;
  String Name;
  /// Which of the values counts.
  TCoreMetricType MetricType{};
  String StringValue;
  int IntValue{0};
  double FloatValue{0};
  bool Singleton{false};
};

}  // namespace Norvik::Core
