#pragma once

#include "Core/Logging/LogItems.h"
#include "Platform/Sql/Database.h"

namespace Norvik::Core {

inline constexpr StringView UpgradeProgressText = u"Upgrading Log File...";

/// Brings an archive of an older `version` to the present one. Each step is all or nothing, so an upgrade that was
/// interrupted goes on at the next opening. A step that the file's content breaks raises a database error that says
/// it is damaged.
void UpgradeDatabase(Sql::TDatabase& database, int version, const TDBProgressCallback& progress);

}  // namespace Norvik::Core
