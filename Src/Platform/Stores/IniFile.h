#pragma once

// Ini files. A missing file is an empty one, the first of two keys of one name counts, and an object serves one thread
// at a time.

#include <functional>
#include <map>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Stores/IniLines.h"
#include "Platform/Stores/IniNames.h"

namespace Norvik::Os {

/// A write that the system refused, or of an entry that an ini file cannot hold, such as one with a line break.
CZ_EXCEPTION(EIniFileException, Exception);

/// Every read answers `fallback` for an entry that is missing or cannot be read as that type.
class TCustomIniFile {
 public:
  enum class TDepth { Children, Recurse };

  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;
  virtual ~TCustomIniFile() = default;

  const String& FileName() const { return FFileName; }

  virtual String ReadString(StringView section, StringView key, StringView fallback = {}) const = 0;
  /// Adds the section and the key as needed.
  virtual void WriteString(StringView section, StringView key, StringView value) = 0;
  /// The names of the sections that begin with `prefix`.
  virtual TStringList ReadSections(StringView prefix = {}) const = 0;
  /// The names of the keys.
  virtual TStringList ReadSection(StringView section) const = 0;
  /// The keys as "name=value".
  virtual TStringList ReadSectionValues(StringView section) const = 0;
  virtual void EraseSection(StringView section) = 0;
  virtual void DeleteKey(StringView section, StringView key) = 0;
  virtual void UpdateFile() = 0;

  /// A section without keys does not count.
  bool SectionExists(StringView section) const { return !ReadSection(section).IsEmpty(); }
  /// Whether `ReadSection` would name the key.
  virtual bool ValueExists(StringView section, StringView key) const = 0;
  /// For "a", the rest of each section name "a\...".
  TStringList ReadSubSections(StringView section, TDepth depth = TDepth::Children) const;

  int32_t ReadInteger(StringView section, StringView key, int32_t fallback) const;
  void WriteInteger(StringView section, StringView key, int32_t value);
  /// Stored as a number, so "true" gives `fallback`.
  bool ReadBool(StringView section, StringView key, bool fallback) const { return ReadInteger(section, key, fallback); }
  void WriteBool(StringView section, StringView key, bool value) { WriteInteger(section, key, value); }
  double ReadFloat(StringView section, StringView key, double fallback) const;
  void WriteFloat(StringView section, StringView key, double value);
  TDateTime ReadDate(StringView section, StringView key, TDateTime fallback) const;
  void WriteDate(StringView section, StringView key, TDateTime value) { WriteString(section, key, DateToStr(value)); }
  TDateTime ReadTime(StringView section, StringView key, TDateTime fallback) const;
  void WriteTime(StringView section, StringView key, TDateTime value) { WriteString(section, key, TimeToStr(value)); }
  TDateTime ReadDateTime(StringView section, StringView key, TDateTime fallback) const;
  void WriteDateTime(StringView section, StringView key, TDateTime value);
  /// Returns the number of bytes written to `target`.
  size_t ReadBinaryStream(StringView section, StringView key, TStream& target) const;
  void WriteBinaryStream(StringView section, StringView key, TStream& source);

 protected:
  /// A file that is only read: writing it raises, and changes nothing.
  explicit TCustomIniFile(StringView fileName) : FFileName(fileName) {}
  explicit TCustomIniFile(const TGuardedPath& fileName) : FFileName(fileName.Path()), FTarget(fileName) {}
  void RequireWritable(StringView section, StringView key, StringView value, THeaderTail tail) const;
  /// The file to write; raises for one that is only read.
  const TGuardedPath& Target() const;

  String FFileName;
  std::optional<TGuardedPath> FTarget;
};

template <class TIni>
class TReadOnlyIni;

/// An ini file in memory, which `UpdateFile` writes whole: comments are dropped, and sections of one name are joined.
/// A caller that shares the file holds a `TFileMutex` from loading to saving.
class TMemIniFile final : public TCustomIniFile {
 public:
  enum class TNames { IgnoreCase, CaseSensitive };
  enum class TReload { No, Yes };

