/*
 * Covers where the list of JDKs comes from and how scripts read it. Each test sets up registry,
 * environment or stored options and then calls `LoadPackage`, which searches for JDKs and loads
 * the options. The search tries the registry first, then JAVA_HOME and the system's JDKs, and
 * changes nothing when a list is already stored.
 */
#include "Fixture.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::JavaPackage {
namespace {

/// Each test prepares the machine, and then loads the package.
class JDKDiscovery : public TJavaTest {
 protected:
  // Left empty because the test framework calls it before the test's body, when the machine is not
  // prepared yet.
  void SetUp() override {}
  // The qualified call skips the empty override and does the fixture's real set-up.
  void LoadPackage() { TJavaTest::SetUp(); }
};
using JDKOptions = JDKDiscovery;

/// A JDK of the test's folder that JAVA_HOME names.
String WriteJavaHome(StringView version) {
  WriteStandIn(u"old/bin/javac");
  // The version comes from JAVA_VERSION in this file; the folder's name "old" tells nothing about
  // it.
  WriteTestFile(u"old/release", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"" + ToUtf8(version) + "\"\n");
  Os::SetEnvironmentVariable(u"JAVA_HOME", TestPath(u"old"));
  return TestPath(u"old");
}

TEST_F(JDKDiscovery, WritesDownTheRegisteredJDKsAsTheyAreRegistered) {
  Os::TRegistry registry(Os::TRootKey::LocalMachine);
  const String key = u"SOFTWARE\\JavaSoft\\Java Development Kit";
  // CurrentVersion picks the default: it names 1.8.0_121, so the second entry gets IsDefault1=1.
  registry.Write(key, u"CurrentVersion", Os::TRegistryValue(u"1.8.0_121"));
  registry.Write(key + u"\\1.6.0_45", u"JavaHome", Os::TRegistryValue(u"C:\\jdk6"));
  registry.CreateKey(key + u"\\1.7");  // without a home it takes no number
  registry.Write(key + u"\\1.8.0_121", u"JavaHome", Os::TRegistryValue(u"C:\\jdk8"));
  WriteJavaHome(u"1.7.0_80");  // the registry comes first
  LoadPackage();
  EXPECT_THAT(MachineOptions(), HasSubstr("[JDK]\n"
                                          "Name0=JDK 1.6.0_45\nHome0=C:\\jdk6\n"
                                          "ClassPath0=C:\\jdk6\\lib\\tools.jar;C:\\jdk6\\jre\\lib\\rt.jar\n"
                                          "CompilerType0=Sun Javac 1.6\nIsDefault0=0\n"
                                          "Name1=JDK 1.8.0_121\nHome1=C:\\jdk8\n"
                                          "ClassPath1=C:\\jdk8\\lib\\tools.jar;C:\\jdk8\\jre\\lib\\rt.jar\n"
                                          "CompilerType1=Sun Javac 1.8\nIsDefault1=1\n"));
  // Once the registry yields JDKs, neither JAVA_HOME nor the system's JDKs are added.
  EXPECT_THAT(MachineOptions(), Not(HasSubstr("Name2")));
  // As registered, the newest type is no adapter's.
  EXPECT_THAT(Fails(u"java.compile JDK=\"JDK 1.8.0_121\""),
              ElementsAre(u"Compiler Adapter for : Sun Javac 1.8 was not found. Check JDK settings"));
}

TEST_F(JDKDiscovery, TakesJavaHomeAndTheSystemsJDKsWithJavaHomesAsTheDefault) {
  const String home = WriteJavaHome(u"1.7.0_80");
  LoadPackage();
  const std::string options = MachineOptions();
  // The type keeps only the first two parts of the version, so 1.7.0_80 becomes "Sun Javac 1.7".
  // In contrast to JDKs from the registry, the class path stays empty.
  EXPECT_THAT(options, HasSubstr("Name0=JDK 1.7.0_80\nHome0=" + ToUtf8(home) +
                                 "\nClassPath0=\nCompilerType0=Sun Javac 1.7\nIsDefault0=1\n"));
  // Debian's JDK, named by its version, which is after 1.8.
  EXPECT_THAT(options, HasSubstr("Name1=JDK 17."));
  EXPECT_THAT(options, HasSubstr("CompilerType1=Oracle Javac 1.8\nIsDefault1=0\n"));
}

TEST_F(JDKDiscovery, LeavesAStoredListAlone) {
  StoreJDKs("Name0=Mine\nHome0=/nowhere\n");
  WriteJavaHome(u"1.7.0_80");
  LoadPackage();
  // The whole file is compared, so even a missing IsDefault0 or ClassPath0 must not be filled in.
  EXPECT_EQ(MachineOptions(), "[JDK]\nName0=Mine\nHome0=/nowhere\n");
}

TEST_F(JDKDiscovery, KeepsWhatItFoundWhenTheOptionsCannotBeWritten) {
  // The machine's folder is a file, so nothing can be made below it.
  Os::SetEnvironmentVariable(u"XDG_CONFIG_DIRS", WriteTestFile(u"blocked"));
  Os::SetEnvironmentVariable(u"JAVA_HOME", RealJDK);
  LoadPackage();
  WriteTestFile(u"Hello.java", "class Hello {}\n");
  // The action names no JDK, so it can succeed only if the JDK found stays in memory as the
  // default, even though `LoadPackage` loads the options right after the search.
  EXPECT_THAT(Succeeds(u"java.compile Target=jtDefault SourceFiles=Hello.java"),
              Contains(u"Using Compiler : Oracle Javac 1.8"));
  EXPECT_TRUE(TestPathExists(u"Hello.class"));
}

TEST_F(JDKOptions, LoadUntilTheFirstGapAndServeScripts) {
  // Number 2 is absent, so loading stops after B and the script counts two JDKs; D is never
  // reached.
  StoreJDKs(
      "Name0=A\nHome0=/a\nCompilerType0=Jikes\n"
      "Name1=B\nHome1=/b\nCompilerType1=Oracle Javac 1.8\nIsDefault1=1\n"
      "Name3=D\n");
  LoadPackage();
  // An index outside the list, such as 5 or -1, gives null, and so does 'b', because names are
  // compared with their case. DefaultConfig follows the IsDefault flag to B, whereas GetDefaultJDK
  // returns A, the first entry.
  const String script =
      u"var o = GetOptionsObject('JDK Configuration');"
      u"Action.Echo(o.JDKCount + ' ' + o.DefaultConfig.Name + ' ' + o.GetJDKVar(0).JDKDir + ' ' + o.GetJDKVar(5));"
      u"Action.Echo(o.GetJDKByName('B').CompilerType + ' ' + o.GetJDKByName('b') + ' ' + o.GetJDKByIndex(0).Name);"
      u"Action.Echo(o.GetJDKInfo(-1) + ' ' + o.GetDefaultJDK().Name);";
  TTestRun run(u"log x Language=JavaScript BeforeAction=\"" + script + u"\"");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), testing::IsSupersetOf({u"2 B /a null", u"Oracle Javac 1.8 null A", u"null B"}));
}

}  // namespace
}  // namespace Norvik::JavaPackage
