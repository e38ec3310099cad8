#pragma once

#include "Platform/VBScript/Syntax.h"

namespace Norvik::VBScript {

enum class TSourceKind { Statements, Expression };

/// Raises `EVBScriptError`. Recent texts are cached.
std::shared_ptr<const TScript> Compile(StringView text, TSourceKind kind);

}  // namespace Norvik::VBScript
