#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TSvcCreateMode, raFindCreate, raFindExpect, raCreate, raUninstall);

namespace {

using enum TSvcCreateMode;

/// Registers the serviced components of an assembly in a COM+ application, or removes them.
class TRegsvcsAction final : public TCZDotNetAction {
  CZ_CLASS(TRegsvcsAction, TCZDotNetAction)
 public:
  String AssemblyFile;
  String AppRootDir;
  String AppName;
  TSvcCreateMode CreateMode{raFindCreate};
  bool ComponentsOnly{false};
  bool UseExistingTypeLibrary{false};
  bool NoReconfigure{false};
  String PartitionName;
  String TlbFileName;
  bool QuietMode{false};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), AssemblyFile); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"regsvcs.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override { return ValidateRows(error, *this, Checks); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  /// The assembly's folder, where its relative paths point.
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandFolderOfFile(*this, u"Assembly File", AssemblyFile, TIfBlank::Fail).value_or(TStartFolder());
  }
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    SendMessage(u"Command line : regsvcs " + commandLine.GetAsLogString());
  }

 private:
  static const TValidationRow<TRegsvcsAction> Checks[1];
};

using T = TRegsvcsAction;

const TValidationRow<T> T::Checks[1] = {
    {[](const T& self) { return self.AssemblyFile.empty(); }, u"Assembly File Name",
     u"No Assembly specified to register."},
};

void TRegsvcsAction::Describe(TClassBuilder<TRegsvcsAction>& self) {
  self.StoredAs(u"action.regsvcs.run")
      .Action({.Name = u"Serviced Components Installation Tool  [REGSVCS]",
               .HelpTopic = 6740,
               .QuickHelp = u"Plugins\\Regsvcs.html"});
  CZ_PROPERTIES(self, AssemblyFile, AppRootDir, AppName, CreateMode, ComponentsOnly, UseExistingTypeLibrary,
                NoReconfigure, PartitionName, TlbFileName, QuietMode);
  self.About(u"TlbFileName").Writes();
}

bool Registers(const T& self) { return self.CreateMode != raUninstall; }

const TSwitch<T> Modes[] = {
    {u"/fc", [](const T& self) { return self.CreateMode == raFindCreate || self.CreateMode == raFindExpect; }},
    {u"/exapp", [](const T& self) { return self.CreateMode == raFindExpect; }},
    {u"/c", [](const T& self) { return self.CreateMode == raCreate; }},
    {u"/u", [](const T& self) { return self.CreateMode == raUninstall; }},
};

const TSwitch<T> Options[] = {
    {u"/appdir",
     always,
     &T::AppRootDir,
     {u"Application Root Directory", TWrites::No},
     TRequired::No,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
    {u"/appname", always, &T::AppName, {u"Application Name", TWrites::No}},
    {u"/parname", always, &T::PartitionName, {u"COM+ Partition Name", TWrites::No}},
    {u"/componly", [](const T& self) { return Registers(self) && self.ComponentsOnly; }},
    {u"/extlb", [](const T& self) { return Registers(self) && self.UseExistingTypeLibrary; }},
    {u"/noreconfig",
     [](const T& self) { return Registers(self) && self.CreateMode != raCreate && self.NoReconfigure; }},
    {u"/reconfig", [](const T& self) { return Registers(self) && self.CreateMode != raCreate && !self.NoReconfigure; }},
    // The tool writes the type library, unless it is told to take the one that is there.
    {.Name = u"/tlb",
     .IsOn = [](const T& self) { return Registers(self) && !self.UseExistingTypeLibrary; },
     .Value = &T::TlbFileName,
     .Caption = {u"TLB Filename", TWrites::Yes},
     .Shape = Os::AbsolutePath},
    // The library that is there is the one that an earlier run wrote, judged alike.
    {.Name = u"/tlb",
     .IsOn = [](const T& self) { return Registers(self) && self.UseExistingTypeLibrary; },
     .Value = &T::TlbFileName,
     .Caption = {u"TLB Filename", TWrites::Yes},
     .Shape = Os::AbsolutePath},
    {u"/q", &T::QuietMode},
    {{},
     always,
     &T::AssemblyFile,
     {u"Assembly File Path", TWrites::No},
     TRequired::Yes,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
};

bool TRegsvcsAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  AddSwitches(commandLine, *this, Modes);
  commandLine.DefValueSep = u":";
  return AddSwitches(commandLine, *this, Options, SwitchExpander());
}

}  // namespace

const TClassInfo& RegsvcsAction() { return TRegsvcsAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
