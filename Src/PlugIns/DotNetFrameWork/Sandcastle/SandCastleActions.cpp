#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/Sandcastle/SandCastleOptions.h"

namespace Norvik::DotNetFrameWork {

String TCZSandCastleOptions::Search(StringView name) const {
  const StringView file = name == u"MRefBuilderPath"      ? u"MRefBuilder.exe"
                          : name == u"BuildAssemblerPath" ? u"BuildAssembler.exe"
                                                          : u"XslTransform.exe";
  const String folder = Os::GetEnvironmentVariable(u"PROGRAMFILES");
  if (folder.empty()) return {};
  const String path = folder + u"\\Sandcastle\\ProductionTools\\" + file;
  return Os::FileExists(path) ? path : String();
}

void TCZSandCastleOptions::Describe(TClassBuilder<TCZSandCastleOptions>& self) {
  self.Options({.Category = u".Net Tools", .Name = u"SandCastle", .Key = u"SandCastle"});
  CZ_PROPERTY(self, MRefBuilderPath).With(TOptionKey{u"SandCastleMRefBuilderPath"});
  CZ_PROPERTY(self, BuildAssemblerPath).With(TOptionKey{u"SandCastleBuildAssemblerPath"});
  CZ_PROPERTY(self, XslTransformPath).With(TOptionKey{u"SandCastleXslTransformPath"});
}

namespace {

/// The base of the three tools: each is found through the options, and succeeds on exit code 0.
class TCZSandCastleAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZSandCastleAction, TCZExecuteAbstractAction)
 protected:
  virtual StringView ToolOption() const = 0;
  String GetExecutable() override {
    const Ref<TCZSandCastleOptions> options = GetOptions<TCZSandCastleOptions>();
    return options ? options->Location(ToolOption()) : String();
  }
  /// Adds an expanded file, absolute; false when it does not expand.
  bool AddFile(ICommandLineBuilder& commandLine, StringView name, StringView caption, StringView file,
               TIfBlank ifBlank = TIfBlank::Fail) {
    const std::optional<String> expanded = TryExpandExpression(caption, file, ifBlank);
    if (!expanded) return false;
    if (!Trim(*expanded).empty())
      commandLine.AddArgument(name, Os::AbsolutePath(Trim(*expanded)), TQuoted::qtAutoDouble);
    return true;
  }
};
void TCZSandCastleAction::Describe(TClassBuilder<TCZSandCastleAction>&) {}

/// A file that the user names, trimmed and absolute; left out when it expands to blanks.
template <class Action>
TSwitch<Action> FileSwitch(StringView name, String Action::*file, StringView caption) {
  return {.Name = name,
          .IsOn = always,
          .Value = file,
          .Caption = {caption, TWrites::No},
          .Required = TRequired::Yes,
          .Shape = Os::AbsolutePath,
          .Accept = [](const Action&, String& value) {
            value = Trim(value);
            return true;
          }};
}

/// A file that the tool writes: judged as a destination before the tool starts, and passed absolute.
template <class Action>
TSwitch<Action> OutputSwitch(StringView name, String Action::*file, StringView caption) {
  return {.Name = name,
          .IsOn = always,
          // trims: the blanks around the text as written, before it is expanded and judged.
          .Value = [file](const Action& self) { return Trim(self.*file); },
          .Caption = {caption, TWrites::Yes},
          .Required = TRequired::Yes,
          .Shape = Os::AbsolutePath};
}

/// Reflects assemblies into an XML reflection file.
class TCZSandCastleMRefBuilderAction final : public TCZSandCastleAction {
  CZ_CLASS(TCZSandCastleMRefBuilderAction, TCZSandCastleAction)
 public:
  bool UseInputFileSet{false};
  String InputFileSetName;
  TStringList Assemblies;
  String OutputFile;
  TStringList DependencyAssemblies;
  bool UseDependencyFileSet{false};
  String DependencyFileSetName;
  bool IncludeInternal{false};
  /// Stored only.
  bool IncludeNamespace{true};

  String GetFormattedDescription() const override {
    return UseInputFileSet ? Format(u"%s [ %s ]", GetActionName(), InputFileSetName)
                           : Format(u"%s [ Assemblies: %d ]", GetActionName(), Assemblies.Count());
  }

