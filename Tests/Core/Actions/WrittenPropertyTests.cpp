#include "Core/Actions/Destination.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Support/ActionDriver.h"

namespace Norvik::Testing {
namespace {

using namespace Core;

/// Writes the file that `Stamp` names, whose row says so, and reads `Note`.
class TStampAction final : public TFunctionAction {
  CZ_CLASS(TStampAction, TFunctionAction)
 public:
  String Stamp;
  String Note;
};

void TStampAction::Describe(TClassBuilder<TStampAction>& self) {
  self.StoredAs(u"test.stamp").Action({.Name = u"Stamp"});
  CZ_PROPERTY(self, Stamp).Writes();
  CZ_PROPERTY(self, Note);
}

using WrittenProperty = TActionTest;

TEST_F(WrittenProperty, TheTableSaysWhichPropertiesAreWritten) {
  const std::span<const TPropertyInfo* const> written = WrittenProperties(TStampAction::Class());
  ASSERT_EQ(written.size(), 1U);
  EXPECT_EQ(written[0]->Name, u"Stamp");
  EXPECT_TRUE(WrittenProperties(TFunctionAction::Class()).empty());
}

TEST_F(WrittenProperty, IsExpandedOnlyAsAPathForTheGuard) {
  auto& action = Add<TStampAction>();
  action.Stamp = TestPath(u"stamp.txt");
  const std::optional<Os::TGuardedPath> judged =
      TryExpandDestination(action, u"Stamp", action.Stamp, Os::TGuardedOperation::Write);
  ASSERT_TRUE(judged);
  EXPECT_EQ(judged->Path(), TestPath(u"stamp.txt"));
  EXPECT_EQ(action.ExpandPath(action.Stamp).Expanded(), TestPath(u"stamp.txt"));

  // Every text expander refuses the property itself, a part of it, and a copy of its text; the property itself also
  // when it is empty, whose copy cannot be told from any other empty text.
  const struct {
    std::function<void(TStampAction&)> Expand;
    bool WhenEmpty;
  } ways[] = {
      {[](TStampAction& self) { self.TryExpandExpression(u"Stamp", self.Stamp); }, true},
      {[](TStampAction& self) { self.ExpandExpression(StringView(self.Stamp).substr(self.Stamp.empty() ? 0 : 1)); },
       true},
      {[](TStampAction& self) { self.TrySafeExpandExpression(self.Stamp); }, true},
      {[](TStampAction& self) { self.ExpandExpressionDefaults(self.Stamp); }, true},
      {[](TStampAction& self) { self.SafeExpandExpression(String(self.Stamp)); }, false},
  };
  for (const String& stamp : {TestPath(u"stamp.txt"), String()}) {
    action.Stamp = stamp;
    for (const auto& way : ways) {
      if (!stamp.empty() || way.WhenEmpty) {
        EXPECT_RAISES(Exception, way.Expand(action), HasText(u"Stamp names what the action writes"));
      }
    }
  }
  // A property that is read may hold the same text.
  Define(u"Out");
  action.Stamp = action.Note = u"%Out%/stamp.txt";
  EXPECT_EQ(action.ExpandExpression(action.Note), u"/stamp.txt");
}

TEST_F(WrittenProperty, AnActionThatExpandsItAsTextFailsAtItsFirstRun) {
  auto& action = Add<TStampAction>();
  action.Work = [](TFunctionAction& self) {
    return static_cast<TStampAction&>(self)
        .TryExpandExpression(u"Stamp", static_cast<TStampAction&>(self).Stamp)
        .has_value();
  };
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(Context->Entries(), testing::Contains(HasText(u"Stamp names what the action writes")));
}

}  // namespace
}  // namespace Norvik::Testing
