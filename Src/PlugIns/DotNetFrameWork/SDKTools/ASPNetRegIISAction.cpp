#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Runs the ASP.NET IIS registration tool with the options that the user wrote. The tool answers a wrong option with
/// its usage and exit code 0, so what it prints decides too.
class TASPIISRegGeneric final : public TCZGenericToolAction {
  CZ_CLASS(TASPIISRegGeneric, TCZGenericToolAction)
 public:
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"Aspnet_regiis.exe"; }

 protected:
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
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
  std::atomic<bool> FRunGood{false};
};

void TASPIISRegGeneric::Describe(TClassBuilder<TASPIISRegGeneric>& self) {
  self.StoredAs(u"action.aspnetregiis.run")
      .Action({.Name = u"ASP.Net IIS Registration", .HelpTopic = 2760, .QuickHelp = u"Plugins\\DotNetASPIISReg.html"});
}

bool TASPIISRegGeneric::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  FRunGood = true;
  return true;
}

}  // namespace

const TClassInfo& ASPNetRegIISAction() { return TASPIISRegGeneric::Class(); }

}  // namespace Norvik::DotNetFrameWork
