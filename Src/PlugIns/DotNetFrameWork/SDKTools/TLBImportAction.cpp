#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Turns a COM type library into an interop assembly.
class TTLBImportAction final : public TCZDotNetAction {
  CZ_CLASS(TTLBImportAction, TCZDotNetAction)
 public:
  String TypeLibraryName;
  String AssemblyOutFile;
  String Namespace;
  String AsmVersion;
  /// One assembly a line.
  TStringList References;
  String PublicKeyFile;
  String KeyFile;
  String KeyContainer;
  bool DelaySign{false};
  bool AllowUnsafe{false};
  bool NoLogo{false};
  bool Silent{false};
  bool Verbose{false};
  bool Primary{false};
  bool SysArray{false};
  bool Transform{false};
  bool StrictRef{false};
  /// The number of the library among the resources of its file.
  String ResourceID;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), TypeLibraryName); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"TLBImp.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using T = TTLBImportAction;

void TTLBImportAction::Describe(TClassBuilder<TTLBImportAction>& self) {
  self.StoredAs(u"action.tlb.import")
      .Action({.Name = u"Type Library Import", .HelpTopic = 2720, .QuickHelp = u"Plugins\\DotNetTLBImport.html"});
  CZ_PROPERTIES(self, TypeLibraryName);
  CZ_PROPERTY(self, AssemblyOutFile).Writes();
  CZ_PROPERTIES(self, Namespace, AsmVersion, References, PublicKeyFile, KeyFile, KeyContainer, DelaySign, AllowUnsafe,
                NoLogo, Silent, Verbose, Primary, SysArray, Transform, StrictRef, ResourceID);
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.TypeLibraryName.empty(); }, u"Type Library name",
     u"Type Library name has not been set"},
    {[](const T& self) { return self.AssemblyOutFile.empty(); }, u"Assembly",
     u"Assembly output filename has not been set"},
};

bool TTLBImportAction::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

const TSwitch<T> Names[] = {
    {.Name = u"/out:",
     .IsOn = always,
     .Value = &T::AssemblyOutFile,
     .Caption = {u"AssemblyOutFile", TWrites::Yes},
     .Quoted = TQuoted::qtDouble,
     .Shape = Os::AbsolutePath},
    {u"/namespace:", always, &T::Namespace, {u"Namespace", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"/asmversion:", always, &T::AsmVersion, {u"AsmVersion", TWrites::No}, TRequired::No, TQuoted::qtDouble},
};

const TSwitch<T> Keys[] = {
    {u"/publickey:",
     always,
     &T::PublicKeyFile,
     {u"PublicKeyFile", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble,
     Os::AbsolutePath},
    {u"/keyfile:", always, &T::KeyFile, {u"KeyFile", TWrites::No}, TRequired::No, TQuoted::qtDouble, Os::AbsolutePath},
    {u"/keycontainer:", always, &T::KeyContainer, {u"KeyContainer", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"/transform:DispRet", &T::Transform},
    {u"/delaysign", &T::DelaySign},
    {u"/unsafe", &T::AllowUnsafe},
    {u"/nologo", &T::NoLogo},
    {u"/silent", &T::Silent},
    {u"/verbose", &T::Verbose},
    {u"/primary", &T::Primary},
    {u"/sysarray", &T::SysArray},
    {u"/strictref", &T::StrictRef},
};

bool TTLBImportAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  commandLine.DefValueSep = u"";
  const std::optional<String> library = TryExpandExpression(u"TypeLibraryName", TypeLibraryName);
  if (!library) return false;
  const std::optional<String> resource = TryExpandExpression(u"Resource ID", ResourceID, TIfBlank::Allow);
  if (!resource) return false;
  // The tool's own form: the file, a backslash and the number.
  commandLine.AddArgument({}, Os::AbsolutePath(*library) + (resource->empty() ? u"" : u"\\" + *resource),
                          TQuoted::qtDouble);
  const TSwitchExpander expand = SwitchExpander();
  if (!AddSwitches(commandLine, *this, Names, expand)) return false;
  for (int i = 0; i < References.Count(); ++i) {
    const std::optional<String> reference =
        TryExpandExpression(u"Reference " + IntToStr(i + 1), References[i], TIfBlank::Allow);
    if (!reference) return false;
    if (!reference->empty()) commandLine.AddArgument(u"/reference:", Os::AbsolutePath(*reference), TQuoted::qtDouble);
  }
  return AddSwitches(commandLine, *this, Keys, expand);
}

}  // namespace

const TClassInfo& TLBImportAction() { return TTLBImportAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
