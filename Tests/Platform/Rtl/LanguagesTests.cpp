/*
 * These tests check the system's language list: lookup by id, unique ids and the order by name.
 */
#include <set>

#include "Platform/Rtl/Languages.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

TEST(Languages, AreNamedByTheLocaleThatTheirIdStandsFor) {
  const struct {
    int Id;
    StringView Name;
  } cases[] = {
      {3081, u"English (Australia)"}, {1033, u"English (United States)"}, {1031, u"German (Germany)"}, {1, u"Arabic"}};
  for (const auto& [id, name] : cases) {
    const TLanguage* language = FindLanguage(id);
    ASSERT_NE(language, nullptr) << id;
    EXPECT_EQ(language->Name, name);
  }
  // An id that no language has gives null, so callers must check the result.
  EXPECT_EQ(FindLanguage(0x7FFF), nullptr);
  EXPECT_EQ(FindLanguage(0), nullptr);
}

TEST(Languages, ComeOnceEachAndSortedByName) {
  const std::vector<TLanguage>& languages = SystemLanguages();
  EXPECT_GT(languages.size(), 200U);
  std::set<int> ids;
  // insert reports false for an id that is already in the set.
  for (const TLanguage& language : languages)
    EXPECT_TRUE(ids.insert(language.LocaleId).second) << ToUtf8(language.Name);
  // Equal names may stand side by side, since the comparison is strict.
  EXPECT_TRUE(std::ranges::is_sorted(
      languages, [](const TLanguage& left, const TLanguage& right) { return CompareText(left.Name, right.Name) < 0; }));
}

}  // namespace
}  // namespace Norvik
