#pragma once

// The installed versions of EurekaLog, a tool that builds Delphi and C++Builder projects with its exception tracing,
// and where its command-line compiler for an IDE lies. Each version's folder is the value "AppDir" of its key in the
// user's or the machine's registry file, found once, when first asked for.

#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::DelphiPackage {

/// The major version of EurekaLog: 6, 7 and 8 are known.
using TEurekaLogVersion = int;
/// An IDE's number as EurekaLog counts it: the `EurekaLog` column of the version table.
using TIDEVersion = int;
CZ_ENUM(TIDEPersonality, ipDelphi, ipCBuilder);
CZ_EXCEPTION(EEurekaLogPathsError, Exception);

// These two are false and empty below 6, and refuse a version above 8 with "Assertion failure".
bool ELExists(TEurekaLogVersion version);
/// The folder, ending with a delimiter; empty when the version is not installed.
String ELPath(TEurekaLogVersion version);

/// The command-line compiler of a EurekaLog version for an IDE: "ecc32.exe", or for C++Builder "emake.exe" where it
/// lies; empty when there is none.
String ELCompiler(TEurekaLogVersion version, TIDEVersion ide, TIDEPersonality personality);
/// 8, 7 or 6, the highest one installed; 8 when none is.
TEurekaLogVersion GetHighestInstalledEurekalogVersion();
/// The BDS registry number of an IDE number from 8 on; raises `EEurekaLogPathsError` below.
int DelphiVerToBDSVer(TIDEVersion ide);

}  // namespace Norvik::DelphiPackage
