#pragma once

// The base of the actions that run a .NET command-line compiler. The settings go into a response file in the project
// folder, and the compiler gets only "@" and its path.

#include "Core/Process/SwitchTable.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TDotNetTarget, Exe, Lib, Module, WindowsExe);
CZ_ENUM(TDotNetDebugOptions, DebugOff, DebugFull, DebugPDBOnly);
CZ_ENUM(TDotNetWarningLevels, WarnOff, WarnLevel1, WarnLevel2, WarnLevel3, WarnLevel4);
CZ_ENUM(TDotNetVSVersion, vs2002, vs2003, vsInvalid);

/// Whether a file mask to recurse stands for the files that an action of source files lists.
enum class TRecursedFiles { Ignore, Count };

/// The response file is built as a command line whose arguments are its lines: "name:value", or the name alone.
using TResponseFile = ICommandLineBuilder;

class TCZManagedCompilerAction;

/// What tells one compiler from another: its program, how its messages read, and the language's own switches, which
/// come before those that the languages share.
struct TCompilerRow {
  StringView Tool;
  /// What ends the place of a message, before "error " or "warning ": "): " in "a.cs(1,2): error CS1002: ...".
  StringView PlaceEnd;
  /// What the numbers of its messages begin with, such as "CS", which tells a message that has no place:
  /// "error CS2001: ...", also after the compiler's name, as in "csc : error CS2001: ...".
  StringView Code;
  bool (*Switches)(TCZManagedCompilerAction& self, TResponseFile& lines);
};

/// The shapes of the response file's rows that take a text the user wrote.
template <class Self>
struct TResponseRows {
  /// "name:value": the value trimmed, expanded under its caption, in double quotes when it holds a blank and no quote
  /// yet; no line when it is empty.
  static TSwitch<Self> Value(StringView name, std::type_identity_t<String Self::*> member, StringView caption,
                             std::function<bool(const Self&)> isOn = always) {
    return {name,
            std::move(isOn),
            [member](const Self& self) { return Trim(self.*member); },
            {caption, TWrites::No},
            TRequired::No,
            TQuoted::qtNone,
            QuoteIfSpaced};
  }
  /// The same for a file that the compiler writes: the value is judged as a destination before the compiler starts,
  /// and the line gets the judged path. The compiler takes the quotes off a word, so the quotes around the text as
  /// written come off before it is expanded and judged: they must not hide its lead.
  static TSwitch<Self> Output(StringView name, std::type_identity_t<String Self::*> member, StringView caption,
                              std::function<bool(const Self&)> isOn = always) {
    TSwitch<Self> row = Value(name, member, caption, std::move(isOn));
    row.Value = [member](const Self& self) { return StripQuotes(Trim(self.*member)); };
    row.Caption.Writes = TWrites::Yes;
    return row;
  }
  /// "name:item" for each item of the expanded value, which ";", "," and line breaks separate.
  static TSwitch<Self> List(StringView name, std::type_identity_t<String Self::*> member, StringView caption) {
    return {.Name = name,
            .IsOn = always,
            .Value = [member](const Self& self) { return self.*member; },
            .Caption = {caption, TWrites::No},
            .Quoted = TQuoted::qtNone,
            .Shape = QuoteIfSpaced,
            .Separators = u";,\r\n"};
  }
  /// In double quotes when it holds a blank and no quote yet.
  static String QuoteIfSpaced(StringView text) {
    return Contains(text, u" ") && !Contains(text, u"\"") ? u"\"" + String(text) + u"\"" : String(text);
  }
};

class TCZManagedCompilerAction : public TCZDotNetAction {
  CZ_CLASS(TCZManagedCompilerAction, TCZDotNetAction)
 public:
  bool KeepResponseFile{true};

  // The settings that the languages share. Each language publishes those that apply to it.
  bool NoLogo{false};
  bool OutputInUTF8{false};
  String ConfigName;
  String ProjectFile;
  String CFResGen;
  bool CopyConfigFiles{false};
  bool Optimize{false};
  String OutputFile;
  TDotNetTarget Target{TDotNetTarget::Lib};
  String Modules;
  String LibLocations;
  String References;
  TDotNetDebugOptions Debug{TDotNetDebugOptions::DebugFull};
  String SupressWarnings;
  bool WarnAsError{false};
  String Defines;
  String LinkResources;
  String Resources;
  String Icon;
  String Win32Resources;
  String BaseAddress;
  String CodePage;
  String MainClass;
  String RecurseDir;
  String RecurseFiles;
  String Files;
  String ProjectDir;
  String RootNameSpace;
  String SDKPath;

  /// The folder and the name that a build configuration such as "Release|x86" compiles into.
  virtual String UnMangleConfigName(StringView name) const;
  virtual bool IsCompactFramework() const { return false; }
  /// The file filter of the project-file dialog.
  virtual String GetProjectFilter() const { return {}; }

  /// Reads the settings of a project file into this action; false after logging why not. The file was judged as a
  /// destination: its tools write into the folders that it names, and the compiler beside it.
  bool LoadProjectFile(const Os::TGuardedPath& file);
  /// The names of the configurations of a project. False when the file does not parse or exist.
  bool LoadConfigListFromProject(StringView file, std::vector<String>& names);

  /// The `TCompilerRow::Switches` of a language whose own switches are the table `Rows`.
  template <class Language, const auto& Rows>
  static bool LanguageSwitches(TCZManagedCompilerAction& self, TResponseFile& lines) {
    return AddSwitches(lines, static_cast<Language&>(self), Rows, self.SwitchExpander());
  }

