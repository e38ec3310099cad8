/*
 * Runs java.compile against shell scripts in place of real compilers and compares the arguments
 * they received, so no JDK is needed here. `Prepare` writes the scripts and a stored list of JDKs
 * before the package loads; `Compile` then runs the action and reads back the "args" file. Because
 * that file holds one run's arguments, it has to be read before the next run. The later tests
 * leave the command line and look at validation, termination and how the action's properties
 * survive saving.
 */
#include "Core/Application.h"
#include "Core/Serialization/Clone.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::JavaPackage {
namespace {

using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

/// Stand-ins of a JDK's compiler and of Jikes, which copy a response file to "response".
class TCompilerTest : public TJavaTest {
 protected:
  // Has to run before the package loads, because the list stored here is what the package reads as
  // its JDKs.
  void Prepare() override {
    // For an argument such as "@/tmp/cztX" the script strips the "@" and copies that file to
    // "response". The copy must be made while the compiler runs, since the action has removed its
    // temporary file by the time a test can look.
    const std::string copyResponse =
        R"(for a; do case "$a" in @*) cp "${a#@}" ')" + ToUtf8(TestPath(u"response")) + "';; esac; done\n";
    WriteStandIn(u"jdk/bin/javac", copyResponse);
    WriteStandIn(u"jikes/jikes");
    WriteStandIn(u"bcj/bin/bcj");
    WriteStandIn(u"sj/sj");
    const bool isJikesDefault = IsJikesDefault();
    // The numbers must run from 0 without a gap, or the entries after the gap are not loaded. Just
    // one of Name0 and Name1 is the default, and cases that give no JDK rely on it. "Sun Javac
    // 1.6.0_45" finds its compiler by the beginning of its name, while "jikes" differs from the
    // compiler's name only in case.
    StoreJDKs("Name0=Stub\nHome0=" + ToUtf8(TestPath(u"jdk")) +
              "\nClassPath0=C:\\jdk\\lib\\tools.jar;\nCompilerType0=Sun Javac 1.6.0_45\nIsDefault0=" +
              (isJikesDefault ? "0" : "1") + "\nName1=Jikes\nHome1=" + ToUtf8(TestPath(u"jikes")) +
              "\nCompilerType1=jikes\nIsDefault1=" + (isJikesDefault ? "1" : "0") +
              "\n"
              "Name2=Odd\nHome2=/odd\nCompilerType2=jikes 1.22\n"
              "Name3=Borland\nHome3=" +
              ToUtf8(TestPath(u"bcj")) +
              "\nCompilerType3=Borland Java Compiler\n"
              "Name4=Symantec\nHome4=" +
              ToUtf8(TestPath(u"sj")) + "\nCompilerType4=Symantec Java Compiler\n");
  }

  // Called from `Prepare`, so a derived fixture can change the default JDK before anything is
  // loaded.
  virtual bool IsJikesDefault() const { return false; }

  /// The arguments that the compiler got.
  static std::string Compile(StringView properties) {
    // The run must succeed first; otherwise "args" could be absent or left by an earlier case.
    // Each argument stands in square brackets, which shows that "a b.java" arrived as one argument
    // and not two.
    Succeeds(u"java.compile " + properties);
    return ReadTestFile(u"args");
  }
};

using JavaCompiler = TCompilerTest;

TEST_F(JavaCompiler, BuildsTheCommandLineOfEachCompiler) {
  const std::string classPath = "[-classpath][.:C:/jdk/lib/tools.jar]";
  // The expected strings fix the order of the arguments as well as their presence. All three debug
  // options shrink to a plain -g, two give a list such as -g:lines,vars, and none gives no flag.
  // jtDefault adds neither -source nor -target, and Assertions=false with jt16 drops -source but
  // keeps -target. With "x;y\z" and the destination "out dir", the class path ends in x:y/z:out
  // dir.
  const std::pair<StringView, std::string> cases[] = {
      {u"Target=jtDefault DisableWarnings=false", classPath + "[-g:source,lines]"},
      {u"Target=jt13 DebugOptions=[doLines,doVars]",
       classPath + "[-g:lines,vars][-nowarn][-source][1.3][-target][1.3]"},
      {u"Target=jt16 Assertions=false DebugOptions=[]", classPath + "[-nowarn][-target][1.6]"},
      {u"Target=jt14 DebugOptions=[doSource,doLines,doVars]", classPath + "[-g][-nowarn][-source][1.4][-target][1.4]"},
      {u"Target=jtDefault Deprecation=true Verbose=true Encoding=\" utf8 \" "
       u"SourceFiles=\"\"\"a b.java\"\" c.java\"",
       classPath + "[-deprecation][-encoding][utf8][-g:source,lines][-nowarn][-verbose][a b.java][c.java]"},
      {u"Target=jtDefault DebugOptions=[] DestDirectory=\"out dir\" SourcePath=src BootClassPath=\"b c\" ExtDirs=e "
       u"JVMOptions=-Xmx1m AdditionalArgs=\"-Xlint -implicit:none\" ClassPath=\"x;y\\z\"",
       "[-classpath][.:C:/jdk/lib/tools.jar:x:y/z:out dir][-d][out dir][-nowarn][-sourcepath][src][-bootclasspath][b "
       "c][-extdirs][e][-J-Xmx1m][-Xlint][-implicit:none]"},
      {u"JDK=Jikes Target=jt14 DebugOptions=[doLines] DisableWarnings=false CompilerType=jikes\n"
       u"  java.compiler.jikes Pedantic=true "
       u"KeyWordMap=\" k \"",
       "[-classpath][.][-source][1.4][+Kk][+P]"},
      {u"JDK=Jikes Target=jt16 DebugOptions=[doSource,doLines,doVars]", "[-classpath][.][-g][-nowarn][-source][1.6]"},
      {u"JDK=Borland CompilerType=\"Borland Java Compiler\" Target=jtDefault\n"
       u"  java.compiler.borland Quiet=true Obfuscate=true Exclude=\" a b \"",
       "[-classpath][.][-g:source,lines][-nowarn][-exclude][a b][-quiet][-obfuscate]"},
      {u"JDK=Symantec Target=jt13", "[-classpath][.][-g:source,lines][-nowarn][-target][1.3]"},
  };
  for (const auto& [properties, expected] : cases) EXPECT_EQ(Compile(properties), expected) << ToUtf8(properties);
}

TEST_F(JavaCompiler, ExpandsMasksOfSourceFilesInTheBaseDirectory) {
  // B is written before A, yet A is expected first, so the matches must come sorted.
  // "src/D.java/x" makes D.java a folder, which matches the mask by name but must not be passed as
  // a source.
  for (const StringView name : {u"src/B.java", u"src/A.java", u"src/c.txt", u"src/D.java/x"}) WriteTestFile(name);
  // "@list" and a mask without matches reach the compiler as they were typed.
  EXPECT_THAT(Compile(u"BaseDirectory=src SourceFiles=\"*.java @list none/*.java\""),
              EndsWith("[A.java][B.java][@list][none/*.java]"));
  // Without a base directory the matches keep the folder part of the mask.
  EXPECT_THAT(Compile(u"SourceFiles=src/?.java"), EndsWith("[src/A.java][src/B.java]"));
}

TEST_F(JavaCompiler, HandsALongClassPathOverInAResponseFile) {
  // The long entry has 13 + 230 = 243 characters and its shortened form 231, which puts one on
  // each side of the limit: 243 + 24 = 267 is above 255 and needs a response file, while 231 + 24
  // = 255 still fits on the command line.
  const String longEntry = u"C:\\long path\\" + String(230, u'x');
  for (const String& classPath : {longEntry, longEntry.substr(0, 231)}) {
    const std::string args = Compile(u"ClassPath=\"" + classPath + u"\"");
    const std::string expected = ".:C:/jdk/lib/tools.jar:" + ToUtf8(ReplaceAll(classPath, u"\\", u"/"));
    if (classPath.size() + 24 > 255) {
      // The quotes hold the blank of "long path" together inside the response file, and the
      // slashes already point forward, as on the command line.
      EXPECT_EQ(ReadTestFile(u"response"), "-classpath \"" + expected + "\"\r\n");
      EXPECT_THAT(args, StartsWith("[-g:source,lines]"));
      EXPECT_THAT(args, HasSubstr("[@" + ToUtf8(Os::TPathUtils::GetTemporaryPath())));
    } else {
      EXPECT_THAT(args, StartsWith("[-classpath][" + expected + "]"));
    }
  }
  // Both runs are over, so no temporary file of the action may be left.
  EXPECT_THAT(Os::ListFolder(Os::TPathUtils::GetTemporaryPath(), u"czt*"), IsEmpty());
}

TEST_F(JavaCompiler, NamesWhatItCannotFind) {
  // Each case stops at another lookup: the JDK by its name, the compiler by the JDK's type, and a
  // variable in the class path. Only the beginning of a message is compared.
  const std::pair<StringView, StringView> cases[] = {
      {u"JDK=Gone", u"JDK Configuration : Gone was not found. Check JDK settings"},
      // The prefix of a compiler's name counts only in its case.
      {u"JDK=Odd", u"Compiler Adapter for : jikes 1.22 was not found. Check JDK settings"},
      {u"ClassPath=%Unknown%", u"Error expanding ClassPath : "},
  };
  for (const auto& [properties, error] : cases) {
    EXPECT_THAT(Fails(u"java.compile " + properties), Contains(BeginsWith(error))) << ToUtf8(properties);
  }
}

TEST_F(JavaCompiler, EndsTheCompilerWhenTheActionIsTerminated) {
  // Replaces the script from `Prepare`. With exec, sleep takes over the shell's process, so ending
  // that process leaves no child running for a minute.
  WriteStandIn(u"jdk/bin/javac", "echo started\nexec sleep 60\n");
  TTestRun run(u"java.compile");
  run.Start();
  // Terminating earlier could stop the action before it had got as far as choosing a compiler.
  run.AwaitLog(u"Using Compiler : ");
  run.Action().TerminateAction();
  EXPECT_FALSE(run.Finish());
  EXPECT_THAT(run.Log(), Contains(HasText(u"Process Terminated!")));
}

TEST_F(JavaCompiler, IsInvalidWithoutAJDK) {
  // The empty JDK must be written out, because a new action starts with the default one.
  TTestRun run(u"java.compile JDK=\"\"");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(), ElementsAre(u"JDK=A JDK has not been specified"));
}

// Target and Assertions depend on each other: a target below 1.4 switches Assertions off and keeps
// it off, so whoever sets both must set the target first.
TEST_F(JavaCompiler, FollowsTheTargetWithAssertions) {
  const Ref<TSerializableObject> action = NewObject(u"action.java.compile");
  EXPECT_EQ(Get(*action, u"JDK"), u"Stub");
  EXPECT_TRUE(Get(*action, u"Assertions").AsBoolean());
  Set(*action, u"Target", 3);  // 1.3
  EXPECT_FALSE(Get(*action, u"Assertions").AsBoolean());
  // The setter drops this value without an error, as the target is still 1.3.
  Set(*action, u"Assertions", true);
  EXPECT_FALSE(Get(*action, u"Assertions").AsBoolean());
  Set(*action, u"Target", 4);
  Set(*action, u"Assertions", true);
  EXPECT_TRUE(Get(*action, u"Assertions").AsBoolean());
}

// Makes Jikes the default, so that a new action starts with a compiler that has settings of its
// own.
class JavaCompilerSettings : public TCompilerTest {
 protected:
  bool IsJikesDefault() const override { return true; }
};

TEST_F(JavaCompilerSettings, OfANewActionSurviveASaveAndALoad) {
  const Ref<TSerializableObject> action = NewObject(u"action.java.compile");
  ASSERT_TRUE(SettingsOf(*action));
  Set(*SettingsOf(*action), u"Pedantic", true);
  // The copy is made by way of the saved form, so a setting that is not written would come back
  // with its default.
  const Ref<ISerializable> copy = CopyNVXMLObject(*action, nullptr);
  ASSERT_TRUE(SettingsOf(*copy));
  EXPECT_TRUE(Get(*SettingsOf(*copy), u"Pedantic").AsBoolean());
  // Those of another compiler give way to the JDK's.
  Set(*copy, u"CompilerType", u"Sun Javac 1.6");
  // The JDK is still Jikes, so the second copy gets fresh Jikes settings, with Pedantic off again,
  // instead of none.
  EXPECT_FALSE(Get(*SettingsOf(*CopyNVXMLObject(*copy, nullptr)), u"Pedantic").AsBoolean());
}

TEST_F(JavaCompilerSettings, StayWhileTheirJDKIsMissing) {
  const String file = TestPath(u"p.czp8");
  // The project is only saved, never built, so the unknown JDK raises no error yet.
  ASSERT_TRUE(TTestRun(u"java.compile JDK=Gone CompilerType=Jikes\n  java.compiler.jikes Pedantic=true")
                  .Application->SaveProject(file, TSavedName::Ignore));
  // A second application instance knows the project from its file alone. Saving it again shows
  // that loading did not discard settings whose JDK is not in the list.
  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  application->LoadProject(file);
  ASSERT_TRUE(application->SaveProject(TestPath(u"again.czp8"), TSavedName::Ignore));
  const String saved = Os::TFileReader::LoadFromFile(TestPath(u"again.czp8"), Os::ReadBounds::Project);
  for (const StringView line : {u"jdk = Gone", u"compilertype = Jikes", u"pedantic = true"})
    EXPECT_THAT(saved, HasText(line)) << ToUtf8(saved);
  EXPECT_THAT(Fails(u"java.compile JDK=Gone"),
              ElementsAre(u"JDK Configuration : Gone was not found. Check JDK settings"));
}

}  // namespace
}  // namespace Norvik::JavaPackage
