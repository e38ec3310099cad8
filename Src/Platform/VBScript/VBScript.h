#pragma once

// All that a host needs of the VBScript interpreter.

#include <memory>

#include "Platform/Automation/ScriptBackEnd.h"

namespace Norvik::VBScript {

std::unique_ptr<IScriptBackEnd> CreateBackEnd(IScriptHost& host);

/// The object of `New RegExp`, which is also the ProgID "VBScript.RegExp".
Ref<IDispatch> CreateRegExp();

}  // namespace Norvik::VBScript
