#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

void NAntOptionsFrame(TPageBuilder& page) {
  page.Name(u"NAnt");
  ToolLocations(page, u"NAnt location", {{{}, u"NAntLocation", u"NAnt (nant.exe)|nant.exe"}});
}

}  // namespace Norvik::DotNetFrameWork
