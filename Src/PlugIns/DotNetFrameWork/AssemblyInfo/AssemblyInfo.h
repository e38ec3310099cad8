#pragma once

// Rewrites assembly attributes such as AssemblyVersion in the sources of .NET projects: a caller queues names with new
// values, and each file's one-line attributes get them; those that were not found are added in a marked block. The
// language is never parsed: one pattern for each family finds the start of an attribute, and a scanner that knows the
// language's string literals finds where its value and the line's code end. The rest of the file stays as it is.

#include "Core/Classes/Persistent.h"
#include "Core/Classes/RunStatus.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::DotNetFrameWork {

using namespace Core;

CZ_ENUM(TNorvikAssemblyInfoLanguage, alPascal, alCSharp, alVB, alCPP, alOther, alJSharp, alFSharp, alNil);

class TNorvikAssemblyInfo;
/// How a family of languages writes attributes.
struct TAssemblyInfoSyntax;

/// What the caller of a rewriter hears, and where it may change a value.
class INorvikAssemblyInfoCallBack {
 public:
  /// Before a file is read: the caller may still queue or remove attributes.
  virtual void OnProcessFile(StringView fileName, TNorvikAssemblyInfo& updater) = 0;
  /// Progress, and why a file was refused.
  virtual void AssemblyInfoProcessMessage(StringView text, TStatusTag tag) = 0;
  /// For each attribute found, with the value about to be written: the one queued, else the one found as it is
  /// written, quotes and all.
  virtual void AssemblyInfoProcessEntry(StringView fileName, StringView entryName, String& entryValue) = 0;

 protected:
  ~INorvikAssemblyInfoCallBack() = default;
};

class TNorvikAssemblyInfo final : public TPersistent {
  CZ_CLASS(TNorvikAssemblyInfo, TPersistent)
 public:
  /// Not owned: the caller outlives its use of the rewriter.
  void SetCallBack(INorvikAssemblyInfoCallBack* callBack) { FCallBack = callBack; }
  /// A value replaces that of a queued name (the case of names does not count); an empty value queues its name again.
  void AddEntry(StringView name, StringView value, bool isQuoted);
  void RemoveEntry(StringView name);

  /// Rewrites one file, and empties the queue. False, with a message, for a file that is missing, read-only or cannot
  /// be backed up first (as the name plus ".bak"); nothing is then written.
  bool ProcessFile(const Os::TGuardedPath& fileName, bool backupFile, bool updateOnly) {
    return Process(fileName, &fileName, backupFile, updateOnly);
  }
  /// Reads one file for the callback, and empties the queue: it neither checks the file's mode nor backs it up nor adds
  /// attributes.
  bool ScanFile(StringView fileName) { return Process(fileName, nullptr, false, false); }
  /// The same on lines in memory, with the language of `fileName`; whether anything changed. Attributes are added only
  /// when none changed.
  bool TestFile(TStringList& lines, StringView fileName, bool updateOnly);
  bool TestLine(String& text, StringView fileName, bool updateOnly);

 private:
  /// `target` is the file as the guard judged it, when it is written.
  bool Process(StringView fileName, const Os::TGuardedPath* target, bool backupFile, bool updateOnly);
  struct TEntry {
    String Name;
    String Value;
    bool IsQuoted{true};
  };
  struct TAttribute;

  void SetLanguage(StringView fileName);
  std::vector<TAttribute> FindAttributes(StringView code) const;
  /// Whether the line changed.
  bool RewriteLine(String& line);
  bool RewriteLines(TStringList& lines);
  void AppendEntries(TStringList& lines);
  std::vector<TEntry>::iterator FindEntry(StringView name);
  void Message(StringView text, TStatusTag tag = TStatusTag::Information) {
    if (FCallBack) FCallBack->AssemblyInfoProcessMessage(text, tag);
  }

  INorvikAssemblyInfoCallBack* FCallBack{nullptr};
  std::vector<TEntry> FNewEntries;
  const TAssemblyInfoSyntax* FLanguage{nullptr};
  String FFileName;
  String FFileExt;
  /// Where Pascal files get new attributes; -1 until a line is found.
  int FInsertLine{-1};
};
using INorvikAssemblyInfoUpdater = TNorvikAssemblyInfo;

Ref<INorvikAssemblyInfoUpdater> NewAssemblyInfoUpdater();

}  // namespace Norvik::DotNetFrameWork
