#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TSNExtractFromType, extractFromKeyFile, extractFromAssembly, extractFromContainer);
CZ_ENUM(TSNExtractToType, extractToKeyFile, extractToCSV, extractToClipboard);

namespace {

using enum TSNExtractFromType;
using enum TSNExtractToType;

/// Runs the SDK's strong-name tool.
class TSNBaseAction : public TCZDotNetAction {
  CZ_CLASS(TSNBaseAction, TCZDotNetAction)
 public:
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"sn.exe"; }

 protected:
  /// Adds the switches, expanding their values; false at the first that fails.
  template <class Action, size_t Count>
  bool Add(ICommandLineBuilder& commandLine, const TSwitch<Action> (&switches)[Count]) {
    return AddSwitches(commandLine, static_cast<const Action&>(*this), switches, SwitchExpander());
  }
};

void TSNBaseAction::Describe(TClassBuilder<TSNBaseAction>&) {}

/// Writes a new key pair to a file.
class TSNGenerateKeyPair final : public TSNBaseAction {
  CZ_CLASS(TSNGenerateKeyPair, TSNBaseAction)
 public:
  String OutputFile;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

void TSNGenerateKeyPair::Describe(TClassBuilder<TSNGenerateKeyPair>& self) {
  self.StoredAs(u"action.sn.generatekeypair")
      .Action({.Name = u"Generate Key Pair", .HelpTopic = 2660, .QuickHelp = u"Plugins\\DotNetGenerateKeyPair.html"});
  CZ_PROPERTY(self, OutputFile).Writes();
}

const TValidationRow<TSNGenerateKeyPair> GenerateChecks[] = {
    {[](const auto& self) { return self.OutputFile.empty(); }, u"Output file", u"Output filename has not been set"},
};

bool TSNGenerateKeyPair::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, GenerateChecks) && valid;
}

const TSwitch<TSNGenerateKeyPair> GenerateSwitches[] = {
    {.Name = u"-k",
     .IsOn = always,
     .Value = &TSNGenerateKeyPair::OutputFile,
     .Caption = {u"Output File", TWrites::Yes},
     .Required = TRequired::Yes,
     .Quoted = TQuoted::qtDouble,
     .Shape = Os::AbsolutePath},
};

bool TSNGenerateKeyPair::GetCommandLine(ICommandLineBuilder& commandLine) { return Add(commandLine, GenerateSwitches); }

/// Checks an assembly's strong name; with `FailIfValid` a valid one is the failure.
class TSNVerifyAssembly final : public TSNBaseAction {
  CZ_CLASS(TSNVerifyAssembly, TSNBaseAction)
 public:
  String Assembly;
  /// Verifies even where the machine skips verification.
  bool Force{false};
  bool FailIfValid{false};

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  bool InterpretResult(int exitCode) override {
    // From 128 on the tool died by a signal, which answers nothing.
    constexpr int Valid = 0;
    constexpr int EndedBySignal = 128;
    return exitCode < EndedBySignal && (exitCode == Valid) != FailIfValid;
  }
};

void TSNVerifyAssembly::Describe(TClassBuilder<TSNVerifyAssembly>& self) {
  self.StoredAs(u"action.sn.verify")
      .Action({.Name = u"Verify Assembly Strong Name",
               .HelpTopic = 2670,
               .QuickHelp = u"Plugins\\DotNetVerifyAssembly.html"});
  CZ_PROPERTY(self, Assembly);
  CZ_PROPERTIES(self, Force, FailIfValid);
}

const TValidationRow<TSNVerifyAssembly> VerifyChecks[] = {
    {[](const auto& self) { return self.Assembly.empty(); }, u"Assembly", u"Assembly filename has not been set"},
};

bool TSNVerifyAssembly::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, VerifyChecks) && valid;
}

bool TSNVerifyAssembly::GetCommandLine(ICommandLineBuilder& commandLine) {
  const std::optional<String> assembly = TryExpandExpression(u"Assembly", Assembly);
  if (!assembly) return false;
  const String path = Os::AbsolutePath(*assembly);
  // Otherwise the tool's complaint would count as success with `FailIfValid`.
  if (!Os::FileExists(path)) return Fail(u"Error - File : " + path + u" - does not exist!");
  commandLine.AddArgument(Force ? u"-vf" : u"-v", path, TQuoted::qtDouble);
  return true;
}

