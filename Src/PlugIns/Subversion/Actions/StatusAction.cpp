/*
 * Runs svn status, counts what its output reports, and can fail the action on those counts.
 * BeforeExecute clears the totals, OnStdOutData cuts the output into lines for ProcessLine, which
 * raises the counters, and InterpretResult logs the totals and weighs up to four conditions set by
 * the user. The enum of conditions, the enum of counters and the table of counter names share one
 * order, which ties a condition to its total.
 */
#include "Platform/Rtl/Convert.h"
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

// Path may stay blank: svn status without a target reports on the folder in which it runs.
const TSVNActionRow StatusRow{u"TCZSubversionStatus",
                              u"action.svn.status",
                              u"Subversion Status",
                              TSVNCommand::svcStatus,
                              {u"Path", u"ShowUpdates", u"Verbose", u"NoRecurse", u"Quiet", u"NoIgnore", u"UserName",
                               u"Password", u"Cookie", u"NoAuthCache", u"NonInteractive", u"IgnoreExternals"},
                              {},
                              {{TSVNField::Path, TIfBlank::Allow}},
                              {LocationSet, WorkFolderSet},
                              {}};

// Holds finds a total by subtracting one from the value here, so a new condition needs a counter
// and a row of Counters at the same place.
CZ_ENUM(TFailCond, fcNone, fcTotalItemsModified, fcTotalItemsUnmodified, fcTotalItemsAdded, fcTotalItemsDelete,
        fcTotalItemsinConflict, fcTotalItemsrelatedtoExternalsDefinition, fcTotalItemsIgnored,
        fcTotalItemsNotUnderVersionControl, fcTotalItemsMissing, fcTotalItemswithTypeMismatch,
        fcTotalPropertiesModified, fcTotalPropertiesUnModified, fcTotalPropertiesinConflict, fcTotalitemsUnlocked,
        fcTotalitemsLocked, fcTotalitemswithHistorywithCommit, fcTotalitemsSwitched, fcTotalitemswithNewerRevisions);
// The total stands on the left of the comparison: flGT with a count of 0 holds as soon as one item
// is counted.
CZ_ENUM(TFailLogic, flLT, flLTE, flE, flGT, flGTE);

/// The counters, in the order of `TFailCond` after `fcNone`.
enum TCounter {
  // Starts at 0 and has no gaps, because these values index both Totals and Counters.
  Modified,
  Unmodified,
  Added,
  Deleted,
  InConflict,
  WithExtDefinition,
  Ignored,
  NotUnderVCS,
  Missing,
  WithTypeMismatch,
  PropModified,
  PropUnModified,
  PropConflict,
  Unlocked,
  Locked,
  WithHistoryWithCommit,
  Switched,
  WithNewerRevisions,
  CounterCount
};

struct TCounterRow {
  StringView Property;
  StringView LogPrefix;
};

// Describe publishes the first text of a row as a property, and InterpretResult writes the second
// before the number.
constexpr TCounterRow Counters[] = {
    {u"TotalItemsModified", u"Total Items Modified : "},
    {u"TotalItemsUnmodified", u"Total Items Unmodified : "},
    {u"TotalItemsAdded", u"Total Items Added : "},
    {u"TotalItemsDeleted", u"Total Items Delete : "},
    {u"TotalItemsInConflict", u"Total Items in Conflict : "},
    {u"TotalItemsWithExtDefinition", u"Total Items related to Externals Definition : "},
    {u"TotalItemsIgnored", u"Total Items Ignored : "},
    {u"TotalItemsNotUnderVCS", u"Total Items Not Under Version Control : "},
    {u"TotalItemsMissing", u"Total Items Missing : "},
    {u"TotalItemsWithTypeMismatch", u"Total Items with Type Mismatch : "},
    {u"TotalPropModified", u"Total Properties Modified : "},
    {u"TotalPropUnModified", u"Total Properties UnModified : "},
    {u"TotalPropConflict", u"Total Properties in Conflict : "},
    {u"TotalItemsUnlocked", u"Total items Unlocked : "},
    {u"TotalItemsLocked", u"Total items Locked : "},
    {u"TotalItemsWithHistoryWithCommit", u"Total items with History with Commit : "},
    {u"TotalItemsSwitched", u"Total items Switched : "},
    {u"TotalItemsWithNewerRevisions", u"Total items with Newer Revisions : "},
};
// Checks the number of rows only; their order has to be kept by hand.
static_assert(std::size(Counters) == CounterCount);

