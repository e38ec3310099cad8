#pragma once

// What the log archive shares with the folders below it.

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {

/// The archive could not commit what was logged.
CZ_EXCEPTION(ECZLogErrorException, Exception);

CZ_ENUM(TExportFormat, efXML, efHTML, efText);
CZ_ENUM(TLogExportHTMLStyle, Flat, Tree, Custom);
CZ_ENUM(TLogExportHtmlTheme, Dark, Light, Unset);

CZ_ENUM(TCZLogExportOption, eoErrorActionsOnly, eoIncludeHiddedActions, eoIncludeActionOutput, eoIncludeActionType,
        eoIncludeActionStartTime, eoIncludeActionEndTime, eoIncludeActionRunTime, eoIncludeXMLRoot, eoIncludeSummary,
        eoIncludeHeading, eoExportFromRoot, eoExportFromTarget, eoIncludeLineNumbers, eoIncludeSearch);
using TCZLogExportOptions = TSet<TCZLogExportOption>;

/// How many builds failed and succeeded under one label: a weekday, a month, an hour.
struct TStatsObj {
  String Item;
  int32_t Fail{0};
  int32_t Success{0};

  bool operator==(const TStatsObj&) const = default;
};
using TStatsList = std::vector<TStatsObj>;

}  // namespace Norvik::Core
