#pragma once

// A text with the record of where the references that made it stood, which the deletion guard (DeletionGuard.h) reads
// to judge a path by what its own start was written with, wherever the piece came from.
//
// A record is immutable and shared: the value that a reference gave keeps its own record, and the reference points at
// it with an offset, so that no level is ever copied. Every step that cuts or joins texts (`TTracedText`'s operations)
// maps the record onto its result by offsets: a piece that starts inside a reference's value finds its lead in that
// value's record at the offset.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Platform/Files/Path.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Os {

class TTextRecord;

/// Where a text stands in a record: its first character is the record's character `Offset`. Without a record the text
/// is data, which no reference led.
struct TTrace {
  std::shared_ptr<const TTextRecord> Record;
  size_t Offset{0};
  /// How many characters of filler just before the text a trim or an unquoting took away: the references among them
  /// still lead it, as "%LF%" leads "/etc" that a trim made of "%LF%/etc".
  size_t LeadIn{0};

  explicit operator bool() const { return Record != nullptr; }
  /// The same record, `by` characters further on.
  TTrace Moved(size_t by) const { return Record ? TTrace{Record, Offset + by, by == 0 ? LeadIn : 0} : TTrace{}; }
  /// The same, for a step that took `by` characters of filler away.
  TTrace Unfilled(size_t by) const { return Record ? TTrace{Record, Offset + by, LeadIn + by} : TTrace{}; }
};

/// A stretch of a recorded text that came from elsewhere: a reference, as it was written, and the value that it gave;
/// or, with nothing written, a piece of another text that a join put there.
struct TTracedSpan {
  size_t Start{0};
  size_t Length{0};
  /// "%Out%", or empty for a joined piece.
  String Written;
  /// Where its characters stand in the record of the value that gave them.
  TTrace Source;

  bool IsReference() const { return !Written.empty(); }
  size_t End() const { return Start + Length; }
};

/// Where the references of one text stood, by their places in it. Literal text has no span. The spans are in order
/// and do not overlap, but for empty ones, which stand at a place.
class TTextRecord {
 public:
  /// `written` is what the text was written as, which a refusal quotes; empty for a text that a join made.
  TTextRecord(String written, std::vector<TTracedSpan> spans);
  /// A long chain of records, each the only holder of the one below, such as a loop's, goes one record at a time.
  ~TTextRecord();
  TTextRecord(const TTextRecord&) = delete;
  TTextRecord& operator=(const TTextRecord&) = delete;

  const String& Written() const { return FWritten; }
  std::span<const TTracedSpan> Spans() const { return FSpans; }
  /// Whether no span of it, nor of the records below it, is empty or stands right after a reference: the lead of a
  /// piece of its text is then one reference a level, each from where the piece starts and none longer than the one
  /// above, with no empty reference among them. Known when the record is made, from its spans alone.
  bool LeadsOneAtATime() const { return FLeadsOneAtATime; }

 private:
  String FWritten;
  std::vector<TTracedSpan> FSpans;
  bool FLeadsOneAtATime{true};
};

/// A text and its record. Every operation that makes a text out of parts of others maps the record onto its result,
/// so that a piece keeps what its own characters were written with. Text from outside (a file's text, a program's
/// output) is `Data`, which has no record.
class TTracedText {
 public:
  TTracedText() = default;
  /// `text`, whose first character stands at `trace` of its record.
  TTracedText(String text, TTrace trace) : FText(std::move(text)), FTrace(std::move(trace)) {}
  /// Text that no reference led, such as a literal, a name found on the disk or a line that a program printed.
  static TTracedText Data(String text) { return {std::move(text), {}}; }

  const String& Text() const { return FText; }
  const TTrace& Trace() const { return FTrace; }
  size_t size() const { return FText.size(); }
  bool empty() const { return FText.empty(); }

  TTracedText Substring(size_t start, size_t length = String::npos) const;
  /// Without the blanks and control characters at either end, as `Trim` takes them.
  TTracedText Trimmed() const;
  TTracedText TrimmedLeft() const;
  TTracedText TrimmedRight() const;
  /// Without one `quote` at each end, when it has both.
  TTracedText Unquoted(char16_t quote) const;
  /// As `CollapsePath` makes it: each segment that is kept stands where it stood, and each separator where the one
  /// before its segment did, with the references at that place.
  TTracedText Collapsed() const;
  /// The pieces between the separators, empty ones too; an empty text is one empty piece.
  std::vector<TTracedText> Split(StringView separator) const;
  /// The lines, which end at CR LF, LF or CR; a final break starts no further line, and an empty text has none.
  std::vector<TTracedText> Lines() const;

  TTracedText& operator+=(const TTracedText& more);
  /// Literal text, which no reference led.
  TTracedText& operator+=(StringView literal);
  friend TTracedText operator+(TTracedText left, const TTracedText& right) { return left += right; }
  friend TTracedText operator+(TTracedText left, StringView right) { return left += right; }

