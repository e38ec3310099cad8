/*
 * Builds mage.exe command lines that create an application manifest, create a deployment manifest,
 * or update an existing one. ManifestType picks the switch table and the order of the parts, while
 * name, version, processor and certificate are common to all modes. After the run, the output is
 * searched before the exit code is interpreted, because success depends on both. The member that
 * carries the search result from one step to the other is the only state kept about a run.
 */
#include "Platform/Crypto/CryptoUtils.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {

// The command builder tests for the first two values and treats everything else as an update, so a
// value added here would run as an update until it gets its own branch.
CZ_ENUM(TCZDotNetManifestMode, mmApplication, mmDeployment, mmUpdate);

namespace {

using enum TCZDotNetManifestMode;

/// Creates an application or a deployment manifest, or updates one, and can sign it. The tool reports a wrong argument
/// only in its output, which is read when it ends.
class TCZMageAction final : public TCZDotNetAction {
  CZ_CLASS(TCZMageAction, TCZDotNetAction)
 public:
  // The verdict rests on output that is read after the tool has ended, so live capture is off from
  // construction on.
  TCZMageAction() { LiveCapture = false; }

  /// The folder that the tool runs in.
  String ProjectPath;
  String ProjectName;
  String ApplicationFilesPath;
  String Version;
  // Used for deployment manifests only, and written out either way, as "true" or "false".
  bool InstallLocal{true};
  TCZDotNetManifestMode ManifestType{mmApplication};
  // Optional, but a password without a certificate is rejected by validation.
  String Certificate;
  String CertPassword;
  /// Stored only.
  bool SignManifest{false};
  String ProviderUrl;
  String AppManifestPath;
  // Each mode has its own destination: this one for a new application manifest, DeployToFile for a
  // new deployment manifest, and UpdateTarget for an update. The other two are ignored.
  String AppToFile;
  String DeployToFile;
  String UpdateTarget;
  /// "msil", "x86", "ia64" or "amd64".
  String TargetProcessor{u"msil"};
  /// "Internet", "Intranet" or "FullTrust".
  String TrustLevel{u"Intranet"};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ProjectName); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"mage.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  // The file switches here pass relative paths on without making them absolute, so this folder
  // decides what the tool resolves them against.
  TStartFolder GetStartingDir(StringView) override { return NamedStartingFolder(*this, ProjectPath); }
  // Assigns the flag afresh instead of adding to it, so a match from an earlier run does not carry
  // over. An empty output gives false.
  void OnProcessOutput(TStringList& lines) override {
    Inherited::OnProcessOutput(lines);
    FUnrecognised = std::ranges::any_of(
        lines, [](const String& line) { return line.find(u"Unrecognized command line argument") != String::npos; });
  }
  // Exit code 0 alone is not enough: if the output holds the phrase about an unrecognized
  // argument, the action still fails.
  bool InterpretResult(int exitCode) override { return exitCode == 0 && !FUnrecognised; }

 private:
  bool SetGlobalArguments(ICommandLineBuilder& commandLine);
  /// A new manifest: `kind` ("-New Application"), the global switches, and then `switches`.
  template <size_t Count>
  bool SetNewArguments(ICommandLineBuilder& commandLine, StringView kind,
                       const TSwitch<TCZMageAction> (&switches)[Count]);
  bool SetUpdateArguments(ICommandLineBuilder& commandLine);

  // Written by OnProcessOutput and read by InterpretResult, so the output has to be processed
  // first.
  bool FUnrecognised{false};
};

using T = TCZMageAction;

void TCZMageAction::Describe(TClassBuilder<TCZMageAction>& self) {
  self.StoredAs(u"action.mage.run")
      .Action({.Name = u"Manifest Generation and Editing Tool [MAGE]",
               .HelpTopic = 6900,
               .QuickHelp = u"Plugins\\DotNetMage.html"});
  CZ_PROPERTIES(self, ProjectPath, ProjectName, ApplicationFilesPath, Version, InstallLocal, ManifestType, Certificate);
  // Enciphered in files; a plain value of an older file still loads. Hidden, so that no grid or log shows it.
  self.Property(
          u"CertPassword", [](T& action) { return Crypto::EncodeSecret(action.CertPassword); },
          [](T& action, const String& stored) { action.CertPassword = Crypto::DecodeSecret(stored); })
      .Hidden();
  CZ_PROPERTIES(self, SignManifest, ProviderUrl, AppManifestPath, AppToFile, DeployToFile, UpdateTarget,
                TargetProcessor, TrustLevel);
  // Marks the three destinations as files that the action writes. The names are looked up as
  // strings, so renaming one of these members means changing it here too.
  for (const StringView written : {u"AppToFile", u"DeployToFile", u"UpdateTarget"}) self.About(written).Writes();
}

// The first two rows apply in every mode; the next two look at ManifestType first, so a path left
// over from another mode, or missing there, does not matter.
const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.ProjectPath.empty(); }, u"Project Path", u"Project path is not set"},
    {[](const T& self) { return self.ProjectName.empty(); }, u"Project Name", u"Project name is not set"},
    {[](const T& self) { return self.ManifestType == mmApplication && self.ApplicationFilesPath.empty(); },
     u"Application Files", u"Application files path is not set"},
    {[](const T& self) { return self.ManifestType == mmDeployment && self.AppManifestPath.empty(); },
     u"Application Manifest Path", u"Path not set"},
    {[](const T& self) { return self.Certificate.empty() && !self.CertPassword.empty(); }, u"Certificate Password",
     u"A Certificate has not been set"},
};