  /// An attribute's text, empty when it is missing; true for "TRUE" or "ON" in any case.
  static String GetAttributeValueString(const Xml::TNode& element, StringView name);
  static bool GetAttributeValueBoolean(const Xml::TNode& element, StringView name);
  /// An option of a C# Builder options set.
  static String GetOptionValueString(const Xml::TNode& set, StringView name);
  static bool GetOptionValueBoolean(const Xml::TNode& set, StringView name);
  /// The project text with each "&" that starts no entity or character reference escaped.
  static String EscapeBareAmpersands(StringView text);
  /// The warning level that "1" to "4" name; off for any other text.
  static TDotNetWarningLevels WarningLevelOf(StringView text);

 protected:
  void Create() override;
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  /// The compiler of the language.
  virtual const TCompilerRow& Compiler() const = 0;
  String GetDotNetTool() const final { return String(Compiler().Tool); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  bool AfterGetCommandLine() override;
  bool InterpretResult(int exitCode) override;
  TStartFolder GetStartingDir(StringView executable) override;
  void OnSuccess(int exitCode) override;
  void OnFailure(int exitCode) override;
  void OnStdOutData(IProcess& process, StringView data) override;

  virtual void AddScripts() {}
  /// The language's own switches, then those that the languages share.
  virtual bool GenerateResponseFile(StringView projectDir, TResponseFile& lines);
  /// Sets the defaults of the settings that a run recomputes.
  virtual void ResetOptions();

  // The hooks of the project reader.
  virtual void LoadSettingsFromProjFile(const Xml::TNode& /*settings*/) {}
  virtual void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& /*config*/) {}
  virtual bool LoadCompilerOtherSettings(const Xml::TNode& /*project*/) { return true; }
  /// "Namespace.Class" of the form that a source file declares.
  virtual bool DetectNameSpace(StringView /*sourceFile*/, String& /*name*/) { return false; }
  /// The name of the language element of a Visual Studio project.
  virtual String GetCompilerTypeInProjectFile(StringView /*projectFile*/) const { return {}; }
  /// The text that introduces a class declaration.
  virtual String FormClassString() const { return u" class "; }

  /// The names of the targets, in the order of `TDotNetTarget`, in the "OutputType" of a Visual Studio project.
  static constexpr std::array<StringView, 4> VisualStudioOutputTypes = {u"Exe", u"Library", u"Module", u"WinExe"};
  /// Sets `Target` to the one that `names` (in the order of `TDotNetTarget`) names `type`; leaves it for another text.
  void SetTargetByName(StringView type, const std::array<StringView, 4>& names);
  /// What the languages read alike from a Visual Studio project: from its settings the output file and the target,
  /// from a configuration the base address, the defines, the debug information, the warnings and optimisation.
  void LoadVisualStudioSettings(const Xml::TNode& settings);
  void LoadVisualStudioConfig(const Xml::TNode& config);

  /// For a project action: expands `ProjectFile`, reads it, and makes its folder `ProjectDir`.
  bool LoadProjectForRun();
  /// For a project action: the project file and the configuration must be set.
  bool ValidateProject(ICZActionValidationError& error) const;
  /// For an action of source files: the folder and the files must be set; with `TRecursedFiles::Count`, a recursed
  /// file mask stands for the files.
  bool ValidateFiles(ICZActionValidationError& error, TRecursedFiles recursed) const;
  /// The description of an action of source files: its name, and the files below their folder.
  String FilesDescription() const;

  /// The version that the "SchemaVersion" of the project's language element tells.
  TDotNetVSVersion DetectVSVersion(const Xml::TNode& project) const;
  /// What a source file names as its namespace and form class, as "Namespace.Class".
  bool DetectSourceNameSpace(StringView sourceFile, String& name) const;
  /// The path that the event "OnResolveProjectReference" gives for a referenced project's assembly.
  String ResolveProjReferenceEvent(StringView name);
  String GetResgenPath();

  /// Filled by a project reader: embedded resources, named with the root namespace, and compiled licences.
  std::vector<String> FEmbeddedResources;
  std::vector<String> FCompiledLicenses;

 private:
  class TReader;
  friend class TReader;

  friend struct TBaseRows;

  void DeleteResponseFile();
  String ResourceLine(StringView projectDir, StringView item, bool nameByNamespace) const;
  /// Counts a line of compiler output that is an error or a warning; true for an error, which is then logged as one,
  /// as the summary of a build shows errors.
  bool CountMessage(StringView line);
  /// Sends the counts as the metrics "Compiler"/"Warnings" and "Compiler"/"Errors".
  void SendMessageCounts();

  std::optional<Os::TGuardedPath> FResponseFile;
  int FErrors{0};
  int FWarnings{0};
  /// The project folder of the response file being written.
  String FResponseFolder;
  /// Whether the response file names the assembly; without it the compiler writes it beside the first source file.
  bool FOutputNamed{false};
};

/// An action of a language that compiles the source files that it lists. It only overrides, so it has no table of its
/// own: the class that derives from it names `Language` as its base in `CZ_CLASS`.
template <class Language, TRecursedFiles Recursed>
class TFilesCompilerAction : public Language {
 public:
  String GetFormattedDescription() const override { return this->FilesDescription(); }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Language::Validate(error) && this->ValidateFiles(error, Recursed);
  }
};

/// An action of a language that takes its settings from a project file, which it reads before each run. As
/// `TFilesCompilerAction`, it has no table of its own.
template <class Language>
class TProjectCompilerAction : public Language {
 public:
  String GetFormattedDescription() const override { return this->GetActionName() + u" [ " + this->ProjectFile + u" ]"; }

 protected:
  bool Validate(ICZActionValidationError& error) override { return this->ValidateProject(error); }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override {
    return this->LoadProjectForRun() && Language::GetCommandLine(commandLine);
  }
};

}  // namespace Norvik::DotNetFrameWork
