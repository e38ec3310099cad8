#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TRegAsmMode, asmRegister, asmUnregister, asmGenerateRegFile, asmGenAndRegTLB);

namespace {

using enum TRegAsmMode;

/// Registers an assembly for COM, or removes it; can write a registry script or a type library instead.
class TCZRegasmAction final : public TCZDotNetAction {
  CZ_CLASS(TCZRegasmAction, TCZDotNetAction)
 public:
  TRegAsmMode RegAsmMode{asmRegister};
  String AssemblyPath;
  String ExportToTLB;
  String GenRegFile;
  bool Codebase{false};
  bool Registered{false};
  /// Stored only.
  String AsmPath;
  bool NoLogo{false};
  bool Silent{false};
  bool Verbose{false};
  /// Also unregisters the type library when unregistering.
  bool UnregisterTlb{false};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), AssemblyPath); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"Regasm.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using T = TCZRegasmAction;

void TCZRegasmAction::Describe(TClassBuilder<TCZRegasmAction>& self) {
  self.StoredAs(u"action.regasm.run")
      .Action({.Name = u"Register Assembly in COM [REGASM]",
               .HelpTopic = 2710,
               .QuickHelp = u"Plugins\\DotNetRegASM.html"});
  CZ_PROPERTIES(self, RegAsmMode, AssemblyPath, ExportToTLB, GenRegFile, Codebase, Registered, AsmPath, NoLogo, Silent,
                Verbose, UnregisterTlb);
  self.About(u"ExportToTLB").Writes();
  self.About(u"GenRegFile").Writes();
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.AssemblyPath.empty(); }, u"Assembly", u"Assembly has not been set"},
    {[](const T& self) { return self.RegAsmMode == asmGenerateRegFile && self.GenRegFile.empty(); }, u"Reg File",
     u"Reg file has not been set"},
    {[](const T& self) { return self.RegAsmMode == asmGenAndRegTLB && self.ExportToTLB.empty(); }, u"Type Library File",
     u"Type Library file has not been set"},
};

bool TCZRegasmAction::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

/// The files that the tool writes: the registry script, or the type library that it exports and registers.
bool WritesRegFile(const T& self) { return self.RegAsmMode == asmGenerateRegFile; }
bool WritesTlb(const T& self) { return self.RegAsmMode == asmGenAndRegTLB; }

const TSwitch<T> Switches[] = {
    {{}, always, &T::AssemblyPath, {u"Assembly", TWrites::No}, TRequired::Yes, TQuoted::qtDouble, Os::AbsolutePath},
    {u"/unregister", [](const T& self) { return self.RegAsmMode == asmUnregister; }},
};

const TSwitch<T> Files[] = {
    {.Name = u"/regfile", .IsOn = WritesRegFile, .Value = &T::GenRegFile, .Caption = {u"Reg File", TWrites::Yes}},
    {.Name = u"/tlb", .IsOn = WritesTlb, .Value = &T::ExportToTLB, .Caption = {u"Tlb File", TWrites::Yes}},
    // Unregistering removes the library's registration: the file is the one that exporting wrote, judged alike.
    {.Name = u"/tlb",
     .IsOn = [](const T& self) { return self.RegAsmMode == asmUnregister && self.UnregisterTlb; },
     .Value = &T::ExportToTLB,
     .Caption = {u"Tlb File", TWrites::Yes}},
};

const TSwitch<T> Options[] = {
    {u"/codebase", &T::Codebase}, {u"/registered", &T::Registered}, {u"/nologo", &T::NoLogo},
    {u"/silent", &T::Silent},     {u"/verbose", &T::Verbose},
};

bool TCZRegasmAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep = u"";
  const TSwitchExpander expand = SwitchExpander();
  if (!AddSwitches(commandLine, *this, Switches, expand)) return false;
  // A switch whose file expands to nothing stands alone.
  for (const TSwitch<T>& row : Files) {
    if (!row.IsOn(*this)) continue;
    const std::optional<Os::TGuardedPath> file = expand.Output(row.Caption.Text, row.Value(*this), TRequired::No);
    if (!file) return false;
    if (file->Path().empty()) {
      commandLine.AddArgument(row.Name, {}, TQuoted::qtNone);
    } else {
      commandLine.AddOutputArgument(row.Name + u":", file->Absolute(), TQuoted::qtDouble);
    }
  }
  AddSwitches(commandLine, *this, Options);
  return true;
}

}  // namespace

const TClassInfo& RegasmAction() { return TCZRegasmAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
