#pragma once

// The base of the actions that run a .NET command-line compiler. The settings go into a response file in the project
// folder, and the compiler gets only "@" and its path.

#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TDotNetTarget, Exe, Lib, Module, WindowsExe);
CZ_ENUM(TDotNetDebugOptions, DebugOff, DebugFull, DebugPDBOnly);
CZ_ENUM(TDotNetWarningLevels, WarnOff, WarnLevel1, WarnLevel2, WarnLevel3, WarnLevel4);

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
  virtual void OnStdOutLine(StringView /*line*/) {}

  /// Filled by a project reader: embedded resources, named with the root namespace, and compiled licences.
  std::vector<String> FEmbeddedResources;
  std::vector<String> FCompiledLicenses;

 private:
  void DeleteResponseFile();
  String ResourceLine(StringView projectDir, StringView item, bool nameByNamespace) const;

  String FResponseFile;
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
