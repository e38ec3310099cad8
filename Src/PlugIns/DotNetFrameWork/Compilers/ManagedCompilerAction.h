#pragma once

// The base of the actions that run a .NET command-line compiler. The settings go into a response file in the project
// folder, and the compiler gets only "@" and its path.

#include "Platform/Xml/Xml.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TDotNetTarget, Exe, Lib, Module, WindowsExe);
CZ_ENUM(TDotNetDebugOptions, DebugOff, DebugFull, DebugPDBOnly);
CZ_ENUM(TDotNetWarningLevels, WarnOff, WarnLevel1, WarnLevel2, WarnLevel3, WarnLevel4);
CZ_ENUM(TDotNetVSVersion, vs2002, vs2003, vsInvalid);

using TResponseLines = std::vector<String>;

/// What a row of a response-file table writes.
enum class TResponseKind {
  /// `Switch` when `IsOn`.
  Flag,
  /// `Line` gives the whole line, or nothing.
  Line,
  /// `Switch` + ":" + the expanded value, in quotes when it holds a blank.
  Value,
  /// Each item of the expanded value, split at ";" and ",", as "/" + `Switch` + ":" + item.
  Paths,
  /// `Write` adds what it needs.
  Custom,
};

/// One step of a response file, in a table that a loop writes in order.
template <class Self>
struct TResponseRow {
  TResponseKind Kind;
  StringView Switch = {};
  StringView Caption = {};
  std::function<bool(const Self&)> IsOn = nullptr;
  std::function<String(const Self&)> Line = nullptr;
  bool (*Write)(Self& self, TResponseLines& lines) = nullptr;
};

class TCZManagedCompilerAction : public TCZDotNetAction {
  CZ_CLASS(TCZManagedCompilerAction, TCZDotNetAction)
 public:
  bool KeepResponseFile = true;

  // The settings that the languages share. Each language publishes those that apply to it.
  bool NoLogo = false;
  bool OutputInUTF8 = false;
  String ConfigName;
  String ProjectFile;
  String CFResGen;
  bool CopyConfigFiles = false;
  bool Optimize = false;
  String OutputFile;
  TDotNetTarget Target = TDotNetTarget::Lib;
  String Modules;
  String LibLocations;
  String References;
  TDotNetDebugOptions Debug = TDotNetDebugOptions::DebugFull;
  String SupressWarnings;
  bool WarnAsError = false;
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

  /// Adds switch + ":" + value (+ separator + second value), or the bare switch when asked and the value is empty.
  /// False when a value does not expand.
  bool AddOptionToResponseFile(StringView option, StringView caption, StringView separator, bool bareWhenEmpty,
                               TResponseLines& lines, StringView second, StringView value);
  /// One "/" + name + ":" + item line for each item of the value, which ";" and "," separate.
  bool AddMultiplePathsToResponseFile(StringView caption, StringView name, TResponseLines& lines, StringView value);

  /// Writes the rows in order; false at the first that fails.
  template <class Self>
  static bool WriteRows(Self& self, std::span<const TResponseRow<Self>> rows, TResponseLines& lines);

  /// The folder and the name that a build configuration such as "Release|x86" compiles into.
  virtual String UnMangleConfigName(StringView name) const;
  virtual bool IsCompactFramework() const { return false; }
  /// The file filter of the project-file dialog.
  virtual String GetProjectFilter() const { return {}; }

  /// Reads the settings of a project file into this action; false after logging why not.
  bool LoadProjectFile(StringView file);
  /// The names of the configurations of a project. False when the file does not parse or exist.
  bool LoadConfigListFromProject(StringView file, std::vector<String>& names);

  /// An attribute's text, empty when it is missing; true for "TRUE" or "ON" in any case.
  static String GetAttributeValueString(const Xml::TNode& element, StringView name);
  static bool GetAttributeValueBoolean(const Xml::TNode& element, StringView name);
  /// An option of a C# Builder options set.
  static String GetOptionValueString(const Xml::TNode& set, StringView name);
  static bool GetOptionValueBoolean(const Xml::TNode& set, StringView name);
  /// The project text with each "&" that starts no entity or character reference escaped.
  static String EscapeBareAmpersands(StringView text);

