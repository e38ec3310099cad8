#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/NestedValues.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"
#include "Support/WrittenPaths.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using testing::AllOf;

String Repeated(StringView part, size_t times) {
  String text;
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

/// Whether a value that ends at `end` ends a part of the path, as the guard asks of it by identity.
bool EndsPart(StringView text, size_t end) {
  if (IsPathDelimiter(text[end - 1])) return true;
  while (end < text.size() && (text[end] <= u' ' || text[end] == u'"' || text[end] == u'\'')) ++end;
  return end == text.size() || IsPathDelimiter(text[end]);
}

// One scan of the longest value answers for every shorter one what it names alone: by text, as `ExpandFileName`
// tidies it after the current folder, and by identity, as the system finds it.
TEST(NestedValues, EachShorterValueNamesWhatItNamesAlone) {
  // "u", and the name that half of a pair is read as alone, lead to "/".
  ASSERT_EQ(Shell("mkdir d && ln -s / up && ln -s / u && ln -s d in && ln -s / \"$(printf '\\357\\277\\275')\"").Status,
            0);
  const Finally restore([before = GetCurrentDir()] { SetCurrentDir(before); });
  ASSERT_TRUE(SetCurrentDir(TestFolder()));
  const std::optional<TFileStatus> root = FindFileStatus(u"/");
  ASSERT_TRUE(root);
  const String here = TestFolder();
  const String texts[] = {
      u"/",
      u"//./.",
      u"\\x\\..\\",
      u" \t/a/b/../..",
      here + u"/up/etc/..",
      here + u"/d/../up/./",
      here + u"/in/../up",
      here + u"/none/../up",
      u"up/x/..",
      u"d/../..//..",
      u"in/../../../../..",
      u"C:\\x\\..",
      u"\\\\host\\..",
      u"/a/..\"  /b",
      here + u"/up\"  /x",
      here + u"/ux/..",
      here + u"/up \t",
      u"/\u00E9/../\U0001F600/..",
      here + u"/\U0001F600x/..",
      u"/x\uF05C/..",
      String(u"/a\0b/..", 7),
      here + u"/" + Repeated(u"d/..", 1100) + u"up",
  };
  for (const String& text : texts) {
    SCOPED_TRACE(ToUtf8(text).substr(0, 80));
    // The guard asks of the longest first, as it walks down a chain; the values that end anywhere are asked of the
    // other way round here.
    TNestedValues values(text, 0, text.size());
    TNestedValues anywhere(text, 0, text.size(), TValue::Any, TEnds::Anywhere);
    for (size_t turn = 0; turn < text.size(); ++turn) {
      const size_t end = text.size() - turn, other = turn + 1;
      for (const size_t each : {end, other}) {
        StringView value = StringView(text).substr(0, each);
        while (!value.empty() && value.front() <= u' ') value.remove_prefix(1);
        if (value.empty()) continue;
        SCOPED_TRACE(each);
        const std::optional<TFileStatus> found = FindFileStatus(value);
        const bool isRoot = found && found->IsSameFile(*root);
        if (each == end) {
          EXPECT_EQ(values.IsRootByText(end), ExpandFileName(value) == u"/");
          if (EndsPart(text, end)) {
            EXPECT_EQ(values.Names(end, *root), isRoot);
          }
        } else {
          EXPECT_EQ(anywhere.Names(other, *root), isRoot);
        }
      }
    }
  }

  // What the system reads has no repeated separators and "." parts, so that no length hides a short name.
  const String dots = here + u"/" + Repeated(u"./", 3000) + u"up";
  EXPECT_TRUE(TNestedValues(dots, 0, dots.size()).Names(dots.size(), *root));
  EXPECT_EQ(TNestedValues(u"\\a/./b//c\\..", 0, 12).Native(), "/a/b/c/..");
  EXPECT_EQ(TNestedValues(u" x/.", 0, 4).Native(), ToNativeText(here + u"/x"));
  EXPECT_EQ(TNestedValues(u"C:\\x", 0, 4).Native(), std::nullopt);
}

// The judgment of a chain of values each written from the last, where only the first reaches "/", through a link:
// each level is judged by what its own value names, deep in the chain as at its top.
TEST(NestedValues, AChainIsRefusedAtTheOneLevelThatReachesTheRoot) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/data && ln -s / /srv/up").Status, 0);
    const auto chain = [](StringView first) {
      String value(first);
      TTrace trace;
      for (int level = 0; level < 300; ++level) {
        trace = TWrittenPaths::Value(u"%V%/d/..", {{0, value.size(), u"%V%", trace}});
        value += u"/d/..";
      }
      return TWrittenPaths::Led(u"%V%/f", value + u"/f", {{0, value.size(), u"%V%", trace}});
    };
    // An item handed on is judged by its lead alone, with no folder opened that would find "/" again.
    EXPECT_RAISES(EGuardedPath, GuardItem(chain(u"/srv/up")),
                  AllOf(HasText(u"starts with a value written as \"%V%/d/..\", which starts with %V%, which gives "
                                u"\"/srv/up\", that is \"/\""),
                        HasText(u"Operation not permitted")));
    EXPECT_NO_THROW(GuardItem(chain(u"/srv/data")));
    // So is a value written in quotes, as a command line or a step that unquotes would take them away.
    EXPECT_RAISES(EGuardedPath, GuardItem(chain(u"'/srv/up'")), HasText(u"that is \"/\""));
    EXPECT_NO_THROW(GuardItem(chain(u"'/srv/data'")));
    EXPECT_RAISES(EGuardedPath, GuardDestination(chain(u"/srv/up"), TGuardedOperation::Write),
                  HasText(u"which gives \"/srv/up\", that is \"/\""));
    EXPECT_NO_THROW(GuardDestination(chain(u"/srv/data"), TGuardedOperation::Write));
  });
}

}  // namespace
}  // namespace Norvik::Os
