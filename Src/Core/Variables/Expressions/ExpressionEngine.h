#pragma once

#include "Core/Variables/Expressions/ExpressionParser.h"

namespace Norvik::Core {

struct TVariableReading;

/// Carries out one expansion, with those of the values that it reaches. `TExpressionExpander` makes one for each call.
class TExpressionEngine {
 public:
  TExpressionEngine(IExpressionProject* project, IVariableNameSpace& variables, IVariableAntiRecursion& guard,
                    const TExpansionSettings& settings)
      : FResolver(project, variables, {guard, settings.MaskPasswords}),
        FGuard(guard),
        FSettings(settings),
        FTrace(settings.Trace) {}

  TExpansion TryExpand(StringView text);
  /// The failure of a text that built more than `TVariableAntiRecursion::MaxTextBuilt` characters.
  static TExpansion BuiltTooMuch(StringView text);

 private:
  // Where a `trace` is given, it receives the record of what the call gives (`TExpansionSettings::Trace`): every
  // reference of a text, where its value stands, what it was written as, and the record of that value in turn.

  /// Reports parse errors in its result, and raises when an evaluation fails. `own` is the record of `text` itself,
  /// for a value that holds references: its literal stretches keep it, so that a script's "%D%/%Name%", found by
  /// value, is still led by D where it is expanded.
  TExpansion Expand(StringView text, TExpressionOptions options, TSecrecy secrecy, Os::TTrace* trace,
                    const Os::TTrace& own = {});
  /// The text of a variable or a macro; any failure raises.
  String ExpandValue(StringView text, TSecrecy secrecy, Os::TTrace* trace = nullptr, const Os::TTrace& own = {});

  /// Counts what it gives against the guard's limit on text built.
  String ValueOf(const TExpressionNode& node, Os::TTrace* trace = nullptr);
  String ValueOfNode(const TExpressionNode& node, Os::TTrace* trace);
  String ValueOfMembers(const TExpressionNode& reference, Os::TTrace* trace);
  std::vector<String> EvaluateParameters(const TExpressionNode& function);
  String ValueOfVariable(const TExpressionNode& reference, Os::TTrace* trace);
  TVariableReading ReadVariable(IVariable& variable);
  String ExpandAgain(IVariable& variable, String text, TSecrecy secrecy, Os::TTrace* trace);

  TExpressionResolver FResolver;
  IVariableAntiRecursion& FGuard;
  const TExpansionSettings& FSettings;
  /// Where the record of the whole text goes (the settings' `Trace`), when it is asked for.
  Os::TTrace* FTrace;
  /// Tells whether the value of a macro has a password in it.
  int FPasswordsRead{0};
  /// Counts what makes an expansion more than plain (`TExpansion::IsPlain`).
  int FNotPlain{0};
};

}  // namespace Norvik::Core
