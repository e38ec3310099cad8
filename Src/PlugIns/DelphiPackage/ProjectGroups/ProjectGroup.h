#pragma once

// The projects of a ".bpg" project group, the make file form in which the IDE keeps a group:
//
//     PROJECTS = App.exe Pkg.bpl \     (the backslash carries it on)
//       Tool.exe
//     #----------------------------------------------
//     default: $(PROJECTS)
//     App.exe: Src\App.dpr
//       $(DCC)
//
// The PROJECTS definition names the targets, in order; a rule "target: source" after it replaces its target by the
// source, made absolute against the group's folder. A target that no rule names stays as it is.

#include <vector>

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/String.h"

namespace Norvik::DelphiPackage {

CZ_EXCEPTION(EProjectGroupError, Exception);

/// The entries of a group's text, whose relative sources are `folder`'s. Raises `EProjectGroupError` when the text
/// ends inside the PROJECTS definition.
std::vector<String> ParseGroupItems(StringView text, StringView folder);
/// The entries of a group file. Raises when it cannot be read.
std::vector<String> GetGroupItems(StringView fileName);

}  // namespace Norvik::DelphiPackage
