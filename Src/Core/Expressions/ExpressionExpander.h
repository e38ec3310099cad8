#pragma once

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

class IExpressionProject;

/// Leaves one form of reference as plain text. That holds for the given text only, not for the values that it reaches.
struct TExpressionOptions {
  bool IgnoreDollarExpressions = false;
  bool IgnorePercentExpressions = false;
};

/// Every switch of an expansion.
struct TExpansionSettings {
  TExpressionOptions Options;
  /// Text variables give their default values.
  bool UseDefaults = false;
  /// Password variables give asterisks.
  bool MaskPasswords = false;
  /// A caller that is inside an expansion or a reset passes its guard on.
  IVariableAntiRecursion* Guard = nullptr;
};

struct TExpansion {
  enum class TStatus {
    Expanded,
    /// `Text` holds what did not parse as it was written.
    ParseError,
    /// `Text` is empty.
    EvaluationFailed,
  };

  TStatus Status = TStatus::Expanded;
  String Text;
  String Error;
  /// Only literal text and plain variables were read: none a password or a macro, none of their values holding a
  /// reference, and no member or function. Masked or not, the same text gives the same result, and nothing changed.
  bool IsPlain = false;

  bool Succeeded() const { return Status == TStatus::Expanded; }
  /// The text, or with `Raise` an `EInvalidExpressionException` for a failure.
  String Take(TExpandErrors errors) &&;
};

/// Whether expanding a text could change it.
constexpr bool MayHoldReferences(StringView text) {
  for (const char16_t c : text) {
    if (c == u'%' || c == u'$') return true;
  }
  return false;
}

/// The one door to the expression language: replaces `%Name%` and `$(Name)` by their values. Docs/Expressions.md
/// describes the language. The project may be null, but the namespace must be given. Nothing is kept between calls.
class TExpressionExpander {
 public:
  /// The general form. It reports a failure in its result.
  static TExpansion TryExpand(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                              const TExpansionSettings& settings = {});

  static String ExpandExpression(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                 TExpandErrors errors = TExpandErrors::Raise, IVariableAntiRecursion* guard = nullptr);
  /// With the default values of text variables.
  static String ExpandExpressionDefault(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                        TExpandErrors errors = TExpandErrors::Raise,
                                        IVariableAntiRecursion* guard = nullptr);
  /// With passwords masked.
  static String SafeExpandExpression(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                     TExpandErrors errors = TExpandErrors::Raise,
                                     IVariableAntiRecursion* guard = nullptr);
  static String ExpandExpressionWithOptions(const TExpressionOptions& options, IExpressionProject* project,
                                            IVariableNameSpace* variables, StringView text,
                                            TExpandErrors errors = TExpandErrors::Raise);

  /// The variables that a text refers to, in order, as far as it parses. Nothing is evaluated.
  static std::vector<Ref<IVariable>> ReferencedVariables(IExpressionProject* project, IVariableNameSpace& variables,
                                                         StringView text);
};

}  // namespace Norvik::Core
