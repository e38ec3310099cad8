// The steps that compute, rewrite or store a value keep what its pieces were written with, through czcmd.

#include <algorithm>
#include <cctype>

#include "ProjectText.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;
using testing::HasSubstr;
using testing::Not;

/// An object of the text format whose lines are given as they stand, so that a value may hold ";".
string Lines(const string& type, const std::vector<string>& lines) {
  string body;
  for (const string& line : lines) body += line + "\n";
  return type + "\nbegin\n" + body + "end\n";
}

string Action(const string& type, std::vector<string> lines, const string& children = {}) {
  lines.insert(lines.begin(), "ignorefailure = true");
  if (!children.empty()) lines.push_back(children);
  return Lines(type, lines);
}

string Set(const string& name, const string& value, const string& more = {}) {
  std::vector<string> lines{"variablename = " + name, "newvalue = \"" + value + "\""};
  if (!more.empty()) lines.push_back(more);
  return Action("action.variable.set", lines);
}

string DeleteTree(const string& path) {
  return Action("action.directory.delete", {"fileordirectory = \"" + path + "\"", "deletetree = true"});
}

/// Deletes the tree of each item of `list`, separated by ";".
string EachItemDeleted(const string& list) {
  return Action(
      "action.text.iterate",
      {"czvariable = I", "listofitems = \"" + list + "\"", "listseparator = lsCharacter", "separatorchar = \";\""},
      DeleteTree("%I%"));
}

string Variable(const string& name, const std::vector<string>& more = {}) {
  std::vector<string> lines{"name = " + name};
  lines.insert(lines.end(), more.begin(), more.end());
  return Lines("variable", lines);
}

/// Replaces "@DOC@" in T and puts the result in R, with these more lines.
string Replaced(const std::vector<string>& more, const string& children = {}) {
  std::vector<string> lines{"usevariable = true", "czvariable = T", "replacementmode = trDestinationVariable",
                            "destinationvariable = R"};
  lines.insert(lines.end(), more.begin(), more.end());
  return Action("action.text.find", lines, children);
}