/// Installs a key pair into a key container.
class TSNInstallKeyPair final : public TSNBaseAction {
  CZ_CLASS(TSNInstallKeyPair, TSNBaseAction)
 public:
  String KeyFile;
  String ContainerFile;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

void TSNInstallKeyPair::Describe(TClassBuilder<TSNInstallKeyPair>& self) {
  self.StoredAs(u"action.sn.installkey")
      .Action({.Name = u"Install Key file", .HelpTopic = 2680, .QuickHelp = u"Plugins\\DotNetInstallKeyPair.html"});
  CZ_PROPERTIES(self, KeyFile, ContainerFile);
}

const TValidationRow<TSNInstallKeyPair> InstallKeyChecks[] = {
    {[](const auto& self) { return self.KeyFile.empty(); }, u"Key file", u"Key filename has not been set"},
};

bool TSNInstallKeyPair::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, InstallKeyChecks) && valid;
}

const TSwitch<TSNInstallKeyPair> InstallKeySwitches[] = {
    {u"-i",
     always,
     &TSNInstallKeyPair::KeyFile,
     {u"Key File", TWrites::No},
     TRequired::Yes,
     TQuoted::qtDouble,
     Os::AbsolutePath},
    {{},
     always,
     &TSNInstallKeyPair::ContainerFile,
     {u"Container File", TWrites::No},
     TRequired::Yes,
     TQuoted::qtDouble},
};

bool TSNInstallKeyPair::GetCommandLine(ICommandLineBuilder& commandLine) {
  return Add(commandLine, InstallKeySwitches);
}

/// Writes the public key of a key file, an assembly or a container to a key file, a CSV file or the clipboard.
class TSNExtractPublicKey final : public TSNBaseAction {
  CZ_CLASS(TSNExtractPublicKey, TSNBaseAction)
 public:
  String FromKeyFile;
  String FromAssembly;
  String FromContainer;
  String ToKeyFile;
  String ToCSV;
  TSNExtractFromType ExtractFromType{extractFromKeyFile};
  TSNExtractToType ExtractToType{extractToKeyFile};

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

void TSNExtractPublicKey::Describe(TClassBuilder<TSNExtractPublicKey>& self) {
  self.StoredAs(u"action.sn.extractkey")
      .Action({.Name = u"Extract Public Key", .HelpTopic = 2690, .QuickHelp = u"Plugins\\DotNetExtractPublicKey.html"});
  CZ_PROPERTIES(self, FromKeyFile, FromAssembly, FromContainer);
  CZ_PROPERTY(self, ToKeyFile).Writes();
  CZ_PROPERTY(self, ToCSV).Writes();
  CZ_PROPERTIES(self, ExtractFromType, ExtractToType);
}

const TValidationRow<TSNExtractPublicKey> ExtractChecks[] = {
    {[](const auto& self) { return self.ExtractFromType == extractFromKeyFile && self.FromKeyFile.empty(); },
     u"Key File", u"Key file has not been set"},
    {[](const auto& self) { return self.ExtractFromType == extractFromAssembly && self.FromAssembly.empty(); },
     u"Assembly", u"Assembly filename has not been set"},
    {[](const auto& self) { return self.ExtractFromType == extractFromContainer && self.FromContainer.empty(); },
     u"Container", u"Container has not been set"},
    {[](const auto& self) { return self.ExtractToType == extractToKeyFile && self.ToKeyFile.empty(); }, u"Key File",
     u"Extract to key filename has not been set"},
    {[](const auto& self) { return self.ExtractToType == extractToCSV && self.ToCSV.empty(); }, u"CSV File",
     u"Extract to CSV filename has not been set"},
};

bool TSNExtractPublicKey::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, ExtractChecks) && valid;
}

/// The combinations that the tool knows, each with its switch.
struct TExtraction {
  TSNExtractFromType From;
  TSNExtractToType To;
  StringView Switch;
};

constexpr TExtraction Extractions[] = {
    {extractFromKeyFile, extractToKeyFile, u"-p"},    {extractFromKeyFile, extractToCSV, u"-o"},
    {extractFromKeyFile, extractToClipboard, u"-o"},  {extractFromAssembly, extractToKeyFile, u"-e"},
    {extractFromContainer, extractToKeyFile, u"-pc"},
};

