/*
 * Runs file sets against a real folder tree and compares what they list. Choose sets the patterns,
 * OnlyFilter swaps in a single filter, and Listed refreshes the set and returns its paths relative
 * to the folder t as one line. Patterns, filters and sort order stay on the shared set between
 * these calls, so later steps in a test build on earlier ones. Further tests cover the guard that
 * refuses dangerous deletions, saving and loading, and access from scripts.
 */
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/Fixture.h"
#include "Support/WrittenPaths.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

class FileSet : public TProjectObjectTest {
 protected:
  FileSet() {
    // The names come in pairs that differ by case or by depth: .c and .C, Makefile and makefile,
    // obj at the top and below src. The .git folder is there as a hidden one.
    for (const auto name : {u"file9.c", u"file10.c", u"up.C", u"Makefile", u"makefile", u"obj/z.c", u"src/x.c",
                            u"src/gen/g.c", u"src/obj/y.c", u".git/h.c"}) {
      WriteTestFile(u"t/" + StringView(name));
    }
    // The loop link points back to t, so a walk that followed links would not end. The other link
    // has no target but must still be listable.
    Shell("ln -s .. t/src/loop && ln -s nowhere t/dangling");
    Set->SetName(u"FS");
    Set->SetBaseDirectory(TestFolder() + u"\\t");
  }

  /// Each text holds patterns with blanks between them.
  void Choose(StringView includes, bool recurse = false, StringView excludes = {}) {
    // Replaces both pattern lists but leaves filters and sorting as they were. Recurse applies to
    // the includes alone.
    Set->GetPatternList()->Clear();
    Set->GetExcludePatternList()->Clear();
    for (const String& item : SplitAt(includes, u' '))
      Set->GetPatternList()->AddFileSetPattern(item)->Recurse = recurse;
    for (const String& item : SplitAt(excludes, u' ')) Set->GetExcludePatternList()->AddFileSetPattern(item);
  }

  template <class T>
  Ref<T> OnlyFilter() {
    Set->GetFilterList()->Clear();
    // Returned as its own type, so that the caller can set the filter's fields before the next
    // refresh.
    return Set->GetFilterList()->Add(New<T>()).template As<T>();
  }

  std::string Listed() {
    // Refreshing with the action prepares patterns and filters first, and raises if that fails.
    // Tests that expect a failure therefore wrap Listed itself.
    Set->RefreshFileSet(&Action);
    return ToUtf8(ReplaceAll(Set->GetFileListAsString(TFileSetQuoteType::qtNone, u" "), TestPath(u"t/"), u""));
  }

  const Ref<ICZFileSet> Set{New<TCZFileSetObject>()};
};

TEST_F(FileSet, PatternsChooseTheFilesAndTheirOrder) {
  // Includes respect case and excludes ignore it: "*.C" finds just up.C, while "OBJ/" removes both
  // obj folders. A leading separator ties a pattern to the base folder, so "\obj\" leaves
  // src/obj/y.c in, and "gen\*.c" without one finds src/gen/g.c. Results follow the order of the
  // patterns, without repeats: "file9.* *.c" puts file9.c first.
  const struct {
    StringView Includes;
    bool Recurse;
    StringView Excludes;
    std::string Expected;
  } cases[] = {
      {u"*.c", true, u"\\obj\\", "file10.c file9.c src/x.c src/gen/g.c src/obj/y.c"},
      {u"*.c", true, u"OBJ/", "file10.c file9.c src/x.c src/gen/g.c"},
      {u"gen\\*.c", false, u"", "src/gen/g.c"},
      {u"src/*.c", false, u"", "src/x.c"},
      {u"src/*.c", true, u"/src/*.c", "src/gen/g.c src/obj/y.c"},
      {u"\\src\\*.c", true, u"\\src\\gen\\ \\obj\\", "src/x.c src/obj/y.c"},
      {u"\\SRC\\*.c \\missing\\", true, u"", ""},
      {u"/src/", false, u"", "src/gen src/loop src/obj src/x.c"},
      {u"*.C ?akefile", false, u"", "up.C Makefile makefile"},
      {u"*.c", false, u"FILE[0-9].c", "file10.c"},
      {u"*.c", false, u"*e[!9]*", "file9.c"},
      {u"?akefile", false, u"*.* [", "Makefile makefile"},
      {u"file9.* *.c", false, u"", "file9.c file10.c"},
      {u"dang*", false, u"", "dangling"},
  };
  for (const auto& [includes, recurse, excludes, expected] : cases) {
    // Two excludes are easy to misread: "FILE[0-9].c" takes a single digit and so spares file10.c,
    // and "*e[!9]*" removes file10.c because its "e" is followed by 1. An unclosed "[" matches
    // nothing and raises no error.
    Choose(includes, recurse, excludes);
    EXPECT_EQ(Listed(), expected) << ToUtf8(includes + u" without " + excludes);
  }
}

