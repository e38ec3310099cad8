/*
 * Builds small projects around a custom action that brings at most one script, so that the default
 * scripts have to answer its other events, once for each script language. Load writes the package
 * as XML and puts it into the shared service under the key D. The project text then names the
 * action by its ID, D1, so Load has to come before the build. The trace, log and errors of the run
 * show what the scripts decided.
 */
#include "Core/CustomActions/Service.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// Packages whose actions leave every event but one to the shipped default scripts.
class DefaultScripts : public testing::TestWithParam<const char*> {
 protected:
  DefaultScripts() {
    InitCore();
    RegisterManagedScriptEngines();
  }
  ~DefaultScripts() override { CustomActionServices().UnloadPackage(u"D"); }

  /// One action of that base, with "Variable" and "FailIfNoIterations" for an iterator, and the one script given.
  static void Load(const std::string& base, const std::string& script = {}, const std::string& code = {}) {
    // The tests call Load repeatedly with the same action ID, and a second D1 would be refused as
    // a duplicate while the first is loaded.
    CustomActionServices().UnloadPackage(u"D");
    // Without a script name the whole element is left out. CDATA lets the code hold quotes and
    // angle brackets as they are, but not the sequence that ends it.
    const std::string scripts = script.empty() ? ""
                                               : "<scripts><script name='" + script + "'><scriptcode><![CDATA[" + code +
                                                     "]]></scriptcode></script></scripts>";
    CustomActionServices().LoadFromBytes(
        "<p name='D'><action name='Mine' id='D1' serialize-as='action.defaults' type='Script' language='" +
            std::string(GetParam()) + "' base='" + base +
            " Action'><properties><property name='Variable'><defaultvalue><![CDATA[V]]></defaultvalue></property>"
            "<property name='FailIfNoIterations' type='boolean'/></properties>" +
            scripts + "</action></p>",
        u"D");
  }

  static constexpr StringView WithChild = u"var V\ndefaults ActionTypeID=D1\n  log x%V%";
};

TEST_P(DefaultScripts, LetEachKindOfActionRun) {
  const std::string language = GetParam();
  const std::string fill = language == "VBScript"     ? "IteratorList.Add \"a\"\r\nIteratorList.Add \"b\""
                           : language == "JavaScript" ? "IteratorList.Add('a'); IteratorList.Add('b');"
                                                      : "IteratorList.Add('a'); IteratorList.Add('b')";
  // V stays empty for the first two, so the child logs a bare x once. The iterator sets V to a and
  // then to b, which gives xa xb.
  for (const auto& [base, script, code, trace] :
       {std::tuple<std::string, std::string, std::string, StringView>("Standard", "", "", u"x"),
        {"Decision", "", "", u"x"},
        {"Iterator", "OnInitialiseIterator", fill, u"xa xb"}}) {
    Load(base, script, code);
    TTestRun run(WithChild);
    EXPECT_TRUE(run.Build()) << language << " " << base << run;
    EXPECT_EQ(run.Trace(), trace) << language << " " << base;
  }
}

TEST_P(DefaultScripts, RunAProgramAndJudgeItByItsExitCode) {
  const std::string language = GetParam();
  for (const int exitCode : {0, 3}) {
    const String program = WriteTestFile(u"p" + IntToStr(exitCode) + u".sh",
                                         "#!/bin/sh\necho out\nexit " + std::to_string(exitCode) + "\n");
    // The pattern covers the program of this pass and any earlier one; without the execute bit it
    // could not be started by its path.
    Shell("chmod +x p*.sh");
    const std::string path = ToUtf8(program);
    // Each language hands back a result in its own way: by assigning to the function's name, by
    // return, or through Result.
    Load("Execute Program", "GetExecutablePath",
         language == "VBScript"     ? "GetExecutablePath = \"" + path + "\""
         : language == "JavaScript" ? "return '" + path + "';"
                                    : "Result = '" + path + "'");
    TTestRun run(WithChild);
    EXPECT_EQ(run.Build(), exitCode == 0) << language << run;
    EXPECT_TRUE(Contains(run.LogText(), u"out\n")) << run;
    EXPECT_EQ(run.Errors(),
              exitCode == 0 ? std::vector<String>() : std::vector<String>{u"The program ended with exit code 3"})
        << language << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultScripts, testing::Values("JavaScript", "VBScript", "Python"));

}  // namespace
}  // namespace Norvik::Core
