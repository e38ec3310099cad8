#pragma once

// All that a host needs of the JavaScript back end.

#include <memory>

#include "Platform/Automation/ScriptBackEnd.h"

namespace Norvik::JavaScript {

std::unique_ptr<IScriptBackEnd> CreateBackEnd(IScriptHost& host);

}  // namespace Norvik::JavaScript
