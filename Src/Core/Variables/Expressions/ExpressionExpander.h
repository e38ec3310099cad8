#pragma once

#include <cstring>

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Os {
struct TTrace;
class TTracedText;
class TWrittenPath;
}  // namespace Norvik::Os

namespace Norvik::Core {

class IExpressionProject;

/// Leaves one form of reference as plain text. That holds for the given text only, not for the values that it reaches.
struct TExpressionOptions {
  bool IgnoreDollarExpressions{false};
  bool IgnorePercentExpressions{false};
};

/// Every switch of an expansion.
struct TExpansionSettings {
  TExpressionOptions Options;
  /// Text variables give their default values.
  bool UseDefaults{false};
  /// Password variables give asterisks.
  bool MaskPasswords{false};
  /// A caller that is inside an expansion or a reset passes its guard on.
  IVariableAntiRecursion* Guard{nullptr};
  /// Receives, from the same expansion, the record of the text (Platform/Files/TracedText.h): where each of its
  /// references stands in the expanded text, what it was written as, and the record of the value that it gave, which
  /// is shared and never copied. The deletion guard judges a path by it, and every step that cuts it keeps it.
  Os::TTrace* Trace{nullptr};
};

struct TExpansion {
  enum class TStatus {
    Expanded,
    /// `Text` holds what did not parse as it was written.
    ParseError,
    /// `Text` is empty.
    EvaluationFailed,
  };

  TStatus Status{TStatus::Expanded};
  String Text;
  String Error;
  /// Only literal text and plain variables were read: none a password or a macro, none of their values holding a
  /// reference, and no member or function. Masked or not, the same text gives the same result, and nothing changed.
  bool IsPlain{false};

  bool Succeeded() const { return Status == TStatus::Expanded; }
  /// The text, or with `Raise` an `EInvalidExpressionException` for a failure.
  String Take(TExpandErrors errors) &&;
};

/// While it lives, the next expansion that this thread starts puts its record into `trace`, as
/// `TExpansionSettings::Trace` asks, also through a function that takes no settings, such as a variable's expander.
/// A variable that gets its value from an expansion keeps it, so that a path that it leads is judged by it.
class TTraceCapture {
 public:
  explicit TTraceCapture(Os::TTrace& trace);
  ~TTraceCapture();
  TTraceCapture(const TTraceCapture&) = delete;
  TTraceCapture& operator=(const TTraceCapture&) = delete;

  /// Where the expansion that starts now with `settings` puts its record: where they say, or into a capture that
  /// waits, which the expansion then takes, so that none that it starts in turn records there too.
  static Os::TTrace* Take(const TExpansionSettings& settings);
  /// The same, without taking the capture, for an expansion that may yet give up.
  static Os::TTrace* Peek(const TExpansionSettings& settings);

 private:
  Os::TTrace* FOuter;
};

/// What a character 0 means to `FindReferenceStart`.
enum class TCharacterZero { IsText, EndsText };

/// The place of the first "%" or "$" at or after `from`, or of a character 0 that ends the text; the size of the text
/// when there is none. Every text that is expanded passes through here, so it tests four characters at a time.
inline size_t FindReferenceStart(StringView text, size_t from, TCharacterZero zero) {
  constexpr uint64_t ones = 0x0001'0001'0001'0001;
  constexpr uint64_t signs = 0x8000'8000'8000'8000;
  // The sign of a lane of (x - 1) & ~x is set where x is 0, and "$" and "%" differ in their lowest bit only.
  const auto hasZeroLane = [=](uint64_t x) { return ((x - ones) & ~x & signs) != 0; };
  for (; from + 4 <= text.size(); from += 4) {
    uint64_t block;
    std::memcpy(&block, text.data() + from, sizeof block);
    if (hasZeroLane((block | ones) ^ (u'%' * ones)) || (zero == TCharacterZero::EndsText && hasZeroLane(block))) break;
  }
  for (; from < text.size(); ++from) {
    const char16_t c = text[from];
    if ((c | 1) == u'%' || (c == u'\0' && zero == TCharacterZero::EndsText)) break;
  }
  return from;
}

/// Whether expanding a text could change it.
inline bool MayHoldReferences(StringView text) {
  return FindReferenceStart(text, 0, TCharacterZero::IsText) < text.size();
}

/// The text that expands to `text` as it is: each "%" and "$(" is written as its escape. Text from outside, such as a
/// file's name or a line that a program printed, passes through here before it is stored, so that no later expansion
/// reads it as a reference.
String EscapeReferences(StringView text);

/// The one door to the expression language: replaces `%Name%` and `$(Name)` by their values. Docs/Expressions.md
/// describes the language. The project may be null, but the namespace must be given. Nothing is kept between calls.
class TExpressionExpander {
 public:
  /// The general form. It reports a failure in its result.
  static TExpansion TryExpand(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                              const TExpansionSettings& settings = {});
  /// What `TryExpand` gives for a text whose references are all plain (`%Name%`, `%!Name%`, `$(Name)` and the two
  /// escapes) and name variables whose values are plain text, found in one pass and without the project. Nothing for
  /// any other text, or any other settings than masking.
  static std::optional<TExpansion> TryExpandPlainly(IVariableNameSpace& variables, StringView text,
                                                    const TExpansionSettings& settings = {});
  /// `TryExpand` for a text that `TryExpandPlainly` did not take.
  static TExpansion TryExpandFully(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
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
  /// The text with its record, as one expansion made it.
  static Os::TTracedText ExpandTraced(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                      TExpandErrors errors = TExpandErrors::Raise);
  /// A path: `written` as the user wrote it, and `expanded` what one expansion made of it, with its record. The
  /// deletion guard judges only such a path (`Os::TWrittenPath`), which nothing else makes.
  static Os::TWrittenPath WrittenPath(StringView written, Os::TTracedText expanded);
  /// A path that the program was given as it stands, by a dialog, the command line or a file that it reads, which no
  /// reference led: the guard judges it by what it names.
  static Os::TWrittenPath AsItStands(StringView path);
  static String ExpandExpressionWithOptions(const TExpressionOptions& options, IExpressionProject* project,
                                            IVariableNameSpace* variables, StringView text,
                                            TExpandErrors errors = TExpandErrors::Raise);

  /// The variables that a text refers to, in order, as far as it parses. Nothing is evaluated.
  static std::vector<Ref<IVariable>> ReferencedVariables(IExpressionProject* project, IVariableNameSpace& variables,
                                                         StringView text);
  /// The parts of `text` between each `separator` that stands outside a reference or an escape, as written, from one
  /// parse. A text that does not parse is split at each separator. Nothing is evaluated.
  static std::vector<StringView> SplitOutsideReferences(IExpressionProject* project, IVariableNameSpace& variables,
                                                        StringView text, StringView separator);
};

}  // namespace Norvik::Core
