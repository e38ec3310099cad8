#pragma once

#include "Core/ScriptObjects/ScriptEngine.h"

namespace Norvik::Core {

/// All that tells Python and PowerShell apart.
struct TManagedLanguageRow {
  StringView Language;
  /// Is looked for in PATH.
  StringView Program;
  /// Those before the host script, with blanks between them.
  StringView Options;
  StringView HostScript;
  StringView NotInstalled;
  /// What stands before an expression to make it the result.
  StringView Assignment;
  bool (*ToCondition)(const Variant& result);
  /// The headings that editors show.
  String (*EventHeader)(StringView name, std::span<const String> parameters);
  String (*DefinitionHeader)(StringView name, StringView parameters);
};

/// False for false, Empty and Null, and true for everything else, even 0.
bool LenientBoolean(const Variant& value);

/// Registers PowerShell and Python with the engine provider. Nothing is looked for or started until a script runs.
void RegisterManagedScriptEngines();

}  // namespace Norvik::Core
