#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"

namespace Norvik::JavaPackage {
namespace {

/// Debian's Ant, with the variables that the action asks for.
class Ant : public TJavaTest {
 protected:
  void Prepare() override {
    Os::SetEnvironmentVariable(u"JAVA_HOME", RealJDK);
    Os::SetEnvironmentVariable(u"ANT_HOME", u"/usr/share/ant");
    UseAnt(AntProgram());
  }
  virtual String AntProgram() const { return u"/usr/bin/ant"; }

  static void UseAnt(StringView program) {
    WriteTestFile(Os::GetProductIniFileName(), "[ant]\nAntLocation=" + ToUtf8(program) + "\n");
    TCZOptionsStore::ForgetFiles();
  }

  static void WriteBuildFile(StringView name, std::string_view tasks) {
    WriteTestFile(name, "<project default=\"main\"><target name=\"main\">" + std::string(tasks) +
                            "</target><target name=\"other\"><echo>other ran</echo></target></project>\n");
  }
};

TEST_F(Ant, PassesPropertiesAsTheyAreAndExtraParametersToo) {
  WriteBuildFile(u"sub/build.xml", "<echo>v=${v}</echo><echo>w=${w}</echo><echo>in ${basedir}</echo>");
  const std::vector<String> log = Succeeds(
      u"ant.run BuildFile=sub/build.xml Properties=\"v=a b & c\\nv=second\\n=nameless\" ExtraCmdLineParamsAtEnd=-Dw=1 "
      u"Targets=\"main other\"");
  for (const StringView line : {u"v=a b & c", u"w=1", u"other ran"}) EXPECT_THAT(log, Contains(HasText(line)));
  EXPECT_THAT(log, Contains(HasText(u"in " + TestPath(u"sub"))));
  // Of two lines with one name, the first gives the value of both.
  EXPECT_THAT(log, Contains(u"Ant Command : \"/usr/bin/ant\" -buildfile \"" + TestPath(u"sub/build.xml") +
                            u"\" \"-Dv=a b & c\" \"-Dv=a b & c\" main other -Dw=1"));
  EXPECT_THAT(log, Contains(u"Ant.bat returned exit code 0"));
}

TEST_F(Ant, FailsOnErrorOutputUnlessToldNot) {
  WriteBuildFile(u"build.xml", "<echo level=\"error\">bad news</echo>");
  EXPECT_THAT(
      Fails(u"ant.run BuildFile=build.xml"),
      ElementsAre(HasText(u"bad news"),
                  u"\"Fail on Warnings\" property enabled. Failing because of Error/Warning log messages.", u"Failed"));
  EXPECT_THAT(Succeeds(u"ant.run BuildFile=build.xml FailOnWarnings=false"), Contains(HasText(u"bad news")));

  WriteBuildFile(u"build.xml", "<fail message=\"stop here\"/>");
  TTestRun run(u"ant.run BuildFile=build.xml FailOnWarnings=false");
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Ant.bat returned exit code 1"));
  EXPECT_THAT(run.Errors(), Contains(u"Failed"));
}

TEST_F(Ant, SaysWhatIsMissing) {
  WriteBuildFile(u"build.xml", "");
  const std::pair<StringView, StringView> cases[] = {
      {u"BuildFile=none.xml", u"Build file does not exist : "},
      {u"BuildFile=build.xml Properties=v=", u"Value is empty"},
      {u"BuildFile=%Unknown%", u"Error expanding Build File : "},
  };
  for (const auto& [properties, error] : cases)
    EXPECT_THAT(Fails(u"ant.run " + properties), Contains(BeginsWith(error))) << ToUtf8(properties);
}

TEST_F(Ant, NeedsAntHome) {
  Os::RemoveEnvironmentVariable(u"ANT_HOME");
  WriteBuildFile(u"build.xml", "");
  EXPECT_THAT(Fails(u"ant.run BuildFile=build.xml"), ElementsAre(u"ANT_HOME environment variable not set."));
}

using Outputs = Ant;

/// Ant's log file and the compiler's destination and base folders are refused behind a lead that names nothing or the
/// root, quotes around them too, before Ant or the compiler starts. Each aims at the test's folder, where it would have
/// been written.
TEST_F(Outputs, AreRefusedBehindAnEmptyOrRootLeadBeforeTheToolStarts) {
  WriteBuildFile(u"build.xml", "<echo>ran</echo>");
  WriteTestFile(u"Hello.java", "class Hello {}\n");
  const String test = TestFolder();
  const struct {
    String Properties, Written, Expanded;
  } cases[] = {
      {u"ant.run BuildFile=build.xml OutputToLog=true LogFile=%Out%" + test + u"/out", u"%Out%" + test + u"/out",
       test + u"/out"},
      {u"ant.run BuildFile=build.xml OutputToLog=true LogFile=\"\"\"%Root%" + test + u"/out\"\"\"",
       u"%Root%" + test + u"/out", u"/." + test + u"/out"},
      {u"java.compile SourceFiles=Hello.java DestDirectory=%Out%" + test + u"/out", u"%Out%" + test + u"/out",
       test + u"/out"},
      {u"java.compile SourceFiles=Hello.java DestDirectory=\"\"\"%Root%" + test + u"/out\"\"\"",
       u"%Root%" + test + u"/out", u"/." + test + u"/out"},
      // The base folder, in which a relative destination is.
      {u"java.compile SourceFiles=Hello.java DestDirectory=out BaseDirectory=%Out%" + test, u"%Out%" + test, test},
  };
  for (const auto& [properties, written, expanded] : cases) {
    TTestRun run(u"var Out\nvar Root = /.\n" + properties);
    EXPECT_FALSE(run.Build()) << run;
    const bool isEmpty = Norvik::Contains(written, u"%Out%");
    const String lead = isEmpty ? u"%Out%, which is empty" : u"%Root%, which gives \"/.\", that is \"/\"";
    EXPECT_THAT(run.Errors(), ElementsAre(LeadRefusal(u"The path \"" + written + u"\" starts with " + lead +
                                                          u", so nothing was written to \"" + expanded + u"\".",
                                                      isEmpty ? u"%Out%" : u"%Root%", expanded,
                                                      isEmpty ? TLeadRefused::Empty : TLeadRefused::NoFolder)))
        << run;
    EXPECT_THAT(run.Log(), Not(Contains(HasText(u"ommand")))) << run;
    EXPECT_FALSE(TestPathExists(u"out")) << run;
  }
}

/// Without a destination the compiler writes each class beside its source, so each source is judged as that
/// destination before it starts: the first word, a later one, one in quotes and one a line below.
TEST_F(Outputs, SourcesWithoutADestinationAreJudgedAsWhereTheirClassesGo) {
  WriteTestFile(u"Hello.java", "class Hello {}\n");
  const String source = TestFolder() + u"/Hello.java";
  const String refusal =
      LeadRefusal(u"The path \"%Out%" + source + u"\" starts with %Out%, which is empty, so nothing was written to \"" +
                      source + u"\".",
                  u"%Out%", source);
  const String derived = u"The tool would write \"" + TestFolder() + u"/Hello.class\" beside its input \"" + source +
                         u"\", since no output is named.";
  // As the outline quotes them; "\\n" is a line break.
  for (const String& sources :
       {u"%Out%" + source, u"Other.java %Out%" + source, u"\"%Out%" + source + u"\"", u"Other.java\\n%Out%" + source}) {
    TTestRun run(u"var Out\njava.compile Target=jtDefault \"SourceFiles=" + sources + u"\"");
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_THAT(run.Errors(), testing::AllOf(Contains(HasText(u"Operation not permitted")),
                                             Contains(HasText(u"/Hello.class\" beside its input"))))
        << run;
    EXPECT_THAT(run.Log(), Not(Contains(HasText(u"ommand")))) << run;
  }
  TTestRun first(u"var Out\njava.compile Target=jtDefault SourceFiles=%Out%" + source);
  EXPECT_FALSE(first.Build());
  EXPECT_THAT(first.Errors(), ElementsAre(refusal, derived));
  EXPECT_FALSE(TestPathExists(u"Hello.class"));
  Succeeds(u"java.compile Target=jtDefault SourceFiles=" + source);
  EXPECT_TRUE(TestPathExists(u"Hello.class"));
}

/// No length lets a lead pass: one that names "/" only as a whole, once tidied, is refused as Ant's log too.
TEST_F(Outputs, ALongLeadIsJudgedWhole) {
  WriteBuildFile(u"build.xml", "<echo>ran</echo>");
  const String longRoot = u"/" + String(4'094, u'/') + u"tmp/..";
  TTestRun run(u"var Long = " + longRoot + u"\nant.run BuildFile=build.xml OutputToLog=true LogFile=%Long%/etc/hosts");
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Errors(), ElementsAre(HasText(u"starts with %Long%, which gives \"" + longRoot + u"\", that is")));
  EXPECT_THAT(run.Log(), Not(Contains(HasText(u"ommand")))) << run;
}

/// A plain path, and one that a variable leads to a real folder, reach the tools unchanged.
TEST_F(Outputs, ThatArePlainReachTheToolsUnchanged) {
  WriteBuildFile(u"build.xml", "<echo>ran</echo>");
  WriteTestFile(u"Hello.java", "class Hello {}\n");
  Succeeds(u"var Here = %TestFolder%\nant.run BuildFile=build.xml OutputToLog=true LogFile=%Here%/ant.log");
  EXPECT_THAT(ReadTestFile(u"ant.log"), HasSubstr("ran"));
  const std::vector<String> log =
      Succeeds(u"java.compile Target=jtDefault SourceFiles=Hello.java DestDirectory=" + TestFolder() + u"/out");
  EXPECT_THAT(log, Contains(HasText(u"-d " + TestFolder() + u"/out ")));
  EXPECT_TRUE(TestPathExists(u"out/Hello.class"));
}

/// A stand-in that records what Ant would get.
class AntCommandLine : public Ant {
 protected:
  String AntProgram() const override { return WriteStandIn(u"tools/ant"); }
};

TEST_F(AntCommandLine, FollowsTheLogOptions) {
  WriteBuildFile(u"build.xml", "");
  Succeeds(
      u"ant.run BuildFile=build.xml LogLevel=llVerbose PropFile=\"my props\" EmacsFlag=true OutputToLog=true "
      u"LogFile=ant.log CustomLogger=true LoggerClass=\"a b\" Targets=\"clean dist\"");
  EXPECT_EQ(ReadTestFile(u"args"),
            "[-verbose][-buildfile][" + ToUtf8(TestPath(u"build.xml")) +
                "][-propertyfile][my props][-emacs][-logfile][ant.log][-logger][a b][clean][dist]");
  Succeeds(u"ant.run BuildFile=build.xml LogLevel=llQuiet CustomLogger=true LoggerClass=x.Y");
  EXPECT_EQ(ReadTestFile(u"args"), "[-quiet][-buildfile][" + ToUtf8(TestPath(u"build.xml")) + "][-logger][x.Y]");
}

class AntWithoutLocation : public Ant {
 protected:
  String AntProgram() const override { return {}; }
};

TEST_F(AntWithoutLocation, TakesAntFromTheSearchPath) {
  WriteBuildFile(u"build.xml", "<echo>ran</echo>");
  const std::vector<String> log = Succeeds(u"ant.run BuildFile=build.xml");
  EXPECT_THAT(log, Contains(BeginsWith(u"Ant Command : \"/usr/bin/ant\" ")));
  EXPECT_THAT(log, Contains(HasText(u"ran")));
}

TEST_F(AntWithoutLocation, IsInvalidWhereTheSearchPathHasNoAntOrWithoutABuildFile) {
  TTestRun run(u"ant.run");
  const String path = Os::GetEnvironmentVariable(u"PATH");
  Os::SetEnvironmentVariable(u"PATH", TestFolder());
  const auto errors = New<TCZActionValidateErrorList>();
  EXPECT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  Os::SetEnvironmentVariable(u"PATH", path);
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Ant location=The Ant Location has not been set, please check Tools->Options\r\nSet "
                          u"AntLocation in the section [ant] of " +
                              Os::GetProductIniFileName() + u", or install ant on the PATH",
                          u"Build File=The Build File has not been set"));
}

}  // namespace
}  // namespace Norvik::JavaPackage