  /// The pieces one after another, with `separator`, as literal text, between them.
  static TTracedText Join(std::span<const TTracedText> pieces, StringView separator);
  /// Every `part`, from left to right, replaced by `with`; an empty part occurs nowhere.
  TTracedText ReplacedAll(StringView part, const TTracedText& with) const;
  /// Each of `matches`, places of this text in order that do not overlap, replaced by `with`.
  TTracedText Replaced(std::span<const std::pair<size_t, size_t>> matches, const TTracedText& with) const;

 private:
  String FText;
  TTrace FTrace;
};

/// One level of the lead of a text: the references that a value starts with, after any filler (blanks, control
/// characters, separators and quotes), up to its first other literal character.
struct TLeadLevel {
  /// Where they stand: its `Written` says what the value was written as.
  const TTextRecord* Record{nullptr};
  /// The first level is that of the text's own record at its start, or of a piece that a join put there.
  bool IsOwn{false};
  /// Whether the text starts where the record's value does, rather than inside it.
  bool AtValueStart{true};
  /// The references as they were written, after the filler before them: "/%Out%".
  String Written;
  /// What of the text they and the filler before them cover.
  size_t Start{0};
  size_t End{0};
  /// Whether what they cover is one name with no "." in it. Only a walk of the levels that may differ tells.
  bool IsOneName{false};
};

/// What `text` was written as, as far as its record tells: each reference that its own record holds whole is put back
/// as it was written, and each joined piece is put back so. A refusal quotes it for a piece of a value.
String WrittenForm(const TTracedText& text);

namespace Characters {
/// The characters below 64 that a set holds, as the bits of a mask, so that a judgment that reads every character of a
/// long path asks one question of each.
constexpr uint64_t Below64(std::u16string_view members, char16_t upTo = 0) {
  uint64_t mask = 0;
  for (char16_t c = 0; c <= upTo; ++c) mask |= uint64_t{1} << c;
  for (const char16_t c : members) mask |= uint64_t{1} << c;
  return mask;
}
constexpr uint64_t FillerInPart = Below64(u"\"'", u' ');
constexpr uint64_t NotNaming = FillerInPart | Below64(u"/.");
constexpr bool Holds(uint64_t set, char16_t c) { return c < 64 && (set >> c & 1) != 0; }
}  // namespace Characters

/// Filler that stays inside a part of a path, as blanks and quotes around a name do: all of it but the separators.
constexpr bool IsFillerInPart(char16_t c) { return Characters::Holds(Characters::FillerInPart, c); }
/// Whether a character is nothing of a name: a blank, a control character, a separator or a quote, which a command
/// line, a trim or a step that takes quotes away may remove. Every judgment of what a text names reads filler so.
constexpr bool IsFiller(char16_t c) { return IsFillerInPart(c) || IsPathDelimiter(c); }
/// Whether a character names something by itself: it is no filler, nor a ".", which names a place only by where it
/// stands.
constexpr bool IsNaming(char16_t c) { return !Characters::Holds(Characters::NotNaming, c) && c != u'\\'; }

static_assert(IsFillerInPart(u' ') && IsFillerInPart(u'\t') && IsFillerInPart(u'"') && !IsFillerInPart(u'/'));
static_assert(IsFiller(u'\\') && !IsFiller(u'.') && !IsNaming(u'.') && !IsNaming(u'\\') && IsNaming(u'a'));
static_assert(!IsFillerInPart(u'!') && !IsFiller(u'~') && IsNaming(u'\u00A0'));

/// Which levels below a level that `visit` let go on are visited.
enum class TLevelsBelow {
  Every,
  /// Not those below a level that one reference led, whose value is a name with no "." in it, where every level
  /// below gives a shorter piece of that name from its start, or the same value again: none of them gives nothing,
  /// a separator, a ".." or the end of a part of the path that this level did not.
  ThatMayDiffer,
};

/// Visits each level of the lead of `text`, its own first and then, level by level, those of the values that its
/// leading references gave. It stops at the first level for which `visit` answers true, and answers it.
std::optional<TLeadLevel> FindLead(const TTracedText& text, const std::function<bool(const TLeadLevel&)>& visit,
                                   TLevelsBelow below = TLevelsBelow::Every);

/// Where the text of a source stands in a text that only strings made, such as a script's: the source is what a
/// reference to it is written as ("%D%"), and its value.
struct TPlaceOfValue {
  size_t Start{0};
  const String* Written{nullptr};
  const TTracedText* Value{nullptr};
};

/// The record of `text` made of the places where the texts of sources were found in it by value, the preferred
/// first: each is led by its reference and keeps its value's record, unless a place before it took one of its
/// characters; a source with nothing written, an expansion, then keeps its record on the stretches that are left. An
/// empty value leads only an empty text. It costs a logarithm of their number for each.
TTracedText FoundByValue(String text, std::span<const TPlaceOfValue> places);

}  // namespace Norvik::Os
