#pragma once

#include "Platform/Rtl/DateTime.h"

namespace Norvik::Yaml {

/// Between ISO 8601 texts and date-times. A text without a zone is local time. The empty text and the value 0 stand
/// for each other. A text that is no date raises.
struct TYAMLDateUtils {
  static TDateTime ISO8601StrToLocalDateTime(StringView text);
  static TDateTime ISO8601StrToUTCDateTime(StringView text);
  static String LocalDateToISO8601Str(TDateTime local);
  static String UTCDateToISO8601Str(TDateTime utc);
};

}  // namespace Norvik::Yaml
