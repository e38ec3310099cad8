#include "Core/Logging/LogItems.h"

#include <algorithm>

namespace Norvik::Core {

TDateTime EndTimeOrNow(TDateTime endTime) {
  constexpr TDateTime MinDateTime{-657434};  // 0100-01-01
  return endTime == TDateTime{} || endTime == MinDateTime ? Now() : endTime;
}

TDateTime RunTimeBetween(TDateTime start, TDateTime end) {
  return MilliSecondsToDateTime(std::max<int64_t>(0, DateTimeToMilliSeconds(end) - DateTimeToMilliSeconds(start)));
}

}  // namespace Norvik::Core