size_t Count(const string& text, const string& part) {
  size_t count = 0;
  for (auto at = text.find(part); at != string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// Each way in which a step computes, rewrites or stores a value, with `lead` empty: a package iterator's item that its
/// script expanded, the replacement of a template, a regular expression's group, an OnFindText script's replacement
/// (what it expanded itself, a variable's copy and its own extended), a member's piece of a list, a format, a canonical
/// path, short names of quoted items, a date's quoted text, Define Variable's expanded default (also a macro's), a
/// property set's value read by a member and by PropertySet to Variable. Each then deletes the tree of a piece that the
/// empty lead leaves as /usr/share/doc.
string Shapes(const string& lead) {
  const string doc = lead + "/usr/share/doc";
  // First, while no variable holds the path with a record, which the script's values would be found in as well: a
  // package iterator's item and an OnFindText script's replacement that the script expanded itself.
  string actions = Action("action.items", {"actiontypeid = Items", "as.variable = PI", "as.text = \"x;" + doc + "\""},
                          EachItemDeleted("%PI%"));
  actions += Set("T", "@DOC@") +
             Replaced({"searchstring = @DOC@", "replacementtext = x"},
                      Lines("action.script", {"name = OnFindText", "scriptlanguage = JavaScript",
                                              "script = \"ReplaceText = Action.ExpandExpression('" + doc + "')\""})) +
             DeleteTree("%R%");
  actions += Set("T", "@DOC@") +
             Replaced({"searchstring = @DOC@", "replacementtext = \"" + doc + "\"", "substitute = true"}) +
             DeleteTree("%R%");
  actions += Set("T", "doc=" + doc) +
             Replaced({"searchstring = \"doc=(.*)\"", "matchregexpr = true", "replacementtext = \"$1\"",
                       "substitute = true"}) +
             DeleteTree("%R%");
  actions += Set("T", "@DOC@") + Set("D", doc) +
             Replaced({"searchstring = @DOC@", "replacementtext = x"},
                      Lines("action.script",
                            {"name = OnFindText", "scriptlanguage = JavaScript", "script = \"ReplaceText = D\""})) +
             DeleteTree("%R%");
  actions += Set("T", "@DOC@") +
             Replaced({"searchstring = @DOC@", "replacementtext = \"" + lead + "/usr/share\""},
                      Lines("action.script", {"name = OnFindText", "scriptlanguage = JavaScript",
                                              "script = \"ReplaceText = ReplaceText + '/doc'\""})) +
             DeleteTree("%R%");
  // The second item of E, whatever the length of the lead's value.
  actions += Set("E", "/usr/share/doc;" + doc) + DeleteTree("%E.SubString(16, %E.Length%)%") +
             DeleteTree("%E.ToUpper.ToLower.SubString(16, %E.Length%)%");
  actions += Set("F", doc) + EachItemDeleted("%F%");
  actions += Set("C", "x/./;" + doc) + EachItemDeleted("%C%");
  actions += Set("V", "'a';'" + doc + "'", "modifier = smShortFileName") + EachItemDeleted("%V%");
  actions += Action("action.datetime.get", {"czvariable = V", "dateformat = \"yyyy'x;" + doc + ";'yyyy\""}) +
             EachItemDeleted("%V%");
  actions += Action("action.variable.define",
                    {"czvariable = DV", "defaultvalue = \"x;" + doc + "\"", "expandexpressionbeforesetting = true"}) +
             EachItemDeleted("%DV%");
  actions += Action("action.variable.define", {"czvariable = DM", "defaultvalue = \"x;" + doc + "\"",
                                               "expandexpressionbeforesetting = true", "macro = true"}) +
             EachItemDeleted("%DM%");
  actions += Action("action.propertyset.setvalues",
                    {"propertysetname = P", "valuestoset = \"CompanyName=True\"", "setvaluesto = \"x;" + doc + "\""}) +
             EachItemDeleted("%P.CompanyName%") +
             Action("action.propertyset.tovariable",
                    {"propertysetname = P", "czvariable = PV", "chosenproperties = \"CompanyName\"", "prefix = y;"}) +
             EachItemDeleted("%PV%");
  return actions;
}
constexpr size_t Refusals = 16;

/// A package whose iterator gives the one item that its script expands of the property Text, listed for czcmd.
void WriteItemsPackage() {
  WriteTestFile(u"items.czap", R"(<czactionpackage name="Items">
  <action name="Items" id="Items" serialize-as="action.items" type="Script" base="Iterator Action">
    <properties><property name="Variable"/><property name="FailIfNoIterations" type="boolean"/>
      <property name="Text"/></properties>
    <scripts>
      <script name="OnInitialiseIterator"><scriptcode><![CDATA[
IteratorList.Add(Context.ExpandExpression(Context.Properties.Text)); return true;]]></scriptcode></script>
      <script name="OnGetCurrentValue"><scriptcode><![CDATA[
return IteratorList.Strings(CurrentIteration - 1);]]></scriptcode></script>
    </scripts>
  </action>
</czactionpackage>
)");
  Shell(R"(mkdir -p "$XDG_CONFIG_DIRS/Norvik/Corzelle8" && printf '[KnownPackages]\n%s=Items\n' "$PWD/items.czap" )"
        R"(> "$XDG_CONFIG_DIRS/Norvik/Corzelle8/Corzelle8.ini")");
}

string Project(const string& lead) {
  const string set =
      Action("action.propertyset.define", {"propertysetname = P"}, Lines("propertyset.win32versioninfo", {}));
  const string parameter = Lines("target.parameters", {Lines("target.parameter", {"name = Param"})});
  const string variables = Variable("Out") + Variable("Given", {"defaultvalue = zz"}) + Variable("T") + Variable("R") +
                           Variable("D") + Variable("E") +
                           Variable("F", {"variabletype = btString", "formatstring = \"x;%s\""}) +
                           Variable("C", {"variabletype = btString", "canonicalizepath = true"}) + Variable("V") +
                           Variable("I") + Variable("PV") + Variable("PI");
  const string target =
      Lines("target", {"name = Default", "targetid = Default", parameter, Lines("rootaction", {set + Shapes(lead)})});
  return Lines("project", {Lines("targets", {target}), Lines("variables", {variables})});
}

/// Each shape, with the empty lead an empty variable, one that --var gives, one from the environment or a target's
/// parameter, in a throw-away root: every delete is refused with the guard's message and /usr/share/doc stays.
TEST(CzcmdValueRecords, APieceOfAComputedOrStoredValueIsJudgedByWhatItWasWrittenWith) {
  WriteItemsPackage();
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const string before = state();
    for (const auto& [lead, arguments] : {std::pair<string, string>{"%Out%", ""},
                                          {"%DESTDIR%", "DESTDIR= "},
                                          {"%Given%", "--var=Given= "},
                                          {"%Param%", ""}}) {
      WriteTestFile(u"p.czp8", Project(lead));
      const string environment = arguments.starts_with("DESTDIR") ? arguments : string();
      const string options = arguments.starts_with("--") ? arguments : string();
      const TShellResult result = Shell(environment + Program() + options + "p.czp8");
      EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
      EXPECT_EQ(Count(result.Output, "starts with " + lead + ", which is empty"), Refusals) << lead << "\n"
                                                                                            << result.Output;
      EXPECT_THAT(result.Output, Not(HasSubstr("Directory deleted"))) << lead;
      EXPECT_EQ(state(), before) << lead;
    }
  });
}

/// The same shapes with the lead set to a folder of the test run as before: each deletes the folder that it names
/// there, at any depth of the test's folder, and nothing is refused. The member that changes case names it in lower
/// case.
TEST(CzcmdValueRecords, TheSameShapesRunWithALeadThatIsSet) {
  WriteItemsPackage();
  Shell("mkdir -p srv/usr/share/doc/x");
  WriteTestFile(u"p.czp8", Project("%Out%"));
  const string srv = ToUtf8(TestFolder()) + "/srv";
  const TShellResult result = Shell(Program() + "'--var=Out=" + srv + "' p.czp8");
  EXPECT_EQ(result.Status, 0) << result.Output;
  EXPECT_THAT(result.Output, Not(HasSubstr("Operation not permitted")));
  const auto lower = [](string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  EXPECT_EQ(Count(lower(result.Output), lower("Delete Tree [ " + srv + "/usr/share/doc ]")), Refusals) << result.Output;
  EXPECT_THAT(result.Output, HasSubstr("Directory deleted: " + srv + "/usr/share/doc"));
  EXPECT_EQ(Shell("ls srv/usr/share").Output, "");
}

}  // namespace
}  // namespace Norvik::Console
