#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TPathSpecifier, apVirtual, apMetabase, apVirtualPhysical);
CZ_ENUM(TStrongName, snNone, snKeyFile, snKeyContainer);

namespace {

using enum TPathSpecifier;
using enum TStrongName;

/// Precompiles an ASP.NET application, in place or into a target folder, and can strong-name it.
class TASPNetCompilerAction final : public TCZDotNetAction {
  CZ_CLASS(TASPNetCompilerAction, TCZDotNetAction)
 public:
  TPathSpecifier UsePathSpecifier{apVirtual};
  String FullMetabasePath;
  String VirtualDirPath{u"/"};
  String PhysicalDirPath;
  bool MakeUpdatable{false};
  bool Overwrite{false};
  bool Debug{false};
  bool UseTargetDir{false};
  String TargetDirPath;
  bool FullRebuild{false};
  TStrongName UseStrongName{snNone};
  String KeyFilePath;
  String KeyContainerName;
  bool AllowPartiallyTrusted{false};
  bool DelaySigning{false};
  bool FixedNames{false};
  bool ErrorStack{false};
  String StartingDirectory;

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s ]", GetActionName(), UsePathSpecifier == apMetabase ? FullMetabasePath : VirtualDirPath);
  }
  String GetMinimumSDKVersion() const override { return u"v2.0"; }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"aspnet_compiler.exe"; }

 protected:
  bool Validate(ICZActionValidationError&) override { return true; }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandStartFolder(*this, u"Starting Directory", StartingDirectory).value_or(TStartFolder());
  }
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    SendMessage(u"Command Line: aspnet_compiler.exe " + commandLine.GetAsLogString());
  }
};

using T = TASPNetCompilerAction;

void TASPNetCompilerAction::Describe(TClassBuilder<TASPNetCompilerAction>& self) {
  self.StoredAs(u"action.aspnet.compile")
      .Action({.Name = u"Precompile ASP.NET 2.0 Application",
               .HelpTopic = 4950,
               .QuickHelp = u"Plugins\\DotNetASPCompiler.html"});
  CZ_PROPERTIES(self, UsePathSpecifier, FullMetabasePath, VirtualDirPath, PhysicalDirPath, MakeUpdatable, Overwrite,
                Debug, UseTargetDir, TargetDirPath, FullRebuild, UseStrongName, KeyFilePath, KeyContainerName,
                AllowPartiallyTrusted, DelaySigning, FixedNames, ErrorStack, StartingDirectory);
  self.About(u"TargetDirPath").Writes();
}

bool Targets(const T& self) { return self.UseTargetDir; }
bool Contained(const T& self) { return self.UseStrongName == snKeyContainer; }

const TSwitch<T> Switches[] = {
    {u"-m",
     [](const T& self) { return self.UsePathSpecifier == apMetabase; },
     &T::FullMetabasePath,
     {u"Full IIS Metabase Path", TWrites::No},
     TRequired::Yes},
    {u"-v",
     [](const T& self) { return self.UsePathSpecifier != apMetabase; },
     &T::VirtualDirPath,
     {u"Virtual Directory Path", TWrites::No},
     TRequired::Yes},
    {u"-p",
     [](const T& self) { return self.UsePathSpecifier == apVirtualPhysical; },
     &T::PhysicalDirPath,
     {u"Physical Directory Path", TWrites::No},
     TRequired::Yes},
    {u"-u", [](const T& self) { return Targets(self) && self.MakeUpdatable; }},
    {u"-f", [](const T& self) { return Targets(self) && self.Overwrite; }},
    {u"-d", [](const T& self) { return Targets(self) && self.Debug; }},
    // The tool writes the compiled application into that folder.
    {.Name = {},
     .IsOn = Targets,
     .Value = &T::TargetDirPath,
     .Caption = {u"Target Directory Path", TWrites::Yes},
     .Required = TRequired::Yes},
    {u"-fixednames", [](const T& self) { return Targets(self) && self.FixedNames; }},
    {u"-c", [](const T& self) { return !Targets(self) && self.FullRebuild; }},
    {u"-errorstack", &T::ErrorStack},
    {u"-keyfile",
     [](const T& self) { return self.UseStrongName == snKeyFile; },
     &T::KeyFilePath,
     {u"Key File Path", TWrites::No},
     TRequired::Yes},
    {u"-keycontainer", Contained, &T::KeyContainerName, {u"Key Container Name", TWrites::No}, TRequired::Yes},
    {u"-aptca", [](const T& self) { return Contained(self) && self.AllowPartiallyTrusted; }},
    {u"-delaySign", [](const T& self) { return Contained(self) && self.DelaySigning; }},
};

bool TASPNetCompilerAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  return AddSwitches(commandLine, *this, Switches, SwitchExpander());
}

}  // namespace

const TClassInfo& ASPNetCompilerAction() { return TASPNetCompilerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
