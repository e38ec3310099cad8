#include "Core/Variables/Secrets.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

TEST(Secrets, AreMaskedInEveryShapeThatProgramsGiveThem) {
  struct TCase {
    std::vector<String> Secrets;
    StringView Text;
    StringView Masked;
  };
  const TCase cases[] = {
      {{u"hunter2zq"}, u"pw=hunter2zq.", u"pw=*****."},
      {{u"hunter2zq"}, u"HUNTER2ZQ Hunter2Zq", u"***** *****"},
      {{u"key-ä-Straße"}, u"KEY-Ä-STRAßE key-Ä-straße", u"***** *****"},
      // each line, wherever the lines turn up, and however they break
      {{u"line-one\r\nline-two\r\n\r\nline-3x"}, u"line-two\nline-one\rline-3x", u"*****\n*****\r*****"},
      // blanks at the ends are lost and runs of them become one, as when a program echoes its arguments
      {{u"  two  words  "}, u"[two words] [two\t \twords]", u"[*****] [*****]"},
      {{u"two words"}, u"two  words twowords", u"***** twowords"},
      // short ones are words of their own
      {{u"ab"}, u"ab about cab ab_ (ab) AB", u"***** about cab ab_ (*****) *****"},
      {{u"abcd"}, u"xabcdx", u"x*****x"},
      // one that holds another is masked whole, and the two side by side are two
      {{u"pass", u"password1"}, u"password1 passpass", u"***** **********"},
      {{u"   ", u"\r\n"}, u"a   b", u"a   b"},
      {{}, u"hunter2zq", u"hunter2zq"},
  };
  for (const TCase& row : cases) {
    EXPECT_EQ(WithoutSecrets(String(row.Text), row.Secrets), row.Masked) << ToUtf8(row.Text);
  }
}

}  // namespace
}  // namespace Norvik::Core
