#pragma once

#include "Core/Logging/BuildRecorder.h"
#include "Core/Logging/LogArchive.h"

namespace Norvik::Core {

/// One open archive file, at the present version. Its owner holds the lock file and serialises the calls.
class TArchiveFile {
 public:
  /// Creates the tables in a file that is missing or has none, and upgrades an older one.
  TArchiveFile(StringView fileName, TLogAccess access, const TDBProgressCallback& progress);

  /// The message for a file that cannot be opened.
  static String OpenFailureText(StringView fileName, StringView reason);

  Sql::TDatabase& Database() { return FDatabase; }
  TBuildRecorder& Recorder() { return FRecorder; }

  /// Tests again whether the file may be written, and records the build if so.
  void StartBuild(const TLogBuildStart& start);
  /// Ends the current build, if any, and deletes all but the newest `maxBuilds`.
  void EndBuild(const TLogBuildEnd& end, int maxBuilds);

  // Each of these is all or nothing, and does nothing in a read-only file.
  void DeleteAllData();
  void DeleteBuildLog(StringView buildID);
  void Pack(const TDBProgressCallback& progress);

 private:
  bool IsWritable() const;
  void DeleteRowsOf(StringView buildID);

  const String FFileName;
  const TLogAccess FAccess;
  Sql::TDatabase FDatabase;
  TBuildRecorder FRecorder{FDatabase};
};

}  // namespace Norvik::Core