 protected:
  void Create() override;
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetStartingDir(StringView executable) override;
  void OnSuccess(int exitCode) override;
  void OnFailure(int exitCode) override;
  void OnStdOutData(IProcess& process, StringView data) override;

  virtual void AddScripts() {}
  /// Each language adds its own switches first, then calls this.
  virtual bool GenerateResponseFile(StringView projectDir, TResponseLines& lines);
  /// Sets the defaults of the settings that a run recomputes.
  virtual void ResetOptions();
  /// Whether `line` tells of an error, which is then logged as one, as the summary of a build shows errors.
  virtual bool OnStdOutLine(StringView /*line*/) { return false; }

  // The hooks of the project reader.
  virtual void LoadSettingsFromProjFile(const Xml::TNode& /*settings*/) {}
  virtual void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& /*config*/) {}
  virtual bool LoadCompilerOtherSettings(const Xml::TNode& /*project*/) { return true; }
  /// "Namespace.Class" of the form that a source file declares.
  virtual bool DetectNameSpace(StringView /*sourceFile*/, String& /*name*/) { return false; }
  virtual TDotNetVSVersion DetectVSVersion(const Xml::TNode& /*project*/) { return TDotNetVSVersion::vsInvalid; }
  /// The name of the language element of a Visual Studio project.
  virtual String GetCompilerTypeInProjectFile(StringView /*projectFile*/) const { return {}; }
  /// The text that introduces a class declaration.
  virtual String FormClassString() const { return u" class "; }

  /// For a project action: expands `ProjectFile`, reads it, and makes its folder `ProjectDir`.
  bool LoadProjectForRun();
  /// For a project action: the project file and the configuration must be set.
  bool ValidateProject(ICZActionValidationError& error) const;
  /// For an action of source files: the folder and the files must be set; with `TRecursedFiles::Count`, a recursed
  /// file mask stands for the files.
  enum class TRecursedFiles { Ignore, Count };
  bool ValidateFiles(ICZActionValidationError& error, TRecursedFiles recursed) const;
  /// The description of an action of source files: its name, and the files below their folder.
  String FilesDescription() const;
  /// Counts a line of compiler output that holds `errorMark` or `warningMark`; true for an error.
  bool CountMessages(StringView line, StringView errorMark, StringView warningMark);
  /// Sends the counts as the metrics "Compiler"/"Warnings" and "Compiler"/"Errors".
  void SendMessageCounts();
  void ResetMessageCounts() { FErrors = FWarnings = 0; }

  /// The version that the "SchemaVersion" of the language element tells.
  TDotNetVSVersion InternalDetectVSVersion(const Xml::TNode& project, StringView language) const;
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

  void DeleteResponseFile();
  String ResourceLine(StringView projectDir, StringView item, bool nameByNamespace) const;

  String FResponseFile;
  int FErrors = 0;
  int FWarnings = 0;
  /// The project folder of the response file being written.
  String FResponseFolder;
};

template <class Self>
bool TCZManagedCompilerAction::WriteRows(Self& self, std::span<const TResponseRow<Self>> rows, TResponseLines& lines) {
  using enum TResponseKind;
  for (const TResponseRow<Self>& row : rows) {
    if (row.IsOn && !row.IsOn(self)) continue;
    switch (row.Kind) {
      case Flag: lines.emplace_back(row.Switch); break;
      case Line:
        if (String line = row.Line(self); !line.empty()) lines.push_back(std::move(line));
        break;
      case Value:
        if (!self.AddOptionToResponseFile(row.Switch, row.Caption, {}, false, lines, {}, row.Line(self))) return false;
        break;
      case Paths:
        if (!self.AddMultiplePathsToResponseFile(row.Caption, row.Switch, lines, row.Line(self))) return false;
        break;
      case Custom:
        if (!row.Write(self, lines)) return false;
        break;
    }
  }
  return true;
}

}  // namespace Norvik::DotNetFrameWork
