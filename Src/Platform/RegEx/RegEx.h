#pragma once

// Perl-style regular expressions. Positions here count UTF-16 units from 1, as scripts see them. CR LF, LF and CR all
// end a line. Expressions and matches are immutable values, so threads may share them.

#include <functional>
#include <memory>

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik {

/// A bad pattern, or a search that is too costly to finish.
CZ_EXCEPTION(ERegularExpressionError, Exception);

CZ_ENUM(RegExOption, None, IgnoreCase, MultiLine, ExplicitCapture, Compiled, SingleLine, IgnorePatternSpace);
using RegExOptions = TSet<RegExOption>;

class TPattern;

/// What a group captured. One that took no part in the match is empty, with index 0.
struct TGroup {
  bool Success{false};
  int Index{0};
  int Length{0};
  String Value;
};

/// A part of an expanded template: text of the template, which starts at `At` in it, or what `Group` captured.
struct TTemplatePiece {
  StringView Value;
  const TGroup* Group{nullptr};
  size_t At{0};
};

/// The result of a search, which is also its own group 0. A failed one is empty and has no groups.
class TMatch : public TGroup {
 public:
  /// With group 0.
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  const std::vector<TGroup>& Groups() const { return FGroups; }
  /// Null when the pattern has no such group.
  const TGroup* Group(int index) const;
  const TGroup* Group(StringView name) const;

  TMatch MatchNext() const;
  /// `$1`, `\1`, `${name}` and `$&` stand for groups, and `$$`, `\$` and `\\` for the plain character. All else is
  /// literal, a group that the pattern does not have too.
  String ExpandTemplate(StringView replacement) const;
  /// The parts that `ExpandTemplate` joins, in order; they refer to `replacement` and to this match.
  std::vector<TTemplatePiece> TemplatePieces(StringView replacement) const;

 private:
  friend class TRegularExpression;

  struct TSearch {
    std::shared_ptr<const TPattern> Pattern;
    String Subject;
  };

  static TMatch Find(std::shared_ptr<const TSearch> search, size_t from);

  std::shared_ptr<const TSearch> FSearch;
  std::vector<TGroup> FGroups;
};

using TMatchEvaluator = std::function<String(const TMatch&)>;

class TRegularExpression {
 public:
  static constexpr int All = -1;
  static constexpr int DefaultSplitCount = 100;

  /// A bad pattern raises at once with the option `Compiled`, else at the first use. Recent patterns are cached.
  explicit TRegularExpression(StringView pattern, RegExOptions options = {});

  bool IsMatch(StringView input, int startAt = 1) const;
  TMatch Match(StringView input, int startAt = 1) const;
  /// The input counts as ending after `length` characters from `beginning`.
  TMatch Match(StringView input, int beginning, int length) const;
  std::vector<TMatch> Matches(StringView input, int startAt = 1) const;

  /// `replacement` is a template, as for `TMatch::ExpandTemplate`.
  String Replace(StringView input, StringView replacement, int count = All) const;
  String Replace(StringView input, const TMatchEvaluator& evaluator, int count = All) const;
  /// At most `count` pieces (all for 0 or less), the last with the unsplit rest. When the pattern has groups, the text
  /// of its last one stands between the pieces.
  std::vector<String> Split(StringView input, int count = DefaultSplitCount, int startAt = 1) const;

 private:
  std::shared_ptr<const TPattern> FPattern;
};

using IGroup = TGroup;
using IMatch = TMatch;
using IRegularExpression = TRegularExpression;

enum class TWildCards { Plain, Translate };

/// The same for a pattern that is used in one place.
class RegEx {
 public:
  static TRegularExpression NewRegularExpression(StringView pattern, RegExOptions options = {}) {
    return TRegularExpression(pattern, options);
  }
  static bool IsMatch(StringView input, StringView pattern, RegExOptions options = {}) {
    return TRegularExpression(pattern, options).IsMatch(input);
  }
  static TMatch Match(StringView input, StringView pattern, RegExOptions options = {}) {
    return TRegularExpression(pattern, options).Match(input);
  }
  static std::vector<TMatch> Matches(StringView input, StringView pattern, RegExOptions options = {}) {
    return TRegularExpression(pattern, options).Matches(input);
  }
  static String Replace(StringView input, StringView pattern, StringView replacement, RegExOptions options = {}) {
    return TRegularExpression(pattern, options).Replace(input, replacement);
  }
  static String Replace(StringView input, StringView pattern, const TMatchEvaluator& evaluator,
                        RegExOptions options = {}) {
    return TRegularExpression(pattern, options).Replace(input, evaluator);
  }
  static std::vector<String> Split(StringView input, StringView pattern, RegExOptions options = {}) {
    return TRegularExpression(pattern, options).Split(input);
  }

  /// A pattern that matches `text` itself. Translated, "*" and "?" become "(.*)" and "(.)".
  static String Escape(StringView text, TWildCards wildCards = TWildCards::Plain);
};

}  // namespace Norvik
