#pragma once

#include "PlugIns/CDBurner2/BurnerBaseAction.h"

namespace Norvik::CDBurner2 {

/// A step of Check CD Ready.
CZ_ENUM(TCheckDiscActionType, cdatNothing, cdatEject, cdatLoad, cdatWait5sec, cdatWait10sec, cdatWait30sec,
        cdatWait60sec, cdatCheckDiscReady_Fail, cdatCheckDiscReady_NoFail);

}  // namespace Norvik::CDBurner2
