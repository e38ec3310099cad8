#include "Platform/RegEx/RegEx.h"

#include <algorithm>

#include "Platform/RegEx/Pattern.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik {
namespace {

size_t OffsetOf(int position) { return std::max(position, 1) - 1; }

/// The units of the character that starts `text`. CR LF is one, or "$" would match twice at the end of a line.
size_t CharacterLength(StringView text) {
  const bool isPair = text.size() > 1 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
  return isPair || text.starts_with(LineBreak) ? 2 : 1;
}

/// A part of a template: what it stands for, the group that gave it, and how long it is in the template.
struct TTemplatePart {
  StringView Value;
  const TGroup* Group;
  size_t Length;
};

TTemplatePart ReadTemplatePart(StringView text, const TMatch& match) {
  if (text.starts_with(u"$$") || text.starts_with(u"\\$") || text.starts_with(u"\\\\"))
    return {text.substr(1, 1), nullptr, 2};
  if (text.starts_with(u"$&")) return {match.Value, &match, 2};

  if (text.starts_with(u"${")) {
    if (const size_t close = text.find(u'}'); close != StringView::npos) {
      const StringView name = text.substr(2, close - 2);
      const bool isNumber = std::ranges::all_of(name, IsDigit);
      const TGroup* group = isNumber ? match.Group(TryStrToInt(name).value_or(-1)) : match.Group(name);
      if (group) return {group->Value, group, close + 1};
    }
  } else if (text.size() > 1 && (text[0] == u'$' || text[0] == u'\\') && IsDigit(text[1])) {
    // A second digit belongs to the number only when there is such a group.
    const int first = text[1] - u'0';
    if (first != 0 && text.size() > 2 && IsDigit(text[2])) {
      if (const TGroup* group = match.Group(first * 10 + text[2] - u'0')) return {group->Value, group, 3};
    }
    if (const TGroup* group = match.Group(first)) return {group->Value, group, 2};
  }
  return {text.substr(0, 1), nullptr, 1};
}

}  // namespace

TMatch TMatch::Find(std::shared_ptr<const TSearch> search, size_t from) {
  TMatch match;
  for (const auto& [start, end] : search->Pattern->Find(search->Subject, from)) {
    TGroup& group = match.FGroups.emplace_back();
    if (start == StringView::npos) continue;
    group = {true, static_cast<int>(start) + 1, static_cast<int>(end - start),
             search->Subject.substr(start, end - start)};
  }
  if (!match.FGroups.empty()) {
    static_cast<TGroup&>(match) = match.FGroups.front();
    match.FSearch = std::move(search);
  }
  return match;
}

const TGroup* TMatch::Group(int index) const { return index >= 0 && index < GroupCount() ? &FGroups[index] : nullptr; }

const TGroup* TMatch::Group(StringView name) const {
  return FSearch ? Group(FSearch->Pattern->GroupNumber(name)) : nullptr;
}

TMatch TMatch::MatchNext() const {
  if (!FSearch) return {};
  const size_t end = OffsetOf(Index) + Length;
  return Find(FSearch, Length > 0 ? end : end + CharacterLength(StringView(FSearch->Subject).substr(end)));
}

String TMatch::ExpandTemplate(StringView replacement) const {
  String result;
  for (const TTemplatePiece& piece : TemplatePieces(replacement)) result += piece.Value;
  return result;
}

std::vector<TTemplatePiece> TMatch::TemplatePieces(StringView replacement) const {
  std::vector<TTemplatePiece> pieces;
  for (size_t at = 0; at < replacement.size();) {
    const TTemplatePart part = ReadTemplatePart(replacement.substr(at), *this);
    const bool extends = !part.Group && !pieces.empty() && !pieces.back().Group &&
                         pieces.back().Value.data() + pieces.back().Value.size() == part.Value.data();
    if (extends) {
      pieces.back().Value = {pieces.back().Value.data(), pieces.back().Value.size() + part.Value.size()};
    } else {
      const size_t start = part.Group ? 0 : static_cast<size_t>(part.Value.data() - replacement.data());
      pieces.push_back({part.Value, part.Group, start});
    }
    at += part.Length;
  }
  return pieces;
}

TRegularExpression::TRegularExpression(StringView pattern, RegExOptions options)
    : FPattern(TPattern::Get(pattern, options)) {
  if (options.Contains(RegExOption::Compiled)) FPattern->RequireValid();
}

bool TRegularExpression::IsMatch(StringView input, int startAt) const {
  return !FPattern->Find(input, OffsetOf(startAt)).empty();
}

TMatch TRegularExpression::Match(StringView input, int startAt) const {
  return TMatch::Find(std::make_shared<TMatch::TSearch>(FPattern, String(input)), OffsetOf(startAt));
}

TMatch TRegularExpression::Match(StringView input, int beginning, int length) const {
  return Match(input.substr(0, OffsetOf(beginning) + std::max(length, 0)), beginning);
}

std::vector<TMatch> TRegularExpression::Matches(StringView input, int startAt) const {
  std::vector<TMatch> matches;
  for (TMatch match = Match(input, startAt); match.Success; match = matches.back().MatchNext()) {
    matches.push_back(std::move(match));
  }
  return matches;
}

String TRegularExpression::Replace(StringView input, StringView replacement, int count) const {
  const auto expand = [&](const TMatch& match) { return match.ExpandTemplate(replacement); };
  return Replace(input, expand, count);
}

String TRegularExpression::Replace(StringView input, const TMatchEvaluator& evaluator, int count) const {
  String result;
  size_t copied = 0;
  int replaced = 0;
  for (TMatch match = Match(input); match.Success && replaced != count; match = match.MatchNext(), ++replaced) {
    result.append(input.substr(copied, OffsetOf(match.Index) - copied)).append(evaluator(match));
    copied = OffsetOf(match.Index) + match.Length;
  }
  return std::move(result) + input.substr(copied);
}

std::vector<String> TRegularExpression::Split(StringView input, int count, int startAt) const {
  std::vector<String> pieces;
  size_t start = 0;
  int made = 1;
  for (TMatch match = Match(input, startAt); match.Success && made != count; match = match.MatchNext(), ++made) {
    pieces.emplace_back(input.substr(start, OffsetOf(match.Index) - start));
    if (match.GroupCount() > 1) pieces.push_back(match.Groups().back().Value);
    start = OffsetOf(match.Index) + match.Length;
  }
  pieces.emplace_back(input.substr(start));
  return pieces;
}

String RegEx::Escape(StringView text, TWildCards wildCards) {
  constexpr StringView Special = u"\\[]^$.|?*+(){}";
  String pattern;
  for (const char16_t c : text) {
    if (wildCards == TWildCards::Translate && (c == u'*' || c == u'?')) {
      pattern += c == u'*' ? u"(.*)" : u"(.)";
    } else {
      if (Special.find(c) != StringView::npos) pattern += u'\\';
      pattern += c;
    }
  }
  return ReplaceAll(pattern, LineBreak, u"\\r\\n");
}

}  // namespace Norvik
