#pragma once

// Filters narrow what a file set's patterns found: an entry is listed only when every filter accepts it.

#include "Core/Actions/ActionTypes.h"
#include "Core/ProjectObjects/FileSets/StoredList.h"
#include "Core/ProjectObjects/KindTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/RegEx/RegEx.h"

namespace Norvik::Core {

CZ_ENUM(TFilterWhen, swBefore, swAfter, swEqual);
CZ_ENUM(TFileDateAttrib, daCreated, daModified, daAccessed);
CZ_ENUM(TSizeCompare, scLess, scMore, scEqual);
CZ_ENUM(TFileSizeUnits, fsuBytes, fsuKBs, fsuMBs, fsuGBs);

/// A class of filter names its kind in its table: `self.With(TFileSetFilterKind{...})`.
struct TFileSetFilterKind {
  StringView TypeName;
  StringView FilterInfo;

  /// Raises for a class that names none.
  static const TFileSetFilterKind& Of(const TClassInfo& type);
};

class TCZFileSetFilter : public TSerializableObject {
  CZ_CLASS(TCZFileSetFilter, TSerializableObject)
 public:
  StringView GetTypeName() const { return TFileSetFilterKind::Of(ClassType()).TypeName; }
  StringView GetFilterInfo() const { return TFileSetFilterKind::Of(ClassType()).FilterInfo; }

  /// Expands the filter's texts through the action, which logs a failure. Without an action they are taken as they are.
  virtual bool Prepare(ICZAction* /*action*/) { return true; }
  virtual bool TestMatch(const Os::TFolderEntry& entry) const = 0;
};
using ICZFileSetFilter = TCZFileSetFilter;

/// A filter that looks for a text. An empty one accepts every entry.
class TCZFileSetTextFilter : public TCZFileSetFilter {
  CZ_CLASS(TCZFileSetTextFilter, TCZFileSetFilter)
 public:
  String CompareText;
  bool CaseSensitive{false};

  bool Prepare(ICZAction* action) override;

 protected:
  bool OccursIn(StringView text) const;

  String FWanted;
};

/// Only regular files are read. One that cannot be read raises.
class TCZFileSetFilterContains final : public TCZFileSetTextFilter {
  CZ_CLASS(TCZFileSetFilterContains, TCZFileSetTextFilter)
 public:
  bool TestMatch(const Os::TFolderEntry& entry) const override;
};

/// In a plain text both separators do; a regular expression sees "/".
class TCZFileSetFilterPathContains final : public TCZFileSetTextFilter {
  CZ_CLASS(TCZFileSetFilterPathContains, TCZFileSetTextFilter)
 public:
  bool IsRegExp{false};

  bool Prepare(ICZAction* action) override;
  bool TestMatch(const Os::TFolderEntry& entry) const override;

 private:
  std::optional<TRegularExpression> FExpression;
};

class TCZFileSetFilterAttribs final : public TCZFileSetFilter {
  CZ_CLASS(TCZFileSetFilterAttribs, TCZFileSetFilter)
 public:
  /// Four places, for R, S, H and A: the capital when the attribute must be set, the small letter when it must be
  /// clear, else a dot. Setting takes these letters in any order and ignores all else.
  String GetAttribs() const;
  void SetAttribs(StringView letters);

  bool TestMatch(const Os::TFolderEntry& entry) const override {
    return Os::GetFileAttributes(entry, FTested) == FRequired;
  }

 private:
  Os::TFileAttributes FTested;
  Os::TFileAttributes FRequired;
};

/// Compares whole seconds of local time.
class TCZFileSetFilterDate final : public TCZFileSetFilter {
  CZ_CLASS(TCZFileSetFilterDate, TCZFileSetFilter)
 public:
  TDateTime TheDateTime;
  /// Takes the place of `TheDateTime` unless it expands to nothing.
  String TheDateTimeAsStr;
  TFilterWhen When{TFilterWhen::swBefore};
  /// Seconds by which every comparison is widened.
  uint32_t Granularity{0};
  TFileDateAttrib FileDateAttrib{TFileDateAttrib::daCreated};

  bool Prepare(ICZAction* action) override;
  bool TestMatch(const Os::TFolderEntry& entry) const override;

 private:
  TDateTime FExpanded;
};

class TCZFileSetFilterSize final : public TCZFileSetFilter {
  CZ_CLASS(TCZFileSetFilterSize, TCZFileSetFilter)
 public:
  uint32_t Size{0};
  TSizeCompare CompareBy{TSizeCompare::scLess};
  TFileSizeUnits Units{TFileSizeUnits::fsuBytes};

  bool TestMatch(const Os::TFolderEntry& entry) const override;
};

class TCZFileSetFilterList final : public TStoredList<ICZFileSetFilter> {
  CZ_CLASS(TCZFileSetFilterList, TSerializableObject)
 public:
  /// Null for an unknown kind.
  Ref<ICZFileSetFilter> AddFilter(StringView typeName);
};
using ICZFileSetFilterList = TCZFileSetFilterList;

/// The kinds of filter, and the editors that a host has for them. It is a singleton of the container. The first
/// registration of a kind stays, and an unknown kind gives null.
class TCZFileSetFilterRegistry : public TWeakReferencedObject {
 public:
  void RegisterFilter(const TClassInfo& type) { FClasses.Add(TFileSetFilterKind::Of(type).TypeName, &type); }
  void RegisterFilterFrame(const TClassInfo& type, const TClassInfo& frame);

  TStringList GetFilterTypes() const { return FClasses.Names(); }
  Ref<ICZFileSetFilter> CreateFilter(StringView typeName) const;
  const TClassInfo* GetFilterFrameClass(StringView typeName) const { return FFrames.Find(typeName); }

 private:
  TKindTable<const TClassInfo*> FClasses;
  TKindTable<const TClassInfo*> FFrames;
};
using ICZFileSetFilterRegistry = TCZFileSetFilterRegistry;

}  // namespace Norvik::Core
