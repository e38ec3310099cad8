#pragma once

// Counts over the builds that have ended, deleted ones too.

#include "Core/Logging/LogItems.h"
#include "Platform/Sql/Database.h"

namespace Norvik::Core {

TBuildSuccessRatio CountBuildResults(Sql::TDatabase& database, TBuildPeriod period);
TStatsList CountBuildsBy(Sql::TDatabase& database, TBuildStatsType type, TBuildResults results, TBuildPeriod period);

}  // namespace Norvik::Core
