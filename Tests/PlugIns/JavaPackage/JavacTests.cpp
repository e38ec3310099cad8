/*
 * Compiles real sources with the installed JDK, to show that the arguments the action builds are
 * ones javac accepts. JAVA_HOME is set before the package looks for JDKs, which makes that JDK the
 * default for actions that name none. The tests then check the log, the class files and the folder
 * of temporary files.
 */
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"

namespace Norvik::JavaPackage {
namespace {

/// Debian's own JDK, found as the package starts.
class Javac : public TJavaTest {
 protected:
  // The fixture's constructor removes JAVA_HOME, so it has to be set here, after that and before
  // the search.
  void Prepare() override { Os::SetEnvironmentVariable(u"JAVA_HOME", RealJDK); }
};

TEST_F(Javac, CompilesForTheTargetAndReportsErrors) {
  WriteTestFile(u"Hello.java", "class Hello { void f() { assert true; } }\n");
  const std::vector<String> log = Succeeds(u"java.compile Target=jt18 DestDirectory=out SourceFiles=*.java");
  EXPECT_THAT(log, Contains(u"Using Compiler : Oracle Javac 1.8"));
  EXPECT_THAT(log, Contains(HasText(u"  with command line  : -classpath \".:out\" -d out -g:source,lines -nowarn "
                                    u"-source 1.8 -target 1.8  Hello.java")));
  const std::string classFile = ReadTestFile(u"out/Hello.class");
  ASSERT_GE(classFile.size(), 8u);
  // A class file stores its major version big-endian in bytes 6 and 7, so byte 7 alone holds 52;
  // the size check above keeps the index in range.
  EXPECT_EQ(classFile[7], 52);  // the major version of Java 8

  WriteTestFile(u"Broken.java", "class Broken {\n");
  TTestRun run(u"java.compile Target=jtDefault SourceFiles=Broken.java");
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(HasText(u"Broken.java:1: error: reached end of file while parsing"))) << run;
}

TEST_F(Javac, TakesALongClassPathWithBlanksFromAFolderWithBlanks) {
  // Writing "x" creates the folder, and cutting the returned path to the folder's length leaves "t
  // m p" itself as the value.
  Os::SetEnvironmentVariable(u"TMPDIR", WriteTestFile(u"t m p/x").substr(0, TestPath(u"t m p").size()));
  WriteTestFile(u"lib dir/p/Lib.java", "package p; public class Lib {}\n");
  Succeeds(u"java.compile Target=jtDefault BaseDirectory=\"lib dir\" SourceFiles=p/Lib.java");
  WriteTestFile(u"Use.java", "class Use { p.Lib lib; }\n");
  // The second entry does not exist and only makes the class path long enough for a response file.
  // The first holds p/Lib.class, without which Use.java would not compile.
  const String classPath = TestPath(u"lib dir") + u";" + TestPath(String(250, u'x'));
  EXPECT_THAT(Succeeds(u"java.compile Target=jtDefault SourceFiles=Use.java ClassPath=\"" + classPath + u"\""),
              Contains(HasText(u" \"@" + TestPath(u"t m p/czt"))));
  EXPECT_TRUE(TestPathExists(u"Use.class"));
  EXPECT_EQ(Os::ListFolder(TestPath(u"t m p"), u"czt*").size(), 0u);
}

TEST_F(Javac, ANameThatAMaskMatchesStaysASource) {
  WriteTestFile(u"@Evil.java", "class Evil {}\n");
  // What the compiler would read as its arguments if it took the source above for a list.
  WriteTestFile(u"Evil.java", "-d hijack\n");
  WriteTestFile(u"Good.java", "class Good {}\n");
  // The mask wants one character before "Evil.java", so it matches "@Evil.java" and not
  // "Evil.java".
  const std::vector<String> log =
      Succeeds(u"java.compile Target=jtDefault DestDirectory=out SourceFiles=\"?Evil.java\"");
  // The "./" in front keeps javac from reading the leading "@" as the sign of an argument file.
  EXPECT_THAT(log, Contains(HasText(u" -nowarn  ./@Evil.java\r\n")));
  EXPECT_TRUE(TestPathExists(u"out/Evil.class"));
  EXPECT_FALSE(TestPathExists(u"hijack"));

  // A list that the user names is still a list.
  WriteTestFile(u"list.txt", "Good.java\n");
  Succeeds(u"java.compile Target=jtDefault DestDirectory=out SourceFiles=@list.txt");
  EXPECT_TRUE(TestPathExists(u"out/Good.class"));
}

}  // namespace
}  // namespace Norvik::JavaPackage
