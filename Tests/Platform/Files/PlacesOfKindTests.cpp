#include <random>

#include "Platform/Files/PlacesOfKind.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

bool IsUpAt(StringView text, size_t at) { return text[at] == u'.' && at + 1 < text.size() && text[at + 1] == u'.'; }

/// Steps over the runs of "a", as a kind that knows where none of it stands does.
size_t SkipLetters(StringView text, size_t at, size_t stop) {
  while (at < stop && text[at] == u'a') ++at;
  return at;
}

bool IsDotAt(StringView text, size_t at) { return text[at] == u'.'; }

template <class Places>
void AnswersAsAScan(StringView text, Places& places, bool (*holds)(StringView, size_t), std::mt19937& random) {
  // Questions in no order, as the levels of a lead ask them, some past the end of the text.
  std::uniform_int_distribution<size_t> place(0, text.size() + 2);
  for (int question = 0; question < 200; ++question) {
    const size_t start = place(random), end = place(random);
    bool isIn = false;
    for (size_t at = start; at < std::min(end, text.size()); ++at) isIn = isIn || holds(text, at);
    ASSERT_EQ(places.IsIn(start, end), isIn) << ToUtf8(text) << " from " << start << " to " << end;
  }
}

TEST(PlacesOfKind, AnswerEveryQuestionAsAScanOfItsStretchWould) {
  std::mt19937 random(80);
  for (const size_t length : {0, 1, 2, 7, 40, 300}) {
    String text(length, u'a');
    for (char16_t& c : text) c = u"aa.b"[std::uniform_int_distribution<size_t>(0, 3)(random)];
    SCOPED_TRACE(ToUtf8(text));
    TPlacesOfKind<IsUpAt> ups(text);
    AnswersAsAScan(text, ups, IsUpAt, random);
    TPlacesOfKind<IsDotAt, SkipLetters> dots(text);
    AnswersAsAScan(text, dots, IsDotAt, random);
  }
}

}  // namespace
}  // namespace Norvik::Os
