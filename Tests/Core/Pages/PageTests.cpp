#include "Core/Pages/DesignUtils.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Support/ActionDriver.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/TestClock.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using namespace Ui;
using namespace std::chrono_literals;
using testing::ElementsAre;

class Pages : public TActionTest {
 protected:
  Pages() { Action->SetRootObject(Project); }
  void Set(StringView property, const Variant& value) { TBoundProperty::Find(*Action, property)->SetValue(value); }
  String Stored(const String& property) { return StoredFormOf(*Action).at(property); }

  const Ref<TCZAction> Action{NewSampleAction()};
  TScriptedDialogs Dialogs;
};

TEST_F(Pages, BindingsWriteOnOkOnly) {
  const auto owner = New<TPageOwner>(*Action);
  owner->Find<TChoice>(u"Format").Type(u"Tape archive");
  owner->Find<TNumber>(u"Count").Type(7);  // not enabled yet
  EXPECT_EQ(owner->Find<TNumber>(u"Count").GetValue(), 5);
  for (const auto* name : {u"Verbose", u"Move", u"Linking", u"Add"}) Click(*owner, name);
  owner->Find<TNumber>(u"Count").Type(1000);
  owner->Find<TNumber>(u"Depth").Type(1000);
  owner->Find<TEdit>(u"Due on").Type(u"2021-06-07");
  owner->Find<TTable>(u"Defines").TypeCell(0, 0, u"A");
  Click(*owner, u"Add");
  EXPECT_FALSE(owner->Find<TCheck>(u"Copy").IsChecked());
  EXPECT_EQ(Stored(u"Mode"), u"smCopy");

  Click(*owner, u"OK");
  EXPECT_THAT(StoredFormOf(*Action), testing::IsSupersetOf(TStoredForm{{u"Format", u"tar"},
                                                                       {u"Verbose", u"True"},
                                                                       {u"Count", u"99"},
                                                                       {u"Limits.Depth", u"255"},
                                                                       {u"Mode", u"smMove"},
                                                                       {u"Allowed", u"[smLink]"},
                                                                       {u"Defines", u"A=\r\n"}}));
  EXPECT_EQ(DecodeDateTime(TBoundProperty::Find(*Action, u"Due")->GetValue().AsDateTime()),
            (TDateTimeParts{2021, 6, 7, 3, 4, 5, 678}));
}

TEST_F(Pages, ValuesThatAControlCannotShowAreKept) {
  Set(u"Format", u"rar");
  Set(u"Count", 500);
  Set(u"Defines", u"NoValue\r\n\r\n");
  Set(u"Allowed", int64_t{1});
  const TStoredForm before = StoredFormOf(*Action);
  const auto owner = New<TPageOwner>(*Action);
  EXPECT_EQ(owner->Find<TChoice>(u"Format").GetIndex(), -1);
  EXPECT_TRUE(owner->Apply());
  EXPECT_EQ(StoredFormOf(*Action), before);
}

TEST_F(Pages, ATimerFiresOnceAfterItsLastStart) {
  TTestClock clock;
  const auto owner = New<TPageOwner>(*Action);
  const auto heardAfter = [&](Os::TMilliSeconds time) {
    clock.Advance(time);
    owner->RunTimers();
    return owner->Find<TEdit>(u"Echoed").GetText();
  };
  owner->Find<TEdit>(u"Folder").Type(u"/a");
  EXPECT_EQ(heardAfter(15ms), u"");
  owner->Find<TEdit>(u"Folder").Type(u"/ab");
  EXPECT_EQ(heardAfter(15ms), u"");
  EXPECT_EQ(heardAfter(5ms), u"/ab");
  EXPECT_FALSE(owner->TimeToNextTimer());
}

