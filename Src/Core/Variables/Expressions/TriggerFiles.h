#pragma once

#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

/// One file whose change in version control started the build.
class TCZTriggerFileInfo final : public TPersistent {
  CZ_CLASS(TCZTriggerFileInfo, TPersistent)
 public:
  TCZTriggerFileInfo(StringView fileName, StringView version, StringView userName, StringView action,
                     StringView comment)
      : FileName(fileName), Version(version), UserName(userName), Action(action), Comment(comment) {}

  const String FileName;
  const String Version;
  const String UserName;
  const String Action;
  const String Comment;

  /// "file|action|user|comment".
  String ToString() const;
  /// The item as a trigger file holds it.
  String ToXMLString() const;
};

using ICZTriggerFileInfo = TCZTriggerFileInfo;

/// The files that triggered the build. Any thread may use it.
class TCZTriggerFiles final : public TPersistent {
  CZ_CLASS(TCZTriggerFiles, TPersistent)
 public:
  /// Replaces the items. False for a missing file, which changes nothing, and for one that is not well-formed, which
  /// leaves the list empty. Raises for a file that cannot be read, as one beyond `Os::ReadBounds::TriggerList`, which
  /// changes nothing.
  bool LoadFromFile(StringView fileName);
  void Add(StringView fileName, StringView version, StringView userName, StringView action, StringView comment);
  /// Removes the items; the two names stay.
  void Clear();

  int GetCount() const;
  /// Null for an index outside the list.
  Ref<ICZTriggerFileInfo> GetItem(int index) const;
  /// Of the trigger file that was loaded last.
  String GetFileName() const;
  String GetTriggerName() const;
  /// One item a line.
  String ToString() const;

 private:
  mutable std::mutex FLock;
  std::vector<Ref<ICZTriggerFileInfo>> FItems;
  String FFileName;
  String FTriggerName;
};

using ICZTriggerFiles = TCZTriggerFiles;

/// The process-wide list, which is empty at first.
Ref<ICZTriggerFiles> TriggerFiles();
/// Releases that list.
void ShutDownTriggerFiles();

}  // namespace Norvik::Core
