#pragma once

// How the options reach a repository, for the URL that they compose.

#include "Platform/Rtl/Enum.h"

namespace Norvik::SubversionPackage {

CZ_ENUM(TSVNAccessMethod, amFile, amHttp, amHttps, amSvn);
CZ_ENUM(TSVNCompressionLevel, cl0, cl1, cl2, cl3, cl4, cl5, cl6, cl7, cl8, cl9);

}  // namespace Norvik::SubversionPackage