TEST_F(FileSet, WithHiddenFoldersItAgreesWithFind) {
  Choose(u"*.c", true);
  Set->SetRecurseHiddenSystem(true);
  Set->SetSortBy(TFileSetSorting::fsNameASCII);
  Set->SetSortAscending(true);
  // LC_ALL=C makes sort compare bytes, as the ASCII order does. Then xargs joins the lines with
  // blanks and adds the final line break that is appended on the left.
  EXPECT_EQ(Listed() + "\n", Shell("find t -name '*.c' -type f -printf '%P\\n' | LC_ALL=C sort | xargs").Output);
}

TEST_F(FileSet, ItSortsAsAskedUnlessItIsStopped) {
  struct TStopper : TCZFileSetFilter {
    ICZAction* Action{nullptr};
    bool TestMatch(const Os::TFolderEntry& entry) const override {
      // Stops the action in the middle of the walk. Because the filter still returns true, file9.c
      // itself is listed.
      if (entry.Name == u"file9.c") Action->StopSignalled();
      return true;
    }
  };
  Choose(u"*.c", true, u"src/ obj/");
  Set->SetSortBy(TFileSetSorting::fsNameNatural);
  // Sorting runs downwards until ascending is asked for, and the natural order takes 10 as greater
  // than 9.
  EXPECT_EQ(Listed(), "file10.c file9.c");
  Set->SetSortAscending(true);
  EXPECT_EQ(Listed(), "file9.c file10.c");

  Choose(u"*.c", true);
  OnlyFilter<TStopper>()->Action = &Action;
  // The stop ends the walk before src is reached and skips the sorting: the natural ascending
  // order set above would have put file9.c first.
  EXPECT_EQ(Listed(), "file10.c file9.c");
}

TEST_F(FileSet, FiltersNarrowTheList) {
  // Opening a named pipe to read waits for a writer, so a text filter that opened this one would
  // hang the test. The padding makes file9.c exactly 1024 bytes and file10.c 1500.
  Shell(
      "cd t && mkfifo pipe && printf %1024s MAIN >file9.c && printf %1500s main >file10.c &&"
      "touch -d '2001-02-03 04:05:06.9' up.C");
  Choose(u"*.*");
  const auto text = OnlyFilter<TCZFileSetFilterContains>();
  text->CompareText = u"main";
  EXPECT_EQ(Listed(), "file10.c file9.c");
  // 1024 + 1500 bytes, the two files that contain the word in either case.
  EXPECT_EQ(Set->GetTotalSize(), 2524);
  text->CaseSensitive = true;
  EXPECT_EQ(Listed(), "file10.c");

  const auto size = OnlyFilter<TCZFileSetFilterSize>();
  // One KB equals 1024 bytes exactly; the 1500 bytes of file10.c are not rounded down to match.
  size->Size = 1;
  size->Units = TFileSizeUnits::fsuKBs;
  size->CompareBy = TSizeCompare::scEqual;
  EXPECT_EQ(Listed(), "file9.c");

  const auto attributes = OnlyFilter<TCZFileSetFilterAttribs>();
  // Letters are normalised: case and repeats are dropped, the unknown x is ignored, and each
  // attribute has its fixed place in "r.H.".
  attributes->SetAttribs(u"HRxr");
  EXPECT_EQ(attributes->GetAttribs(), u"r.H.");
  EXPECT_EQ(Listed(), ".git");

  const auto path = OnlyFilter<TCZFileSetFilterPathContains>();
  // Plain text matches without regard to case, with a backslash standing for the path separator.
  // As a regular expression the backslash is an escape, so the pattern below uses a slash, and its
  // single digit rules out file10.c.
  path->CompareText = u"\\T\\UP";
  EXPECT_EQ(Listed(), "up.C");
  path->IsRegExp = true;
  path->CompareText = u"/FILE\\d\\.c$";
  EXPECT_EQ(Listed(), "file9.c");

  const auto date = OnlyFilter<TCZFileSetFilterDate>();
  date->FileDateAttrib = TFileDateAttrib::daModified;
  date->TheDateTimeAsStr = u"2001-02-03 04:05:04";
  // The file's time is 04:05:06.9 and the filter's 04:05:04. The fraction is dropped, so they lie
  // 2 seconds apart: a granularity of 1 misses the file and 2 finds it.
  date->Granularity = 1;
  EXPECT_EQ(Listed(), "");
  date->Granularity = 2;
  EXPECT_EQ(Listed(), "up.C");
  date->TheDateTimeAsStr = u"soon";
  // The exception is general; the cause, a date that cannot be converted, is the last entry in the
  // log.
  EXPECT_RAISES(Exception, Listed(), u"Failed to prepare FileSet.");
  EXPECT_THAT(Context->Entries().back(), HasText(u"Error converting string to date/time: "));
}

