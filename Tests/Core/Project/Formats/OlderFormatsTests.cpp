/*
 * Loads project files of the versions before 8 and checks the project they are upgraded to. The
 * small builders assemble the stored XML from objects and properties, Load writes it under a name
 * whose extension selects the version, and Outline turns the resulting action tree into one line
 * of text to compare. The cases cover the conversion of version 1, the choice of targets, the
 * repairs of single versions, and files that hold no project.
 */
#include "Core/Classes/PropertyText.h"
#include "Core/Project/Fixture.h"
#include "Core/Project/Formats/CZ1Converter.h"
#include "Core/Project/Formats/OlderFormats.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using testing::ElementsAre;

using OlderFormats = TProjectTest;

TBytes Object(TBytesView className, TBytesView content = {}) {
  return "<Object Class=\"" + TBytes(className) + "\">" + TBytes(content) + "</Object>";
}

TBytes Property(TBytesView name, TBytesView type, TBytesView value) {
  return "<Property name=\"" + TBytes(name) + "\" type=\"" + TBytes(type) + "\">" + TBytes(value) + "</Property>";
}

TBytes Document(TBytesView projectContent) { return "<NVXML>" + Object("TCZProject", projectContent) + "</NVXML>"; }

/// "A(B C)" for an action of class A with two children; a Run Target action shows as its target's name.
String Outline(const ICZProject& project, ICZAction& action) {
  // An action with an ActionListID is shown by the name of the target it points to, so
  // "TCZTryAction(Main)" is a try block whose one child runs Main. The other actions show their
  // class name.
  String outline(action.ClassName());
  if (const TPropertyInfo* id = action.ClassType().FindProperty(u"ActionListID")) {
    outline = project.GetActionLists()->GetListByTargetID(GetPropAsString(action, *id))->Name;
  }
  std::vector<String> children;
  for (const auto& child : action.ChildActions()) children.push_back(Outline(project, *child));
  return (action.Enabled ? u"" : u"disabled ") + outline +
         (children.empty() ? u"" : u"(" + Join(children, u" ") + u")");
}

TEST_F(OlderFormats, AVersion1FileIsRepairedConvertedAndWrapped) {
  // A raw string takes no escapes, so the byte E9 stands in an ordinary literal between two raw
  // ones. It is "é" in Latin-1 and not valid UTF-8, although the header below declares UTF-8; the
  // reader has to repair that.
  const TBytes list = R"(<norvik:Object Class="TBuildAction"><norvik:Object Class="TSampleAction">
      <norvik:Property norvik:PropertyName="Text" norvik:PropertyType="String">SetRunTitle:caf)"
                      "\xE9</norvik:Property></norvik:Object></norvik:Object>";
  const auto read = Load(u"p.czp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NVXML xmlns:norvik=\"" +
                                       ToUtf8(CZ1SchemaAddress) + "\">" + list + list + list +
                                       R"(<projectvariable name="A" defaultvalue="one two" makeenv="0"/>
                                          <projectvariable name="B"/></NVXML>)");

  EXPECT_EQ(read->GetName(), u"Imported CZ1 Project");
  EXPECT_THAT(TargetNames(*read), ElementsAre(u"Default", u"Main", u"OnFailure"));
  EXPECT_EQ(Outline(*read, RootOf(*read)),
            u"TRootAction(TCZTryAction(Main) TCZExceptAction(OnFailure TCZStopBuildAction) TCZEndBlockAction)");
  // The action that runs Main was made by the conversion and is not in the file, so its link to
  // the loaded project needs its own check.
  EXPECT_EQ(RootOf(*read).GetChildAction(0)->GetChildAction(0)->GetProject(), read.Get());
  const Ref<ICZAction> main = read->GetActionLists()->GetListByName(u"Main")->GetRootAction();
  // Two repairs meet in this text: the old call name is replaced by the new one, and the stray
  // byte is read as "é".
  EXPECT_EQ(main->GetChildAction(0).As<TSampleAction>()->Text, u"Action.SetLogTitle:café");
  const auto variables = read->GetVariables()->Variables();
  ASSERT_EQ(variables.size(), 2);
  EXPECT_EQ(variables[0]->GetDefaultValue(), u"one two");
  // "A" says makeenv="0", while "B" leaves the attribute out and gets true.
  EXPECT_FALSE(variables[0]->GetMakeEnv());
  EXPECT_TRUE(variables[1]->GetMakeEnv());
  EXPECT_EQ(variables[1]->GetObjectID(), u"999993");
  // The replacement ignores case but takes whole words only. "DotNetBuildAction" contains the
  // letters "tBuildAction", and a plain search would break that class name.
  EXPECT_EQ(RepairCZ1Text(u"TNVDotNetBuildAction tbuildaction"), u"TNVDotNetBuildAction TCZAction");
}