 protected:
  StringView ToolOption() const override { return u"MRefBuilderPath"; }
  bool Validate(ICZActionValidationError& error) override {
    if (!Inherited::Validate(error)) return false;
    TValidationFaults faults(error);
    if (!UseInputFileSet && Assemblies.Count() == 0)
      faults.Report(u"Assemblies", u"One or more input assemblies must be specified");
    if (UseInputFileSet && InputFileSetName.empty())
      faults.Report(u"Input File Set", u"The file set to retrieve the input assemblies from must be specified");
    if (OutputFile.empty()) faults.Report(u"Output File", u"An output file must be specified");
    return faults.Valid();
  }
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandFolderOfFile(*this, u"Working Directory", OutputFile).value_or(TStartFolder());
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;

 private:
  /// Each file of the set, or of the lines, as an argument named `name`.
  bool AddFiles(ICommandLineBuilder& commandLine, StringView name, bool useSet, const String& setName,
                const TStringList& lines, StringView caption);
};

void TCZSandCastleMRefBuilderAction::Describe(TClassBuilder<TCZSandCastleMRefBuilderAction>& self) {
  self.StoredAs(u"action.sandcastle.mrefbuilder")
      .Action({.Name = u"SandCastle - MRefBuilder",
               .HelpTopic = 7520,
               .QuickHelp = u"Plugins\\SandCastle-MRefBuilder.html"});
  CZ_PROPERTY(self, UseInputFileSet).Default(false);
  CZ_PROPERTIES(self, InputFileSetName, Assemblies, OutputFile, DependencyAssemblies);
  self.About(u"OutputFile").Writes();
  CZ_PROPERTY(self, UseDependencyFileSet).Default(false);
  CZ_PROPERTY(self, DependencyFileSetName);
  CZ_PROPERTY(self, IncludeInternal).Default(false);
  CZ_PROPERTY(self, IncludeNamespace).Default(true);
}

bool TCZSandCastleMRefBuilderAction::AddFiles(ICommandLineBuilder& commandLine, StringView name, bool useSet,
                                              const String& setName, const TStringList& lines, StringView caption) {
  if (useSet) {
    const TAcquired<ICZFileSet> set(GetProjectObjectService(), setName, FileSetCategory);
    if (!set) {
      SendMessage(u"File set object not found: " + setName, Error);
      return false;
    }
    for (const String& file : set->GetFileNames()) commandLine.AddArgument(name, file, TQuoted::qtAutoDouble);
    return true;
  }
  for (int i = 0; i < lines.Count(); ++i)
    if (!Trim(lines[i]).empty() && !AddFile(commandLine, name, caption, lines[i])) return false;
  return true;
}

using TMRef = TCZSandCastleMRefBuilderAction;

const TSwitch<TMRef> MRefSwitches[] = {
    OutputSwitch(u"/out", &TMRef::OutputFile, u"Output File"),
    {u"/internal+", &TMRef::IncludeInternal},
    {u"/internal-", [](const TMRef& self) { return !self.IncludeInternal; }},
};

bool TCZSandCastleMRefBuilderAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!AddFiles(commandLine, {}, UseInputFileSet, InputFileSetName, Assemblies, u"Assembly")) return false;
  commandLine.DefValueSep = u":";
  if (!AddFiles(commandLine, u"/dep", UseDependencyFileSet, DependencyFileSetName, DependencyAssemblies,
                u"Dependency Assembly"))
    return false;
  if (!AddSwitches(commandLine, *this, MRefSwitches, SwitchExpander())) return false;
  SendMessage(u"Calling MRefBuilder with parameters: " + commandLine.GetAsLogString(), Information);
  return true;
}

