// Runs Pascal Analyzer's command-line program over a project or source file.

#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Options/OptionsObject.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {
namespace {

/// The program's base name in the options' folder.
constexpr StringView Command = u"palcmd";
/// The exit code by which the tool says that the analysis failed; it ends with any other after one that ran.
constexpr int AnalysisFailed = 99;

// The options reach a run in two ways. GetStartingDir and GetExecutable read the tool's folder
// afresh through Location, while BeforeGetCommandLine copies the tool's version and the logging
// flag into fields. GetCommandLine picks its switches by the copied version, and BeforeExecute
// logs by the copied flag, so both need that step to have run first. InterpretResult then judges
// the exit code.
class TCZPALAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZPALAction, TCZExecuteAbstractAction)
 public:
  TCZPALAction() { RedirectStdErr = true; }

  // The initializer stands only when no options are registered; otherwise Create overwrites it
  // with DefaultCompiler.
  TPALCompilerVersion Compiler{TPALCompilerVersion::CD11W32};
  bool IncludeFormFiles{false};
  TPALParseOption ParseFiles{TPALParseOption::poAll};
  /// A Pascal Analyzer project (.pap) or a Delphi source file.
  String ProjectFile;
  bool Quiet{false};
  /// Kept for the user; no switch passes it.
  String Conditionals;
  // Default adds no switch. The other values pick their letter from "THX" by ordinal minus one, so
  // HTML, with ordinal 2, gives /F=H. Reordering the enum would change the letters.
  TPALReportFormat ReportFormat{TPALReportFormat::Default};
  String LimitsFile;
  String ReportRoot;
  /// Folders separated by ";".
  String SearchFolders;
  String ExcludeFolders;

  /// Of the run that is going on: the options' version of the tool.
  bool UsesOldParseSwitches() const { return FPALVersion == 2; }

 protected:
  /// A new action starts with the options' compiler and Quiet.
  void Create() override;
  bool Validate(ICZActionValidationError& error) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView) override { return NamedFolder(Location()); }
  bool BeforeGetCommandLine() override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  void BeforeExecute(ICommandLineBuilder& commandLine) override;
  // Success takes both conditions: exit codes such as 0 and 3 pass alike, but 99 fails, and so
  // does a process that a signal ended, whatever its code.
  bool InterpretResult(int exitCode) override { return exitCode != AnalysisFailed && !GetEndedBySignal(); }
  void OnSuccess(int exitCode) override;
  void OnFailure(int exitCode) override;
  void OnExeNotFound(StringView executable) override;

 private:
  // Empty when the options are not registered as well as when no folder is set; Validate reports
  // both as a location that is missing.
  static String Location() {
    const Ref<TPALOptions> options = PALOptions();
    return options ? options->PALLocation : String();
  }

  // These two initial values equal the fallbacks that BeforeGetCommandLine uses without options,
  // so the action behaves alike before and after that step.
  bool FDebugLogging{true};
  int FPALVersion{9};
};

using T = TCZPALAction;

void TCZPALAction::Describe(TClassBuilder<TCZPALAction>& self) {
  self.StoredAs(u"action.pascalanalyzer.run")
      .Action({.Name = u"Pascal Analyzer", .HelpTopic = 3870, .QuickHelp = u"Plugins\\PAL.html"});
  self.Section(u"Pascal Analyzer");
  // Quiet and Compiler are the two properties that Create fills from the options, and both carry
  // this mark. A further property taken from the options needs a line in Create too.
  CZ_PROPERTY(self, Quiet).Caption(u"Quiet").Help(u"Quiet mode").With(TInitialFromOptions());
  CZ_PROPERTY(self, Compiler).Caption(u"Compiler").Help(u"Target compiler version").With(TInitialFromOptions());
  CZ_PROPERTY(self, IncludeFormFiles)
      .Caption(u"IncludeFormFiles")
      .Help(u"Whether the parse form (.DFM) as well as source files");
  CZ_PROPERTY(self, ParseFiles).Caption(u"ParseFiles").Help(u"Sets the scope of source code analysis");
  CZ_PROPERTY(self, ProjectFile)
      .Caption(u"ProjectFile")
      .Help(u"The Pascal Analyzer project or Delphi source files to analyze");
  CZ_PROPERTIES(self, Conditionals, ReportFormat, LimitsFile);
  // Matches the /R= entry of the switch table, the one entry there with TWrites::Yes: the tool
  // writes into this folder.
  CZ_PROPERTY(self, ReportRoot).Writes();
  CZ_PROPERTIES(self, SearchFolders, ExcludeFolders);
}

void TCZPALAction::Create() {
  Inherited::Create();
  if (const Ref<TPALOptions> options = PALOptions()) {
    Compiler = options->DefaultCompiler;
    Quiet = options->Quiet;
  }
}

// Collects the errors instead of stopping at the first, so a missing location and a missing
// project file are reported together.
bool TCZPALAction::Validate(ICZActionValidationError& error) {
  bool valid = Inherited::Validate(error);
  const Ref<TPALOptions> options = PALOptions();
  // The file is looked for only once a location is set, so a location problem gives one message
  // and not two.
  if (Location().empty()) {
    AddOptionsError(error, u"PAL Location", u"PAL binary file location has not been set", options.Get());
    valid = false;
  } else if (!Os::FileExists(GetExecutable())) {
    AddOptionsError(error, u"PAL Location", u"PAL binary file not found at path specified in options", options.Get());
    valid = false;
  }
  if (ProjectFile.empty()) {
    error.AddError(u"Project File", u"Project File has not been set");
    valid = false;
  }
  return valid;
}