TEST_F(OlderFormats, TheUpgradeDependsOnWhichTargetsThereAre) {
  const auto target = [](TBytesView name, TBytesView actions) {
    return Object("TTarget", Property("Name", "String", name) + Object("TCZAction", actions));
  };
  const TBytes action = Object("TSampleAction");
  // A disabled action still counts as content: with it OnFailure is kept and Main is wrapped,
  // whereas an empty OnFailure disappears.
  const TBytes disabled = Object("TSampleAction", Property("Enabled", "Boolean", "False"));
  const TBytes main = target("Main", action);
  // Names lists the targets in order after the load, and InDefault is a part of the start target's
  // outline. Where a file has both Main and Default, the clash is settled with "Default_", and the
  // start target is the one that holds Main's action.
  const struct {
    TBytes Targets;
    StringView Names;
    StringView InDefault;
  } cases[] = {
      {main, u"Default", u"TRootAction(TSampleAction)"},
      {main + target("OnFailure", ""), u"Default", u"TRootAction(TSampleAction)"},
      {main + target("Default", ""), u"Default_,Default", u"TRootAction(TSampleAction)"},
      {main + target("OnFailure", disabled), u"Default,Main,OnFailure", u"(disabled OnFailure "},
      {target("OnFailure", action), u"Default,OnFailure", u"TRootAction"},
      {target("Default", action), u"Default", u"TRootAction(TSampleAction)"},
  };
  for (const auto& row : cases) {
    // The targets may stand directly in the project or inside a collection object, and both must
    // give the same result.
    for (const TBytes& content : {row.Targets, Object("TTargetCollection", row.Targets)}) {
      const auto read = Load(u"p.czp7", Document(content));
      EXPECT_EQ(Join(TargetNames(*read), u","), row.Names);
      EXPECT_THAT(Outline(*read, RootOf(*read)), HasText(row.InDefault));
    }
  }
}

TEST_F(OlderFormats, APlainRootActionHandsOverItsChildren) {
  // The target's outer action is a TSampleAction and not a root action. Its three children move
  // under a new TRootAction and the outer action itself is dropped.
  const TBytes children = Object("TSampleAction") + Object("TCZTryAction") + Object("TCZEndBlockAction");
  const auto read = Load(
      u"p.czp3", Document(Object("TTarget", Property("Name", "String", "Main") + Object("TSampleAction", children))));

  EXPECT_EQ(Outline(*read, RootOf(*read)), u"TRootAction(TSampleAction TCZTryAction TCZEndBlockAction)");
  // Moving the children must also change their parent, or they would still point to the dropped
  // action.
  EXPECT_EQ(FirstSampleOf(*read).GetParent(), &RootOf(*read));
}

TEST_F(OlderFormats, EachVersionGetsItsOwnRepairs) {
  // Inside CDATA the "&lt;" is literal text, so XML parsing alone leaves it as it is; version 5
  // decodes it once more and gives "a < b". The same content serves versions 5, 6 and 7, so the
  // differences come from the version alone.
  WriteTestFile(
      u"other.xml",
      Document(Property("GlobalJScript", "String", "<![CDATA[a &lt; b]]>") + Property("GlobalVBScript", "String", "") +
               Object("TCZVariable",
                      Property("Name", "String", "V") + Property("VariableType", "TVariableType", "btInteger"))));
  ASSERT_EQ(Shell("zip -q p.czz5 other.xml && cp other.xml p.czp6 && cp other.xml p.czp7").Status, 0);

  const auto reader = TProjectReaderFactory::CreateReader(u"p.czz5");
  const auto version5 = reader->LoadFromFile(TestPath(u"p.czz5"));
  EXPECT_EQ(reader->GetProjectVersion(), TProjectFileVersion::cz5);
  EXPECT_TRUE(reader->GetIsModified());
  // The empty VBScript does not count as a script, which leaves JavaScript as the only one.
  ASSERT_EQ(version5->GetProjectGlobalScriptCount(), 1);
  EXPECT_EQ(version5->GetProjectGlobalScript(u"JavaScript")->Script, u"a < b");
  EXPECT_EQ(Load(u"p.czp6")->GetProjectGlobalScriptCount(), 0);
  // Version 6 does not take over the stored type and leaves the variable a variant, while version
  // 7 reads btInteger.
  EXPECT_EQ(Load(u"p.czp6")->GetVariables()->GetVariableType(u"V"), TVariableType::btVariant);
  EXPECT_EQ(Load(u"p.czp7")->GetVariables()->GetVariableType(u"V"), TVariableType::btInteger);
}

TEST_F(OlderFormats, AFileWithoutAProjectRaises) {
  // One name takes the version 1 conversion and the other the direct way, so both are tried with
  // no content, an empty root, and an object that is no project.
  for (const StringView name : {u"p.czp", u"p.czp4"}) {
    for (const char* content : {"", "<NVXML/>", "<NVXML><Object Class=\"TTarget\"/></NVXML>"}) {
      EXPECT_THROW(Load(name, content), Exception);
    }
  }
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