/// Applies XSL transforms to an XML file.
class TCZSandCastleXslTransformAction final : public TCZSandCastleAction {
  CZ_CLASS(TCZSandCastleXslTransformAction, TCZSandCastleAction)
 public:
  /// "name=value" lines.
  TStringList Arguments;
  String InputFile;
  String OutputFile;
  TStringList TransformFiles;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), InputFile); }

 protected:
  StringView ToolOption() const override { return u"XslTransformPath"; }
  bool Validate(ICZActionValidationError& error) override {
    if (!Inherited::Validate(error)) return false;
    TValidationFaults faults(error);
    if (OutputFile.empty()) faults.Report(u"Output File", u"An output file must be specified");
    if (InputFile.empty()) faults.Report(u"Input File", u"An input file must be specified");
    if (TransformFiles.Count() == 0)
      faults.Report(u"Transform Files", u"One or more transform files need to be specified");
    return faults.Valid();
  }
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandFolderOfFile(*this, u"Input File", InputFile).value_or(TStartFolder());
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.DefValueSep = u":";
    for (int i = 0; i < TransformFiles.Count(); ++i)
      if (!AddFile(commandLine, u"/xsl", u"Transform File", TransformFiles[i], TIfBlank::Allow)) return false;
    using T = TCZSandCastleXslTransformAction;
    static const TSwitch<T> switches[] = {
        FileSwitch({}, &T::InputFile, u"Input File"),
        // Quoted when it holds a blank, so that the rest of the value is not taken for an input.
        {.Name = u"/arg",
         .IsOn = always,
         .Each =
             [](const T& self) {
               std::vector<String> arguments;
               for (const String& line : self.Arguments)
                 if (!Trim(line).empty()) arguments.push_back(line);
               return arguments;
             }},
        OutputSwitch(u"/out", &T::OutputFile, u"Output File"),
    };
    if (!AddSwitches(commandLine, *this, switches, SwitchExpander())) return false;
    SendMessage(u"Calling XslTransform with parameteres: " + commandLine.GetAsLogString(), Information);
    return true;
  }
};

void TCZSandCastleXslTransformAction::Describe(TClassBuilder<TCZSandCastleXslTransformAction>& self) {
  self.StoredAs(u"action.sandcastle.xsltransform")
      .Action({.Name = u"SandCastle - XslTransform",
               .HelpTopic = 7510,
               .QuickHelp = u"Plugins\\Sandcastle-XslTransform.html"});
  CZ_PROPERTIES(self, Arguments, InputFile, OutputFile, TransformFiles);
  self.About(u"OutputFile").Writes();
}

/// Builds the help topics from a manifest and a configuration file.
class TCZSandCastleBuildAssemblerAction final : public TCZSandCastleAction {
  CZ_CLASS(TCZSandCastleBuildAssemblerAction, TCZSandCastleAction)
 public:
  String ManifestFile;
  String ConfigFile;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ManifestFile); }

 protected:
  StringView ToolOption() const override { return u"BuildAssemblerPath"; }
  bool Validate(ICZActionValidationError& error) override {
    if (!Inherited::Validate(error)) return false;
    TValidationFaults faults(error);
    if (ManifestFile.empty()) faults.Report(u"Manifest", u"The Manifest file must be specified");
    if (ConfigFile.empty()) faults.Report(u"Configuration", u"The Configuration file must be specified");
    return faults.Valid();
  }
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandFolderOfFile(*this, u"Configuration", ConfigFile).value_or(TStartFolder());
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    commandLine.DefValueSep = u":";
    using T = TCZSandCastleBuildAssemblerAction;
    static const TSwitch<T> switches[] = {
        FileSwitch({}, &T::ManifestFile, u"Manifest"),
        FileSwitch(u"/config", &T::ConfigFile, u"Configuration"),
    };
    return AddSwitches(commandLine, *this, switches, SwitchExpander());
  }
};

void TCZSandCastleBuildAssemblerAction::Describe(TClassBuilder<TCZSandCastleBuildAssemblerAction>& self) {
  self.StoredAs(u"action.sandcastle.buildassembler")
      .Action({.Name = u"SandCastle - BuildAssembler",
               .HelpTopic = 7530,
               .QuickHelp = u"Plugins\\SandCastle-BuildAssembler.html"});
  CZ_PROPERTIES(self, ManifestFile, ConfigFile);
}

}  // namespace

const TClassInfo& SandCastleMRefBuilderAction() { return TCZSandCastleMRefBuilderAction::Class(); }
const TClassInfo& SandCastleXslTransformAction() { return TCZSandCastleXslTransformAction::Class(); }
const TClassInfo& SandCastleBuildAssemblerAction() { return TCZSandCastleBuildAssemblerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
