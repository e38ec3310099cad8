#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

void SandCastleOptionsFrame(TPageBuilder& page) {
  page.Name(u"SandCastle Options");
  ToolLocations(
      page, u"SandCastle location",
      {{u"MRefBuilder location", u"MRefBuilderPath", u"MRefBuilder.exe|MRefBuilder.exe|All Files|*.*"},
       {u"BuildAssembler location", u"BuildAssemblerPath", u"BuildAssembler.exe|BuildAssembler.exe|All Files|*.*"},
       {u"XslTransform location", u"XslTransformPath", u"XslTransform.exe|XslTransform.exe|All Files|*.*"}});
}

}  // namespace Norvik::DotNetFrameWork
