#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/Fixture.h"
#include "Support/WrittenPaths.h"
namespace Norvik::Core {
#include "Support/WrittenPaths.h"
namespace {
#include "Support/WrittenPaths.h"
using namespace Testing;
#include "Support/WrittenPaths.h"
class FileSet : public TProjectObjectTest {
#include "Support/WrittenPaths.h"
 protected:
#include "Support/WrittenPaths.h"
  FileSet() {
#include "Support/WrittenPaths.h"
    for (const auto name : {u"file9.c", u"file10.c", u"up.C", u"Makefile", u"makefile", u"obj/z.c", u"src/x.c",
#include "Support/WrittenPaths.h"
                            u"src/gen/g.c", u"src/obj/y.c", u".git/h.c"}) {
#include "Support/WrittenPaths.h"
      WriteTestFile(u"t/" + StringView(name));
#include "Support/WrittenPaths.h"
    }
#include "Support/WrittenPaths.h"
    Shell("ln -s .. t/src/loop && ln -s nowhere t/dangling.c");
#include "Support/WrittenPaths.h"
    Set->SetName(u"FS");
#include "Support/WrittenPaths.h"
    Set->SetBaseDirectory(TestFolder() + u"\\t");
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
  /// Each text holds patterns with blanks between them.
#include "Support/WrittenPaths.h"
  void Choose(StringView includes, bool recurse = false, StringView excludes = {}) {
#include "Support/WrittenPaths.h"
    Set->GetPatternList()->Clear();
#include "Support/WrittenPaths.h"
    Set->GetExcludePatternList()->Clear();
#include "Support/WrittenPaths.h"
    for (const String& item : SplitAt(includes, u' '))
#include "Support/WrittenPaths.h"
      Set->GetPatternList()->AddFileSetPattern(item)->Recurse = recurse;
#include "Support/WrittenPaths.h"
    for (const String& item : SplitAt(excludes, u' ')) Set->GetExcludePatternList()->AddFileSetPattern(item);
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
  template <class T>
#include "Support/WrittenPaths.h"
  Ref<T> OnlyFilter() {
#include "Support/WrittenPaths.h"
    Set->GetFilterList()->Clear();
#include "Support/WrittenPaths.h"
    return Set->GetFilterList()->Add(New<T>()).template As<T>();
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
  std::string Listed() {
#include "Support/WrittenPaths.h"
    Set->RefreshFileSet(&Action);
#include "Support/WrittenPaths.h"
    return ToUtf8(ReplaceAll(Set->GetFileListAsString(TFileSetQuoteType::qtNone, u" "), TestPath(u"t/"), u""));
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
  const Ref<ICZFileSet> Set{New<TCZFileSetObject>()};
#include "Support/WrittenPaths.h"
};
#include "Support/WrittenPaths.h"
TEST_F(FileSet, PatternsChooseTheFilesAndTheirOrder) {
#include "Support/WrittenPaths.h"
  const struct {
#include "Support/WrittenPaths.h"
    StringView Includes;
#include "Support/WrittenPaths.h"
    bool Recurse;
#include "Support/WrittenPaths.h"
    StringView Excludes;
#include "Support/WrittenPaths.h"
    std::string Expected;
#include "Support/WrittenPaths.h"
  } cases[] = {
#include "Support/WrittenPaths.h"
      {u"*.c", true, u"\\obj\\", "file10.c file9.c src/x.c src/gen/g.c src/obj/y.c"},
#include "Support/WrittenPaths.h"
      {u"*.c", true, u"OBJ/", "file10.c file9.c src/x.c src/gen/g.c"},
#include "Support/WrittenPaths.h"
      {u"gen\\*.c", false, u"", "src/gen/g.c"},
#include "Support/WrittenPaths.h"
      {u"src/*.c", false, u"", "src/x.c"},
#include "Support/WrittenPaths.h"
      {u"src/*.c", true, u"/src/*.c", "src/gen/g.c src/obj/y.c"},
#include "Support/WrittenPaths.h"
      {u"\\src\\*.c", true, u"\\src\\gen\\ \\obj\\", "src/x.c src/obj/y.c"},
#include "Support/WrittenPaths.h"
      {u"\\SRC\\*.c \\missing\\", true, u"", ""},
#include "Support/WrittenPaths.h"
      {u"/src/", false, u"", "src/gen src/loop src/obj src/x.c"},
#include "Support/WrittenPaths.h"
      {u"*.C ?akefile", false, u"", "up.C Makefile makefile"},
#include "Support/WrittenPaths.h"
      {u"*.c", false, u"FILE[0-9].c", "file10.c"},
#include "Support/WrittenPaths.h"
      {u"*.c", false, u"*e[!9]*", "file9.c"},
#include "Support/WrittenPaths.h"
      {u"?akefile", false, u"*.* [", "Makefile makefile"},
#include "Support/WrittenPaths.h"
      {u"file9.* *.c", false, u"", "file9.c file10.c"},
#include "Support/WrittenPaths.h"
  };
#include "Support/WrittenPaths.h"
  for (const auto& [includes, recurse, excludes, expected] : cases) {
#include "Support/WrittenPaths.h"
    Choose(includes, recurse, excludes);
#include "Support/WrittenPaths.h"
    EXPECT_EQ(Listed(), expected) << ToUtf8(includes + u" without " + excludes);
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, WithHiddenFoldersItAgreesWithFind) {
#include "Support/WrittenPaths.h"
  Choose(u"*.c", true);
#include "Support/WrittenPaths.h"
  Set->SetRecurseHiddenSystem(true);
#include "Support/WrittenPaths.h"
  Set->SetSortBy(TFileSetSorting::fsNameASCII);
#include "Support/WrittenPaths.h"
  Set->SetSortAscending(true);
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed() + "\n", Shell("find t -name '*.c' -type f -printf '%P\\n' | LC_ALL=C sort | xargs").Output);
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, ItSortsAsAskedUnlessItIsStopped) {
#include "Support/WrittenPaths.h"
  struct TStopper : TCZFileSetFilter {
#include "Support/WrittenPaths.h"
    ICZAction* Action{nullptr};
#include "Support/WrittenPaths.h"
    bool TestMatch(const Os::TFolderEntry& entry) const override {
#include "Support/WrittenPaths.h"
      if (entry.Name == u"file9.c") Action->StopSignalled();
#include "Support/WrittenPaths.h"
      return true;
#include "Support/WrittenPaths.h"
    }
#include "Support/WrittenPaths.h"
  };
#include "Support/WrittenPaths.h"
  Choose(u"*.c", true, u"src/ obj/");
#include "Support/WrittenPaths.h"
  Set->SetSortBy(TFileSetSorting::fsNameNatural);
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file10.c file9.c");
#include "Support/WrittenPaths.h"
  Set->SetSortAscending(true);
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file9.c file10.c");
#include "Support/WrittenPaths.h"
  Choose(u"*.c", true);
#include "Support/WrittenPaths.h"
  OnlyFilter<TStopper>()->Action = &Action;
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file10.c file9.c");
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, FiltersNarrowTheList) {
#include "Support/WrittenPaths.h"
  Shell(
#include "Support/WrittenPaths.h"
      "cd t && mkfifo pipe && printf %1024s MAIN >file9.c && printf %1500s main >file10.c &&"
#include "Support/WrittenPaths.h"
      "touch -d '2001-02-03 04:05:06.9' up.C");
#include "Support/WrittenPaths.h"
  Choose(u"*.*");
#include "Support/WrittenPaths.h"
  const auto text = OnlyFilter<TCZFileSetFilterContains>();
#include "Support/WrittenPaths.h"
  text->CompareText = u"main";
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file10.c file9.c");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Set->GetTotalSize(), 2524);
#include "Support/WrittenPaths.h"
  text->CaseSensitive = true;
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file10.c");
#include "Support/WrittenPaths.h"
  const auto size = OnlyFilter<TCZFileSetFilterSize>();
#include "Support/WrittenPaths.h"
  size->Size = 1;
#include "Support/WrittenPaths.h"
  size->Units = TFileSizeUnits::fsuKBs;
#include "Support/WrittenPaths.h"
  size->CompareBy = TSizeCompare::scEqual;
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file9.c");
#include "Support/WrittenPaths.h"
  const auto attributes = OnlyFilter<TCZFileSetFilterAttribs>();
#include "Support/WrittenPaths.h"
  attributes->SetAttribs(u"HRxr");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(attributes->GetAttribs(), u"r.H.");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), ".git");
#include "Support/WrittenPaths.h"
  const auto path = OnlyFilter<TCZFileSetFilterPathContains>();
#include "Support/WrittenPaths.h"
  path->CompareText = u"\\T\\UP";
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "up.C");
#include "Support/WrittenPaths.h"
  path->IsRegExp = true;
#include "Support/WrittenPaths.h"
  path->CompareText = u"/FILE\\d\\.c$";
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file9.c");
#include "Support/WrittenPaths.h"
  const auto date = OnlyFilter<TCZFileSetFilterDate>();
#include "Support/WrittenPaths.h"
  date->FileDateAttrib = TFileDateAttrib::daModified;
#include "Support/WrittenPaths.h"
  date->TheDateTimeAsStr = u"2001-02-03 04:05:04";
#include "Support/WrittenPaths.h"
  date->Granularity = 1;
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "");
#include "Support/WrittenPaths.h"
  date->Granularity = 2;
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "up.C");
#include "Support/WrittenPaths.h"
  date->TheDateTimeAsStr = u"soon";
#include "Support/WrittenPaths.h"
  EXPECT_RAISES(Exception, Listed(), u"Failed to prepare FileSet.");
#include "Support/WrittenPaths.h"
  EXPECT_THAT(Context->Entries().back(), HasText(u"Error converting string to date/time: "));
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, WhatWasNotPreparedListsNothing) {
#include "Support/WrittenPaths.h"
  Choose(u"*.C");
#include "Support/WrittenPaths.h"
  Set->Refresh();
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Set->GetCount(), 0);
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "up.C");
#include "Support/WrittenPaths.h"
  Set->GetPatternList()->AddFileSetPattern(u"*.c");
