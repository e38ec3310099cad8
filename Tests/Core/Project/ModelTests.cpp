/*
 * Exercises the in-memory project model: its targets and their action trees, the variables and
 * parameters that expressions resolve against, and the checks that repair or report a bad project.
 * Most tests change the fixture's project through Targets and then read it back through a
 * different route, such as a lookup by ID, an expanded expression or the project written as text.
 * Validation changes the model as well as reporting on it, so those tests keep the old ID first
 * and compare it with the state afterwards.
 */
#include "Core/Classes/PropertyText.h"
#include "Core/Project/Fixture.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/ProjectInfo.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using testing::ElementsAre;
using testing::Not;

class Model : public TProjectTest {
 protected:
  // Bound once to the collection of the fixture's project, so a test that needs another project
  // has to reach that one's targets itself.
  ITargetCollection& Targets{*Project->GetActionLists()};
};

TEST_F(Model, ANewProjectHasAnEmptyMainTargetAndIsModified) {
  EXPECT_THAT(TargetNames(*Project), ElementsAre(u"Default"));
  EXPECT_TRUE(Targets.GetStartActionList()->IsMain);
  EXPECT_FALSE(Project->GetProjectHasActions());
  EXPECT_TRUE(Project->GetModified());
  // An empty project ID is not handed back as empty: the getter then answers with the object's own
  // ID.
  Project->SetProjectID(u"");
  EXPECT_EQ(Project->GetProjectID(), Project->GetObjectID());
  // Target names are compared without regard to case, so "default" collides with the "Default"
  // made with the project, and the message quotes the name as it was asked for.
  EXPECT_RAISES(Exception, Targets.AddNewActionList(u"default"), u"Target : [default] already exists");

  // A new project is already modified, so the flag is cleared first; otherwise the change to the
  // watches would prove nothing.
  Project->SetModified(false);
  EXPECT_FALSE(Project->GetModified());
  Project->ProjectInfo().SetWatchesList({u"x"});
  EXPECT_TRUE(Project->GetModified());
}

TEST_F(Model, AProjectIsFreedWithItsLastReference) {
  Ref<ICZProject> project = New<TCZProject>();
  // The variable and the action give the project children. If one of them held a strong reference
  // back to it, the cycle would keep both weak references alive below.
  project->GetVariables()->AddVariable({.Name = u"V"});
  const TWeakReference<ICZAction> action = AddSample(RootOf(*project));
  const TWeakReference<ICZProject> weak = project;
  project = nullptr;
  EXPECT_FALSE(weak.IsAlive());
  EXPECT_FALSE(action.IsAlive());
}

TEST_F(Model, ParametersHideVariablesAndAreCopiedByAClone) {
  Project->GetVariables()->AddVariable({.Name = u"N", .DefaultValue = u"1"});
  Project->GetVariables()->AddVariable({.Name = u"Outer", .DefaultValue = u"o"});
  const Ref<ITarget> target = Targets.AddNewActionList(u"Build");
  const auto parameter = target->GetParameters()->AddNewParameter(u"N");
  parameter->SetParamType(TTargetParamType::paInteger);
  // The scope asked for here does not stick: a parameter still reports vtParameters at the end of
  // the test.
  parameter->SetVariableScope(TVariableScope::vtProject);
  parameter->SetAsVariant(u"42");
  const auto action = AddSample(*target->GetRootAction());
  AddSample(*action, u"inner");
  target->GetDependencies()->Add(u"{ID}")->GetParams()->AddParamValue(u"a", u"b");

  const Ref<ITarget> clone = target->Clone(nullptr, Project->GetVariables());
  clone->GetParameters()->GetParamByName(u"n")->SetAsVariant(7);
  // Cloned actions get new IDs, so the copy is looked up by the ID of the action it was made from.
  const Ref<ICZAction> copy = clone->FindActionByOriginalID(action->GetObjectID());

  ASSERT_TRUE(copy);
  EXPECT_NE(copy->GetObjectID(), action->GetObjectID());
  // The clone's N was set to 7 before this point, so 42 here shows that the parameters are
  // separate objects. The project's N, which is 1, is hidden in both, while Outer has no parameter
  // of its name and comes through as "o".
  EXPECT_EQ(action->ExpandExpression(u"%N%%Outer%"), u"42o");
  EXPECT_EQ(copy->ExpandExpression(u"%N%%Outer%"), u"7o");
  EXPECT_EQ(parameter->GetVariableScope(), TVariableScope::vtParameters);
  EXPECT_EQ(clone->GetParameters()->GetNameSpaceScope(), TVariableScope::vtParameters);
  EXPECT_EQ(clone->TargetID, target->TargetID);
  // The action and its nested "inner" make two; the root action is not counted.
  EXPECT_EQ(clone->GetActionCount(), 2);
  EXPECT_EQ(clone->GetDependencies()->IndexOf(u"{id}"), 0);
  EXPECT_NE(clone->GetDependencies()->GetItem(0), target->GetDependencies()->GetItem(0));
  EXPECT_EQ(clone->GetDependencies()->GetItem(0)->GetParams()->GetCount(), 1);
}

