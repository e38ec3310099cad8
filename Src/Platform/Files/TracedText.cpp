#include "Platform/Files/TracedText.h"

#include <algorithm>
#include <map>

#include "Platform/Files/Path.h"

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

bool IsFiller(char16_t c) { return IsBlank(c) || c == u'"' || c == u'\'' || IsPathDelimiter(c); }

TTextRecord::TTextRecord(String written, std::vector<TTracedSpan> spans)
    : FWritten(std::move(written)), FSpans(std::move(spans)) {}

TTextRecord::~TTextRecord() {
  std::vector<std::shared_ptr<const TTextRecord>> alone;
  const auto takeAlone = [&](std::vector<TTracedSpan>& spans) {
    for (TTracedSpan& span : spans) {
      if (span.Source.Record.use_count() == 1) alone.push_back(std::move(span.Source.Record));
    }
  };
  takeAlone(FSpans);
  while (!alone.empty()) {
    const std::shared_ptr<const TTextRecord> record = std::move(alone.back());
    alone.pop_back();
    // Nothing else holds it, so what it holds may be taken before it goes.
    takeAlone(const_cast<TTextRecord&>(*record).FSpans);
  }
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
  size_t start = 0;
  for (size_t at; (at = StringView(FText).find(separator, start)) != StringView::npos; start = at + separator.size())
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

std::optional<TLeadLevel> FindLead(const TTracedText& text, const std::function<bool(const TLeadLevel&)>& visit) {
  const TTrace& trace = text.Trace();
  if (!trace) return std::nullopt;
  // The walk counts from the filler that a trim took away before the text, which is nothing of a name; the levels
  // that it finds are told in places of the text.
  const StringView characters = text.Text();
  const size_t in = std::min(trace.LeadIn, trace.Offset);
  const auto isFiller = [&](size_t at) {
    return at < in || (at - in < characters.size() && IsFiller(characters[at - in]));
  };
  const auto told = [&](size_t at) { return at > in ? at - in : 0; };
  std::vector<TLevelStart> levels{
      {trace.Record.get(), static_cast<ptrdiff_t>(trace.Offset - in), 0, characters.size() + in, /*IsOwn=*/true}};
  std::vector<TFrame> frames;
  while (!levels.empty()) {
    const TLevelStart level = levels.back();
    levels.pop_back();
    frames.assign(1, {level.Record, level.Shift, level.Limit, level.Limit == level.Start});
    for (size_t p = level.Start; !frames.empty();) {
      TFrame& top = frames.back();
      if (top.Empty ? top.Checked : p >= top.Limit) {
        frames.pop_back();
        continue;
      }
      top.Checked = true;
      const size_t at = static_cast<size_t>(static_cast<ptrdiff_t>(p) + top.Shift);
      const TSpansAt spans = top.EnteredAt == p ? TSpansAt{} : SpansAt(*top.Record, at);
      top.EnteredAt = p;
      // Entering a span below adds a frame, so what follows reads a copy.
      const TFrame frame = top;
      const auto fits = [&](const TTracedSpan& span) { return !frame.Empty || span.Length == 0; };
      if (std::ranges::any_of(spans.Starting, [&](const auto& span) { return span.IsReference() && fits(span); })) {
        // The references that stand here, and those that follow them with no literal character between.
        TLeadLevel found{
            frame.Record,          level.IsOwn && frames.size() == 1,
            at <= p - level.Start, String(characters.substr(told(level.Start), told(p) - told(level.Start))),
            told(level.Start),     told(p)};
        std::vector<const TTracedSpan*> leading;
        for (std::span<const TTracedSpan> run = spans.Starting; !run.empty();) {
          size_t next = String::npos;
          for (const TTracedSpan& span : run) {
            if (!span.IsReference() || !fits(span)) continue;
            leading.push_back(&span);
            found.Written += span.Written;
            if (span.Length > 0) next = span.End();
          }
          if (next == String::npos) break;
          const size_t end = std::min(frame.Limit, static_cast<size_t>(static_cast<ptrdiff_t>(next) - frame.Shift));
          found.End = told(end);
          if (end >= frame.Limit) break;
          run = SpansAt(*frame.Record, next).Starting;
        }
        if (visit(found)) return found;
        for (auto each = leading.rbegin(); each != leading.rend(); ++each) {
          const TTracedSpan& span = **each;
          if (!span.Source) continue;
          const size_t start = static_cast<size_t>(static_cast<ptrdiff_t>(span.Start) - frame.Shift);
          const size_t limit =
              std::min(frame.Limit, static_cast<size_t>(static_cast<ptrdiff_t>(span.End()) - frame.Shift));
          levels.push_back({span.Source.Record.get(),
                            static_cast<ptrdiff_t>(span.Source.Offset) - static_cast<ptrdiff_t>(start), start,
                            std::max(start, limit), false});
        }
        break;
      }
      // A joined piece, or a value that the text starts inside: its own record says what leads it here.
      const auto enter = [&](const TTracedSpan& span, size_t into) {
        const size_t limit = std::min(frame.Limit, p + span.Length - into);
        frames.push_back({span.Source.Record.get(),
                          static_cast<ptrdiff_t>(span.Source.Offset + into) - static_cast<ptrdiff_t>(p), limit,
                          limit == p});
      };
      const size_t depth = frames.size();
      if (spans.Inside && spans.Inside->Source) enter(*spans.Inside, at - spans.Inside->Start);
      for (const TTracedSpan& span : spans.Starting) {
        if (!span.IsReference() && span.Source && fits(span) && span.Length > 0) enter(span, 0);
      }
      for (const TTracedSpan& span : spans.Starting) {
        if (!span.IsReference() && span.Source && span.Length == 0) enter(span, 0);
      }
      if (frames.size() > depth) continue;
      if (frame.Empty) continue;
      if (isFiller(p)) {
        ++p;
        continue;
      }
      break;  // a literal character of a name: this level has no lead
    }
  }
  return std::nullopt;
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
    if (end > text.size() || isTaken(start, end)) continue;
    spans.push_back({start, value->size(), *written, value->Trace()});
    taken.emplace(end, start);
  }
  if (spans.empty()) return TTracedText::Data(std::move(text));
  std::ranges::sort(spans, {}, &TTracedSpan::Start);
  return {std::move(text), {std::make_shared<const TTextRecord>(String(), std::move(spans)), 0}};
}

}  // namespace Norvik::Os