#include "Support/WrittenPaths.h"
  Set->Refresh();
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Set->GetCount(), 1);
#include "Support/WrittenPaths.h"
  Set->SetBaseDirectory(u"");
#include "Support/WrittenPaths.h"
  EXPECT_RAISES(Exception, Listed(), u"Failed to prepare FileSet.");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Context->Entries().back(), u"Error: BaseDirectory is empty");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Set->GetCount(), 0);
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
// The guard changes nothing, so it may look at the machine's own folders.
#include "Support/WrittenPaths.h"
TEST_F(FileSet, TheDeletionGuardStandsAtTheFolderThatAPatternWalks) {
#include "Support/WrittenPaths.h"
  using enum Os::TDepth;
#include "Support/WrittenPaths.h"
  const auto guard = [](StringView base, StringView item, bool recurse, Os::TDepth depth, StringView lead = {}) {
#include "Support/WrittenPaths.h"
    const Ref<ICZFileSetPattern> pattern = New<TCZFileSetPattern>();
#include "Support/WrittenPaths.h"
    pattern->Item = item;
#include "Support/WrittenPaths.h"
    pattern->Recurse = recurse;
#include "Support/WrittenPaths.h"
    pattern->Prepare(nullptr, TPatternRole::Include);
#include "Support/WrittenPaths.h"
    const TFileSearch search{.BaseDirectory = String(base), .Includes = {pattern}};
#include "Support/WrittenPaths.h"
    try {
#include "Support/WrittenPaths.h"
      search.Guard(lead.empty() ? TWrittenPaths::Plain(base) : TWrittenPaths::Led(u"%Out%/", base, {{0, 0, lead}}),
#include "Support/WrittenPaths.h"
                   Os::TGuardedOperation::Delete, depth);
#include "Support/WrittenPaths.h"
    } catch (const Os::EGuardedPath& error) {
#include "Support/WrittenPaths.h"
      return ToUtf8(error.Message());
#include "Support/WrittenPaths.h"
    }
#include "Support/WrittenPaths.h"
    return std::string();
#include "Support/WrittenPaths.h"
  };
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"*.conf", true, Folder), "Cannot delete \"/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"*.conf", false, Tree), "Cannot delete \"/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"*", false, Folder), "Cannot delete \"/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"/etc/*.*", false, Folder), "Cannot delete \"/etc/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"\\etc\\*.conf", true, Folder), "Cannot delete \"/etc/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"src/*.c", false, Folder), "Cannot delete \"/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"*.conf", false, Folder), "");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"/etc/*.conf", false, Folder), "");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"/usr/share/*", true, Folder), "");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(u"/", u"/usr/share/*", false, Tree), "Cannot delete \"/\". Operation not permitted");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(guard(TestFolder(), u"*", true, Tree), "");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(
      guard(u"/", u"*.conf", false, Folder, u"%Out%"),
#include "Support/WrittenPaths.h"
      LeadRefusal("The path \"%Out%/\" starts with %Out%, which is empty, so \"/\" was not deleted.", "%Out%", "/"));
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, ItSurvivesTheFileFormats) {
#include "Support/WrittenPaths.h"
  Choose(u"*.c", true, u"obj/ *.bak");
#include "Support/WrittenPaths.h"
  const TStringList kinds = TCoreFileSets::FilterRegistry()->GetFilterTypes();
#include "Support/WrittenPaths.h"
  ASSERT_EQ(kinds.GetDelimitedText(u';'), u"Contains;\"Path Contains\";Attributes;Date/Time;Size");
#include "Support/WrittenPaths.h"
  for (const String& kind : kinds) Set->GetFilterList()->AddFilter(kind);
#include "Support/WrittenPaths.h"
  Set->GetFilterList()->GetItem(2).As<TCZFileSetFilterAttribs>()->SetAttribs(u"rH");
#include "Support/WrittenPaths.h"
  for (const StringView fileName : {u"p.czp8", u"p.czx8"}) {
#include "Support/WrittenPaths.h"
    const Ref<ICZFileSet> copy = SaveAndLoad(Set, fileName);
#include "Support/WrittenPaths.h"
    EXPECT_EQ(copy->GetBaseDirectory(), Set->GetBaseDirectory());
#include "Support/WrittenPaths.h"
    ASSERT_EQ(copy->GetPatternList()->GetCount(), 1);
#include "Support/WrittenPaths.h"
    EXPECT_TRUE(copy->GetPatternList()->GetItem(0)->Recurse);
#include "Support/WrittenPaths.h"
    EXPECT_EQ(copy->GetPatternList()->GetItem(0)->IncludedAttributes, TIncludedAttributes::FilesAndDirectories);
#include "Support/WrittenPaths.h"
    EXPECT_EQ(copy->GetExcludePatternList()->GetItem(1)->Item, u"*.bak");
#include "Support/WrittenPaths.h"
    for (int i = 0; i < kinds.Count(); ++i) EXPECT_EQ(copy->GetFilterList()->GetItem(i)->GetTypeName(), kinds[i]);
#include "Support/WrittenPaths.h"
    EXPECT_EQ(copy->GetFilterList()->GetItem(2).As<TCZFileSetFilterAttribs>()->GetAttribs(), u"r.H.");
#include "Support/WrittenPaths.h"
  }
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
TEST_F(FileSet, ScriptsAndExpressionsReachIt) {
#include "Support/WrittenPaths.h"
  Project->GetProjectObjectService()->RegisterObject(*Set);
#include "Support/WrittenPaths.h"
  const auto object = AsDispatch(Action.GetFileSetValue(u"fs", Action.GetFileSetID(u"fs")));
#include "Support/WrittenPaths.h"
  const auto patterns = AsDispatch(object->Call(u"IncludePatterns"));
#include "Support/WrittenPaths.h"
  const Variant pattern = patterns->Call(u"AddPattern");
#include "Support/WrittenPaths.h"
  AsDispatch(pattern)->Put(u"Item", u"*.c");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(patterns->Call(u"IndexOf", {pattern}).AsInteger(), 0);
#include "Support/WrittenPaths.h"
  EXPECT_EQ(patterns->Call(u"IndexOf", {0}).AsInteger(), -1);
#include "Support/WrittenPaths.h"
  EXPECT_FALSE(AsDispatch(AsDispatch(object->Call(u"Filters"))->Call(u"AddFilter", {u"Colour"})));
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Listed(), "file10.c file9.c");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(Action.ExpandExpression(u"%FS.Count%"), u"2");
#include "Support/WrittenPaths.h"
  EXPECT_EQ(object->Call(u"File", {1}).AsString(), TestPath(u"t/file9.c"));
#include "Support/WrittenPaths.h"
  const auto wrapper = AsDispatch(Project->GetFileSetService().As<IDispatch>()->Call(u"GetFileSetByName", {u"fs"}));
#include "Support/WrittenPaths.h"
  EXPECT_EQ(wrapper->Call(u"GetFileListEx", {2, 7}).AsString(),
#include "Support/WrittenPaths.h"
            TestPath(u"t/file10.c") + u";" + TestPath(u"t/file9.c"));
#include "Support/WrittenPaths.h"
}
#include "Support/WrittenPaths.h"
}  // namespace
#include "Support/WrittenPaths.h"
}  // namespace Norvik::Core
#include "Support/WrittenPaths.h"
