/*
 * Loads XML build contexts and checks what the context then offers to three users: a script that
 * asks for members by name, the host that takes variables and trigger files, and a caller whose
 * next load fails. The first test goes through the context that is registered as a global script
 * object, the others through contexts of their own, so that their loads leave the shared one
 * alone. WriteTestFile puts the XML on disk and LoadFromFile reads it; its result, GetErrors or an
 * exception tells how the load went.
 */
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/TolvaneContext.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

// The minor version 99 must not stop a load. The first comment is blank, so the text expected of
// Comment comes from the element after it. One agent property has its value in an element and the
// other as bare text between blanks, and the two variable names differ in case alone.
constexpr std::string_view Sample = R"(<context context-major-version="2" context-minor-version="99">
  <build><version>10.0.1</version><elapsed>12</elapsed><started-at>2024-02-03 04:05:06</started-at>
    <changesets>
      <changeset><repo-changeset-id>r7</repo-changeset-id><comment> <![CDATA[]]></comment>
        <commment><![CDATA[Fix <it>]]></commment><created>2024-02-03</created>
        <changeset-user><name>ann</name></changeset-user>
        <files><file><relative-path-to-file>src/a.c</relative-path-to-file><action-name>Edit</action-name>
          <date>2024-02-01</date></file></files>
      </changeset>
    </changesets>
  </build>
  <agent-properties>
    <agent-property><name>count</name><value>first</value></agent-property>
    <agent-property><name>OS</name><is-user-supplied>TRUE</is-user-supplied> Linux </agent-property>
  </agent-properties>
  <variables autoLoadVariables="true">
    <variable name="v">old</variable><variable name="V">a@@SEMICOLON@@b@@DQ@@!!@CZ@CRLF@!!</variable>
  </variables>
</context>)";

/// What a script gets for a chain of members, or "(fails)".
String Read(Ref<IDispatch> object, StringView path) {
  Variant value = object;
  try {
    // Each name is called on the object that the name before it gave, so
    // "Build.ChangeSets.0.Comment" makes four calls, and the index 0 is passed as a member name
    // like the others.
    for (const String& name : SplitAt(path, u'.')) value = value.AsObject().As<IDispatch>()->Call(name);
  } catch (const EDispatchError&) {
    // An unknown member and an index out of range end here alike. An exception of another type is
    // not caught and fails the test.
    return u"(fails)";
  }
  return value.AsString();
}

TEST(TolvaneContext, ScriptsSeeWhatTheHostLoadsAfterStartUp) {
  InitCore();
  // The object is taken before the load and read after it, so a reference that a script already
  // holds must show the new values. The Tolvane object has to be the last one registered, which
  // the next line checks.
  const auto [name, global] = CoreScriptingService().GetGlobalObjects().back();
  EXPECT_EQ(name, u"Tolvane");
  EXPECT_EQ(Read(global, u"IsRunningUnderTolvane"), u"False");
  ASSERT_TRUE(TolvaneContext()->LoadFromFile(WriteTestFile(u"context.xml", Sample)));

  // Names match in any case. Version 10.0.1 has 1 as its third part, and the missing fourth reads
  // as 0; the absent ID reads as -1 and the absent slug as empty text. Count gives 2 and not
  // "first", so the list's own member wins over the property named count. Variables is refused to
  // a script, though the host can read it.
  const std::pair<StringView, StringView> cases[] = {
      {u"IsRunningUnderTolvane", u"True"},
      {u"Build.Version.Windows.Release", u"1"},
      {u"BUILD.Version.DotNet.Build", u"1"},
      {u"Build.Version.DotNet.Revision", u"0"},
      {u"Build.ID", u"-1"},
      {u"Build.Elasped", u"12"},
      {u"Build.Elapsed", u"(fails)"},
      {u"Build.StartedAt", u"2024-02-03 04:05:06"},
      {u"Build.Project.Slug", u""},
      {u"Build.ChangeSets.0.Comment", u"Fix <it>"},
      {u"Build.ChangeSets.1", u"(fails)"},
      {u"Build.ChangeSets.-2", u"(fails)"},
      {u"Build.ChangeSets.2147483647", u"(fails)"},
      {u"AgentProperties.Count", u"2"},
      {u"AgentProperties.0.Value", u"first"},
      {u"AgentProperties.os.Value", u"Linux"},
      {u"AgentProperties.os.IsUserSupplied", u"True"},
      {u"Variables", u"(fails)"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(Read(global, path), expected) << ToUtf8(path);
  EXPECT_THROW(global->Put(u"Build", 1), EDispatchError);
}

TEST(TolvaneContext, GivesTheHostVariablesAndTriggerFiles) {
  const auto context = New<TCZTolvaneContext>();
  context->LoadFromFile(WriteTestFile(u"context.xml", Sample));
  EXPECT_TRUE(context->GetAutoLoadVariables());
  EXPECT_EQ(context->GetVariables()->GetCount(), 2);
  // The stored value has placeholders for the semicolon, the double quote and the line break, and
  // the load turns them back.
  EXPECT_EQ(context->GetVariables()->FindByName(u"v")->Text(u"value"), u"a;b\"\r\n");
  // An unknown name gives an empty object here and does not raise.
  EXPECT_FALSE(context->GetVariables()->Call(u"GetVariableByName", {u"none"}).AsObject());

  const auto triggers = New<TCZTriggerFiles>();
  // This entry must be gone after the load, which replaces the list instead of adding to it.
  triggers->Add(u"earlier", {}, {}, {}, {});
  LoadFromTolvaneContext(*triggers, *context);
  EXPECT_EQ(triggers->ToString(), u"src/a.c|Edit|ann|Fix <it>\r\n");
  EXPECT_EQ(triggers->GetItem(0)->Version, u"r7");
}

TEST(TolvaneContext, ABadFileLeavesTheEarlierParts) {
  const auto context = New<TCZTolvaneContext>();
  const auto load = [&](const std::string& xml) { return context->LoadFromFile(WriteTestFile(u"context.xml", xml)); };
  EXPECT_FALSE(context->LoadFromFile(TestPath(u"missing")));
  EXPECT_FALSE(load("<context"));
  EXPECT_FALSE(load("<other context-major-version='2'/>"));
  EXPECT_FALSE(context->GetIsRunningUnderTolvane());

  load(std::string(Sample));
  // The version is compared as text, so "2.0" is not "2". The load still returns true, but it
  // records an error, and the context no longer counts as running under Tolvane.
  EXPECT_TRUE(load("<context context-major-version='2.0'><agent-properties/></context>"));
  EXPECT_EQ(context->GetErrors(), u"Expected Tolvane Context version [2] but file is version [2.0].");
  EXPECT_FALSE(context->GetIsRunningUnderTolvane());

  const std::string start = "<context context-major-version='2'>";
  EXPECT_THROW(load(start + "<build/></context>"), EConvertError);
  EXPECT_RAISES(Exception, load(start + "<variables><variable/></variables></context>"),
                u"name attribute missing from variable");
  // Both properties come from Sample: neither the file with the wrong version, whose list is
  // empty, nor the two that raised has replaced them.
  EXPECT_EQ(context->GetAgentProperties()->GetCount(), 2);
}

}  // namespace
}  // namespace Norvik::Core
