#pragma once

#include "Core/Pages/PageBuilder.h"
#include "PlugIns/JavaPackage/Package.h"

namespace Norvik::JavaPackage {

// Compiler
void JavaCompFrame(TPageBuilder& page);
void JavaCustFrame(TPageBuilder& page);
/// These two edit the settings of their compiler, within the page "Custom Settings".
void JikesSettingFrame(TPageBuilder& page);
void BCJSettingFrame(TPageBuilder& page);

// Ant
void AntFrame(TPageBuilder& page);
void AntLogFrame(TPageBuilder& page);

// Options
void JDKOptFrame(TPageBuilder& page);
void AntOptionsFrame(TPageBuilder& page);

}  // namespace Norvik::JavaPackage