// A set's entries are copied as a tree's, a link as the link that it is, so it lists a link with its own time and size.
TEST_F(FileSet, ListsALinkAsTheLinkThatItIs) {
  Shell(
      "cd t && printf %1500s x >big && touch -d 2001-02-03 big && ln -s big big.l && touch -h -d 2003-02-03 big.l && "
      "printf %10s x >mid && touch -d 2002-02-03 mid");
  Choose(u"big* mid");
  Set->SetSortBy(TFileSetSorting::fsDate);
  Set->SetSortAscending(true);
  // The link sorts last by its own date of 2003; the date of its target, 2001, would have put it
  // before mid.
  EXPECT_EQ(Listed(), "big mid big.l");
  // A link's own size is the length of its target's name, and "big" has 3 characters.
  EXPECT_EQ(Set->GetTotalSize(), 1500 + 10 + 3);
}

TEST_F(FileSet, WhatWasNotPreparedListsNothing) {
  Choose(u"*.C");
  // Refresh does not prepare the patterns, so before the first Listed it finds nothing.
  Set->Refresh();
  EXPECT_EQ(Set->GetCount(), 0);
  EXPECT_EQ(Listed(), "up.C");
  Set->GetPatternList()->AddFileSetPattern(u"*.c");
  Set->Refresh();
  // The pattern just added has not been prepared and adds no files, so the count is still that of
  // up.C.
  EXPECT_EQ(Set->GetCount(), 1);

  Set->SetBaseDirectory(u"");
  EXPECT_RAISES(Exception, Listed(), u"Failed to prepare FileSet.");
  EXPECT_EQ(Context->Entries().back(), u"Error: BaseDirectory is empty");
  // A failed preparation also empties the earlier list, so no stale files remain to be worked on.
  EXPECT_EQ(Set->GetCount(), 0);
}

// The guard changes nothing, so it may look at the machine's own folders.
TEST_F(FileSet, TheDeletionGuardStandsAtTheFolderThatAPatternWalks) {
  using enum Os::TDepth;
  // Returns the refusal as text, or an empty string when the deletion would be allowed. A
  // non-empty lead describes the base as written with a variable in front.
  const auto guard = [](StringView base, StringView item, bool recurse, Os::TDepth depth, StringView lead = {}) {
    const Ref<ICZFileSetPattern> pattern = New<TCZFileSetPattern>();
    pattern->Item = item;
    pattern->Recurse = recurse;
    // Needed before the search uses the pattern, since an unprepared one matches nothing.
    pattern->Prepare(nullptr, TPatternRole::Include);
    const TFileSearch search{.BaseDirectory = String(base), .Includes = {pattern}};
    try {
      search.Guard(lead.empty() ? TWrittenPaths::Plain(base) : TWrittenPaths::Led(u"%Out%/", base, {{0, 0, lead}}),
                   Os::TGuardedOperation::Delete, depth);
    } catch (const Os::EGuardedPath& error) {
      return ToUtf8(error.Message());
    }
    return std::string();
  };
  // Recursion, a Tree depth or a pattern for everything is refused at the root, whereas "*.conf"
  // in that one folder is allowed further down.
  EXPECT_EQ(guard(u"/", u"*.conf", true, Folder), "Cannot delete \"/\". Operation not permitted");
  EXPECT_EQ(guard(u"/", u"*.conf", false, Tree), "Cannot delete \"/\". Operation not permitted");
  EXPECT_EQ(guard(u"/", u"*", false, Folder), "Cannot delete \"/\". Operation not permitted");
  // The folder named is the one the pattern walks, /etc/, and not the base it was given.
  EXPECT_EQ(guard(u"/", u"/etc/*.*", false, Folder), "Cannot delete \"/etc/\". Operation not permitted");
  EXPECT_EQ(guard(u"/", u"\\etc\\*.conf", true, Folder), "Cannot delete \"/etc/\". Operation not permitted");
  // Without a leading separator, src may lie at any depth, so the walk starts at the root and is
  // refused there.
  EXPECT_EQ(guard(u"/", u"src/*.c", false, Folder), "Cannot delete \"/\". Operation not permitted");
  EXPECT_EQ(guard(u"/", u"*.conf", false, Folder), "");
  EXPECT_EQ(guard(u"/", u"/etc/*.conf", false, Folder), "");
  EXPECT_EQ(guard(u"/", u"/usr/share/*", true, Folder), "");
  // With Tree the base itself is at stake, so the narrower folder in the pattern does not help as
  // it does in the line above.
  EXPECT_EQ(guard(u"/", u"/usr/share/*", false, Tree), "Cannot delete \"/\". Operation not permitted");
  EXPECT_EQ(guard(TestFolder(), u"*", true, Tree), "");
  // The same pattern passed above with a plain base. Here the path starts with a variable that is
  // empty, and that alone is enough for a refusal.
  EXPECT_EQ(
      guard(u"/", u"*.conf", false, Folder, u"%Out%"),
      LeadRefusal("The path \"%Out%/\" starts with %Out%, which is empty, so \"/\" was not deleted.", "%Out%", "/"));
}

