#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Runs the assembly linker with the options that the user wrote, in the folder that the user named. The linker lies
/// in the framework's folder, or else in the SDK's.
class TALGenericAL final : public TCZDotNetAction {
  CZ_CLASS(TALGenericAL, TCZDotNetAction)
 public:
  String Options;
  String StartDir;

  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttBoth; }
  String GetDotNetTool() const override { return u"al.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetStartingDir(StringView) override { return NamedStartingFolder(*this, StartDir); }
};

void TALGenericAL::Describe(TClassBuilder<TALGenericAL>& self) {
  self.StoredAs(u"action.al.run")
      .Action({.Name = u"Run AL.EXE", .HelpTopic = 2750, .QuickHelp = u"Plugins\\DotNetAL.html"});
  self.Property(u"Options", &TALGenericAL::Options);
  self.Property(u"StartDir", &TALGenericAL::StartDir);
}

const TValidationRow<TALGenericAL> Checks[] = {
    {[](const auto& self) { return self.StartDir.empty(); }, u"Working folder", u"Working folder has not been set"},
};

bool TALGenericAL::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

const TSwitch<TALGenericAL> Switches[] = {
    {{},
     [](const auto&) { return true; },
     &TALGenericAL::Options,
     u"Options",
     TRequired::No,
     TQuoted::qtNone,
     OptionsOnOneLine},
};

bool TALGenericAL::GetCommandLine(ICommandLineBuilder& commandLine) {
  return AddSwitches(commandLine, *this, Switches, SwitchExpander());
}

}  // namespace

const TClassInfo& ALGenericAction() { return TALGenericAL::Class(); }

}  // namespace Norvik::DotNetFrameWork