  /// One that `UpdateFile` may write. Without an encoding, the file's own is found and kept. A file that is only
  /// read, by a plain name, is a `TMemIniReader`.
  explicit TMemIniFile(const TGuardedPath& fileName, std::optional<TEncoding> encoding = {},
                       TNames names = TNames::IgnoreCase);
  /// `stream` must outlive this object.
  explicit TMemIniFile(TStream& stream, std::optional<TEncoding> encoding = {}, TNames names = TNames::IgnoreCase);
  ~TMemIniFile() override;

  /// Saves changes at destruction, where a failure cannot be reported.
  bool AutoSave{false};
  bool CaseSensitive{false};

  bool Modified() const { return FModified; }
  void Clear() { SetStrings({}); }
  TStringList GetStrings() const;
  void SetStrings(const TStringList& lines);
  void Rename(const TGuardedPath& fileName, TReload reload);

  String ReadString(StringView section, StringView key, StringView fallback = {}) const override;
  void WriteString(StringView section, StringView key, StringView value) override;
  TStringList ReadSections(StringView prefix = {}) const override;
  TStringList ReadSection(StringView section) const override;
  TStringList ReadSectionValues(StringView section) const override;
  bool ValueExists(StringView section, StringView key) const override;
  void EraseSection(StringView section) override;
  void DeleteKey(StringView section, StringView key) override;
  void UpdateFile() override;

 private:
  friend class TReadOnlyIni<TMemIniFile>;
  explicit TMemIniFile(StringView fileName, std::optional<TEncoding> encoding = {}, TNames names = TNames::IgnoreCase);

  struct TKey {
    String Name;
    std::optional<String> Value;
  };
  struct TSection {
    String Name;
    std::vector<TKey> Keys;
    /// Made by the first look-up of a key, and kept up to date.
    mutable std::optional<TIniNameIndex> KeyIndex;
  };

  void Load();
  void Parse(StringView text);
  TIniNameIndex::TCase NameCase() const {
    return CaseSensitive ? TIniNameIndex::TCase::Exact : TIniNameIndex::TCase::Ignore;
  }
  /// Tests whether a section or key has that name.
  auto Named(StringView name) const;
  /// The index of the sections, or of a section's keys, made again when it is missing or `CaseSensitive` changed.
  const TIniNameIndex& SectionIndex() const;
  const TIniNameIndex& KeyIndex(const TSection& section) const;
  const TSection* FindSection(StringView name) const;
  std::span<const TKey> KeysOf(StringView section) const;
  const TKey* FindKey(StringView section, StringView key) const;
  TSection& EnsureSection(StringView name);
  void AddKey(TSection& section, TKey key);

  TStream* FStream{nullptr};
  std::optional<TEncoding> FEncoding;
  TTextFormat FFormat;
  std::vector<TSection> FSections;
  mutable std::optional<TIniNameIndex> FSectionIndex;
  bool FModified{false};
};

/// Edits an ini file where it lies. Each change is written at once, under the file's `TFileMutex`, and touches no other
/// line. Names ignore case, only the first section of a name counts, and `ReadString` strips one pair of quotes.
/// One that may be written reads its file again for each read outside a group, so as to see what others wrote; one that
/// is only read reads it once.
class TIniFile final : public TCustomIniFile {
 public:
  /// A file that is only read, by a plain name, is a `TIniReader`.
  explicit TIniFile(const TGuardedPath& fileName) : TCustomIniFile(fileName) {}

  /// Makes one write of all the changes that `work` makes. Those made before it raises are written too.
  void GroupChanges(const std::function<void()>& work);
  /// Gives a section these keys alone, in one write. When one of them cannot be written, nothing changes.
  void ReplaceSection(StringView section, std::span<const std::pair<String, String>> entries);

