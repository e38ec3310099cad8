/*
 * Checks file selections at three levels: the stored line of seven fields, the search of a folder,
 * and the form that edits a list of them. The search is compared with what the system's find
 * command returns for the same tree. The form tests share a fixture that makes real files, queues
 * the work before the modal form opens, and then reads the edited list back as short text.
 */
#include "Forms/FileSelectionsForm.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::Forms {
namespace {

using namespace Testing;
using namespace Ui;
using testing::ElementsAre;

TEST(FileSelection, StoredLines) {
  // Lines read without quotes are written back with them. A folder without a mask gets "*.*", and
  // "yes" is accepted in lower case. The kind is not: "folder" gives a FILE, which loses its mask.
  // An empty line gives the defaults, but any other line needs seven fields.
  const StringView folder = uR"("FOLDER","","C:\Src","*.pas","YES","\Source","NO")";
  const StringView quoted = uR"("FOLDER","","/a b","""x"",y","NO","\","YES")";
  const std::tuple<StringView, StringView, StringView> cases[] = {
      {folder, folder, uR"(C:\Src <*.pas>)"},
      {quoted, quoted, uR"(/a b <"x",y>)"},
      {uR"(FOLDER,,/a,,yes,\,no)", uR"("FOLDER","","/a","*.*","YES","\","NO")", u"/a <*.*>"},
      {uR"(folder,1KB,/a,*.txt,NO,\,NO)", uR"("FILE","1KB","/a","","NO","\","NO")", u"/a"},
      {u"", uR"("FILE","","","","NO","\","NO")", u""}};
  for (const auto& [line, stored, shown] : cases) {
    EXPECT_EQ(TFileSelection::Parse(line).AsString(), stored);
    EXPECT_EQ(TFileSelection::Parse(line).GetSelection(), shown);
  }
  EXPECT_RAISES(Exception, TFileSelection::Parse(u"a,b,c,d,e,f"),
                u"Invalid data, expecting 7 strings: \"a,b,c,d,e,f\"");
}

TEST(FileSelection, ProcessFolderFindsWhatFindDoes) {
  // The link "self" points back at its own folder, so a search that followed links would find the
  // files again under it. find doesn't follow them by default.
  Shell("mkdir -p tree/sub && cd tree && touch a.PAS Makefile .hidden sub/b.pas && ln -s . self");
  using enum THiddenFiles;
  using enum TPatternKind;
  // The last column holds find's tests for the same choice. The regular expression ignores case
  // and finds a.PAS too, while the mask "*.pas" finds only sub/b.pas. "*.*" also matches Makefile,
  // which has no dot.
  const std::tuple<THiddenFiles, TPatternKind, TRecursion, StringView, std::string> cases[] = {
      {Skip, RegularExpression, TRecursion::Yes, uR"(\.pas$)", "-iname '*.pas'"},
      {Skip, Mask, TRecursion::Yes, u"*.pas", "-name '*.pas'"},
      {Skip, Mask, TRecursion::No, u"*.*", "-maxdepth 1 ! -name '.*'"},
      {Include, Mask, TRecursion::Yes, u"*.*", ""}};
  for (const auto& [hidden, kind, recursion, pattern, tests] : cases) {
    TStringList files;
    TFileSelection::ProcessFolder(files, TestPath(u"tree"), hidden, kind, recursion, pattern);
    const std::string found = Shell("find '" + ToUtf8(TestPath(u"tree")) + "' " + tests + " -type f").Output;
    EXPECT_THAT(files.Lines(), testing::UnorderedElementsAreArray(SplitLines(FromUtf8(found)))) << tests;
  }
}

class FileSelectionForm : public testing::Test {
 protected:
  // pack.zip is made as a folder, yet AddsShellItemsOnce expects it to be listed like a file,
  // without a mask.
  FileSelectionForm() { Shell("mkdir -p src/sub pack.zip && touch src/a src/sub/b"); }

  /// Works the form and presses OK.
  void Edit(const std::function<void(TForm&)>& work) {
    Dialogs.Forms = {[&](TForm& form) {
      work(form);
      Click(form, u"OK");
    }};
    ASSERT_TRUE(EditFileSelections(List));
  }
  static void AddFromShell(TForm& form, StringView name, TModifiers held = {}) {
    form.Find<TFiles>(u"ShellList").Select({TestPath(name)});
    // Set on every call, so that keys held for an earlier click don't carry over to this one.
    form.Modifiers = held;
    Click(form, u"Add Selected File(s)");
  }
  /// "text -> destination", with "@" for the test's folder.
  std::vector<String> Entries() const {
    std::vector<String> entries;
    for (const TFileSelection& entry : List) {
      const String text = ReplaceAll(entry.GetSelection() + u" -> " + entry.Destination, TestFolder(), u"@");
      // Destinations spell the test's folder with backslashes, which the first replacement misses:
      // for a folder /t, "\t\src\" becomes "@\src\" only here.
      entries.push_back(ReplaceAll(text, ReplaceAll(TestFolder(), u"/", u"\\"), u"@"));
    }
    return entries;
  }

