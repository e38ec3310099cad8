/*
 * Exercises the property editors that a designer shows for the compiler action, which turn a
 * property into text and back. Each test makes a TEditedAction, asks it for an editor by property
 * name and compares the editor's text with the fields of the action. SetValue reaches the action
 * at once, with no OK between; the editors that open a dialog need a TScriptedDialogs first.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Pages/PropertyEditors.h"
#include "PagesFixture.h"
#include "Platform/Rtl/Languages.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::ElementsAre;

struct TEditedAction {
  TEditedAction() {
    LoadPlugInWithPages(u"CZDelphiW32.bpl");
    Action = New<TDelphiCompilerAction>();
  }
  // Each call makes a new editor on the same action, so whatever must last between calls lives in
  // the action.
  std::unique_ptr<TDCDsgnPropertyEditor> Editor(StringView property) {
    std::unique_ptr<TDCDsgnPropertyEditor> editor = CreatePropertyEditor(*Action, property);
    EXPECT_TRUE(editor) << ToUtf8(property);
    return editor;
  }
  std::vector<String> ValuesOf(StringView property) {
    std::vector<String> values;
    Editor(property)->GetValues([&](StringView value) { values.emplace_back(value); });
    return values;
  }

  Ref<TDelphiCompilerAction> Action;
};

TEST(DelphiEditors, TheVersionsAreChosenByTheirNames) {
  TEditedAction edited;
  const std::vector<String> versions = edited.ValuesOf(u"DelphiVersion");
  // The editor offers more versions than the Project page, whose list has 26.
  EXPECT_EQ(versions.size(), 30U);
  EXPECT_THAT(versions, testing::Not(testing::Contains(u"C++Builder 7")));
  const auto editor = edited.Editor(u"DelphiVersion");
  editor->SetValue(u"delphi xe7");
  EXPECT_EQ(edited.Action->DelphiVersion, TCompilerVersion::DelphiXE7);
  EXPECT_EQ(editor->GetValue(), u"Delphi XE7");
  // An unknown name does not keep the previous Delphi XE7 but sets Delphi13.
  editor->SetValue(u"Delphi 99");
  EXPECT_EQ(edited.Action->DelphiVersion, TCompilerVersion::Delphi13);
}

TEST(DelphiEditors, ListsTakeTheirTextsInExactCase) {
  TEditedAction edited;
  const struct {
    StringView Property;
    StringView Text;
    int Value;
  } cases[] = {
      {u"Mapfile", u"Detailed", 3},
      {u"Mapfile", u"public", 0},
      {u"Mapfile", u"Segments", 1},
      {u"LinkerOutput", u"Generate C++ Object Files", 2},
      {u"LinkerOutput", u"Generate All C++ Builder files", 3},
      {u"LinkerOutput", u"generate c object files", 0},
  };
  // All cases run on one action, so their order matters: public comes after Detailed has set 3,
  // and the 0 shows that a text in the wrong case resets the value instead of leaving it.
  for (const auto& [property, text, value] : cases) {
    edited.Editor(property)->SetValue(text);
    EXPECT_EQ(TBoundProperty::Find(*edited.Action, property)->GetValue().AsInteger(), value) << ToUtf8(text);
  }
  EXPECT_THAT(edited.ValuesOf(u"LinkerOutput"), testing::Contains(u"Generate All C++ Builder files"));
  edited.Action->Options->LinkerOutput = TLinkerOutputType::loGenerateAllCBuilder;
  EXPECT_EQ(edited.Editor(u"LinkerOutput")->GetValue(), u"Generate All C++ Builder files");
}

TEST(DelphiEditors, TheLocaleIsShownWithItsIdAndTakenFromIt) {
  TEditedAction edited;
  const auto editor = edited.Editor(u"Locale");
  EXPECT_EQ(edited.ValuesOf(u"Locale").size(), SystemLanguages().size());
  editor->SetValue(u"[$0C09] English (Australia)");
  // The number in the brackets is hexadecimal: 0x0C09 is 12 * 256 + 9 = 3081.
  EXPECT_EQ(edited.Action->VersionInfo.Locale, 3081);
  EXPECT_EQ(editor->GetValue(), u"[$0C09] English (Australia)");
  editor->SetValue(u"[zz] Nothing");
  EXPECT_EQ(edited.Action->VersionInfo.Locale, 0);
  // For a locale that the system does not list, the editor shows the first system language, while
  // the text with no valid number above gave 0.
  edited.Action->VersionInfo.Locale = 0x7FFF;
  EXPECT_EQ(editor->GetValue(), u"[$" + IntToHex(static_cast<uint32_t>(SystemLanguages().front().LocaleId), 4) + u"] " +
                                    SystemLanguages().front().Name);
}

TEST(DelphiEditors, TheSearchPathChangesOnlyOnOK) {
  TEditedAction edited;
  edited.Action->Options->SearchPath = u"/a;/b";
  const auto editor = edited.Editor(u"SearchPath");
  EXPECT_EQ(edited.Editor(u"LibraryPath")->GetAttributes(),
            TDCDsgnPropertyAttributes{TDCDsgnPropertyAttribute::paDialog});
  TScriptedDialogs dialogs;
  // One entry for each Edit, in order. Both delete the first row, but the first form is cancelled,
  // so the second still opens with /a and /b and leaves /b.
  dialogs.Forms = {[](Ui::TForm& form) {
                     EXPECT_EQ(form.Caption, u"Search Path");
                     form.Find<Ui::TTable>(u"Paths").DeleteRow(0);
                     Click(form, u"Cancel");
                   },
                   [](Ui::TForm& form) {
                     form.Find<Ui::TTable>(u"Paths").DeleteRow(0);
                     Click(form, u"OK");
                   }};
  editor->Edit();
  EXPECT_EQ(edited.Action->Options->SearchPath, u"/a;/b");
  editor->Edit();
  EXPECT_EQ(edited.Action->Options->SearchPath, u"/b");
}

TEST(DelphiEditors, TheFileEditorsAskForTheirKindOfFile) {
  TEditedAction edited;
  TScriptedDialogs dialogs;
  edited.Editor(u"ProjectFile")->Edit();
  edited.Editor(u"IconFile")->Edit();
  EXPECT_THAT(dialogs.Shown, ElementsAre(u"Select Project", u"Select Icon"));
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"Icon Files (*.ico)|*.ico");
  // For the directories it is enough that an editor exists; none is opened.
  EXPECT_TRUE(edited.Editor(u"StartingDir"));
  EXPECT_TRUE(edited.Editor(u"BPLOutputDir"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
