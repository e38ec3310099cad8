#include "Core/Actions/ActionService.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {
namespace {

/// The pages of an action, in the order of their tabs.
struct TPageRow {
  const TClassInfo& (*Class)();
  std::vector<TPropertyPageClass> Pages;
};

std::vector<TPageRow> PageRows() {
  return {
      {DelphiCompilerAction, {DelphiProjectPage}},
  };
}

}  // namespace

void RegisterUserInterface() {
  for (const TPageRow& row : PageRows()) ActionService()->RegisterPropertyPages(row.Class(), row.Pages);
}

}  // namespace Norvik::DelphiPackage
