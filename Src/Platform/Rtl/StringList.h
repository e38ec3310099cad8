#pragma once

#include <initializer_list>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// A list of lines, which can also be read as one text, as comma text and as "name=value" pairs. It is a value.
/// A bad index raises `EListError`. Searching and sorting ignore case unless `CaseSensitive` is set.
class TStringList {
 public:
  enum class TDuplicates { Ignore, Accept, Error };

  TStringList() = default;
  TStringList(std::initializer_list<String> lines) : FLines(lines) {}
  explicit TStringList(std::vector<String> lines) : FLines(std::move(lines)) {}
  static TStringList FromText(StringView text) { return TStringList(SplitLines(text)); }
  /// Empty, and kept sorted.
  static TStringList CreateSorted();

  bool CaseSensitive{false};
  /// What `Add` does with a line that a sorted list already holds.
  TDuplicates Duplicates{TDuplicates::Ignore};
  char16_t NameValueSeparator = u'=';

  /// How scripts have asked to see the list as one text. It travels with the list, whose own functions ignore it.
  struct TScriptSyntax {
    char16_t Delimiter = u',';
    char16_t QuoteChar = u'"';
    String LineBreak = String(Norvik::LineBreak);
  } ScriptSyntax;

  int Count() const { return static_cast<int>(FLines.size()); }
  bool IsEmpty() const { return FLines.empty(); }
  const String& operator[](int index) const;
  const std::vector<String>& Lines() const { return FLines; }
  auto begin() const { return FLines.begin(); }
  auto end() const { return FLines.end(); }
  bool operator==(const TStringList& other) const { return FLines == other.FLines; }

  /// Appends, or inserts in order into a sorted list. Returns the line's index.
  int Add(StringView line);
  void EnsureInList(StringView line);
  void AddStrings(const TStringList& other);
  /// These four would break the order of a sorted list, and raise there.
  void Insert(int index, StringView line);
  void Put(int index, StringView line);
  void Move(int from, int to);
  void Exchange(int first, int second);
  void Delete(int index);
  void Clear() { FLines.clear(); }

  /// -1 when there is none.
  int IndexOf(StringView line) const;
  bool Contains(StringView line) const { return IndexOf(line) >= 0; }

  void Sort();
  bool GetSorted() const { return FSorted; }
  /// Sorts the list and keeps it so.
  void SetSorted(bool sorted);

  /// Every line followed by CR LF.
  String GetText() const;
  void SetText(StringView text);

  /// The lines with `delimiter` between them. One that holds it, a blank or a quote is put in quotes.
  String GetDelimitedText(char16_t delimiter, char16_t quote = u'"') const;
  /// The reverse. Outside quotes, blanks separate as well.
  void SetDelimitedText(StringView text, char16_t delimiter, char16_t quote = u'"');
  String GetCommaText() const { return GetDelimitedText(u','); }
  void SetCommaText(StringView text) { SetDelimitedText(text, u','); }

  /// The two sides of a line's first separator; both are empty for a line without one.
  String NameAt(int index) const;
  String ValueAt(int index) const;
  int IndexOfName(StringView name) const;
  bool ContainsName(StringView name) const { return IndexOfName(name) >= 0; }
  /// Empty when there is no such pair.
  String GetValue(StringView name) const;
  /// An empty value removes the pair.
  void SetValue(StringView name, StringView value);

 protected:
  /// How lines compare when case is ignored.
  int (*FCompareText)(StringView, StringView) = CompareText;

 private:
  int Compare(StringView left, StringView right) const;
  /// Where a line is, or belongs, in a sorted list.
  int SortedPosition(StringView line) const;
  void RequireUnsorted() const;

  std::vector<String> FLines;
  bool FSorted = false;
};

/// A list in which only the letters A to Z have a case.
class TStringListFastCompare : public TStringList {
 public:
  TStringListFastCompare() { FCompareText = CompareAsciiText; }
};

}  // namespace Norvik
