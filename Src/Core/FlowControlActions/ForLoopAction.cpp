/*
 * Runs the children once for each number of a range, through hooks of the iterator base. The start
 * hook reads the bounds, announces the expected number of passes and stores the first value. The
 * end test compares the current value with the end, and after a pass the bounds are read again and
 * the step is added. The hooks share the bounds as last read, so these must be read before the end
 * test means anything.
 */
#include <algorithm>
#include <cmath>

#include "Core/Actions/ActionContext.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/FlowControlActions/Operands.h"
#include "Core/FlowControlActions/Registration.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

/// Counts from one integer to another. The value lives in the loop variable, and the end and step are read anew after
/// each pass, so the children can change all three.
class TCZForLoop final : public TCZBaseIterator {
  CZ_CLASS(TCZForLoop, TCZBaseIterator)
 public:
  /// A number that is written down, or read from a variable.
  struct TBound {
    int32_t Value = 0;
    bool UseVariable = false;
    String Variable;

    String Text() const { return UseVariable ? Variable : IntToStr(Value); }
  };

  // Without a variable the loop still counts, in FLoopValue.
  TCZForLoop() { VariableNotCompulsory = true; }

  TBound From;
  TBound To;
  TBound Step{.Value = 1};
  // Works only on an end that comes from a variable: with a count of 5 in it and a From of 0, the
  // passes are 0 to 4.
  bool SubtractOneFromVar{false};
  bool LoopValueInLogTitle{true};

  String GetFormattedDescription() const override {
    const String range = Format(u"For [ %s ] = [ %s ] To [ %s ]", CZVariable, From.Text(), To.Text());
    return Step.UseVariable || Step.Value != 1 ? range + Format(u" Step [ %s ]", Step.Text()) : range;
  }

 protected:
  bool BeforeFirstIteration() override;
  void AfterEachIteration() override;
  bool NoMoreIterations() const override {
    // The end itself is included. A step of 0 takes the ascending test, so From 1 To 3 Step 0 goes
    // on until a child changes a value or exits the loop.
    return GetExitLoopCalled() || (FStep < 0 ? GetLoopValue() < FTo : GetLoopValue() > FTo);
  }
  Variant GetCurrentValue() override;

 private:
  int64_t Read(const TBound& bound) const;
  void ReadBounds();
  int64_t GetLoopValue() const;
  void SetLoopValue(int64_t value);

  // These have 64 bits, since the value has to pass the end: with To at 2147483647 and a step of
  // 1, the loop ends when 2147483648 is stored.
  int64_t FFrom{0};
  int64_t FTo{0};
  int64_t FStep{1};
  /// Counts when the loop variable holds no integer.
  int64_t FLoopValue{0};
};

void TCZForLoop::Describe(TClassBuilder<TCZForLoop>& self) {
  using T = TCZForLoop;
  const auto row = [&](StringView name, TBound T::*bound, auto part, StringView caption, StringView help) {
    return self
        .Property(
            name, [=](T & loop) -> auto& { return loop.*bound.*part; })
        .Caption(caption)
        .Help(help);
  };
  self.StoredAs(u"action.forloop").Action({.Name = u"For Loop", .HelpTopic = 5020, .QuickHelp = u"ForLoop.html"});
  self.Section(u"For Loop");
  row(u"FromValue", &T::From, &TBound::Value, u"From Value", u"From Value (integer)");
  row(u"ToValue", &T::To, &TBound::Value, u"To Value", u"To Value (integer)");
  row(u"StepValue", &T::Step, &TBound::Value, u"Step Value", u"Step Value (integer)");
  row(u"UseFromVariable", &T::From, &TBound::UseVariable, u"Use From Variable",
      u"Use From Variable (instead of the From value)");
  row(u"UseToVariable", &T::To, &TBound::UseVariable, u"Use To Variable", u"Use To Variable (instead of the To value)");
  row(u"UseStepVariable", &T::Step, &TBound::UseVariable, u"Use Step Variable",
      u"Use Step Variable (instead of the Step value)");
  row(u"FromVariable", &T::From, &TBound::Variable, u"From Variable", u"Variable representing the From value")
      .NamesVariable();
  row(u"ToVariable", &T::To, &TBound::Variable, u"To Variable", u"Variable representing the To value").NamesVariable();
  row(u"StepVariable", &T::Step, &TBound::Variable, u"Step Variable", u"Variable respresenting the Step value")
      .NamesVariable();
  CZ_PROPERTY(self, SubtractOneFromVar)
      .Caption(u"Subtract One From To Variable")
      .Help(u"Subtracts 1 From the value of the To variable");
  CZ_PROPERTY(self, LoopValueInLogTitle);
}

int64_t TCZForLoop::Read(const TBound& bound) const {
  if (!bound.UseVariable) return bound.Value;
  if (!IsVariableDefined(bound.Variable)) throw Exception(u"Variable not defined : " + bound.Variable);
  return GetVariableValue(bound.Variable).AsInteger();
}

void TCZForLoop::ReadBounds() {
  FTo = Read(To) - (To.UseVariable && SubtractOneFromVar ? 1 : 0);
  // Read after each pass as well, though only the start uses it, so a From variable has to stay
  // defined while the loop runs.
  FFrom = Read(From);
  FStep = Read(Step);
}

bool TCZForLoop::BeforeFirstIteration() {
  ReadBounds();
  if (FStep != 0) {
    // From 1 To 10 Step 3 gives 9 / 3 + 1 = 4 passes (1, 4, 7, 10); From 5 To 1 Step 1 gives -3,
    // clamped to 0. A step of 0 is left out, as it cannot divide.
    const double count = std::floor(static_cast<double>(FTo - FFrom) / static_cast<double>(FStep)) + 1;
    SetIterationCount(static_cast<int>(std::clamp<double>(count, 0, INT32_MAX)));
  }
  SetLoopValue(FFrom);
  return true;
}

void TCZForLoop::AfterEachIteration() {
  // Comes before the addition, so a step that a child has changed counts at once: at 4, with the
  // step changed from 1 to 3, the next value is 7.
  ReadBounds();
  // A child may have stored any number, and the step must not wrap it round.
  SetLoopValue(std::clamp<int64_t>(GetLoopValue(), INT64_MIN - INT32_MIN, INT64_MAX - INT32_MAX) + FStep);
}

Variant TCZForLoop::GetCurrentValue() {
  const int64_t value = GetLoopValue();
  SendMessage(Format(u"Looping with %s set to %d", CZVariable, value), Success);
  if (LoopValueInLogTitle) {
    GetActionContext()->SendSetActionLogTitleMessage(*this,
                                                     GetActionLogTitle() + Format(u"  [ %s = %d ]", CZVariable, value));
  }
  return NarrowestInteger(value);
}

int64_t TCZForLoop::GetLoopValue() const {
  // FLoopValue is kept up to date beside the variable, as the value to fall back on: when a child
  // stores "abc" after 4, a step of 1 still leads to 5.
  if (CZVariable.empty()) return FLoopValue;
  try {
    return TryStrToInt64(GetVariableValue(CZVariable).AsString()).value_or(FLoopValue);
  } catch (const Exception&) {
    return FLoopValue;  // the variable holds something that has no text
  }
}

void TCZForLoop::SetLoopValue(int64_t value) {
  if (!CZVariable.empty()) SetVariable(CZVariable, NarrowestInteger(value));
  FLoopValue = value;
}

}  // namespace

const TClassInfo& ForLoopAction() { return TCZForLoop::Class(); }

}  // namespace Norvik::Core