  TScriptedDialogs Dialogs;
  TFileSelectionList List;
};

TEST_F(FileSelectionForm, AddsShellItemsOnce) {
  Edit([](TForm& form) {
    // Ctrl+Shift adds only the file directly in src. Ctrl adds those of its subfolders too, so
    // just sub/b is new, and the repeat adds nothing. Without keys the folder itself becomes one
    // entry with a mask.
    AddFromShell(form, u"src", {TModifier::Ctrl, TModifier::Shift});
    EXPECT_EQ(form.Find<TTable>(u"Selections").Count(), 1);
    AddFromShell(form, u"src", {TModifier::Ctrl});
    AddFromShell(form, u"src", {TModifier::Ctrl});
    AddFromShell(form, u"src");
    form.Find<TFiles>(u"ShellList").Select({TestPath(u"pack.zip")});
    form.Find(u"Selections").Drop(form.Find(u"ShellList"));
  });
  EXPECT_THAT(Entries(), ElementsAre(uR"(@/src/a -> @\src\)", uR"(@/src/sub/b -> @\src\sub\)",
                                     uR"(@/src <*.*> -> @\src)", uR"(@/pack.zip -> \)"));
}

TEST_F(FileSelectionForm, ChecksTheDestinationAndUpdatesAndRemoves) {
  Edit([&](TForm& form) {
    form.Find<TEdit>(u"File/folder:").Type(u"/one");
    // The first two destinations are refused with a message. The empty one is stored as "\", and
    // "\Two" makes a second entry for the same source. Update then changes that last entry, and
    // the "\" entry in row 0 is removed.
    for (const auto* destination : {u"Out\\Bin", u"\\a?", u"", u"\\Two"}) {
      form.Find<TEdit>(u"Destination:").Type(destination);
      Click(form, u"Add Selected File(s)");
    }
    EXPECT_FALSE(form.Find(u"Update File/Folder").Enabled);
    form.Find<TEdit>(u"File spec:").Type(u"*.h");
    Click(form, u"Update File/Folder");
    form.Find<TTable>(u"Selections").ClickRows({0});
    EXPECT_EQ(form.Find<TEdit>(u"Destination:").GetText(), u"\\");
    Click(form, u"Remove Selected File(s)");
  });
  EXPECT_THAT(Entries(), ElementsAre(u"/one <*.h> -> \\Two"));
  EXPECT_THAT(Dialogs.Shown,
              ElementsAre(u"File Selection",
                          u"Unable to add/modify selection: \r\n\r\nThe destination must start with a \"\\\"",
                          HasText(u"can't contain")));
}

TEST_F(FileSelectionForm, SavesLoadsAndRemembersTheFolder) {
  Edit([&](TForm& form) {
    form.Find<TFiles>(u"ShellTree").OpenFolder(TestPath(u"src"));
    AddFromShell(form, u"src/a");
    Dialogs.Files = {{{TestPath(u"list")}}};
    Click(form, u"Save Selection to File");
  });
  // The name was given without an extension, and ".txt" was added. The text is UTF-16,
  // little-endian with a byte order mark; the length 6 is needed because the expected bytes
  // contain zeros.
  EXPECT_TRUE(ReadTestFile(u"list.txt").starts_with(std::string("\xFF\xFE\"\0F\0", 6)));

  List = {};
  Edit([&](TForm& form) {
    EXPECT_EQ(form.Find<TFiles>(u"ShellList").GetFolder(), TestPath(u"src"));
    // The second file holds one field instead of seven, so its load fails, and the entry loaded
    // from the first must survive that.
    Dialogs.Files = {{{TestPath(u"list.txt")}}, {{WriteTestFile(u"bad.txt", "x")}}};
    Click(form, u"Load Selection from File");
    Click(form, u"Load Selection from File");
  });
  EXPECT_THAT(Dialogs.LastMessage.Text, BeginsWith(u"Error loading selections: Invalid data"));
  EXPECT_THAT(Entries(), ElementsAre(u"@/src/a -> \\"));
}

}  // namespace
}  // namespace Norvik::Forms
