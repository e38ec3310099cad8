#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Runs the ASP.NET IIS registration tool with the options that the user wrote. The tool answers a wrong option with
/// its usage and exit code 0, so what it prints decides too.
class TASPIISRegGeneric final : public TCZDotNetAction {
  CZ_CLASS(TASPIISRegGeneric, TCZDotNetAction)
 public:
  String Options;
  String StartDir;

  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"Aspnet_regiis.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetStartingDir(StringView) override { return NamedStartingFolder(*this, StartDir); }
  void OnStdOutData(IProcess& process, StringView data) override {
    Inherited::OnStdOutData(process, data);
    if (data.find(u"Invalid arguments") != StringView::npos ||
        data.find(u"ASP.NET REGISTRATION OPTIONS") != StringView::npos)
      FRunGood = false;
  }
  void OnStdErrData(IProcess& process, StringView data) override {
    Inherited::OnStdErrData(process, data);
    FRunGood = false;
  }
  bool InterpretResult(int exitCode) override { return exitCode == 0 && FRunGood; }

 private:
  std::atomic<bool> FRunGood = false;
};

using T = TASPIISRegGeneric;

void TASPIISRegGeneric::Describe(TClassBuilder<TASPIISRegGeneric>& self) {
  self.StoredAs(u"action.aspnetregiis.run")
      .Action({.Name = u"ASP.Net IIS Registration", .HelpTopic = 2760, .QuickHelp = u"Plugins\\DotNetASPIISReg.html"});
  self.Property(u"Options", &T::Options);
  self.Property(u"StartDir", &T::StartDir);
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.StartDir.empty(); }, u"Working folder", u"Working folder has not been set"},
};

bool TASPIISRegGeneric::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

const TSwitch<T> Switches[] = {
    {{}, [](const T&) { return true; }, &T::Options, u"Options", TRequired::No, TQuoted::qtNone, OptionsOnOneLine},
};

bool TASPIISRegGeneric::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!AddSwitches(commandLine, *this, Switches, SwitchExpander())) return false;
  FRunGood = true;
  return true;
}

}  // namespace

const TClassInfo& ASPNetRegIISAction() { return TASPIISRegGeneric::Class(); }

}  // namespace Norvik::DotNetFrameWork
