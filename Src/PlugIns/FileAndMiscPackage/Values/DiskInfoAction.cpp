/*
 * Stores the free space of a drive in an existing variable. The letter comes from `Drive` or, when
 * `DriveFromVariable` is set, from the variable that `DriveVariable` names. `Execute` settles the
 * letter first, then makes sure the target exists, and only then asks for the space. Just the
 * letter C, in either case, leads to a query, which is made on the root file system.
 */
#include "Platform/Files/DiskSpace.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TDiskInfoAction final : public TCZAction {
  CZ_CLASS(TDiskInfoAction, TCZAction)
 public:
  // A null character means that no drive is set.
  char16_t Drive{u'C'};
  String CZVariable;
  String DriveVariable;
  bool DriveFromVariable{false};

  String GetFormattedDescription() const override {
    return DriveFromVariable ? Format(u"%s [ Drive %%%s%% ]", GetActionName(), DriveVariable)
                             : Format(u"%s [ Drive %s: ]", GetActionName(), Drive);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    // Worked out before the return, so that a missing variable does not keep the drive from being
    // checked. A null letter becomes an empty view, which is how `Require` gets to see it as
    // missing.
    const bool hasDrive =
        Require(error, StringView(&Drive, Drive ? 1 : 0), u"Drive Letter", u"The Drive to check has not been set");
    return Require(error, CZVariable, u"Variable", u"The Variable to save the disk free space to has not been set") &&
           hasDrive;
  }
  bool Execute() override;
};

void TDiskInfoAction::Describe(TClassBuilder<TDiskInfoAction>& self) {
  self.StoredAs(u"action.disk.getfreespace")
      .Action({.Name = u"Get Disk Free Space",
               .HelpTopic = 1570,
               .QuickHelp = u"Plugins\\DiskFreeSpace.html",
               .Keywords = u"Drive"});
  self.Section(u"Drive");
  CZ_PROPERTY(self, Drive)
      .Caption(u"Drive Letter")
      .Help(u"The Drive Letter to query for disk free space (just the letter, without a colon)");
  CZ_PROPERTY(self, DriveVariable).NamesVariable().Caption(u"Drive Variable");
  CZ_PROPERTY(self, DriveFromVariable).Caption(u"Get Drive From Variable");
  self.Section(u"Variable");
  CZ_PROPERTY(self, CZVariable)
      .NamesVariable()
      .Caption(u"Variable To Set")
      .Help(u"Name of the Variable to set with the value of the disk free space");
}

bool TDiskInfoAction::Execute() {
  const std::optional<String> name = TryExpandExpression(u"Variable name", CZVariable);
  if (!name) return false;
  String letter{Drive};
  if (DriveFromVariable) {
    // The name is used as it stands, without the expansion that `CZVariable` gets.
    if (!IsVariableDefined(DriveVariable)) return Fail(Format(u"Drive variable not found : \"%s\"", DriveVariable));
    SendMessage(Format(u"Reading drive letter from variable \"%s\"", DriveVariable));
    letter = GetVariableAsString(DriveVariable);
    // Both "D" and "D:" are accepted. A longer text such as "D:\" keeps its three characters and
    // fails the length check below.
    if (letter.size() == 2 && letter[1] == u':') letter.pop_back();
  }
  if (letter.size() != 1) return Fail(u"Drive letter must be a single character: " + letter);
  SendMessage(u"Getting free space on drive " + letter + u":");
  // Checked before the query, so a missing target fails without looking at the disk.
  if (!IsVariableDefined(*name)) return Fail(u"Variable :" + *name + u" - is not defined!");

  // The root file system is the only drive.
  const int64_t space = SameText(letter, u"C") ? Os::FindFreeSpace(u"/").value_or(-1) : -1;
  // An unknown letter and a failed query both arrive as -1, while 0 is a valid answer for a full
  // disk.
  if (space < 0) return Fail(Format(u"Error getting drive info : %d", space));
  SetVariable(*name, space);
  SendMessage(Format(u"Set Variable \"%s\" to \"%d\"", *name, space), Success);
  return true;
}

}  // namespace

const TClassInfo& DiskInfoAction() { return TDiskInfoAction::Class(); }

}  // namespace Norvik::FilePackage