TEST_F(Model, APushedCloneIsFoundButNotSaved) {
  const Ref<ITarget> target = Targets.GetStartActionList();
  AddSample(*target->GetRootAction(), u"kept");
  // Taken before the clone exists, as the reference for showing that a pushed target leaves the
  // saved text alone.
  const String before = WriteTextProject(*Project);
  const Ref<ITarget> clone = target->Clone(Project, Project->GetVariables());
  AddSample(*clone->GetRootAction(), u"temporary");

  Targets.PushTarget(clone);
  // The clone shares its original's TargetID, so the lookup has two candidates and the pushed one
  // wins. The lower-case argument shows that case is ignored.
  EXPECT_EQ(Targets.GetListByTargetID(LowerCase(target->TargetID)), clone);
  EXPECT_EQ(WriteTextProject(*Project), before);
  EXPECT_THROW(Targets.PushTarget(clone), EListError);

  Targets.PopTarget(*clone);
  EXPECT_EQ(Targets.GetStartActionList(), target);
  // Pushes and pops must pair up: a second push of the same clone and a second pop both throw.
  EXPECT_THROW(Targets.PopTarget(*clone), EAssertionFailed);
  EXPECT_THROW(Targets.PushTarget(New<TTarget>()), EAssertionFailed);
}

TEST_F(Model, ADuplicateTargetIDIsRenewedAndReferencesFollowIt) {
  const String id = Targets.GetStartActionList()->TargetID;
  const Ref<ITarget> twin = Targets.AddNewActionList(u"Twin");
  twin->TargetID = id;
  const auto dependency = twin->GetDependencies()->Add(LowerCase(id));
  // Adds an action whose ActionListID names the duplicated ID, and returns a function that reads
  // the property again later. The function captures by value, so it holds its own reference to the
  // action.
  const auto referTo = [&](StringView className, StringView fragment) {
    const Ref<ICZAction> action = AddAction(*AddSample(RootOf(*Project)), className);
    action->ClassType().GetProperty(u"ActionListID").SetValue(*action, id);
    if (!fragment.empty()) SetPropAsString(*action, action->ClassType().GetProperty(u"ExportFragment"), fragment);
    return [=] { return GetPropAsString(*action, action->ClassType().GetProperty(u"ActionListID")); };
  };
  const auto run = referTo(u"TRunActionListAction", u"");
  const auto exportTarget = referTo(u"TExportLogAction", u"expActionList");
  const auto exportAll = referTo(u"TExportLogAction", u"expFull");

  const TStringList messages = Project->ValidateProjectIDs();

  // The expected text is built after validation has run, so twin->TargetID is already the renewed
  // ID while id is still the old one.
  EXPECT_THAT(messages.Lines(), ElementsAre(u"Duplicate target id [" + id + u"] found. Updated to [" + twin->TargetID +
                                            u"] so that it is unique."));
  EXPECT_EQ(Targets.GetListByTargetID(dependency->TargetID), twin);
  EXPECT_EQ(run(), twin->TargetID);
  EXPECT_EQ(exportTarget(), twin->TargetID);
  // With expFull the action keeps the old ID, whereas with expActionList it follows the twin. A
  // reference is thus renewed only where the fragment makes use of it.
  EXPECT_EQ(exportAll(), id);
  EXPECT_TRUE(Project->ValidateProjectIDs().IsEmpty());
}

TEST_F(Model, OfTwoActionsWithOneIDTheFirstKeepsIt) {
  // The first action lies one level deeper than the second but in an earlier branch. A depth-first
  // walk meets it first, while a walk level by level would let the second keep the ID.
  const auto first = AddSample(*AddSample(RootOf(*Project)));
  const auto second = AddSample(RootOf(*Project));
  const String id = first->GetObjectID();
  second->SetObjectID(id);

  EXPECT_THAT(Project->ValidateProjectIDs().Lines(), ElementsAre(BeginsWith(u"Duplicate action id [" + id)));
  EXPECT_EQ(Targets.GetStartActionList()->FindActionByID(id), first.Get());
  EXPECT_NE(second->GetObjectID(), id);
}

