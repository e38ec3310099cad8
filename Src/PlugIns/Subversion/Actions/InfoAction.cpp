/*
 * Runs svn info with XML output and copies chosen values into the user's variables. The output is
 * gathered during the run and parsed once svn has ended well. One table, Rows, drives both the
 * published properties and the reading, so a new value needs a field, a row and a larger array
 * bound.
 */
#include "Platform/Xml/Xml.h"
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

// Path is only read, so its rule is not a written one and the guard does not judge it.
const TSVNActionRow InfoRow{u"TCZSubversionInfo",
                            u"action.svn.info",
                            u"Subversion Info",
                            TSVNCommand::svcInfo,
                            {u"Path", u"ArgsFile", u"NoRecurse", u"UserName", u"Password", u"Cookie", u"NoAuthCache",
                             u"NonInteractive", u"Encoding", u"AutoProperties", u"NoAutoProperties", u"Revision"},
                            {},
                            {{TSVNField::Path, TIfBlank::Allow}},
                            {LocationSet, WorkFolderSet},
                            {}};

// Declared early because TInfoRow holds a pointer to a member of this class.
class TCZSubversionInfo;

/// Where a value of the first entry of `svn info --xml` is, and which property names its variable.
struct TInfoRow {
  StringView XPath;
  /// Empty for the element's text.
  StringView Attribute;
  StringView Property;
  // The field holds the name of a variable, not the value that was read.
  String TCZSubversionInfo::*Variable;
  StringView Label;
};

class TCZSubversionInfo final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionInfo, TCZSubversionBaseAction)
 public:
  // Only the first entry is read, so recursing would add output that no row uses. The flag is
  // published, and the user can still clear it.
  TCZSubversionInfo() : TCZSubversionBaseAction(InfoRow) { Switches.Flag(u"NoRecurse") = true; }

  String AuthorTargetVariable;
  String ChangedRevisionTargetVariable;
  String ChangedTargetVariable;
  String NodeTargetVariable;
  String RevisionTargetVariable;
  String RootTargetVariable;
  String PathTargetVariable;
  String UUIDTargetVariable;
  String URLTargetVariable;

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    if (!Inherited::GetCommandLine(commandLine)) return false;
    // svn accepts switches after the targets, so this can follow the base class's arguments.
    // Without it the output is plain text, and InterpretResult fails to parse it.
    commandLine.AddArgument(u"--xml", {}, TQuoted::qtNone);
    return true;
  }
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    // Output left from an earlier run would put two documents in one text, which is not valid XML.
    FOutput.clear();
  }
  /// The XML is read whole at the end, and not logged.
  void OnStdOutData(IProcess&, StringView data) override { FOutput.append(data).append(LineBreak); }
  bool InterpretResult(int exitCode) override;

 private:
  // The bound must match the number of rows in the definition, or the code does not compile.
  static const TInfoRow Rows[9];

  String FOutput;
};

// The order here is that of the properties and of the messages. Two rows read an attribute called
// revision, from different elements: with 42 on entry and 40 on commit, Revision is 42 and Last
// Changed Rev is 40.
constexpr TInfoRow TCZSubversionInfo::Rows[] = {
    {u"/info/entry", u"path", u"PathTargetVariable", &TCZSubversionInfo::PathTargetVariable, u"Path"},
    {u"/info/entry", u"kind", u"NodeTargetVariable", &TCZSubversionInfo::NodeTargetVariable, u"Node Kind"},
    {u"/info/entry", u"revision", u"RevisionTargetVariable", &TCZSubversionInfo::RevisionTargetVariable, u"Revision"},
    {u"/info/entry/url", {}, u"URLTargetVariable", &TCZSubversionInfo::URLTargetVariable, u"URL"},
    {u"/info/entry/repository/uuid",
     {},
     u"UUIDTargetVariable",
     &TCZSubversionInfo::UUIDTargetVariable,
     u"Repository UUID"},
    {u"/info/entry/repository/root",
     {},
     u"RootTargetVariable",
     &TCZSubversionInfo::RootTargetVariable,
     u"Repository Root"},
    {u"/info/entry/commit/author",
     {},
     u"AuthorTargetVariable",
     &TCZSubversionInfo::AuthorTargetVariable,
     u"Last Changed Author"},
    {u"/info/entry/commit/date",
     {},
     u"ChangedTargetVariable",
     &TCZSubversionInfo::ChangedTargetVariable,
     u"Last Changed Date"},
    {u"/info/entry/commit", u"revision", u"ChangedRevisionTargetVariable",
     &TCZSubversionInfo::ChangedRevisionTargetVariable, u"Last Changed Rev"},
};

void TCZSubversionInfo::Describe(TClassBuilder<TCZSubversionInfo>& self) {
  DescribeSubversionRows(self, InfoRow);
  self.Section(u"Variables");
  for (const TInfoRow& row : Rows) self.Property(row.Property, row.Variable).NamesVariable().Caption();
}

bool TCZSubversionInfo::InterpretResult(int exitCode) {
  // The base class judges the exit code first, so the output of a failed run is never parsed.
  if (!Inherited::InterpretResult(exitCode)) return false;
  Xml::TDocument document;
  try {
    document = Xml::TDocument::Parse(FOutput);
  } catch (const Xml::EXmlError&) {
    return Fail(u"Failed to load Subversion output as XML: " + FOutput);
  }
  // An undefined variable makes this false without ending the loop, so one run reports them all.
  bool result = true;
  for (const TInfoRow& row : Rows) {
    const Xml::TNode node = document.SelectSingleNode(row.XPath);
    const String& variable = this->*row.Variable;
    // A value that svn left out, such as the author of an anonymous commit, is no failure: its
    // variable keeps what it had. Rows for which the user named no variable are passed over too.
    if (!node || variable.empty()) continue;
    const String value = row.Attribute.empty() ? node.Text() : node.Attribute(row.Attribute);
    if (!IsVariableDefined(variable))
      result = Fail(String(row.Label) + u": Variable '" + variable + u"' is not defined.");
    SetVariable(variable, value);
    SendMessage(String(row.Label) + u": " + value);
  }
  return result;
}

}  // namespace

const TClassInfo& InfoAction() { return TCZSubversionInfo::Class(); }

}  // namespace Norvik::SubversionPackage