TEST_F(Pages, TheOwnerCreatesReadsValidatesAndWritesInOrder) {
  String calls;
  bool secondIsValid = false;
  const auto describe = [&](TPageBuilder& page) {
    const String name = page.Owner().GetPageCount() == 1 ? u"1" : u"2";
    const auto note = [&calls, name](StringView what) { return [&calls, name, what] { calls += what + name + u" "; }; };
    note(u"create")();
    page.OnRead += note(u"read");
    page.OnWrite += note(u"write");
    page.OnPageActivate += note(u"enter");
    page.OnPageDeActivate += note(u"leave");
    page.OnValidate += [&, name](bool& isValid) { isValid = name == u"1" || secondIsValid; };
  };
  const auto owner = New<TPageOwner>(*Action, TPageList{describe, describe});
  Click(*owner, u"OK");
  EXPECT_EQ(owner->GetResult(), TModalResult::None);
  secondIsValid = true;
  Click(*owner, u"OK");
  EXPECT_EQ(owner->GetResult(), TModalResult::Ok);
  EXPECT_EQ(calls, u"create1 create2 read1 read2 enter1 leave1 enter2 write1 write2 ");
}

TEST_F(Pages, TheFileButtonStartsAtTheExpandedTextAndVariablesAreOffered) {
  Define(u"Here", TestFolder());
  Set(u"TextFileName", u"%Here%/old.txt");
  const auto owner = New<TPageOwner>(*Action);
  Dialogs.Files = {{{TestPath(u"new")}}};
  Click(*owner, u"File...");
  EXPECT_EQ(Dialogs.LastFileDialog.InitialDir, TestFolder());
  EXPECT_EQ(Dialogs.LastFileDialog.FileName, u"old.txt");
  EXPECT_EQ(owner->Find<TEdit>(u"Filename").GetText(), TestPath(u"new.txt"));

  Define(u"Later");
  owner->VariableChanged();
  EXPECT_THAT(owner->Find<TChoice>(u"Variable").Items(), testing::Contains(testing::Field(&TItem::Text, u"Later")));
}

struct TEditedFileSets : TWeakReferencedObject, IProjectObjectDesignService {
  std::vector<Ref<IProjectObject>> Objects;
  std::vector<Ref<IProjectObject>> GetObjectList(StringView category) override {
    return category == FileSetCategory ? Objects : std::vector<Ref<IProjectObject>>{};
  }
};

TEST_F(Pages, AFileSetIsChosenFromTheEditedProjectsOrNone) {
  const auto project = New<TEditedFileSets>();
  for (const StringView name : {u"Sources", u"Docs"}) {
    const Ref<ICZFileSet> fileSet = New<TCZFileSetObject>();
    fileSet->SetName(name);
    project->Objects.push_back(fileSet);
  }
  const auto fileSetPage = [](TPageBuilder& page) { page.FileSet(u"File set", u"Folder"); };
  const auto itemsOf = [&] {
    const auto owner = New<TPageOwner>(*Action, TPageList{fileSetPage});
    std::vector<String> texts;
    for (const TItem& item : owner->Find<TChoice>(u"Folder").Items()) texts.push_back(item.Text);
    return texts;
  };
  EXPECT_THAT(itemsOf(), ElementsAre(u""));

  SetCZProjectObjectDesignServices(project);
  EXPECT_THAT(itemsOf(), ElementsAre(u"", u"Sources", u"Docs"));
  const auto owner = New<TPageOwner>(*Action, TPageList{fileSetPage});
  owner->Find<TChoice>(u"Folder").Choose(2);
  Click(*owner, u"OK");
  SetCZProjectObjectDesignServices(nullptr);
  EXPECT_EQ(Stored(u"Folder"), u"Docs");
}

TEST_F(Pages, BrowseForFileCompletesOnlyNewNames) {
  const StringView filter = u"Text|*.txt;*.log|Pascal|*.pas|All|*.*";
  WriteTestFile(u"Makefile");
  const std::tuple<StringView, int, StringView> cases[] = {{u"notes", 0, u"notes.txt"},
                                                           {u"notes", 1, u"notes.pas"},
                                                           {u"notes", 2, u"notes"},
                                                           {u"a.log", 0, u"a.log"},
                                                           {u"Makefile", 0, u"Makefile"}};
  String name;
  for (const auto& [typed, entry, expected] : cases) {
    Dialogs.Files = {{{TestPath(typed)}, entry}};
    EXPECT_TRUE(TUIFunctions::BrowseForFile(nullptr, TestFolder(), name, filter, u"Open"));
    EXPECT_EQ(name, TestPath(expected));
  }
  EXPECT_EQ(Dialogs.LastFileDialog.Filter, filter);
  EXPECT_EQ(Dialogs.LastFileDialog.FileName, u"");

  Dialogs.Files = {{{u"/a", u"/b"}}};
  TUIFunctions::BrowseForFile(nullptr, {}, name, {}, u"Open", u"*.*", {TOpenOption::AllowMultiSelect});
  EXPECT_EQ(name, u"/a\r\n/b\r\n");
}

