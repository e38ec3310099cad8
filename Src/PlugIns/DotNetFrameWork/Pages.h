#pragma once

// The property pages of the package, for Registration.cpp. Each page lies beside its action.

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

// Base: the choice of the framework or SDK version and of the 64-bit tools, which the pages of .NET tools build on.
void DotNetToolBaseFrame(TPageBuilder& page);
void DotNetToolGenericVersionFrame(TPageBuilder& page);

// AssemblyInfo
void AssemblyInfoUpdaterFrame(TPageBuilder& page);
void AssemblyInfoUpdaterEntriesFrame(TPageBuilder& page);
void AssemblyInfoToPropSetFrame(TPageBuilder& page);

// MSBuild
void MSBuildProjectFrame(TPageBuilder& page);
void MSBuildPropertyFrame(TPageBuilder& page);

/// A check box that is ticked while an architecture property is `ta64`.
Ui::TCheck& Use64Bit(TPageBuilder& page, StringView caption, StringView property);

}  // namespace Norvik::DotNetFrameWork
