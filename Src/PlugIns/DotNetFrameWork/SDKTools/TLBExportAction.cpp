#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Writes the type library of an assembly.
class TTLBExportAction final : public TCZDotNetAction {
  CZ_CLASS(TTLBExportAction, TCZDotNetAction)
 public:
  String OutputFile;
  String AssemblyName;
  bool NoLogo{false};
  bool Silent{false};
  /// The file that gives the capitalisation of names.
  String NamesCaseFile;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), AssemblyName); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"TLBExp.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using T = TTLBExportAction;

void TTLBExportAction::Describe(TClassBuilder<TTLBExportAction>& self) {
  self.StoredAs(u"action.tlb.export")
      .Action({.Name = u"Type Library Export", .HelpTopic = 2730, .QuickHelp = u"Plugins\\DotNetTLBExport.html"});
  CZ_PROPERTY(self, OutputFile).Writes();
  CZ_PROPERTIES(self, AssemblyName, NoLogo, Silent, NamesCaseFile);
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.OutputFile.empty(); }, u"Output filename", u"Output filename has not been set"},
    {[](const T& self) { return self.AssemblyName.empty(); }, u"Assembly", u"Assembly name has not been set"},
};

bool TTLBExportAction::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

const TSwitch<T> Switches[] = {
    {{}, always, &T::AssemblyName, {u"AssemblyName", TWrites::No}, TRequired::Yes, TQuoted::qtDouble, Os::AbsolutePath},
    {.Name = u"/out:",
     .IsOn = always,
     .Value = &T::OutputFile,
     .Caption = {u"OutputFile", TWrites::Yes},
     .Required = TRequired::Yes,
     .Quoted = TQuoted::qtDouble,
     .Shape = Os::AbsolutePath},
    {u"/nologo", &T::NoLogo},
    {u"/silent", &T::Silent},
    {u"/names:",
     always,
     &T::NamesCaseFile,
     {u"NamesCaseFile", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble,
     Os::AbsolutePath},
};

bool TTLBExportAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep = u"";
  return AddSwitches(commandLine, *this, Switches, SwitchExpander());
}

}  // namespace

const TClassInfo& TLBExportAction() { return TTLBExportAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
