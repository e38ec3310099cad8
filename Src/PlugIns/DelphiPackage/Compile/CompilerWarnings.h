#pragma once

// The compiler's warnings: their names, what each is about, whether it is on by default and how the older project
// files name them, in the order of the IDE's lists. A ".dproj" names them ("DCC_UNSAFE_TYPE"), and the option file
// gets a line for each that a compile changes ("-w-UNSAFE_TYPE").

#include <span>

#include "Platform/Rtl/StringList.h"
#include "PlugIns/DelphiPackage/Projects/ProjectSettingsTable.h"

namespace Norvik::DelphiPackage {

struct TCompilerWarning {
  StringView Name;
  StringView Description;
  bool On;
  /// The key of the ".dof" and ".bdsproj" files; none for a warning that only a ".dproj" knows.
  StringView Key;
  /// The oldest generation of project file that has the warning.
  TProjectFileKind Since;
};

std::span<const TCompilerWarning> CompilerWarnings();

/// "DelphiCompilerWarnings.txt" beside the host program, which a user may edit.
String WarningListFileName();
/// One line a warning: "-w+NAME=description|1", with the prefix and digit of the default (0 off, 1 on, 2 error).
TStringList WarningListOfTable();
/// The lines of the file, or those of the table when there is none.
TStringList ReadWarningList();
/// Writes the table's file where there is none; a folder that cannot take it is left as it is.
void EnsureWarningListFile();

}  // namespace Norvik::DelphiPackage
