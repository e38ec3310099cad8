/*
 * Provides the regular expression object of VBScript on top of TRegularExpression. Scripts set the
 * pattern and flags as properties; Test, Execute and Replace each compile them afresh, so a change
 * takes effect at the next call. Execute copies every match into a TMatchObject with its own
 * submatches, and Replace builds each new piece of text with Expand.
 */
#include "Platform/RegEx/RegEx.h"
#include "Platform/VBScript/Objects.h"
#include "Platform/VBScript/VBScript.h"

namespace Norvik::VBScript {
namespace {

/// The matches of a search, or the submatches of a match.
class TCollection final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TCollection)

 public:
  explicit TCollection(StringView typeName) : FTypeName(typeName) {}
  StringView TypeName() const override { return FTypeName; }

  std::vector<Variant> Items;

 private:
  StringView FTypeName;
};

void TCollection::DescribeMembers(TDispatchBuilder<TCollection>& self) {
  const auto item = [](TCollection& collection, int32_t index) {
    // Items count from zero; an index outside the collection raises an error and does not return
    // an empty value.
    if (index < 0 || index >= std::ssize(collection.Items)) Raise(TError::InvalidCall);
    return collection.Items[index];
  };
  self.Property(u"Count", [](TCollection& collection) { return static_cast<int32_t>(collection.Items.size()); });
  self.IndexedProperty(u"Item", item).Default();
}

class TMatchObject final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TMatchObject)

 public:
  // TMatch counts positions from 1 and scripts count from 0, hence the subtraction.
  explicit TMatchObject(const TMatch& match)
      : FValue(match.Value), FFirstIndex(match.Index - 1), FLength(match.Length) {
    // Group 0 is the whole match and is left out. A group that took no part gives an empty Variant
    // but keeps its place, so later submatches do not move up.
    for (const TGroup& group : std::span(match.Groups()).subspan(1))
      FSubMatches->Items.push_back(group.Success ? group.Value : Variant());
  }
  StringView TypeName() const override { return u"IMatch2"; }

 private:
  String FValue;
  int32_t FFirstIndex, FLength;
  Ref<TCollection> FSubMatches{New<TCollection>(u"ISubMatches")};
};

void TMatchObject::DescribeMembers(TDispatchBuilder<TMatchObject>& self) {
  self.Property(u"Value", &TMatchObject::FValue).Default();
  self.Property(u"FirstIndex", &TMatchObject::FFirstIndex);
  self.Property(u"Length", &TMatchObject::FLength);
  self.Property(u"SubMatches", [](TMatchObject& match) { return Variant(match.FSubMatches); });
}

/// Only "$" is special: "$1", "$&", "$`" and "$'" for the text before and after, and "$$".
String Expand(StringView replacement, const TMatch& match, StringView subject) {
  String text;
  for (size_t i = 0; i < replacement.size(); ++i) {
    // Past the end this gives a null character, which matches none of the cases below, so a "$" at
    // the very end stays as it is.
    const auto at = [&](size_t ahead) { return i + ahead < replacement.size() ? replacement[i + ahead] : u'\0'; };
    const char16_t code = replacement[i] == u'$' ? at(1) : u'\0';
    // Two digits are tried before one. "$12" means group 12 if the pattern has that many;
    // otherwise it is group 1 followed by the text "2". Zero stands for no number, so "$0" is
    // copied as written.
    const int oneDigit = IsDigit(code) ? code - u'0' : 0,
              twoDigits = IsDigit(code) && IsDigit(at(2)) ? oneDigit * 10 + at(2) - u'0' : 0;
    if (twoDigits > 0 && match.Group(twoDigits)) {
      AppendText(text, match.Group(twoDigits)->Value);
      i += 2;
    } else if (code == u'&' || (oneDigit > 0 && match.Group(oneDigit))) {
      // For "$&" `oneDigit` is 0, which selects the whole match.
      AppendText(text, match.Group(oneDigit)->Value);
      ++i;
    } else if (code == u'`' || code == u'\'') {
      AppendText(text,
                 code == u'`' ? subject.substr(0, match.Index - 1) : subject.substr(match.Index - 1 + match.Length));
      ++i;
    } else {
      text += replacement[i];
      // In "$$" the first sign has been copied and the second is skipped. Before any other
      // character the "$" is copied alone, and that character follows in the next turn.
      i += code == u'$';
    }
  }
  return text;
}

/// PCRE2 writes "\u20AC" as "\x{20AC}".
String TranslatePattern(StringView pattern) {
  static const TRegularExpression& escape = *new TRegularExpression(uR"(\\(?:u([0-9A-Fa-f]{4})|.))");
  return escape.Replace(pattern, [](const TMatch& match) {
    return match.Group(1)->Success ? u"\\x{" + match.Group(1)->Value + u"}" : match.Value;
  });
}

class TRegExp final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TRegExp)

 public:
  StringView TypeName() const override { return u"IRegExp2"; }

 private:
  TRegularExpression Compiled() const {
    RegExOptions options{RegExOption::Compiled};
    if (FIgnoreCase) options.Include(RegExOption::IgnoreCase);
    if (FMultiline) options.Include(RegExOption::MultiLine);
    try {
      return TRegularExpression(TranslatePattern(FPattern), options);
    } catch (const ERegularExpressionError&) {
      // The library's own exception becomes a script error, which a script can handle with On
      // Error.
      Raise(TError::RegExpSyntax);
    }
  }

  Variant Execute(Variant subject) const {
    const auto matches = New<TCollection>(u"IMatchCollection2");
    for (TMatch match = Compiled().Match(ToText(subject)); match.Success; match = match.MatchNext()) {
      matches->Items.emplace_back(New<TMatchObject>(match));
      // Without Global the collection holds one match at most.
      if (!FGlobal) break;
    }
    return matches;
  }

  String Replace(Variant subject, Variant replacement) const {
    // A Boolean replacement is its number: "-1" or "0".
    if (replacement.Type() == TVarType::Boolean) replacement = replacement.ConvertTo(TVarType::SmallInt);
    const String text = ToText(subject), pattern = ToText(replacement);
    // Runs across all replacements of one call, so the length check sees the total of the inserted
    // text and not just the latest piece.
    size_t added = 0;
    const auto expand = [&](const TMatch& match) {
      String piece = Expand(pattern, match, text);
      added = CheckedTextLength(added + piece.size());
      return piece;
    };
    return Compiled().Replace(text, expand, FGlobal ? TRegularExpression::All : 1);
  }

  String FPattern;
  bool FGlobal{false}, FIgnoreCase{false}, FMultiline{false};
};

void TRegExp::DescribeMembers(TDispatchBuilder<TRegExp>& self) {
  self.Property(u"Pattern", &TRegExp::FPattern, &TRegExp::FPattern);
  self.Property(u"Global", &TRegExp::FGlobal, &TRegExp::FGlobal);
  self.Property(u"IgnoreCase", &TRegExp::FIgnoreCase, &TRegExp::FIgnoreCase);
  self.Property(u"Multiline", &TRegExp::FMultiline, &TRegExp::FMultiline);
  self.Method(u"Test", [](TRegExp& regExp, Variant subject) { return regExp.Compiled().IsMatch(ToText(subject)); });
  self.Method(u"Execute", &TRegExp::Execute);
  self.Method(u"Replace", &TRegExp::Replace);
}

}  // namespace

Ref<IDispatch> CreateRegExp() { return New<TRegExp>(); }

}  // namespace Norvik::VBScript