  String ReadString(StringView section, StringView key, StringView fallback = {}) const override;
  void WriteString(StringView section, StringView key, StringView value) override;
  TStringList ReadSections(StringView prefix = {}) const override;
  TStringList ReadSection(StringView section) const override;
  TStringList ReadSectionValues(StringView section) const override;
  bool ValueExists(StringView section, StringView key) const override { return FindValue(section, key).has_value(); }
  /// Every copy of the section, in one edit.
  void EraseSection(StringView section) override;
  void DeleteKey(StringView section, StringView key) override;
  void UpdateFile() override {}

 private:
  friend class TReadOnlyIni<TIniFile>;
  explicit TIniFile(StringView fileName) : TCustomIniFile(fileName) {}

  /// The keys that a group gave values to, kept beside the text until the group ends or a read needs the text whole,
  /// then written into it in one pass: a group of many thousand writes parses the file once, not once for each.
  struct TPending {
    /// The line as it now reads, of a key that the text holds, by the place of the line in the text.
    struct TChangedLine {
      size_t Length;
      String Line;
    };
    /// The lines added to a section that the text holds, at its `Place`, or to a new one.
    struct TSection {
      String Name;
      std::optional<size_t> Place;
      std::vector<String> Lines;
      TIniNameIndex Keys{TIniNameIndex::TCase::Ignore};
    };
    std::map<size_t, TChangedLine> Changed;
    std::vector<TSection> Sections;
    TIniNameIndex SectionNames{TIniNameIndex::TCase::Ignore};

    bool IsEmpty() const { return Changed.empty() && Sections.empty(); }
  };

  /// Brings the text up to date with the file, unless a group of changes is open or the file is only read and was
  /// read.
  void Refresh() const;
  /// Parses the text again, after it changed.
  void Reparse() const;
  /// Writes the pending changes into the text.
  void Flush() const;
  void Save();
  /// The first section of that name, by its place in `FSections`.
  std::optional<size_t> SectionPlace(StringView name) const;
  const TIniSection* FindSection(StringView name) const;
  /// The key with a value in the section at `place`, as the text holds it.
  const TIniLine* FindKey(size_t place, StringView key) const;
  /// The value as a reader finds it, pending changes included, before its quotes are stripped.
  std::optional<String> FindValue(StringView section, StringView key) const;
  void PutValue(StringView section, StringView key, StringView value);
  /// Replaces `part`, which is a view of the text. Nothing may be pending.
  void Splice(StringView part, StringView replacement);
  /// `lines` are in file order.
  void RemoveLines(std::span<const TIniLine> lines);

  mutable std::optional<TBytes> FBytes;  // of the file, as last read
  mutable TDecodedText FContent;
  mutable std::vector<TIniSection> FSections;  // views of FContent
  /// Made by the first look-up after each parse: of the sections, and of each section's keys with a value.
  mutable std::optional<TIniNameIndex> FSectionIndex;
  mutable std::vector<std::optional<TIniNameIndex>> FKeyIndexes;
  mutable TPending FPending;
  bool FInGroup{false};
};

/// An ini file opened by a plain name to be read: only its reads can be reached, so that writing a file that the guard
/// did not judge does not compile.
template <class TIni>
class TReadOnlyIni {
 public:
  template <class... TOptions>
  explicit TReadOnlyIni(StringView fileName, TOptions... options) : FIni(fileName, options...) {}

  const TIni& operator*() const { return FIni; }
  const TIni* operator->() const { return &FIni; }
  /// Reads the file once for all the reads that `work` makes.
  void GroupReads(const std::function<void()>& work) requires std::same_as<TIni, TIniFile> { FIni.GroupChanges(work); }

 private:
  TIni FIni;
};

using TIniReader = TReadOnlyIni<TIniFile>;
using TMemIniReader = TReadOnlyIni<TMemIniFile>;

}  // namespace Norvik::Os
