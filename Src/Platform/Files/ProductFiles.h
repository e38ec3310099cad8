#pragma once

// Where the product keeps its own files. Asking for a name creates nothing.

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// The product's folder for this user, and for the whole machine. Both end with a separator.
String GetProductUserFolder();
String GetProductMachineFolder();
/// This user's folder for what lasts only a session, below `XDG_RUNTIME_DIR`, ending with a separator; empty where
/// there is none.
String GetProductSessionFolder();

/// The machine-wide options file, and this user's.
String GetProductIniFileName();
String GetProductUserIniFileName();
String GetCZUserVariablesIniFileName();
String GetUserPersistentVarFile();

/// Whether the machine-wide options file can be written, or made.
bool IsCorzelleINIWritable();
/// The folder is made when it is missing. Empty when that fails.
String GetDefaultProjectDir();

/// Puts `text` at the top of the bug-report file in the temporary folder. It never raises.
void WriteBugReportFile(StringView text) noexcept;

}  // namespace Norvik::Os