TEST_F(FileSet, ItSurvivesTheFileFormats) {
  Choose(u"*.c", true, u"obj/ *.bak");
  const TStringList kinds = TCoreFileSets::FilterRegistry()->GetFilterTypes();
  // The order matters below, where the filter at index 2 is taken to be the attribute filter. The
  // name with a blank comes out quoted.
  ASSERT_EQ(kinds.GetDelimitedText(u';'), u"Contains;\"Path Contains\";Attributes;Date/Time;Size");
  for (const String& kind : kinds) Set->GetFilterList()->AddFilter(kind);
  Set->GetFilterList()->GetItem(2).As<TCZFileSetFilterAttribs>()->SetAttribs(u"rH");

  // Saves and loads once in each of the two project formats, with the same expectations for both.
  for (const StringView fileName : {u"p.czp8", u"p.czx8"}) {
    const Ref<ICZFileSet> copy = SaveAndLoad(Set, fileName);
    EXPECT_EQ(copy->GetBaseDirectory(), Set->GetBaseDirectory());
    ASSERT_EQ(copy->GetPatternList()->GetCount(), 1);
    EXPECT_TRUE(copy->GetPatternList()->GetItem(0)->Recurse);
    // The test has not set this field, so it checks that the default comes through saving and
    // loading.
    EXPECT_EQ(copy->GetPatternList()->GetItem(0)->IncludedAttributes, TIncludedAttributes::FilesAndDirectories);
    EXPECT_EQ(copy->GetExcludePatternList()->GetItem(1)->Item, u"*.bak");
    for (int i = 0; i < kinds.Count(); ++i) EXPECT_EQ(copy->GetFilterList()->GetItem(i)->GetTypeName(), kinds[i]);
    EXPECT_EQ(copy->GetFilterList()->GetItem(2).As<TCZFileSetFilterAttribs>()->GetAttribs(), u"r.H.");
  }
}

TEST_F(FileSet, ScriptsAndExpressionsReachIt) {
  // Lookups by name go through the project, so the set must be registered first. It is then found
  // as "fs" although its name is "FS".
  Project->GetProjectObjectService()->RegisterObject(*Set);
  const auto object = AsDispatch(Action.GetFileSetValue(u"fs", Action.GetFileSetID(u"fs")));
  const auto patterns = AsDispatch(object->Call(u"IncludePatterns"));
  const Variant pattern = patterns->Call(u"AddPattern");
  AsDispatch(pattern)->Put(u"Item", u"*.c");
  EXPECT_EQ(patterns->Call(u"IndexOf", {pattern}).AsInteger(), 0);
  // A value that is no pattern object gives -1 and does not raise.
  EXPECT_EQ(patterns->Call(u"IndexOf", {0}).AsInteger(), -1);
  // An unknown filter type yields an empty result, so a script has to check it before use.
  EXPECT_FALSE(AsDispatch(AsDispatch(object->Call(u"Filters"))->Call(u"AddFilter", {u"Colour"})));

  EXPECT_EQ(Listed(), "file10.c file9.c");
  EXPECT_EQ(Action.ExpandExpression(u"%FS.Count%"), u"2");
  // The index counts from zero, so 1 is the second file of the listing above.
  EXPECT_EQ(object->Call(u"File", {1}).AsString(), TestPath(u"t/file9.c"));
  const auto wrapper = AsDispatch(Project->GetFileSetService().As<IDispatch>()->Call(u"GetFileSetByName", {u"fs"}));
  EXPECT_EQ(wrapper->Call(u"GetFileListEx", {2, 7}).AsString(),
            TestPath(u"t/file10.c") + u";" + TestPath(u"t/file9.c"));
}

}  // namespace
}  // namespace Norvik::Core
