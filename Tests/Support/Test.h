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

}  // namespace Norvik::Testing

/// Expects that `statement` raises `Error` with a message that equals or matches `message`.
#define EXPECT_RAISES(Error, statement, message) \
  EXPECT_THAT(::Norvik::Testing::MessageOf<Error>([&] { statement; }), message)