/// What `svn status` may print in each of its first seven columns.
constexpr StringView StatusColumns[] = {u" ADMRCXI?!~", u" MC", u" L", u" +", u" SX", u" KOTB", u" C"};

/// The counter that a character in a column raises.
struct TColumnRule {
  size_t Column;
  char16_t Character;
  TCounter Counter;
};

// One line can raise several counters. "A  +    a.txt" raises Added for column 0, PropUnModified
// for column 1, Unlocked for column 2 and WithHistoryWithCommit for column 3, while the blank in
// column 4 matches no rule.
constexpr TColumnRule ColumnRules[] = {
    {0, u' ', Unmodified},
    {0, u'!', Missing},
    {0, u'?', NotUnderVCS},
    {0, u'A', Added},
    {0, u'C', InConflict},
    {0, u'D', Deleted},
    {0, u'I', Ignored},
    {0, u'M', Modified},
    {0, u'X', WithExtDefinition},
    {0, u'~', WithTypeMismatch},
    {1, u' ', PropUnModified},
    {1, u'C', PropConflict},
    {1, u'M', PropModified},
    {2, u' ', Unlocked},
    {2, u'L', Locked},
    {3, u'+', WithHistoryWithCommit},
    {4, u'S', Switched},
};

// With fcNone the condition is unused, and InterpretResult passes over it whatever the other two
// fields hold.
struct TCondition {
  TFailCond Cond{TFailCond::fcNone};
  TFailLogic Logic{TFailLogic::flE};
  int32_t Count{0};
};

class TCZSubversionStatus final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionStatus, TCZSubversionBaseAction)
 public:
  // ShowUpdates starts on, and without it ProcessLine leaves WithNewerRevisions at 0.
  TCZSubversionStatus() : TCZSubversionBaseAction(StatusRow) { Switches.Flag(u"ShowUpdates") = true; }

  // Tells ProcessLine in which column to look for the mark of a newer revision.
  bool SubVersion16OrHigher{false};
  std::array<TCondition, 4> Conditions;
  bool FailComparisonLogicAND{true};
  std::array<int32_t, CounterCount> Totals{};

 protected:
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    // The totals live in the action, so a second run would otherwise add to the counts of the
    // first.
    Totals.fill(0);
  }
  void OnStdOutData(IProcess& process, StringView data) override {
    Inherited::OnStdOutData(process, data);
    size_t start = 0;
    // Moves on by two characters to step over the line break itself.
    for (size_t end; (end = data.find(u"\r\n", start)) != StringView::npos; start = end + 2) {
      ProcessLine(data.substr(start, end - start));
    }
    // Text after the last line break counts as a line too, so output that ends without a break
    // keeps its last item.
    if (start < data.size()) ProcessLine(data.substr(start));
  }
  bool InterpretResult(int exitCode) override;

 private:
  void ProcessLine(StringView line);
  bool Holds(const TCondition& condition) const;
};

