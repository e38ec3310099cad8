#pragma once

// Projects of the text format, and the program that runs them, for the tests that start czcmd.

#include <algorithm>
#include <string>

#include "Platform/Rtl/String.h"
#include "Support/Sandbox.h"

namespace Norvik::Console {

/// An object of the text format, whose `body` has ";" for line breaks.
inline std::string Object(const std::string& type, std::string body = {}) {
  std::ranges::replace(body, ';', '\n');
  return type + "\nbegin\n" + body + "\nend\n";
}

/// The program, quoted for a shell, with a blank after it.
inline std::string Program() { return "'" + ToUtf8(Testing::BinaryPath(u"czcmd")) + "' "; }

}  // namespace Norvik::Console
