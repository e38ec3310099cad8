#pragma once

// Loading and saving projects. The extension of a file's name, in any letter case, decides its format:
//
//     .czp8  text        .czx8  XML        .czz8  text in a ZIP archive        .nvxml  object XML, only written
//     .czp, .czp2 to .czp7   older versions, only read, and upgraded           .czz, .czz2 to .czz7   those in archives

#include "Core/Project/Project.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/Stream.h"

namespace Norvik::Core {

CZ_ENUM(TProjectFileVersion, pfInvalid, cz1, cz2, cz3, cz4, cz5, cz6, cz7, cz8);
inline constexpr TProjectFileVersion cCurrentProjectFileVersion = TProjectFileVersion::cz8;

/// The format of a file's content, or of the entry of an archive.
enum class TProjectFileType { dsl, xml, nvxml };

struct TProjectFileKind {
  /// `pfInvalid` for a name that no reader takes.
  TProjectFileVersion Version{TProjectFileVersion::pfInvalid};
  TProjectFileType Type{TProjectFileType::dsl};
  bool IsCompressed{false};

  bool IsOlder() const { return Version != TProjectFileVersion::pfInvalid && Version < cCurrentProjectFileVersion; }
  bool operator==(const TProjectFileKind&) const = default;
};

TProjectFileKind GetProjectFileKind(StringView fileName);
inline TProjectFileVersion GetProjectVersion(StringView fileName) { return GetProjectFileKind(fileName).Version; }

/// What `GetFileEncoding` names.
TEncoding DefaultProjectEncoding();

/// Every failure raises, so a project that is returned is never null. It has no file name yet.
class TProjectReader final : public TWeakReferencedObject {
 public:
  /// Raises for a kind that cannot be read.
  explicit TProjectReader(TProjectFileKind kind);

  TProjectFileVersion GetProjectVersion() const { return FKind.Version; }
  /// Whether what is loaded differs from its file, for having been upgraded.
  bool GetIsModified() const { return FKind.IsOlder(); }

  Ref<ICZProject> LoadFromFile(StringView fileName) const;
  /// For a compressed kind, the stream holds the unpacked entry.
  Ref<ICZProject> LoadFromStream(TStream& stream) const;

 private:
  /// `fileName` names the file in what the text format says about it.
  Ref<ICZProject> Load(TBytesView bytes, StringView fileName = {}) const;

  TProjectFileKind FKind;
};
using IProjectReader = TProjectReader;

enum class TXmlLayout { Compact, Pretty };

/// A failure raises with its reason, and an existing file stays as it was. The two XML formats take their encoding
/// from `GetFileEncoding`.
class TProjectWriter final : public TWeakReferencedObject {
 public:
  explicit TProjectWriter(TProjectFileKind kind) : FKind(kind) {}

  /// The XML format goes to the name with the extension ".czx8". The name of an older version raises, since its reader
  /// could not load the result.
  void WriteToFile(ICZProject& project, const Os::TGuardedPath& fileName,
                   TEncoding encoding = DefaultProjectEncoding()) const;
  /// Makes no archive.
  void WriteToStream(ICZProject& project, TStream& stream, TEncoding encoding = DefaultProjectEncoding(),
                     TXmlLayout layout = TXmlLayout::Compact) const;

 private:
  TProjectFileKind FKind;
};
using IProjectWriter = TProjectWriter;

struct TProjectReaderFactory {
  /// Raises "Invalid project file format" for an extension that is not listed above.
  static Ref<IProjectReader> CreateReader(StringView fileName);
};

struct TProjectWriterFactory {
  /// Never fails: any other extension gets the text format.
  static Ref<IProjectWriter> CreateWriter(StringView fileName);
};

}  // namespace Norvik::Core