void TCZSubversionStatus::Describe(TClassBuilder<TCZSubversionStatus>& self) {
  using T = TCZSubversionStatus;
  DescribeSubversionRows(self, StatusRow);
  self.Section(u"Fail Action If");
  CZ_PROPERTY(self, SubVersion16OrHigher).Default(false).Caption();
  constexpr StringView names[4][3] = {{u"FailCond1", u"FailLogic1", u"FailCondCount1"},
                                      {u"FailCond2", u"FailLogic2", u"FailCondCount2"},
                                      {u"FailCond3", u"FailLogic3", u"FailCondCount3"},
                                      {u"FailCond4", u"FailLogic4", u"FailCondCount4"}};
  for (size_t index = 0; index < 4; ++index) {
    // Captures the index by value, because the accessors built from it are called after the loop
    // has ended.
    const auto condition = [index](T& action) -> TCondition& { return action.Conditions[index]; };
    self.Property(names[index][0], [=](T& action) -> TFailCond& { return condition(action).Cond; })
        .Default(TFailCond::fcNone)
        .Caption();
    self.Property(names[index][1], [=](T& action) -> TFailLogic& { return condition(action).Logic; })
        .Default(TFailLogic::flE)
        .Caption();
    self.Property(names[index][2], [=](T& action) -> int32_t& { return condition(action).Count; }).Default(0).Caption();
  }
  CZ_PROPERTY(self, FailComparisonLogicAND).Default(true).Caption();
  for (size_t index = 0; index < CounterCount; ++index) {
    // Results of a run rather than settings, hence read by value and not stored.
    self.Property(Counters[index].Property, [index](const T& action) { return action.Totals[index]; })
        .NotStored()
        .Hidden();
  }
}

void TCZSubversionStatus::ProcessLine(StringView line) {
  // The rules below read up to column 4, so a line needs at least five characters.
  if (line.size() <= 4) return;
  // A summary of conflicts, or the note below a tree conflict, holds other characters there.
  for (size_t column = 0; column < std::min<size_t>(line.size(), std::size(StatusColumns)); ++column) {
    // One foreign character drops the whole line before a counter is touched. "Status against
    // revision:" goes at its first letter, as S is not among the characters of column 0.
    if (StatusColumns[column].find(line[column]) == StringView::npos) return;
  }
  for (const TColumnRule& rule : ColumnRules) {
    if (line[rule.Column] == rule.Character) ++Totals[rule.Counter];
  }
  if (!Switches.Flag(u"ShowUpdates")) return;
  // With the property on, "M", seven blanks and "*" count as a newer revision, since the star is
  // at index 8. With it off, index 7 is read.
  const size_t column = SubVersion16OrHigher && line.size() > 8 ? 8 : 7;
  if (line.size() > column && line[column] == u'*') ++Totals[WithNewerRevisions];
}

bool TCZSubversionStatus::Holds(const TCondition& condition) const {
  // Must not be called with fcNone, which would give an index below 0. For fcTotalItemsAdded,
  // value 3, it reads Totals[2], the counter Added.
  const int32_t total = Totals[static_cast<size_t>(condition.Cond) - 1];
  switch (condition.Logic) {
    case TFailLogic::flLT: return total < condition.Count;
    case TFailLogic::flLTE: return total <= condition.Count;
    case TFailLogic::flE: return total == condition.Count;
    case TFailLogic::flGT: return total > condition.Count;
    case TFailLogic::flGTE: return total >= condition.Count;
  }
  return false;
}

bool TCZSubversionStatus::InterpretResult(int exitCode) {
  const bool result = Inherited::InterpretResult(exitCode);
  SendMessage(u"");
  // The totals are logged before the result is looked at, so they appear for a failed run too.
  for (size_t index = 0; index < CounterCount; ++index)
    SendMessage(String(Counters[index].LogPrefix) + IntToStr(Totals[index]));
  // A run that the base class already judged as failed is not tested against the conditions.
  if (!result) return false;
  std::optional<bool> failing;
  for (const TCondition& condition : Conditions) {
    if (condition.Cond == TFailCond::fcNone) continue;
    const bool holds = Holds(condition);
    // The first condition in use sets the value, and later ones join it from left to right. If the
    // first holds and the second does not, AND gives false and the action passes, while OR gives
    // true and it fails.
    failing = !failing ? holds : FailComparisonLogicAND ? *failing && holds : *failing || holds;
  }
  // With no condition in use there is no value, and the action passes.
  if (failing.value_or(false)) return Fail(u"Action failed due to \"Fail Action If\" conditions");
  return true;
}

}  // namespace

const TClassInfo& StatusAction() { return TCZSubversionStatus::Class(); }

}  // namespace Norvik::SubversionPackage
