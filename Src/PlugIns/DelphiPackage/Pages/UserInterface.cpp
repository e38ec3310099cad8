#include "Core/Actions/ActionService.h"
#include "PlugIns/DelphiPackage/Compile/CompilerWarnings.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {
namespace {

/// The pages of an action, in the order of their tabs.
struct TPageRow {
  const TClassInfo& (*Class)();
  std::vector<TPropertyPageClass> Pages;
};

std::vector<TPageRow> PageRows() {
  return {
      {DelphiCompilerAction,
       {DelphiProjectPage, DelphiCompilerPage, DelphiLinkerFrame, DelphiDirFrame, DelphiVersionInfoFrame,
        DelphiResourceCompilerFrame, PlatformSDKFrame, CBuilderOutputFrame}},
      {BorlandResourceCompilerAction, {ResourceCompilerFrame}},
      {PALAction, {PALActionFrame}},
      {BPGFileIterator, {BPGFileIteratorFrame}},
      {DUnitAction, {DUnitFrame}},
      {DUnitXAction, {DUnitXFrame}},
  };
}

}  // namespace

void RegisterUserInterface() {
  RegisterVersionWizard();
  for (const TPageRow& row : PageRows()) ActionService()->RegisterPropertyPages(row.Class(), row.Pages);
  RegisterCompilerEditors();
  RegisterResourceCompilerEditors();
  OptionsService().RegisterOptionPages(TPALOptions::Class(), {PALOptionsFrame});
  EnsureWarningListFile();
}

}  // namespace Norvik::DelphiPackage
