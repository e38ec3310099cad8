#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Common/Random.h"

namespace Norvik::FilePackage {
namespace {

class TCZRandomNumberAction final : public TCZAction {
  CZ_CLASS(TCZRandomNumberAction, TCZAction)
 public:
  String Variable;
  bool RandInt{true};
  int32_t LowerRange{0};
  /// The upper bound, which is never given itself.
  int32_t Range{100};

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s -> %s ]", GetActionName(), RandInt ? Format(u"%d to %d", LowerRange, Range) : u"0.0 to 1.0",
                  Variable);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, Variable, u"Variable", u"Variable has not been specified");
  }
  bool Execute() override;
};

void TCZRandomNumberAction::Describe(TClassBuilder<TCZRandomNumberAction>& self) {
  self.StoredAs(u"action.number.random")
      .Action(
          {.Name = u"Generate Random Number", .HelpTopic = 9000, .QuickHelp = u"Plugins\\GenerateRandomNumber.html"});
  CZ_PROPERTY(self, Variable).NamesVariable();
  CZ_PROPERTIES(self, RandInt, LowerRange, Range);
}

bool TCZRandomNumberAction::Execute() {
  if (Variable.empty()) return Fail(u"Variable has not been set");
  if (RandInt && Range < LowerRange) return Fail(u"Lower range cannot be greater than Upper range");
  const int32_t highest = Range > LowerRange ? Range - 1 : LowerRange;
  const Variant number = RandInt ? Variant(std::uniform_int_distribution(LowerRange, highest)(RandomGenerator()))
                                 : Variant(std::uniform_real_distribution()(RandomGenerator()));
  SetVariable(Variable, number);
  SendMessage(Variable + u" set to " + number.AsString(), Success);
  return true;
}

}  // namespace

const TClassInfo& RandomNumberAction() { return TCZRandomNumberAction::Class(); }

}  // namespace Norvik::FilePackage
