#include <functional>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ProductFiles.h"
#include "ProjectText.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::Console {
namespace {

using namespace Testing;
using std::string;
using testing::AllOfArray;
using testing::HasSubstr;
using testing::Not;

/// Writes the project `name`, whose Default target runs `actions` of `at`, with the variable Out and `more` targets.
void WriteProject(const std::function<string(const string&)>& actions, const string& name, const string& at,
                  const string& more = {}) {
  WriteTestFile(
      FromUtf8(name + ".czp8"),
      Object("project",
             Object("targets",
                    Object("target", "name = Default;targetid = Default;" + Object("rootaction", actions(at))) + more) +
                 Object("variables", Object("variable", "name = Out"))));
}

/// Writes p.czp8, led by the empty %Out% in its Default target and by the parameter Out in its target Param, and
/// env.czp8, led by the environment's OUTDIR: each runs `actions` of the lead followed by `rest`.
void WriteLedProjects(const std::function<string(const string&)>& actions, const string& rest) {
  const string param = Object("target", "name = Param;targetid = Param;" +
                                            Object("target.parameters", Object("target.parameter", "name = Out")) +
                                            Object("rootaction", actions("%Out%" + rest)));
  WriteProject(actions, "p", "%Out%" + rest, param);
  WriteProject(actions, "env", "%OUTDIR%" + rest);
}

/// What a program that an action starts would write, replace or remove behind a lead that names nothing or the root,
/// through czcmd, in a throw-away root: Subversion's export with Force into /etc, Ant's log file, Robocopy's log file
/// and Help & Manual's PDF file. Each is refused with the guard's message before its program starts, whether the lead
/// is an empty variable, one given by --var, one from the environment, a target's parameter or an included project's
/// parameter; /etc stays as it was, and the same outputs at a plain destination are written.
TEST(CzcmdPrograms, WriteNothingBehindAnEmptyOrRootLead) {
  InThrowAwayRoot([] {
    const string test = ToUtf8(TestFolder());
    Shell(
        "svnadmin create repo && mkdir -p tree F && echo repo > tree/hosts && echo x > F/x && "
        "svn import -q -m i tree file://$PWD/repo && touch Manual.hmxz && "
        "echo '<project default=\"m\"><target name=\"m\"><echo>ant ran</echo></target></project>' > build.xml");
    // Recording stand-ins where Debian has no such tool: where the options find robocopy, and a help compiler.
    const string record = "#!/bin/sh\\necho \"$*\" >> \"" + test + "/ran\"\\n";
    Shell("printf '" + record + "' > /usr/bin/robocopy && printf '" + record +
          "' > HelpMan.exe && chmod +x /usr/bin/robocopy HelpMan.exe");
    WriteTestFile(Os::GetProductUserIniFileName(), "[HM3]\nHM9Location=" + test + "/HelpMan.exe\n");
    // Java keeps its counters in /tmp/hsperfdata_root while Ant runs.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/tmp/hsperfdata_root"}); };

    const auto actions = [&](const string& at) {
      const string skip = "ignorefailure = true;";
      return Object("action.svn.export", skip + "source = \"file://" + test + "/repo\";destination = \"" + at +
                                             "/etc\";force = true;workfolder = \"" + test + "\"") +
             Object("action.ant.run", skip + "buildfile = \"" + test + "/build.xml\";outputtolog = true;logfile = \"" +
                                          at + "/etc/hosts\"") +
             Object("action.robocopy.copy", skip + "sourcedir = \"" + test + "/F\";destdir = \"" + test +
                                                "/G\";logfile = \"" + at + "/etc/hosts\"") +
             Object("action.helpmanual.build", skip + "hmversion = hm9;projectfile = \"" + test +
                                                   "/Manual.hmxz\";compilepdf = true;pdffile = \"" + at +
                                                   "/etc/hosts\"");
    };
    const auto project = [&](const string& name, const string& at) { WriteProject(actions, name, at); };
    WriteLedProjects(actions, "");
    const string include =
        Object("action.project.include", "projectfile = \"" + test + "/p.czp8\";parameters = \"Out=/.\"");
    WriteTestFile(u"outer.czp8",
                  Object("project", Object("targets", Object("target", "name = Default;targetid = Default;" +
                                                                           Object("rootaction", include)))));
    const string java = "ANT_HOME=/usr/share/ant JAVA_HOME=/usr/lib/jvm/default-java ";
    const string before = state();

    const struct {
      string Run, Lead, Value;
    } runs[] = {
        {"p.czp8", "%Out%", ""},
        {"--var=Out=/. p.czp8", "%Out%", "/."},
        {"--target=Param p.czp8", "%Out%", ""},
        {"outer.czp8", "%Out%", "/."},
    };
    const auto refusals = [](const string& lead, const string& value) {
      const string starts = "starts with " + lead + ", which " +
                            (value.empty() ? string("is empty") : "gives \"" + value + "\", that is \"/\"") +
                            ", so nothing was written to \"" + value;
      const auto refused = [&](const string& path) {
        return HasSubstr(LeadRefusal("The path \"" + lead + path + "\" " + starts + path + "\".", lead, value + path,
                                     value.empty() ? TLeadRefused::Empty : TLeadRefused::NoFolder));
      };
      return std::vector<testing::Matcher<string>>{refused("/etc"), refused("/etc/hosts")};
    };
    for (const auto& [run, lead, value] : runs) {
      const TShellResult result = Shell(java + Program() + run);
      EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
      EXPECT_THAT(result.Output, AllOfArray(refusals(lead, value))) << run;
      size_t count = 0;
      for (auto at = result.Output.find("Operation not permitted"); at != string::npos;
           at = result.Output.find("Operation not permitted", at + 1))
        ++count;
      EXPECT_EQ(count, 4u) << result.Output;
    }
    const TShellResult fromEnvironment = Shell(java + "OUTDIR=/. " + Program() + "env.czp8");
    EXPECT_THAT(fromEnvironment.Output, AllOfArray(refusals("%OUTDIR%", "/.")));
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(TestPathExists(u"ran")) << ReadTestFile(u"ran");
    EXPECT_FALSE(TestPathExists(u"ManualCZ.ini"));

    // A plain destination below the system's folders is the user's choice, and works.
    project("plain", "/usr/local/share");
    const TShellResult plain = Shell(java + Program() + "plain.czp8");
    EXPECT_THAT(plain.Output, Not(HasSubstr("Operation not permitted"))) << plain.Output;
    EXPECT_THAT(plain.Output, HasSubstr("Subversion export successful"));
    EXPECT_THAT(Shell("cat /usr/local/share/etc/hosts").Output, HasSubstr("ant ran"));
    EXPECT_THAT(ReadTestFile(u"ran"), HasSubstr("/LOG:/usr/local/share/etc/hosts"));
    EXPECT_THAT(ReadTestFile(u"ManualCZ.ini"), HasSubstr("PDF=/usr/local/share/etc/hosts"));
  });
}

/// The folder that a program starts in receives what it writes by a relative name, so one that a lead which names
/// nothing or the root aims at the system is refused before the program starts: Run DOS Command's start folder, SN's
/// working folder, svn's work folder, and the working copy that svn Add changes. Through czcmd in a throw-away root,
/// with the lead an empty default, one given by --var, a target's parameter or the environment; a start folder
/// written out below the system's folders stays the user's choice.
TEST(CzcmdPrograms, StartInNoFolderThatAnEmptyOrRootLeadAimsAt) {
  InThrowAwayRoot([] {
    const string test = ToUtf8(TestFolder());
    Shell("svnadmin create repo && svn checkout -q file://$PWD/repo copy");
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    const auto actions = [&](const string& at) {
      const string skip = "ignorefailure = true;";
      return Object("action.command.run", skip + "command = \"pwd >> " + test + "/ran\";startindir = \"" + at + "\"") +
             Object("action.sn.run", skip + "options = \"-k new.snk\";startdir = \"" + at + "\"") +
             Object("action.svn.status", skip + "workfolder = \"" + at + "\"") +
             Object("action.svn.add", skip + "path = \"" + at + "/hosts\";workfolder = \"" + test + "/copy\"");
    };
    const auto project = [&](const string& name, const string& at) { WriteProject(actions, name, at); };
    WriteLedProjects(actions, "/etc");
    const string before = state();

    const struct {
      string Run, Lead, Value;
    } runs[] = {
        {"p.czp8", "%Out%", ""},
        {"--var=Out=/. p.czp8", "%Out%", "/."},
        {"--target=Param p.czp8", "%Out%", ""},
        {"OUTDIR=/. " + Program() + "env.czp8", "%OUTDIR%", "/."},
    };
    for (const auto& [run, lead, value] : runs) {
      const TShellResult result = Shell(run.starts_with("OUTDIR") ? run : Program() + run);
      EXPECT_EQ(result.Status, 0) << result.Output;  // each failure is ignored
      const string starts = "starts with " + lead + ", which " +
                            (value.empty() ? string("is empty") : "gives \"" + value + "\", that is \"/\"") +
                            ", so nothing was written to \"" + value;
      EXPECT_THAT(result.Output, HasSubstr("The path \"" + lead + "/etc\" " + starts + "/etc\"")) << run;
      EXPECT_THAT(result.Output, HasSubstr("The path \"" + lead + "/etc/hosts\" " + starts + "/etc/hosts\"")) << run;
      size_t count = 0;
      for (auto at = result.Output.find("Operation not permitted"); at != string::npos;
           at = result.Output.find("Operation not permitted", at + 1))
        ++count;
      EXPECT_EQ(count, 4u) << result.Output;
      // svn says so of a folder that is no working copy, once it runs.
      EXPECT_THAT(result.Output, Not(HasSubstr("is not a working copy"))) << result.Output;
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(TestPathExists(u"ran")) << ReadTestFile(u"ran");

    project("plain", "/usr/local/share");
    const TShellResult plain = Shell(Program() + "plain.czp8");
    EXPECT_THAT(plain.Output, Not(HasSubstr("Operation not permitted"))) << plain.Output;
    EXPECT_EQ(ReadTestFile(u"ran"), "/usr/local/share\n");
    EXPECT_TRUE(Os::FileExists(u"/usr/local/share/new.snk")) << plain.Output;
  });
}

}  // namespace
}  // namespace Norvik::Console
