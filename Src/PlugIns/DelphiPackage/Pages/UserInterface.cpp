/*
 * Gathers into one call the package's registrations of its version wizard, its compiler editors
 * and the Pascal Analyzer options page, and ends with the warning list file.
 */
#include "Core/Options/OptionsService.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {

void RegisterUserInterface() {
  RegisterVersionWizard();
  RegisterCompilerEditors();
  RegisterResourceCompilerEditors();
  OptionsService().RegisterOptionPages(TPALOptions::Class(), {PALOptionsFrame});
  EnsureWarningListFile();
}

}  // namespace Norvik::DelphiPackage
