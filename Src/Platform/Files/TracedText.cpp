#include "Platform/Files/TracedText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>

#include "Platform/Files/Path.h"
#include "Platform/Files/PlacesOfKind.h"

namespace Norvik::Os {
namespace {

bool IsBlank(char16_t c) { return c <= u' '; }

/// One walk through a record while a level's lead is looked for: the text's place `p` is the record's `p + Shift`.
struct TFrame {
  const TTextRecord* Record;
  ptrdiff_t Shift;
  /// Where the record's part of the text ends.
  size_t Limit;
  /// A frame of an empty span only looks for the empty references that stand at its place, once.
  bool Empty{false};
  bool Checked{false};
  /// The place whose spans this frame has entered already, so that coming back to it reads the character.
  size_t EnteredAt{String::npos};
  /// Whether the frame reads the level's own record, or a piece that a join put there: a join's text is its pieces'
  /// text, so what leads a piece at the join's start leads the join. Inside a reference's value, it reads a level
  /// below.
  bool IsOwn{false};
};

/// A level to walk: the value that a leading reference gave, from where the reference stands in the text.
struct TLevelStart {
  const TTextRecord* Record;
  ptrdiff_t Shift;
  size_t Start;
  size_t Limit;
  bool IsOwn;
};

/// The spans of `record` at its place `at`: those that start there, and the one that holds it inside.
struct TSpansAt {
  std::span<const TTracedSpan> Starting;
  const TTracedSpan* Inside{nullptr};
};

TSpansAt SpansAt(const TTextRecord& record, size_t at) {
  const std::span<const TTracedSpan> spans = record.Spans();
  const auto after = std::ranges::upper_bound(spans, at, {}, &TTracedSpan::Start);
  auto first = after;
  while (first != spans.begin() && std::prev(first)->Start == at) --first;
  TSpansAt found{spans.subspan(static_cast<size_t>(first - spans.begin()), static_cast<size_t>(after - first))};
  for (auto before = first; before != spans.begin();) {
    --before;
    if (before->Length == 0) continue;
    if (before->End() > at) found.Inside = &*before;
    break;
  }
  return found;
}

}  // namespace

TTextRecord::TTextRecord(String written, std::vector<TTracedSpan> spans)
    : FWritten(std::move(written)), FSpans(std::move(spans)) {
  for (size_t i = 0; i < FSpans.size() && FLeadsOneAtATime; ++i) {
    const TTracedSpan& span = FSpans[i];
    const bool isFollowed = span.IsReference() && i + 1 < FSpans.size() && FSpans[i + 1].Start == span.End();
    const bool isBelowOneAtATime = !span.Source || span.Source.Record->LeadsOneAtATime();
    FLeadsOneAtATime = span.Length > 0 && !isFollowed && isBelowOneAtATime;
  }
}

namespace {

/// The records that lost their last holder while a record was being freed, which the first of the records being freed
/// frees one after another, so that a long chain does not nest a destructor for each level.
thread_local std::vector<std::shared_ptr<const TTextRecord>>* Orphans = nullptr;

}  // namespace

TTextRecord::~TTextRecord() {
  // Most records are not the last holder of any record below them, and free no more than their own spans.
  if (std::ranges::none_of(FSpans, [](const TTracedSpan& span) { return span.Source.Record.use_count() == 1; })) return;
  std::vector<std::shared_ptr<const TTextRecord>> orphans;
  const bool isFirst = Orphans == nullptr;
  if (isFirst) Orphans = &orphans;
  // An object being destroyed is no longer const, so the spans may give up what they hold.
  for (TTracedSpan& span : FSpans) {
    if (span.Source.Record.use_count() == 1) Orphans->push_back(std::move(span.Source.Record));
  }
  if (!isFirst) return;
  while (!orphans.empty()) {
    std::shared_ptr<const TTextRecord> record = std::move(orphans.back());
    orphans.pop_back();
    record.reset();  // which adds what only it held
  }
  Orphans = nullptr;
}

TTracedText TTracedText::Substring(size_t start, size_t length) const {
  start = std::min(start, FText.size());
  return {FText.substr(start, length), FTrace.Moved(start)};
}

TTracedText TTracedText::Trimmed() const { return TrimmedLeft().TrimmedRight(); }

TTracedText TTracedText::TrimmedLeft() const {
  const auto first = static_cast<size_t>(std::ranges::find_if_not(FText, IsBlank) - FText.begin());
  return {FText.substr(first), FTrace.Unfilled(first)};
}

TTracedText TTracedText::TrimmedRight() const {
  size_t end = FText.size();
  while (end > 0 && IsBlank(FText[end - 1])) --end;
  return Substring(0, end);
}

TTracedText TTracedText::Unquoted(char16_t quote) const {
  if (FText.size() < 2 || FText.front() != quote || FText.back() != quote) return *this;
  return {FText.substr(1, FText.size() - 2), FTrace.Unfilled(1)};
}

TTracedText TTracedText::Collapsed() const {
  const TCollapsedPath collapsed = CollapsedParts(FText);
  // The stretches of the result that stand together here too, each a piece, so that a reference's value stays whole.
  struct TRun {
    size_t Start, From, Length;
  };
  std::vector<TRun> runs;
  String text;
  const auto take = [&](StringView characters, size_t from) {
    if (characters.empty()) return;
    if (runs.empty() || runs.back().From + runs.back().Length != from) runs.push_back({text.size(), from, 0});
    runs.back().Length += characters.size();
    text += characters;
  };
  const StringView separator(&collapsed.Separator, 1);
  take(NormalizeSeparators(StringView(FText).substr(0, collapsed.Root)), 0);
  for (size_t i = 0; i < collapsed.Segments.size(); ++i) {
    const auto [start, length] = collapsed.Segments[i];
    // A separator stands where the one before its segment did, with the references at that place.
    if (i > 0) take(separator, start - 1);
    take(StringView(FText).substr(start, length), start);
  }
  if (collapsed.EndsWithSeparator && !collapsed.IsDot) take(separator, FText.size() - 1);
  std::vector<TTracedText> pieces;
  for (const TRun& run : runs) pieces.emplace_back(text.substr(run.Start, run.Length), FTrace.Moved(run.From));
  if (collapsed.IsDot) {
    pieces.push_back(Data(u"."));
    if (collapsed.EndsWithSeparator) pieces.emplace_back(String(separator), FTrace.Moved(FText.size() - 1));
  }
  return Join(pieces, {});
}

std::vector<TTracedText> TTracedText::Split(StringView separator) const {
  std::vector<TTracedText> pieces;
  if (separator.empty()) return {*this};
  const auto next = [&](size_t from) {
    return separator.size() == 1 ? FindCharacter(FText, separator[0], from) : StringView(FText).find(separator, from);
  };
  size_t start = 0;
  for (size_t at; (at = next(start)) != StringView::npos; start = at + separator.size())
    pieces.push_back(Substring(start, at - start));
  pieces.push_back(Substring(start));
  return pieces;
}

std::vector<TTracedText> TTracedText::Lines() const {
  std::vector<TTracedText> lines;
  for (size_t start = 0; start < FText.size();) {
    const size_t end = std::min(FText.find_first_of(u"\r\n", start), FText.size());
    lines.push_back(Substring(start, end - start));
    start = end + (FText.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

TTracedText& TTracedText::operator+=(StringView literal) {
  if (!FTrace) {
    FText += literal;
    return *this;
  }
  const TTracedText piece = Data(String(literal));
  return *this += piece;
}

TTracedText& TTracedText::operator+=(const TTracedText& more) {
  if (!more.FTrace) {
    if (!FTrace) {
      FText += more.FText;
      return *this;
    }
  } else if (FText.empty() && !FTrace) {
    return *this = more;
  }
  const TTracedText pieces[] = {std::move(*this), more};
  return *this = Join(pieces, {});
}

TTracedText TTracedText::Join(std::span<const TTracedText> pieces, StringView separator) {
  size_t size = 0;
  for (const TTracedText& piece : pieces) size += piece.size() + separator.size();
  String text;
  text.reserve(size);
  std::vector<TTracedSpan> spans;
  for (const TTracedText& piece : pieces) {
    if (&piece != pieces.data()) text += separator;
    if (piece.FTrace) spans.push_back({text.size(), piece.size(), {}, piece.FTrace});
    text += piece.FText;
  }
  if (spans.empty()) return Data(std::move(text));
  return {std::move(text), {std::make_shared<const TTextRecord>(String(), std::move(spans)), 0}};
}

TTracedText TTracedText::Replaced(std::span<const std::pair<size_t, size_t>> matches, const TTracedText& with) const {
  if (matches.empty()) return *this;
  std::vector<TTracedText> pieces;
  pieces.reserve(2 * matches.size() + 1);
  size_t copied = 0;
  for (const auto& [start, length] : matches) {
    pieces.push_back(Substring(copied, start - copied));
    pieces.push_back(with);
    copied = start + length;
  }
  pieces.push_back(Substring(copied));
  return Join(pieces, {});
}

TTracedText TTracedText::ReplacedAll(StringView part, const TTracedText& with) const {
  std::vector<std::pair<size_t, size_t>> matches;
  if (!part.empty()) {
    for (size_t at = 0; (at = StringView(FText).find(part, at)) != StringView::npos; at += part.size())
      matches.emplace_back(at, part.size());
  }
  return Replaced(matches, with);
}

namespace {

bool IsNotNamingAt(StringView text, size_t at) { return !IsNaming(text[at]); }

/// Sixteen or four characters at a time, where each is at least "@" and none is "\\": the letters of a long name go
/// by at a fraction of a look each.
size_t SkipNaming(StringView text, size_t at, size_t stop) {
#if defined(__SSE2__)
  const __m128i question = _mm_set1_epi16(u'?'), backslash = _mm_set1_epi16(u'\\');
  const auto marks = [&](size_t from) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    // A lane up to "?" is 0 once "?" is taken away from it, as far as it goes.
    const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(block, question), _mm_setzero_si128());
    return _mm_or_si128(low, _mm_cmpeq_epi16(block, backslash));
  };
  for (; at + 16 <= stop; at += 16) {
    if (_mm_movemask_epi8(_mm_or_si128(marks(at), marks(at + 8))) != 0) break;
  }
#endif
  constexpr uint64_t ones = 0x0001'0001'0001'0001;
  constexpr uint64_t signs = 0x8000'8000'8000'8000;
  // The sign of a lane of (x - n) & ~x is set where x < n, for n up to 0x8000, and where x is 0 for n = 1.
  const auto hasLaneBelow = [=](uint64_t x, uint64_t n) { return ((x - n * ones) & ~x & signs) != 0; };
  for (uint64_t block; at + 4 <= stop; at += 4) {
    std::memcpy(&block, text.data() + at, sizeof block);
    if (hasLaneBelow(block, u'@') || hasLaneBelow(block ^ (u'\\' * ones), 1)) break;
  }
  return at;
}

/// `place` moved by `shift`: a place of the text as its record counts, or back.
size_t Shifted(size_t place, ptrdiff_t shift) { return static_cast<size_t>(static_cast<ptrdiff_t>(place) + shift); }

/// What to add to a place of the text to find it in a record, where the text's place `from` is the record's `to`.
ptrdiff_t ShiftOf(size_t to, size_t from) { return static_cast<ptrdiff_t>(to) - static_cast<ptrdiff_t>(from); }

/// The walk of `FindLead`. It counts from the filler that a trim took away before the text, which is nothing of a
/// name, and tells the levels that it finds in places of the text.
class TLeadWalk {
 public:
  TLeadWalk(const TTracedText& text, TLevelsBelow below)
      : FCharacters(text.Text()), FIn(std::min(text.Trace().LeadIn, text.Trace().Offset)), FBelow(below) {
    const TTrace& trace = text.Trace();
    FLevels.push_back({trace.Record.get(), ShiftOf(trace.Offset, FIn), 0, FCharacters.size() + FIn, /*IsOwn=*/true});
  }

  std::optional<TLeadLevel> Run(const std::function<bool(const TLeadLevel&)>& visit) {
    while (!FLevels.empty()) {
      const TLevelStart level = FLevels.back();
      FLevels.pop_back();
      std::vector<const TTracedSpan*> leading;
      std::optional<TLeadLevel> found = WalkLevel(level, leading);
      if (!found) continue;
      if (FBelow == TLevelsBelow::ThatMayDiffer)
        found->IsOneName = found->End > found->Start && !FNotNaming.IsIn(found->Start, found->End);
      if (visit(*found)) return found;
      if (FBelow == TLevelsBelow::ThatMayDiffer && IsOneNameLedOnce(*found, leading)) continue;
      AddLevelsBelow(leading);
    }
    return std::nullopt;
  }

 private:
  /// Walks a level from its start through filler, and into the joined pieces and the values that it starts inside,
  /// up to the references that stand first, which it answers with `leading`; nothing when a character of a name
  /// comes first.
  std::optional<TLeadLevel> WalkLevel(const TLevelStart& level, std::vector<const TTracedSpan*>& leading) {
    FFrames.assign(1, {level.Record, level.Shift, level.Limit, level.Limit == level.Start});
    FFrames.back().IsOwn = level.IsOwn;
    for (size_t p = level.Start; !FFrames.empty();) {
      TFrame& top = FFrames.back();
      if (top.Empty ? top.Checked : p >= top.Limit) {
        FFrames.pop_back();
        continue;
      }
      top.Checked = true;
      const size_t at = Shifted(p, top.Shift);
      const TSpansAt spans = top.EnteredAt == p ? TSpansAt{} : SpansAt(*top.Record, at);
      top.EnteredAt = p;
      // Entering a span below adds a frame, so what follows reads a copy.
      FFrame = top;
      if (std::ranges::any_of(spans.Starting, [&](const auto& span) { return LeadsHere(span); })) {
        TLeadLevel found{
            FFrame.Record,         FFrame.IsOwn,
            at <= p - level.Start, String(FCharacters.substr(Told(level.Start), Told(p) - Told(level.Start))),
            Told(level.Start),     Told(p)};
        TakeReferences(spans.Starting, found, leading);
        return found;
      }
      if (EnterPieces(spans, p, at) || FFrame.Empty) continue;
      if (!IsFillerAt(p)) break;  // a character of a name: this level has no lead
      ++p;
    }
    return std::nullopt;
  }

  /// Whether a span is a reference that the frame's walk meets: a frame of an empty span meets only empty ones.
  bool LeadsHere(const TTracedSpan& span) const { return span.IsReference() && Fits(span); }
  bool Fits(const TTracedSpan& span) const { return !FFrame.Empty || span.Length == 0; }

  /// Adds to `found` the references that stand at its end, and those that follow them with no literal character
  /// between, up to where the frame's part of the text ends.
  void TakeReferences(std::span<const TTracedSpan> run, TLeadLevel& found, std::vector<const TTracedSpan*>& leading) {
    while (!run.empty()) {
      size_t next = String::npos;
      for (const TTracedSpan& span : run) {
        if (!LeadsHere(span)) continue;
        leading.push_back(&span);
        found.Written += span.Written;
        if (span.Length > 0) next = span.End();
      }
      if (next == String::npos) return;
      const size_t end = std::min(FFrame.Limit, Shifted(next, -FFrame.Shift));
      found.End = Told(end);
      if (end >= FFrame.Limit) return;
      run = SpansAt(*FFrame.Record, next).Starting;
    }
  }

  /// Enters the joined pieces, and the value that the text starts inside, that stand at the record's place `at`, the
  /// text's `p`: their own records say what leads the text there. Whether it entered any.
  bool EnterPieces(const TSpansAt& spans, size_t p, size_t at) {
    const size_t depth = FFrames.size();
    const auto enter = [&](const TTracedSpan& span, size_t into) {
      const size_t limit = std::min(FFrame.Limit, p + span.Length - into);
      FFrames.push_back({span.Source.Record.get(), ShiftOf(span.Source.Offset + into, p), limit, limit == p});
      FFrames.back().IsOwn = FFrame.IsOwn && !span.IsReference();
    };
    if (spans.Inside && spans.Inside->Source) enter(*spans.Inside, at - spans.Inside->Start);
    const auto isPiece = [](const TTracedSpan& span) { return !span.IsReference() && span.Source; };
    for (const TTracedSpan& span : spans.Starting) {
      if (isPiece(span) && Fits(span) && span.Length > 0) enter(span, 0);
    }
    for (const TTracedSpan& span : spans.Starting) {
      if (isPiece(span) && span.Length == 0) enter(span, 0);
    }
    return FFrames.size() > depth;
  }

  /// The levels of the values that the references of a level gave, to walk next, the first reference's first.
  void AddLevelsBelow(std::span<const TTracedSpan* const> leading) {
    for (auto each = leading.rbegin(); each != leading.rend(); ++each) {
      const TTracedSpan& span = **each;
      if (!span.Source) continue;
      const size_t start = Shifted(span.Start, -FFrame.Shift);
      const size_t limit = std::min(FFrame.Limit, Shifted(span.End(), -FFrame.Shift));
      FLevels.push_back(
          {span.Source.Record.get(), ShiftOf(span.Source.Offset, start), start, std::max(start, limit), false});
    }
  }

  /// Whether a level is a name with no "." in it that one reference led, whose levels below each lead with one
  /// reference from its start, none of them empty, so that each gives a piece of the name from its start.
  bool IsOneNameLedOnce(const TLeadLevel& level, std::span<const TTracedSpan* const> leading) const {
    if (FIn > 0 || leading.size() != 1) return false;
    const TTrace& source = leading.front()->Source;
    return level.IsOneName && (!source || source.Record->LeadsOneAtATime());
  }

  bool IsFillerAt(size_t p) const {
    return p < FIn || (p - FIn < FCharacters.size() && IsFiller(FCharacters[p - FIn]));
  }
  size_t Told(size_t p) const { return p > FIn ? p - FIn : 0; }

  StringView FCharacters;
  TPlacesOfKind<IsNotNamingAt, SkipNaming> FNotNaming{FCharacters};
  /// The filler before the text that the walk counts from.
  size_t FIn;
  TLevelsBelow FBelow;
  std::vector<TLevelStart> FLevels;
  std::vector<TFrame> FFrames;
  /// The frame at the place being read, as it was before anything below it was entered.
  TFrame FFrame{};
};

}  // namespace

std::optional<TLeadLevel> FindLead(const TTracedText& text, const std::function<bool(const TLeadLevel&)>& visit,
                                   TLevelsBelow below) {
  if (!text.Trace()) return std::nullopt;
  return TLeadWalk(text, below).Run(visit);
}

namespace {

/// A few levels deep, which is what a refusal needs to show where a piece came from.
constexpr size_t MostLevelsWritten = 8;

void AppendWritten(String& written, StringView text, const TTrace& trace, size_t depth) {
  if (!trace) {
    written += text;
    return;
  }
  const size_t start = trace.Offset, end = start + text.size();
  size_t copied = start;
  const auto spans = trace.Record->Spans();
  auto span = std::ranges::lower_bound(spans, start, {}, &TTracedSpan::Start);
  if (span != spans.begin() && std::prev(span)->End() > start) --span;
  for (; span != spans.end() && span->Start <= end; ++span) {
    const size_t from = std::max(span->Start, copied), to = std::min(span->End(), end);
    if (from > to || (from == to && span->Length > 0)) continue;
    written += text.substr(copied - start, from - copied);
    const StringView inside = text.substr(from - start, to - from);
    if (span->IsReference() && from == span->Start && to == span->End()) {
      written += span->Written;
    } else if (span->Source && depth < MostLevelsWritten) {
      // A part of a value, or a piece that a join put there, is written as its own record says.
      AppendWritten(written, inside, span->Source.Moved(from - span->Start), depth + 1);
    } else {
      written += inside;
    }
    copied = to;
  }
  written += text.substr(copied - start);
}

}  // namespace

String WrittenForm(const TTracedText& text) {
  String written;
  AppendWritten(written, text.Text(), text.Trace(), 0);
  return written;
}

TTracedText FoundByValue(String text, std::span<const TPlaceOfValue> places) {
  std::vector<TTracedSpan> spans;
  // One place, as most texts that a script sets hold, takes its stretch without a search of what others took.
  if (places.size() == 1 && !places.front().Value->empty() &&
      places.front().Start + places.front().Value->size() <= text.size()) {
    const auto& [start, written, value] = places.front();
    spans.push_back({start, value->size(), *written, value->Trace()});
    return {std::move(text), {std::make_shared<const TTextRecord>(String(), std::move(spans)), 0}};
  }
  // The places taken so far, by their ends.
  std::map<size_t, size_t> taken;
  const auto isTaken = [&](size_t start, size_t end) {
    const auto after = taken.upper_bound(start);
    return after != taken.end() && after->second < end;
  };
  for (const auto& [start, written, value] : places) {
    const size_t end = start + value->size();
    if (value->empty()) {
      if (text.empty() && spans.empty()) spans.push_back({0, 0, *written, value->Trace()});
      continue;
    }
    if (end > text.size()) continue;
    if (!isTaken(start, end)) {
      spans.push_back({start, value->size(), *written, value->Trace()});
      taken.emplace(end, start);
      continue;
    }
    // An expansion's text is what its own record says it was written with, also around a place that a preferred
    // value took inside it: its free stretches keep their pieces of that record, so that the lead at its start stays.
    if (!written->empty()) continue;
    std::vector<std::pair<size_t, size_t>> free;
    for (size_t at = start; at < end;) {
      const auto next = taken.upper_bound(at);
      const bool overlaps = next != taken.end() && next->second < end;
      const size_t stop = overlaps ? std::max(next->second, at) : end;
      if (stop > at) free.emplace_back(at, stop);
      if (!overlaps) break;
      at = next->first;
    }
    for (const auto& [from, to] : free) {
      spans.push_back({from, to - from, String(), value->Trace().Moved(from - start)});
      taken.emplace(to, from);
    }
  }
  if (spans.empty()) return TTracedText::Data(std::move(text));
  std::ranges::sort(spans, {}, &TTracedSpan::Start);
  return {std::move(text), {std::make_shared<const TTextRecord>(String(), std::move(spans)), 0}};
}

}  // namespace Norvik::Os
