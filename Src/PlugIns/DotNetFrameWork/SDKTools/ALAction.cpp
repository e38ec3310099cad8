#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Runs the assembly linker with the options that the user wrote, in the folder that the user named. The linker lies
/// in the framework's folder, or else in the SDK's.
class TALGenericAL final : public TCZGenericToolAction {
  CZ_CLASS(TALGenericAL, TCZGenericToolAction)
 public:
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttBoth; }
  String GetDotNetTool() const override { return u"al.exe"; }
};

void TALGenericAL::Describe(TClassBuilder<TALGenericAL>& self) {
  self.StoredAs(u"action.al.run")
      .Action({.Name = u"Run AL.EXE", .HelpTopic = 2750, .QuickHelp = u"Plugins\\DotNetAL.html"});
}

}  // namespace

const TClassInfo& ALGenericAction() { return TALGenericAL::Class(); }

}  // namespace Norvik::DotNetFrameWork
