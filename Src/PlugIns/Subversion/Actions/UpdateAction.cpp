#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

const TSVNActionRow UpdateRow{
    u"TCZSubversionUpdate",
    u"action.svn.update",
    u"Subversion Update",
    TSVNCommand::svcUpdate,
    {u"Path", u"FailOnConflicts", u"Revision", u"NoRecurse", u"Quiet", u"Diff3Command", u"UserName", u"Password",
     u"Cookie", u"NoAuthCache", u"NonInteractive", u"IgnoreExternals", u"Force"},
    {u"Quiet", u"Diff3Command"},
    {Written(TSVNField::Path, TIfBlank::Allow)},
    {LocationSet, WorkFolderSet},
    {u"Restored ", u"A ", u"D ", u"U ", u"C ", u"G "}};

/// What `svn update` prints in the first four columns of a line about an item, before a blank.
constexpr StringView UpdateLetters = u" ADUCGERB";

/// The item that a line names as in conflict, if it does: a tree conflict is "   C d", a property one " C   p".
std::optional<String> ConflictIn(StringView line) {
  if (line.size() < 6 || line[4] != u' ') return std::nullopt;
  const StringView columns = line.substr(0, 4);
  if (columns.find_first_not_of(UpdateLetters) != StringView::npos || !Contains(columns, u"C")) return std::nullopt;
  return Trim(line.substr(5));
}

class TCZSubversionUpdate final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionUpdate, TCZSubversionBaseAction)
 public:
  TCZSubversionUpdate() : TCZSubversionBaseAction(UpdateRow) {}

  bool FailOnConflicts{false};

 protected:
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    FLines.Clear();
  }
  void OnStdOutData(IProcess& process, StringView data) override {
    Inherited::OnStdOutData(process, data);
    // Trimming would hide the column of a conflict.
    for (const String& line : SplitLines(data)) FLines.Add(line);
  }
  bool InterpretResult(int exitCode) override;

 private:
  TStringList FLines;
};

void TCZSubversionUpdate::Describe(TClassBuilder<TCZSubversionUpdate>& self) {
  DescribeSubversionRows(self, UpdateRow, [&](StringView name) {
    if (name != u"FailOnConflicts") return false;
    self.Property(name, &TCZSubversionUpdate::FailOnConflicts).Default(false).Caption();
    return true;
  });
}

bool TCZSubversionUpdate::InterpretResult(int exitCode) {
  bool result = Inherited::InterpretResult(exitCode);
  if (!result || !FailOnConflicts) return result;
  for (const String& line : FLines) {
    if (const std::optional<String> item = ConflictIn(line))
      result = Fail(u"Conflicting updates in \"" + *item + u"\"");
  }
  return result;
}

}  // namespace

const TClassInfo& UpdateAction() { return TCZSubversionUpdate::Class(); }

}  // namespace Norvik::SubversionPackage