// The delimiter is added only where the folder lacks one, so the setting may be written with or
// without it.
String TCZPALAction::GetExecutable() { return Os::IncludeTrailingPathDelimiter(Location()) + Command + u".exe"; }

// Fixes the version and the logging flag for the run. The switch table asks UsesOldParseSwitches
// several times, and all its answers must agree. Without registered options, logging is on and the
// version is 9.
bool TCZPALAction::BeforeGetCommandLine() {
  if (!Inherited::BeforeGetCommandLine()) return false;
  const Ref<TPALOptions> options = PALOptions();
  FDebugLogging = !options || options->PALDebugLogging;
  FPALVersion = options ? options->PALVersion : 9;
  return true;
}

constexpr auto always = [](const T&) { return true; };
// True for one scope, and only with the newer switches. Version 9 with poUsed gives /FR alone.
// Version 2 turns all three of these off and leaves the choice to /F- and /F+, where poUsed and
// poAll both give /F+.
template <TPALParseOption Scope>
constexpr auto scope = [](const T& self) { return !self.UsesOldParseSwitches() && self.ParseFiles == Scope; };

/// After the file, in this order; each value follows its switch directly. The tool starts in its own folder: a file or
/// folder of ours goes by its full name.
const TSwitch<T> Switches[] = {
    {u"/A+", &T::IncludeFormFiles},
    {u"/A-", [](const T& self) { return !self.IncludeFormFiles; }},
    {u"/F-", [](const T& self) { return self.UsesOldParseSwitches() && self.ParseFiles == TPALParseOption::poMain; }},
    {u"/F+", [](const T& self) { return self.UsesOldParseSwitches() && self.ParseFiles != TPALParseOption::poMain; }},
    {u"/FA", scope<TPALParseOption::poAll>},
    {u"/FM", scope<TPALParseOption::poMain>},
    {u"/FR", scope<TPALParseOption::poUsed>},
    {u"/Q", &T::Quiet},
    {{}, always, [](const T& self) { return u"/" + PalCompilerToString(self.Compiler); }, {}, {}, TQuoted::qtNone},
    // The folder that the tool writes its reports into, judged before it starts.
    {.Name = u"/R=",
     .IsOn = always,
     .Value = &T::ReportRoot,
     .Caption = {u"Report Root", TWrites::Yes},
     .Shape = Os::AbsolutePath},
    {u"/F=",
     [](const T& self) { return self.ReportFormat != TPALReportFormat::Default; },
     [](const T& self) { return String(1, u"THX"[static_cast<size_t>(self.ReportFormat) - 1]); },
     {},
     {},
     TQuoted::qtNone},
    {u"/L=",
     always,
     &T::LimitsFile,
     {u"Limits File", TWrites::No},
     TRequired::No,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
    {u"/S=", always, &T::SearchFolders, {u"Search Folders", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"/X=", always, &T::ExcludeFolders, {u"Exclude Folders", TWrites::No}, TRequired::No, TQuoted::qtDouble},
};

// Puts the project file first and the switches after it. A false from the base, from the expansion
// or from AddSwitches is passed on to the caller.
bool TCZPALAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  const std::optional<String> project = TryExpandExpression(u"Project File", ProjectFile);
  if (!project) return false;
  // The path is made absolute after the expansion, since an expression may itself yield a relative
  // path.
  commandLine.AddArgument({}, Os::AbsolutePath(*project), TQuoted::qtDouble);
  // Has to precede AddSwitches: the empty separator is what joins a value to its switch, as in
  // /F=H.
  commandLine.DefValueSep = u"";
  return AddSwitches(commandLine, *this, Switches, SwitchExpander());
}

void TCZPALAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  Inherited::BeforeExecute(commandLine);
  if (FDebugLogging) SendMessage(u"Pascal Analyzer Command = " + GetExecutable() + u" " + commandLine.GetAsLogString());
}

void TCZPALAction::OnSuccess(int exitCode) {
  Inherited::OnSuccess(exitCode);
  SendMessage(u"Pascal Analyzer successful", Success);
}

void TCZPALAction::OnFailure(int exitCode) {
  Inherited::OnFailure(exitCode);
  // A terminated run has no exit code of the tool's own to show, so the two error lines are left
  // out. The base has been told by then.
  if (exitCode == IProcess::TerminatedCode) return;
  SendMessage(u"Pascal Analyzer Error: " + IntToStr(exitCode), Error);
  // The command line is shown here whether or not debug logging is on.
  SendMessage(u"Parms: " + LastCommandLine(), Error);
}

void TCZPALAction::OnExeNotFound(StringView executable) {
  Fail({u"Error executing " + executable + u" - file does not exist!",
        u"Please make sure you have Peganze Pascal Analyzer installed, and that the PAL binaries path is configured "
        u"correctly under Tools | Options | ???"});
}

}  // namespace

// The class lives in the unnamed namespace, so code elsewhere gets at it through this class info.
const TClassInfo& PALAction() { return TCZPALAction::Class(); }

}  // namespace Norvik::DelphiPackage
