#pragma once

#include "Core/ProjectObjects/FileSets/FileSearch.h"
#include "Core/ProjectObjects/GuardedObject.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"

namespace Norvik::Core {

CZ_ENUM(TFileSetSorting, fsNone, fsNameNatural, fsNameASCII, fsSize, fsDate);

/// What one evaluation found. It never changes.
using TFileList = std::shared_ptr<const std::vector<TFileRec>>;

/// Turns a base folder, patterns and filters into an ordered list of paths. An action acquires the set, refreshes it
/// and reads the list; meanwhile any thread may read it too, and sees a whole list or an empty one.
class TCZFileSetObject final : public TGuardedProjectObject, public IExpressionFileSet {
  CZ_CLASS(TCZFileSetObject, TGuardedProjectObject)
 public:
  TCZFileSetObject();

  String GetBaseDirectory() const { return Read(FBaseDirectory); }
  void SetBaseDirectory(StringView folder) { Write(FBaseDirectory, folder); }
  /// As the last `RefreshFileSet` expanded it, with "/" for separators. Every listed path starts with it.
  String GetExpandedBaseDirectory() const { return Read(FWrittenBase).Expanded(); }
  /// A folder `below` the written base folder `base`, written as `written`: it is led by what the base was written
  /// with.
  static Os::TWrittenPath Below(const Os::TWrittenPath& base, StringView written, StringView below) {
    return {String(written), base.Traced() + below};
  }
  /// As the last `RefreshFileSet` wrote and expanded it, with its record. An action that hands the listed paths on
  /// calls `Os::GuardSource` with it first.
  Os::TWrittenPath GetWrittenBaseDirectory() const override { return Read(FWrittenBase); }

  Ref<ICZFileSetPatternList> GetPatternList() const { return Read(FPatternList); }
  Ref<ICZFileSetPatternList> GetExcludePatternList() const { return Read(FExcludePatternList); }
  Ref<ICZFileSetFilterList> GetFilterList() const { return Read(FFilterList); }
  /// Null stands for an empty list. A pattern list takes the name of its place.
  void SetPatternList(Ref<ICZFileSetPatternList> list);
  void SetExcludePatternList(Ref<ICZFileSetPatternList> list);
  void SetFilterList(Ref<ICZFileSetFilterList> list);

  bool GetRecurseHiddenSystem() const { return Read(FRecurseHiddenSystem); }
  void SetRecurseHiddenSystem(bool recurse) { Write(FRecurseHiddenSystem, recurse); }
  TFileSetSorting GetSortBy() const { return Read(FSortBy); }
  void SetSortBy(TFileSetSorting key) { Write(FSortBy, key); }
  bool GetSortAscending() const { return Read(FSortAscending); }
  void SetSortAscending(bool ascending) { Write(FSortAscending, ascending); }
  TFileSetQuoteType GetOutputQuoting() override { return Read(FOutputQuoting); }
  void SetOutputQuoting(TFileSetQuoteType quote) { Write(FOutputQuoting, quote); }
  TFileSetSepType GetOutputSeparator() override { return Read(FOutputSeparator); }
  void SetOutputSeparator(TFileSetSepType separator) { Write(FOutputSeparator, separator); }

  /// Expands all texts through the action, if there is one, then searches and sorts. It raises when a text cannot be
  /// expanded. When the action is stopped, the list holds what was found so far, unsorted.
  void RefreshFileSet(ICZAction* action);
  /// Searches again with the texts as they were last expanded, and does not sort.
  void Refresh();
  /// Refuses, by the deletion guard, an operation that deletes or moves the listed files, or with `TDepth::Tree` also
  /// purges the listed folders. Every action that does so calls it before it changes anything.
  Os::TGuardedPath GuardWholesale(Os::TGuardedOperation operation, Os::TDepth depth) const;
  void Reset() override { Publish({}); }

  TFileList GetFileList() const { return Read(FFiles); }
  int GetCount() override { return static_cast<int>(GetFileList()->size()); }
  int64_t GetTotalSize() const;
  std::vector<String> GetFileNames() override;
  /// For a bad index the first gives empty text, and the second raises.
  String GetFileName(int index) override;
  String GetFile(int index) const;
  /// What is left out comes from the set's own settings. Nothing in a path is escaped.
  String GetFileListAsString(std::optional<TFileSetQuoteType> quote = {},
                             std::optional<TFileSetSepType> separator = {});
  String GetFileListAsString(std::optional<TFileSetQuoteType> quote, StringView separator);

  String GetCategory() const override { return String(FileSetCategory); }
  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 private:
  bool Prepare(ICZAction* action);
  TFileSearch PreparedSearch(std::function<bool()> isStopRequested) const;
  void Publish(std::vector<TFileRec> files);

  String FBaseDirectory;
  /// The base directory as it was last expanded, with the leads that it started with.
  Os::TWrittenPath FWrittenBase;
  Ref<ICZFileSetPatternList> FPatternList;
  Ref<ICZFileSetPatternList> FExcludePatternList;
  Ref<ICZFileSetFilterList> FFilterList;
  TFileSetSepType FOutputSeparator{TFileSetSepType::spComma};
  TFileSetQuoteType FOutputQuoting{TFileSetQuoteType::qtDouble};
  bool FRecurseHiddenSystem{false};
  TFileSetSorting FSortBy{TFileSetSorting::fsNone};
  bool FSortAscending{false};
  TFileList FFiles;
  /// Guards what preparing leaves in the patterns and filters. A script that a log message starts may refresh too.
  std::recursive_mutex FEvaluationLock;
};
using ICZFileSet = TCZFileSetObject;

}  // namespace Norvik::Core