TEST(DialogService, NothingBlocksWithoutABackEnd) {
  String name = u"kept";
  EXPECT_FALSE(TUIFunctions::BrowseForFile(nullptr, {}, name, {}, {}));
  EXPECT_FALSE(TUIFunctions::BrowseForDirectory(nullptr, {}, name, {}));
  EXPECT_EQ(name, u"kept");
  EXPECT_EQ(New<TForm>()->ShowModal(), TModalResult::Cancel);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Confirm(u"Sure?\r\nReally?"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sure?\nReally?\n");
}

TEST_F(Pages, TheMostSpecificEditorIsChosen) {
  EXPECT_FALSE(CreatePropertyEditor(*Action, u"Count"));
  EXPECT_EQ(CreatePropertyEditor(*Action, u"Limits")->GetValue(), u"");
  RegisterPropertyEditor<TSaveAsEdit>(u"string", &TCZAction::Class(), u"TextFileName");
  RegisterPropertyEditor<TSelectDirectoryEditor>(u"string", &Action->ClassType());
  RegisterPropertyEditor<TVariablesListPropertyEditor>(u"string", nullptr);

  Dialogs.Files = {{{u"/out/log"}}};
  Dialogs.Texts = {u"/out"};
  CreatePropertyEditor(*Action, u"TextFileName")->Edit();
  CreatePropertyEditor(*Action, u"Folder")->Edit();
  EXPECT_THAT(Dialogs.Shown, ElementsAre(u"Select File", u"Select Directory"));
  EXPECT_EQ(Stored(u"TextFileName"), u"/out/log");
  EXPECT_EQ(Stored(u"Folder"), u"/out");
}

constexpr TFileDialogTexts LogDialog{
    .DefaultExtension = u".log", .Filter = u"Logs|*.log", .Title = u"Select Log", .Kind = TFileDialog::TKind::Save};
constexpr TFileDialogTexts TitleOnlyDialog{.Title = u"Select Input"};

TEST_F(Pages, AFileDialogEditorShowsItsRowAndWhatItLeavesOutIsThatOfAnyFileEditor) {
  RegisterPropertyEditor<TFileDialogEdit<LogDialog>>(u"string", &Action->ClassType(), u"TextFileName");
  RegisterPropertyEditor<TFileDialogEdit<TitleOnlyDialog>>(u"string", &Action->ClassType(), u"Folder");
  const auto dialogOf = [&](StringView property) {
    CreatePropertyEditor(*Action, property)->Edit();
    const TFileDialog& shown = Dialogs.LastFileDialog;
    return std::tuple(shown.Kind, shown.Title, shown.Filter, shown.DefaultExt);
  };
  EXPECT_EQ(dialogOf(u"TextFileName"), std::tuple(TFileDialog::TKind::Save, u"Select Log", u"Logs|*.log", u"log"));
  EXPECT_EQ(dialogOf(u"Folder"), std::tuple(TFileDialog::TKind::Open, u"Select Input", u"All Files(*.*)", u""));
}

TEST_F(Pages, TheVariablesEditorFallsBackToTheFirstName) {
  Define(u"Alpha");
  Define(u"Beta");
  RegisterPropertyEditor<TVariablesListPropertyEditor>(u"string", &Action->ClassType(), u"VariableName");
  const auto editor = CreatePropertyEditor(*Action, u"VariableName");
  editor->SetValue(u"BETA");
  EXPECT_EQ(editor->GetValue(), u"BETA");
  editor->SetValue(u"Gamma");
  EXPECT_EQ(editor->GetValue(), u"Alpha");
}

}  // namespace
}  // namespace Norvik::Core