bool TSNExtractPublicKey::GetCommandLine(ICommandLineBuilder& commandLine) {
  const auto extraction = std::ranges::find_if(
      Extractions, [this](const TExtraction& row) { return row.From == ExtractFromType && row.To == ExtractToType; });
  if (extraction == std::end(Extractions)) return Fail(u"The options for the infile and outfile are not valid");

  const StringView sources[] = {FromKeyFile, FromAssembly, FromContainer};
  std::optional<String> source = TryExpandExpression(u"Extract From", sources[static_cast<int>(ExtractFromType)]);
  if (!source) return false;
  if (ExtractFromType != extractFromContainer) source = Os::AbsolutePath(*source);
  // The tool writes the key or the CSV file.
  std::optional<Os::TGuardedPath> target;
  if (ExtractToType != extractToClipboard) {
    target = ExtractToType == extractToKeyFile
                 ? TryExpandDestination(*this, u"Extract To", ToKeyFile, Os::TGuardedOperation::Write)
                 : TryExpandDestination(*this, u"Extract To", ToCSV, Os::TGuardedOperation::Write, TIfBlank::Allow);
    if (!target) return false;
  }
  commandLine.AddArgument(extraction->Switch, *source, TQuoted::qtDouble);
  if (target && !target->Path().empty()) commandLine.AddOutputArgument({}, target->Absolute(), TQuoted::qtDouble);
  return true;
}

/// Signs an assembly again, with a key file or a container.
class TSNResignAssembly final : public TSNBaseAction {
  CZ_CLASS(TSNResignAssembly, TSNBaseAction)
 public:
  String Assembly;
  String KeyFile;
  String Container;
  bool UseKeyFile{true};

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

void TSNResignAssembly::Describe(TClassBuilder<TSNResignAssembly>& self) {
  self.StoredAs(u"action.sn.resign")
      .Action({.Name = u"Re-sign Assembly", .HelpTopic = 2700, .QuickHelp = u"Plugins\\DotNetResignAssembly.html"});
  CZ_PROPERTY(self, Assembly).Writes();  // signed again in its place
  CZ_PROPERTIES(self, KeyFile, Container, UseKeyFile);
}

const TValidationRow<TSNResignAssembly> ResignChecks[] = {
    {[](const auto& self) { return self.Assembly.empty(); }, u"Assembly", u"Assembly filename has not been set"},
    {[](const auto& self) { return self.UseKeyFile && self.KeyFile.empty(); }, u"Key File",
     u"Key file has not been set"},
    {[](const auto& self) { return !self.UseKeyFile && self.Container.empty(); }, u"Container",
     u"Container has not been set"},
};

bool TSNResignAssembly::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, ResignChecks) && valid;
}

bool TSNResignAssembly::GetCommandLine(ICommandLineBuilder& commandLine) {
  std::optional<String> key =
      UseKeyFile ? TryExpandExpression(u"Key File", KeyFile) : TryExpandExpression(u"Container", Container);
  if (!key) return false;
  if (UseKeyFile) key = Os::AbsolutePath(*key);
  // The tool signs the assembly in its place, writing it anew.
  const std::optional<Os::TGuardedPath> assembly =
      TryExpandDestination(*this, u"Assembly", Assembly, Os::TGuardedOperation::Write);
  if (!assembly) return false;
  commandLine.AddOutputArgument(UseKeyFile ? u"-R" : u"-Rc", assembly->Absolute(), TQuoted::qtDouble);
  commandLine.AddArgument({}, *key, TQuoted::qtDouble);
  return true;
}

/// Runs the tool with the options that the user wrote, in the folder that the user named.
class TSNGenericSN final : public TCZGenericToolAction {
  CZ_CLASS(TSNGenericSN, TCZGenericToolAction)
 public:
  TSNGenericSN() : TCZGenericToolAction(u"Starting directory") {}

  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"sn.exe"; }
};

void TSNGenericSN::Describe(TClassBuilder<TSNGenericSN>& self) {
  self.StoredAs(u"action.sn.run")
      .Action({.Name = u"Run SN.EXE", .HelpTopic = 2740, .QuickHelp = u"Plugins\\DotNetRunSN.html"});
}

}  // namespace

const TClassInfo& SNGenerateKeyPairAction() { return TSNGenerateKeyPair::Class(); }
const TClassInfo& SNVerifyAssemblyAction() { return TSNVerifyAssembly::Class(); }
const TClassInfo& SNInstallKeyPairAction() { return TSNInstallKeyPair::Class(); }
const TClassInfo& SNExtractPublicKeyAction() { return TSNExtractPublicKey::Class(); }
const TClassInfo& SNResignAssemblyAction() { return TSNResignAssembly::Class(); }
const TClassInfo& SNGenericAction() { return TSNGenericSN::Class(); }

}  // namespace Norvik::DotNetFrameWork
