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
        FLeads(settings.Leads) {}

  TExpansion TryExpand(StringView text);
  /// The failure of a text that built more than `TVariableAntiRecursion::MaxTextBuilt` characters.
  static TExpansion BuiltTooMuch(StringView text);

 private:
  /// Whether a text's lead is recorded (`TExpansionSettings::Leads`): that of the text itself, and that of a value that
  /// a reference in a recorded lead reached.
  enum class TLeads { Skip, Record };

  /// Reports parse errors in its result, and raises when an evaluation fails.
  TExpansion Expand(StringView text, TExpressionOptions options, TSecrecy secrecy, TLeads leads);
  /// The text of a variable or a macro; any failure raises.
  String ExpandValue(StringView text, TSecrecy secrecy, TLeads leads = TLeads::Skip);

  /// Counts what it gives against the guard's limit on text built.
  String ValueOf(const TExpressionNode& node, TLeads leads = TLeads::Skip);
  String ValueOfNode(const TExpressionNode& node, TLeads leads);
  String ValueOfMembers(const TExpressionNode& reference, TLeads leads);
  std::vector<String> EvaluateParameters(const TExpressionNode& function);
  String ValueOfVariable(const TExpressionNode& reference, TLeads leads);
  TVariableReading ReadVariable(IVariable& variable);
  String ExpandAgain(IVariable& variable, String text, TSecrecy secrecy, TLeads leads);

  TExpressionResolver FResolver;
  IVariableAntiRecursion& FGuard;
  const TExpansionSettings& FSettings;
  /// Where the leads go: the settings' `Leads`, or a macro's own while the engine evaluates it.
  std::vector<Os::TLead>* FLeads;
  /// Tells whether the value of a macro has a password in it.
  int FPasswordsRead{0};
  /// Counts what makes an expansion more than plain (`TExpansion::IsPlain`).
  int FNotPlain{0};
};

}  // namespace Norvik::Core