TEST_F(Model, AnIDRepeatedAmongManyActionsIsFoundInTheOrderOfTheTree) {
  // Enough actions that their hashes share slots of the table that looks for repeats, nested to walk back up.
  std::vector<Ref<TSampleAction>> actions;
  // Each group adds one parent and 50 children, 51 entries, so actions[group * 51] is the group's
  // parent and the whole tree has 2040 actions.
  for (int group = 0; group < 40; ++group) {
    actions.push_back(AddSample(RootOf(*Project)));
    for (int i = 0; i < 50; ++i) actions.push_back(AddSample(*actions[group * 51]));
  }
  const String id = actions[1]->GetObjectID();
  actions.back()->SetObjectID(id);
  // Index 1500 is 29 * 51 + 21, a child in the middle of the tree, and back() is the last child of
  // all. Both repeat the ID of the very first child, which has to keep it.
  actions[1500]->SetObjectID(id);

  EXPECT_THAT(Project->ValidateProjectIDs().Lines(),
              ElementsAre(BeginsWith(u"Duplicate action id [" + id), BeginsWith(u"Duplicate action id [" + id)));
  EXPECT_EQ(Targets.GetStartActionList()->FindActionByID(id), actions[1].Get());
  EXPECT_TRUE(Project->ValidateProjectIDs().IsEmpty());
}

TEST_F(Model, ValidationNamesTheTargetAndFindsAnObjectNamedLikeAVariable) {
  struct TObject : TWeakReferencedObject, IProjectObject {
    String GetCategory() const override { return String(FileSetCategory); }
    String GetName() const override { return u"Files"; }
    void SetName(StringView) override {}
    void Reset() override {}
  };
  // The object is called "Files" and the variable "files", so the clash is found without regard to
  // case.
  Project->GetProjObjListPriv()->AddObject(New<TObject>());
  Project->GetVariables()->AddVariable({.Name = u"files"});
  ICZAction& other = *Targets.AddNewActionList(u"Other")->GetRootAction();
  // Valid actions between and below the invalid ones have records too while they are checked.
  const auto first = AddSample(other, u"invalid");
  AddSample(*first, u"valid");
  AddSample(other, u"valid");
  const auto second = AddSample(other, u"invalid");

  const auto errors = Project->ValidateProject(nullptr);

  // One record is for the name clash, which comes first, and two are for the invalid actions in
  // tree order. The valid actions leave no record behind.
  ASSERT_EQ(errors->GetErrorCount(), 3);
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"\"Files\"=FileSetObject \"Files\"  has the same name as a Corzelle variable."));
  for (const auto& [index, action] : {std::pair{1, first}, std::pair{2, second}}) {
    const auto record = errors->GetValidationErrors(index);
    EXPECT_EQ(record->ActionListName, u"Other");
    EXPECT_EQ(record->ActionID, action->GetObjectID());
    EXPECT_THAT(record->GetErrors().Lines(), ElementsAre(u"Text=is invalid"));
  }
}

TEST_F(Model, OnlyAnIncludedProjectTakesRuntimeVariables) {
  EXPECT_RAISES(Exception, Project->AddRuntimeDefinedVariable({.Name = u"V"}), HasText(u"should not be called"));
  Project->SetIsIncluded(true);
  Project->AddRuntimeDefinedVariable({.Name = u"V"});
  EXPECT_EQ(Project->GetRuntimeDefinedVariables()->GetVariable(u"V")->GetGroupName(), u"Runtime Defined");
}

TEST_F(Model, GlobalScriptsAreMadeOnRequestAndStoredOnlyWithText) {
  // Asking by language name creates the script. Blanks and a line break do not count as text, so
  // the project is written without it.
  Project->GetProjectGlobalScript(u"VBScript")->Script = u" \r\n";
  EXPECT_EQ(Project->GetProjectGlobalScript(u"vbscript"), Project->GetProjectGlobalScript(0));
  // Index 1 does not exist, which shows that asking for "vbscript" found the first script instead
  // of adding a second.
  EXPECT_THROW(Project->GetProjectGlobalScript(1), EListError);
  EXPECT_THAT(WriteTextProject(*Project), Not(HasText(u"project.script")));
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
