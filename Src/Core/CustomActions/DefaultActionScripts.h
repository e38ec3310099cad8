#pragma once

// The text that a script action's event starts with, from "DefaultActionScripts.xml" beside the program.

#include <array>
#include <map>

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The file as it was read, once for the process.
class TCZDefaultActionScriptProvider {
 public:
  /// Reads the file, and raises "Error loading DefaultActionScripts.xml : " and the parser's reason.
  explicit TCZDefaultActionScriptProvider(StringView fileName);

  /// Empty when the file has no such script. The three match exactly, with case.
  String GetDefaultScript(StringView language, StringView actionType, StringView scriptName) const;

 private:
  /// By language, action type and script name.
  std::map<std::array<String, 3>, String> FScripts;
};

/// Of the file beside the program, made at the first call. One that fails leaves the next call to try again.
const TCZDefaultActionScriptProvider& CZDefaultActionScriptProvider();

}  // namespace Norvik::Core
