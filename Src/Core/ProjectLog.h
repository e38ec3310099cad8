#pragma once

#include <functional>

#include "Core/Logging/BuildHistoryCollection.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Stepping/LogReceiver.h"

namespace Norvik::Core {

/// The log archive of a project could not be used.
CZ_EXCEPTION(ECZLogFileException, Exception);

/// The archive beside a project. One that earlier versions named is still found.
String GetLogFileName(StringView projectFile, TProjectFileVersion version = cCurrentProjectFileVersion);

/// The folder that the project's ".czlcfg" names for this host and user. It is expanded, and made when it is missing;
/// an entry for which that cannot be done gives way to the next.
std::optional<String> FindConfiguredLogFolder(StringView projectFile, const std::function<String(StringView)>& expand);

/// The log of a top-level application instance: its archive, the receiver that writes to it and the history that reads
/// it. Nothing that was posted is lost when the file is closed or changed, and a temporary file goes when it is closed.
class TProjectLog {
 public:
  explicit TProjectLog(IRunnerApplication& application);
  TProjectLog(const TProjectLog&) = delete;
  TProjectLog& operator=(const TProjectLog&) = delete;
  ~TProjectLog();

  const Ref<ICZLogArchive> Archive;
  const Ref<ICZLogReceiver> Receiver;
  const Ref<ICZBuildHistoryCollection> History;

  /// Both raise `ECZLogFileException`; the first also for a file that cannot be written.
  void Open(StringView fileName, const TDBProgressCallback& upgradeProgress);
  void OpenTemporary();
  /// Goes on in a copy, which replaces any file of that name.
  void MoveTo(StringView fileName);
  void Close();

  bool IsTemporary() const { return !FTmpFile.empty(); }
  std::optional<TCZBuildHistoryItem> GetLatestBuild();

 private:
  /// Answers the reason of a failure.
  std::optional<String> TryOpen(StringView fileName, const TDBProgressCallback& upgradeProgress = {});
  void DeleteTemporaryLogFile();

  String FTmpFile;
};

}  // namespace Norvik::Core
