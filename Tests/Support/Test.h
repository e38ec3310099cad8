#pragma once

// What every test file includes: GoogleTest, the sandbox and our own matchers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/Rtl/Exception.h"
#include "Support/Sandbox.h"

namespace Norvik::Testing {

/// The message of the `Error` that `work` raises, or "(nothing raised)". Any other exception fails the test.
template <class Error = Exception>
String MessageOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Error& error) {
    return error.Message();
  }
  return u"(nothing raised)";
}

/// `HasSubstr` and `StartsWith` for our own text type.
MATCHER_P(HasText, part, "") { return StringView(arg).find(part) != StringView::npos; }
MATCHER_P(BeginsWith, part, "") { return StringView(arg).starts_with(part); }

/// Why the guard refused a path's lead: its references are empty, give no folder (only separators or blanks, or "/"),
/// or leave a relative word in a build started in "/".
enum class TLeadRefused { Empty, NoFolder, InRoot };

/// The guard's refusal of a lead: `sentence`, which says why, then what to write instead, fitted to `why`, for the
/// lead's `references` as written, or the path written out as `meant` where it names something; then "Operation not
/// permitted".
inline String LeadRefusal(StringView sentence, StringView references, StringView meant,
                          TLeadRefused why = TLeadRefused::Empty) {
  String instead = u"Start the build in the project's folder or begin the path with a variable that names that folder";
  if (why == TLeadRefused::Empty) instead = u"Give " + String(references) + u" a value";
  if (why == TLeadRefused::NoFolder) instead = u"Set " + String(references) + u" to the folder meant";
  // A path of separators alone names nothing to write out.
  if (meant.find_first_not_of(u"/\\") != StringView::npos)
    instead += u", or write \"" + String(meant) + u"\" where that path is meant";
  return String(sentence) + u" " + instead + u". Operation not permitted";
}
inline std::string LeadRefusal(std::string_view sentence, std::string_view references, std::string_view meant,
                               TLeadRefused why = TLeadRefused::Empty) {
  return ToUtf8(LeadRefusal(FromUtf8(sentence), FromUtf8(references), FromUtf8(meant), why));
}

}  // namespace Norvik::Testing

/// Expects that `statement` raises `Error` with a message that equals or matches `message`.
#define EXPECT_RAISES(Error, statement, message) \
  EXPECT_THAT(::Norvik::Testing::MessageOf<Error>([&] { statement; }), message)
