/*
 * Pins down how paths are tidied, split, searched and matched where both Windows and Unix
 * spellings occur. Most tests are tables of literal cases on pure text; the one on the current
 * folder, and the last, also depend on files and folders of the test's sandbox.
 */
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Rtl/Finally.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

struct TCase {
  StringView First, Second, Expected;
};

// With no base, a ".." cancels the part before it and any left over stay in front: "a/../../../b"
// gives "../../b", but at the root they vanish. With a base, a path that would climb out is joined
// and left unresolved, so "/a/b" and "../x" give "/a/b/../x".
TEST(Paths, CompressKeepsTheRootAndNeverLeavesTheBase) {
  for (const auto& [base, path, expected] : std::initializer_list<TCase>{
           {u"", u"/a/b/../c/./d/", u"/a/c/d/"},
           {u"", u"../x", u"../x"},
           {u"", u"a/../b", u"b"},
           {u"", u"a/../../../b", u"../../b"},
           {u"", u"/../x", u"/x"},
           {u"", u"a/..", u"."},
           {u"", uR"(C:\a\b\..\c\.\d\)", uR"(C:\a\c\d\)"},
           {u"/a", uR"(c\..\d)", u"/a/d"},
           {u"/a/", u"c/..", u"/a"},
           {u"/a/b", u"../x", u"/a/b/../x"},
           {u"/a/b", u"../bc", u"/a/b/../bc"},
           {u"/a", u"/x/../y", u"/x/../y"},
           {u"/a", u"/a/x/../y", u"/a/y"},
           {u"/a", u"", u""},
           {uR"(C:\a)", uR"(c\..\d)", uR"(C:\a\d)"},
           {uR"(C:\a)", uR"(C:\a\..\..\x)", uR"(C:\a\..\..\x)"},
           {uR"(\\host\share)", uR"(\x\..\y)", uR"(\\host\share\y)"},
       }) {
    EXPECT_EQ(TPathUtils::CompressRelativePath(base, path), expected) << ToUtf8(base + u" + " + path);
  }
}

// A path that is not below the base comes back whole: "/a" is no base of "/ab/x". Case is ignored
// for drive paths only.
TEST(Paths, ABaseEndsWhereASegmentEnds) {
  for (const auto& [path, base, expected] : std::initializer_list<TCase>{
           {u"/a/x", u"/a/", u"x"},
           {u"/a/x", u"/a", u"/x"},
           {u"/ab/x", u"/a", u"/ab/x"},
           {u"/A/x", u"/a/", u"/A/x"},
           {uR"(C:\A\x)", uR"(c:\a\)", u"x"},
       }) {
    EXPECT_EQ(TPathUtils::ExtractRelativePath(path, base), expected);
  }
}

TEST(Paths, RootsAndParents) {
  for (const StringView path : {u"/a", u"\\a", u"c:\\a", u"a\\\\b"}) EXPECT_TRUE(TPathUtils::IsPathRooted(path));
  for (const StringView path : {u"", u"a\\b", u"a//b", u"c:a"}) EXPECT_FALSE(TPathUtils::IsPathRooted(path));
  EXPECT_EQ(TPathUtils::GetParentDir(u"/a/b/"), u"/a/");
  EXPECT_EQ(TPathUtils::GetParentDir(u"/"), u"/");
  EXPECT_EQ(TPathUtils::GetParentDir(u"C:\\"), u"C:");
  EXPECT_EQ(ExtractFileDir(u"/a.txt"), u"/");
  // The dot belongs to the folder "a.d", so the extension is added, not replaced.
  EXPECT_EQ(ChangeFileExt(u"a.d\\b", u".c"), u"a.d\\b.c");
}

TEST(Paths, RelativeOnesStartFromOurCurrentFolderAndSomeNameNothing) {
  WriteTestFile(u"sub/a");
  // A folder really named "C:" makes the check of "C:\a" below meaningful: read as a relative
  // path, it would be found.
  WriteTestFile(u"C:/a");
  const Finally restore([before = GetCurrentDir()] { SetCurrentDir(before); });
  ASSERT_TRUE(SetCurrentDir(TestFolder()));
  EXPECT_FALSE(SetCurrentDir(u"sub/a"));

  EXPECT_TRUE(FileExists(u"sub\\a"));
  EXPECT_EQ(TPathUtils::ExpandRelativePath(u"..\\x", u"sub"), TestPath(u"x"));
  EXPECT_EQ(TPathUtils::SearchPath(u"/none;none:sub", u"a"), TestPath(u"sub/a"));
  // The last text holds a null character; cut off there, it would name the existing folder "sub".
  for (const String& path : {String(), String(u"C:\\a"), String(u"\\\\usr"), String(u"sub\0x", 5)}) {
    EXPECT_FALSE(PathExists(path));
  }
}

TEST(Paths, NamesFromTheDiskAreNoSyntaxAndFindTheirWayBack) {
  for (const TBytesView name : {"..\\keep", "a*?\r\n", "\xE9t\xE9", "\xEF\x81\x9C"}) {
    EXPECT_EQ(FromNativePath(name).find_first_of(u"\\*?\r\n"), String::npos);
    // Names that are not valid UTF-8, such as "\xE9t\xE9", must also come back byte for byte, or
    // the file could not be opened again.
    EXPECT_EQ(ToNativeText(FromNativePath(name)), name);
  }
}

TEST(Paths, SearchMasks) {
  using TPair = std::pair<StringView, StringView>;
  // "*.*" needs no dot, and brackets are literal. For "*ab?" the star must give up its first try:
  // "ab" at the start leaves "abd" over, so it takes "abc" instead. The emoji is two UTF-16 units
  // but one "?".
  for (const auto& [name, mask] : {TPair{u"Makefile", u"*.*"},
                                   {u"x", u"x.*"},
                                   {u".git", u"*"},
                                   {u".a", u"?a"},
                                   {u"[a]", u"[a]"},
                                   {u"abcabd", u"*ab?"},
                                   {u"😀", u"?"}}) {
    EXPECT_TRUE(MatchesSearchMask(name, mask)) << ToUtf8(mask);
  }
  for (const auto& [name, mask] :
       {TPair{u"b.S", u"*.s"}, {u"xy", u"x.*"}, {u"a", u"[a]"}, {u"a", u"a?"}, {u"a", u""}}) {
    EXPECT_FALSE(MatchesSearchMask(name, mask)) << ToUtf8(mask);
  }
}

TEST(Paths, ProductFilesFollowTheConfigurationFolders) {
  const String sandbox = ExtractFilePath(TestFolder());
  EXPECT_EQ(GetProductIniFileName(), sandbox + u"machine/Norvik/Corzelle8/Corzelle8.ini");
  EXPECT_EQ(GetProductUserIniFileName(), sandbox + u"user/Corzelle8/Corzelle8.ini");
  EXPECT_EQ(GetDefaultProjectDir(), sandbox + u"home/Documents/Corzelle Projects/");
  EXPECT_TRUE(TestPathExists(u"../home/Documents/Corzelle Projects"));
}

}  // namespace
}  // namespace Norvik::Os
