#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

void NUnitOptionsFrame(TPageBuilder& page) {
  page.Name(u"NUnit");
  ToolLocations(page, u"NUnit location",
                {{u"Version 2.6", u"NUnitLocation", u"NUnit 2.6 (nunit-console.exe)|nunit-console.exe"},
                 {u"Version 3.0", u"NUnit30Location", u"NUnit 3.0 (nunit-console.exe)|nunit3-console.exe"}});
}

}  // namespace Norvik::DotNetFrameWork
