#pragma once

// Files and folders that are to be copied into a destination tree, such as that of a disc.

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Forms {

enum class THiddenFiles { Skip, Include };
enum class TPatternKind { Mask, RegularExpression };
enum class TRecursion { No, Yes };

/// `path`, or "path <pattern>".
String GenerateSelectionString(StringView path, StringView pattern);

/// One file, or the files of a folder that match a pattern.
struct TFileSelection {
  /// Reads a stored line. An empty one gives the defaults.
  static TFileSelection Parse(StringView line);

  String Path;
  bool IsFolder{false};
  bool Recurse{false};
  /// Only for showing.
  String Size;
  String RegExprPattern;
  bool IsRegExpr{false};
  /// A folder of the destination tree, where "\" separates.
  String Destination{u"\\"};

  /// Seven quoted fields.
  String AsString() const;
  /// The text that is shown, which identifies the entry together with its destination.
  String GetSelection() const;
  /// Empty for a file, and "*.*" for a folder without a pattern. It also becomes `RegExprPattern`.
  const String& GetRegExprPattern();

  /// Appends the files that the entry stands for.
  void ProcessSelection(TStringList& files) const;
  /// Appends a folder's files, and then those of each folder in it. A regular expression ignores case, and a mask does
  /// not. A folder that does not exist has no files.
  static void ProcessFolder(TStringList& files, StringView folder, THiddenFiles hidden, TPatternKind kind,
                            TRecursion recursion, StringView pattern);
};

class TFileSelectionList {
 public:
  TFileSelectionList() = default;
  explicit TFileSelectionList(const TStringList& storedLines);
  static TFileSelectionList FromFile(StringView fileName);

  /// The reference holds until the list changes.
  TFileSelection& AddSelection(StringView storedLine) { return AddSelection(TFileSelection::Parse(storedLine)); }
  TFileSelection& AddSelection(TFileSelection entry) { return FEntries.emplace_back(std::move(entry)); }
  int GetSelectionCount() const { return static_cast<int>(FEntries.size()); }
  TFileSelection& GetSelectionAtIndex(int index);
  auto begin() const { return FEntries.begin(); }
  auto end() const { return FEntries.end(); }

  /// These three take the first entry with both texts, and mind case.
  bool DoesSelectionExist(StringView displayText, StringView destination) const;
  TFileSelection* FindSelection(StringView displayText, StringView destination);
  void DeleteSelection(StringView displayText, StringView destination);

  TStringList SaveSelections() const;
  /// As UTF-16 with a byte-order mark.
  void SaveSelectionsToFile(const Os::TGuardedPath& fileName) const;
  /// The list as it reads back from its stored lines.
  TFileSelectionList Clone() const { return TFileSelectionList(SaveSelections()); }

 private:
  std::optional<size_t> IndexOf(StringView displayText, StringView destination) const;

  std::vector<TFileSelection> FEntries;
};

}  // namespace Norvik::Forms
