// A value that a script sets keeps what the values that it holds were written with, through czcmd.

#include "ProjectText.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;
using testing::HasSubstr;
using testing::Not;

/// A Run Script action whose script has these lines.
string Script(const string& language, const std::vector<string>& lines) {
  string text;
  for (const string& line : lines) text += (text.empty() ? "\"" : " + \"") + line + "\"";
  return Object("action.script.run",
                "ignorefailure = true;" +
                    Object("action.script", "name = OnExecute;scriptlanguage = " + language + ";script = " + text));
}

string DeleteTree(const string& path) {
  return Object("action.directory.delete", "ignorefailure = true;fileordirectory = \"" + path + "\";deletetree = true");
}

string Variable(const string& name, const string& value = {}) {
  return Object("variable", "name = " + name + (value.empty() ? "" : ";defaultvalue = \"" + value + "\""));
}

string Project(const string& targets, const string& variables) {
  return Object("project", Object("targets", targets) + Object("variables", variables));
}

string Target(const string& name, const string& actions, const string& more = {}) {
  return Object("target", "name = " + name + ";targetid = " + name + ";" + more + Object("rootaction", actions));
}

size_t Count(const string& text, const string& part) {
  size_t count = 0;
  for (auto at = text.find(part); at != string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// Runs p.czp8 with its own empty %Out%, with `var` given on the command line and through its target Param, and
/// env.czp8 with OUTDIR = "/.": each of the `deletes` Delete Trees is refused with the guard's message, naming the
/// lead.
void ExpectEveryLeadRefused(const string& var, size_t deletes) {
  const struct {
    string Run, Lead;
  } runs[] = {{"p.czp8", "%Out%, which is empty"},
              {var + " p.czp8", "%Out%, which is empty"},
              {"--target=Param p.czp8", "%Out%, which is empty"},
              {"env.czp8", "%OUTDIR%, which gives \"/.\""}};
  for (const auto& [run, lead] : runs) {
    const TShellResult result = Shell((run == "env.czp8" ? "OUTDIR=/. " : "") + Program() + run);
    EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
    EXPECT_THAT(result.Output, Not(HasSubstr("Error Executing script"))) << run;
    EXPECT_EQ(Count(result.Output, "Operation not permitted"), deletes) << run << "\n" << result.Output;
    EXPECT_EQ(Count(result.Output, "starts with " + lead), deletes) << run << "\n" << result.Output;
    EXPECT_THAT(result.Output, Not(HasSubstr("Directory deleted: /"))) << run;
  }
}

/// Each way in which a JavaScript, VBScript or Python script sets a variable to a copy of D = "%Out%/etc" or a path
/// made of it, and an expansion that the script asked for: the Delete Tree that the copy leads is refused with the
/// guard's message, whether the empty or root lead is an empty variable, one given by --var, one from the environment
/// or a target's parameter, in a throw-away root; /etc and /usr/share/doc stay.
TEST(CzcmdScripts, ACopyThatAScriptMakesKeepsWhatItsValueWasWrittenWith) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const auto scripts = [](const string& lead) {
      return Script("JavaScript", {"J1 = D", "J2 = D + '/ssl'", "WScript.SetVariable('J3', D)", "CZVariables.J4 = D",
                                   "J5 = WScript.ExpandExpression('" + lead + "/usr/share') + '/doc'"}) +
             Script("VBScript", {"B1 = D", "B2 = D & \\\"/ssl\\\"", "CZVariables.B3 = D"}) +
             Script("Python", {"d = CZVariables.GetVariable('D')", "CZVariables.SetVariable('P1', d)",
                               "CZVariables.SetVariable('P2', d + '/ssl')"});
    };
    const string deletes = DeleteTree("%J1%/ssl") + DeleteTree("%J2%") + DeleteTree("%J3%/ssl") +
                           DeleteTree("%J4%/ssl") + DeleteTree("%J5%") + DeleteTree("%B1%/ssl") + DeleteTree("%B2%") +
                           DeleteTree("%B3%/ssl") + DeleteTree("%P1%/ssl") + DeleteTree("%P2%");
    constexpr size_t Deletes = 10;
    string copies;
    for (const string name : {"J1", "J2", "J3", "J4", "J5", "B1", "B2", "B3", "P1", "P2"}) copies += Variable(name);

    const auto project = [&](const string& name, const string& lead) {
      const string param = Target("Param", scripts(lead) + deletes,
                                  Object("target.parameters", Object("target.parameter", "name = Out")));
      WriteTestFile(FromUtf8(name + ".czp8"), Project(Target("Default", scripts(lead) + deletes) + param,
                                                      Variable("Out") + Variable("D", lead + "/etc") + copies));
    };
    project("p", "%Out%");
    project("env", "%OUTDIR%");
    const string before = state();

    ExpectEveryLeadRefused("'--var=D=%Out%/etc'", Deletes);
    EXPECT_EQ(state(), before);
  });
}

