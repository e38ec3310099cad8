#include "PlugIns/DotNetFrameWork/Pages.h"

#include "PlugIns/DotNetFrameWork/NDoc/NDocOptions.h"

namespace Norvik::DotNetFrameWork {

void NDocOptionsFrame(TPageBuilder& page) {
  page.Name(u"NDoc");
  constexpr StringView Console = u"NDoc Console (NDocConsole.exe)|ndocconsole.exe";
  ToolLocations(page, u"NDoc location",
                {{u"NDoc 1.2", u"NDocLocation", Console}, {u"NDoc 1.3", u"NDoc13Location", Console}});
  page.Radios(u"Default NDoc version", u"DefaultNDocVer",
              {{u"NDoc 1.2", TNDocVersion::NDoc12}, {u"NDoc 1.3", TNDocVersion::NDoc13}});
}

}  // namespace Norvik::DotNetFrameWork
