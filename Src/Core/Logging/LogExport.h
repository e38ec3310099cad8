#pragma once

#include "Core/Logging/ArchiveSchema.h"

namespace Norvik::Core {

/// The whole build, or every instance of the target or action with the id `ID`.
struct TExportScope {
  TLogType Type{TLogType::Build};
  StringView ID;
  TChildActions Children{TChildActions::Include};
};

/// Writes a part of a build as UTF-8 with a mark, and answers the file's name. It holds one row and one message at a
/// time, and does not recurse.
String ExportLog(Sql::TDatabase& database, const TCZBuildHistoryItem& build, const TLogExport& request,
                 const TExportScope& scope);

}  // namespace Norvik::Core