bool TCZMageAction::Validate(ICZActionValidationError& error) {
  // Kept in a variable so that the rows run even after a base failure, and one validation can
  // report both.
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

// A backslash right before a closing quote would escape that quote when Windows programs split
// their command line, and the next switches would run into the path. Both "C:\out\" and "C:\out\\"
// become "C:\out"; a path of backslashes alone becomes empty.
String WithoutTrailingBackslashes(StringView path) {
  const size_t end = path.find_last_not_of(u'\\');
  return String(path.substr(0, end == StringView::npos ? 0 : end + 1));
}

// The processor is written only when it differs from the property's default, "msil". The
// comparison is exact and case-sensitive, so "MSIL" would be written.
const TSwitch<T> GlobalSwitches[] = {
    {u"-Name", always, &T::ProjectName, {u"ProjectName", TWrites::No}, TRequired::Yes, TQuoted::qtDouble},
    {u"-Version", always, &T::Version, {u"Version", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"-Processor",
     [](const T& self) { return self.TargetProcessor != u"msil"; },
     &T::TargetProcessor,
     {},
     TRequired::No,
     TQuoted::qtDouble},
    {u"-CertFile", always, &T::Certificate, {u"Certificate", TWrites::No}, TRequired::No, TQuoted::qtDouble},
};

// As with the processor, the trust level is left out while it equals its default, "Intranet". The
// source folder is the one value that is shaped, to drop its trailing backslashes.
const TSwitch<T> ApplicationSwitches[] = {
    {.Name = u"-ToFile",
     .IsOn = always,
     .Value = &T::AppToFile,
     .Caption = {u"ToFilename", TWrites::Yes},
     .Quoted = TQuoted::qtDouble},
    {u"-TrustLevel",
     [](const T& self) { return self.TrustLevel != u"Intranet"; },
     &T::TrustLevel,
     {},
     TRequired::No,
     TQuoted::qtDouble},
    {u"-FromDirectory",
     always,
     &T::ApplicationFilesPath,
     {u"ApplicationFilesPath", TWrites::No},
     TRequired::Yes,
     TQuoted::qtDouble,
     WithoutTrailingBackslashes},
};

// InstallLocal goes through a function because the switch takes a word, not a bare presence: false
// must appear as -Install "false".
const TSwitch<T> DeploymentSwitches[] = {
    {.Name = u"-ToFile",
     .IsOn = always,
     .Value = &T::DeployToFile,
     .Caption = {u"ToFilename", TWrites::Yes},
     .Quoted = TQuoted::qtDouble},
    {u"-AppManifest",
     always,
     &T::AppManifestPath,
     {u"AppManifestPath", TWrites::No},
     TRequired::Yes,
     TQuoted::qtDouble},
    {u"-ProviderUrl", always, &T::ProviderUrl, {u"ProviderUrl", TWrites::No}, TRequired::Yes, TQuoted::qtDouble},
    {u"-Install",
     always,
     [](const T& self) { return String(self.InstallLocal ? u"true" : u"false"); },
     {},
     TRequired::No,
     TQuoted::qtDouble},
};

// The row has no switch name, so the value stands alone as the operand of the preceding -Update.
const TSwitch<T> UpdateSwitches[] = {
    // The tool writes the manifest anew in its place.
    {.Name = {},
     .IsOn = always,
     .Value = &T::UpdateTarget,
     .Caption = {u"TargetManifest", TWrites::Yes},
     .Required = TRequired::Yes,
     .Quoted = TQuoted::qtDouble},
};

bool TCZMageAction::SetGlobalArguments(ICommandLineBuilder& commandLine) {
  if (!AddSwitches(commandLine, *this, GlobalSwitches, SwitchExpander())) return false;
  // A blank password is allowed and simply omits the switch, whereas a missing optional means that
  // the expansion failed and stops the build.
  const std::optional<String> password = TryExpandExpression(u"CertPassword", CertPassword, TIfBlank::Allow);
  if (!password) return false;
  // Added by its own call instead of a table row, so that the builder handles it as a password and
  // not as ordinary text.
  if (!password->empty()) commandLine.AddPasswordArgument(u"-Password", *password, TQuoted::qtDouble);
  return true;
}

template <size_t Count>
bool TCZMageAction::SetNewArguments(ICommandLineBuilder& commandLine, StringView kind,
                                    const TSwitch<TCZMageAction> (&switches)[Count]) {
  // The kind holds a switch and its operand, such as -New Deployment; quotes would fuse them into
  // one argument.
  commandLine.AddArgument(kind, {}, TQuoted::qtNone);
  return SetGlobalArguments(commandLine) && AddSwitches(commandLine, *this, switches, SwitchExpander());
}

// The target has to follow -Update directly, so the table comes before the global switches, the
// reverse of SetNewArguments.
bool TCZMageAction::SetUpdateArguments(ICommandLineBuilder& commandLine) {
  commandLine.AddArgument(u"-Update", {}, TQuoted::qtNone);
  return AddSwitches(commandLine, *this, UpdateSwitches, SwitchExpander()) && SetGlobalArguments(commandLine);
}

bool TCZMageAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  const bool built =
      ManifestType == mmApplication  ? SetNewArguments(commandLine, u"-New Application", ApplicationSwitches)
      : ManifestType == mmDeployment ? SetNewArguments(commandLine, u"-New Deployment", DeploymentSwitches)
                                     : SetUpdateArguments(commandLine);
  // Sent even when building failed, so the log shows how far the line got. The result is held in a
  // variable for that reason.
  SendMessage(commandLine.GetAsLogString());
  return built;
}

}  // namespace

// Hands out the class description, as the action class itself is not visible outside this
// translation unit.
const TClassInfo& MageAction() { return TCZMageAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