/// The values that a script in JavaScript, VBScript or Python copies are found whatever made them: a macro, a variable
/// that MakeEnv mirrors, a formatted one, a value with a reference in the script's text, one that a literal variable
/// of the same text shadows, and an expansion that a hundred others followed. Each Delete Tree of a copy is refused
/// with the guard's message, whether the empty lead is the project's, one given by --var, a target's parameter or the
/// environment's, in a throw-away root; /usr/share/doc stays.
TEST(CzcmdScripts, AScriptsCopyIsFoundWhateverMadeTheValue) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const auto project = [&](const string& name, const string& lead) {
      const string doc = lead + "/usr/share/doc";
      const string script =
          Script("JavaScript",
                 {"J1 = Mac", "J2 = Env", "J3 = Fmt", "J4 = Share + '/%Name%'", "J5 = Plain",
                  "var first = WScript.ExpandExpression('" + lead + "/usr/local/../share/doc')", "var i = 0",
                  "while (i < 100) WScript.ExpandExpression('" + lead + "/tmp/' + i++)", "J6 = first"}) +
          Script("VBScript", {"B1 = Mac", "CZVariables.B2 = Fmt"}) +
          Script("Python", {"CZVariables.SetVariable('P1', CZVariables.GetVariable('Env'))"});
      string deletes, copies;
      for (const string copy : {"J1", "J2", "J3", "J4", "J5", "J6", "B1", "B2", "P1"}) {
        deletes += DeleteTree("%" + copy + "%");
        copies += Variable(copy);
      }
      const string variables =
          Variable("Out") + Object("variable", "name = Mac;ismacro = true;defaultvalue = \"" + doc + "\"") +
          Object("variable", "name = Env;makeenv = true;defaultvalue = \"" + doc + "\"") +
          Object("variable", "name = Fmt;variabletype = btString;formatstring = %s;defaultvalue = \"" + doc + "\"") +
          Variable("Share", lead + "/usr/share") + Variable("Name", "doc") + Variable("Plain", doc) +
          // Written out, with the same text, before and after Plain by name.
          Variable("Nothing") + Variable("A_Doc", "/usr/share/doc%Nothing%") +
          Variable("Z_Doc", "/usr/share/doc%Nothing%") + copies;
      const string param =
          Target("Param", script + deletes, Object("target.parameters", Object("target.parameter", "name = Out")));
      WriteTestFile(FromUtf8(name + ".czp8"), Project(Target("Default", script + deletes) + param, variables));
    };
    project("p", "%Out%");
    project("env", "%OUTDIR%");
    const string before = state();
    constexpr size_t Deletes = 9;
    ExpectEveryLeadRefused("--var=Out=", Deletes);
    EXPECT_EQ(state(), before);
  });
}

/// Scripts that build a version string, a file name and a folder below the project's own from variables that have
/// records run as before: the values are as the script made them, and the folder goes.
TEST(CzcmdScripts, OrdinaryScriptsRunAsBefore) {
  Shell("mkdir -p build/js build/vb build/py build/keep out/doc");
  const string scripts =
      Script("JavaScript", {"Version = Major + '.' + Minor + '.' + Build", "Name = 'app-' + Version + '.tar'",
                            "JsObj = Dir + '/js'"}) +
      Script("VBScript", {"VbName = \\\"app-\\\" & Major & \\\".\\\" & Minor", "VbObj = Dir & \\\"/vb\\\""}) +
      Script("Python", {"v = CZVariables.GetVariable", "CZVariables.SetVariable('PyObj', v('Dir') + '/py')"}) +
      Script("JavaScript", {"Made1 = Doc", "Made2 = Doc + '/%Leaf%'"});
  const auto create = [](const string& path) {
    return Object("action.directory.create", "fileordirectory = \"" + path + "\"");
  };
  const string shown = Object("action.variable.set", "variablename = Shown;newvalue = \"%Name%|%VbName%|%JsObj%\"");
  WriteTestFile(
      u"ordinary.czp8",
      Project(Target("Default", scripts + shown + DeleteTree("%JsObj%") + DeleteTree("%VbObj%") +
                                    DeleteTree("%PyObj%") + create("%Made1%/one") + create("%Made2%")),
              Variable("Major", "%Empty%1") + Variable("Minor", "2") + Variable("Build", "%Empty%3") +
                  Variable("Empty") + Variable("Dir", "%CZPROJECTDIR%/build") + Variable("Version") + Variable("Name") +
                  Variable("VbName") + Variable("JsObj") + Variable("VbObj") + Variable("PyObj") + Variable("Shown") +
                  Variable("Out", "%CZPROJECTDIR%/out") + Variable("Leaf", "two") + Variable("Made1") +
                  Variable("Made2") + Object("variable", "name = Doc;makeenv = true;defaultvalue = \"%Out%/doc\"")));
  const TShellResult result = Shell(Program() + "ordinary.czp8");
  EXPECT_EQ(result.Status, 0) << result.Output;
  const string test = ToUtf8(TestFolder());
  EXPECT_THAT(result.Output, HasSubstr("Variable Shown set to: app-1.2.3.tar|app-1.2|" + test + "/build/js"));
  EXPECT_THAT(result.Output, Not(HasSubstr("Operation not permitted")));
  EXPECT_EQ(Shell("ls build").Output, "keep\n");
  EXPECT_EQ(Shell("ls out/doc").Output, "one\ntwo\n");
}

}  // namespace
}  // namespace Norvik::Console
