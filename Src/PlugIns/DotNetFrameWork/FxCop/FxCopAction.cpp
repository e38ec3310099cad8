/*
 * Runs FxCopCmd.exe as a child process and turns its result into log lines, a metric and success
 * or failure. Validate checks the raw property texts; Execute then expands the program path, has
 * Parameters build the command line, and starts the process. Parameters also sets FStartDir, which
 * Execute reads, so it must run before the process is set up. Afterwards the exit code decides the
 * result, and the output is logged and searched for the message count if the run failed or
 * CaptureOutput is on.
 */
#include "Core/Actions/Destination.h"
#include "Core/Process/Process.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/FxCop/FxCopOptions.h"
#include "PlugIns/DotNetFrameWork/FxCop/ListItems.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Runs FxCopCmd.exe over assemblies or an FxCop project, and reads its exit code and its count of messages.
class TCZFxCopAction final : public TCZAction {
  CZ_CLASS(TCZFxCopAction, TCZAction)
 public:
  // Execute backs this up by giving the process the action's event and checking
  // IsTerminateRequested afterwards.
  TCZFxCopAction() { SetCanTerminate(true); }

  // The lists hold comma text: items between commas, one with a blank or a comma in double quotes.
  String ProjectFile;
  String Targets;
  String Rules;
  String Directories;
  String OutputFilename;
  String ImportReports;
  String PlatformFolder;
  String AnalyzeTypes;
  String TransformationXSL;
  String OutXSL;
  bool IgnoreGenerated{false};
  String Culture;
  // Does two things: it adds /c to the command line, and it makes Execute log the output of a
  // successful run as well as that of a failed one.
  bool CaptureOutput{true};
  bool SummaryReport{false};
  bool VerboseReport{false};
  bool UpdateProjectFile{false};
  bool ApplyXSLToReport{false};
  String AdditionalCommandLineArgs;
  /// Rule ids.
  String ExludeRules;
  bool SearchGac{false};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ProjectFile); }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  /// Nothing when an expansion failed, which has been logged.
  std::optional<String> Parameters(const ICZFxCopOptions& options);
  void ReportExitCode(int exitCode);
  void ReportOutput(const TStringList& output);

  /// The folder of the project file, where FxCop starts; empty without one.
  TStartFolder FStartDir;
};

using T = TCZFxCopAction;

void TCZFxCopAction::Describe(TClassBuilder<TCZFxCopAction>& self) {
  self.StoredAs(u"action.fxcop.run").Action({.Name = u"FxCop", .HelpTopic = 3820, .QuickHelp = u"Plugins\\FxCop.html"});
  self.Section(u"FxCop");
  CZ_PROPERTY(self, ProjectFile)
      .Writes()
      .Caption(u"FxCop Project File")
      .Help(
          u"The FxCop Project File to read settings from. Can be combined with Target Assemblies. If not set, both "
          u"Targets and Rules must be set.");
  CZ_PROPERTY(self, Targets)
      .Caption(u"Target Assemblies")
      .Help(u"Assemblies or folders containing assemblies to check with FxCop.");
  CZ_PROPERTY(self, Rules)
      .Caption(u"Rule Assemblies")
      .Help(u"Assemblies or folders with assemblies containing FxCop rules.");
  CZ_PROPERTY(self, Directories)
      .Caption(u"Target Dependency Folders")
      .Help(u"Directories where assemblies required by the targets are located.");
  CZ_PROPERTY(self, OutputFilename)
      .Writes()
      .Caption(u"Output Filename")
      .Help(u"The file to save the output to. If not specified, Capture Output must be set to true.");
  CZ_PROPERTY(self, ImportReports)
      .Caption(u"Imported Reports and Projects")
      .Help(u"Reports and/or FxCop Projects to import in this run.");
  CZ_PROPERTY(self, PlatformFolder)
      .Caption(u"MsCorLib Folder")
      .Help(
          u"The location of the version of mscorlib.dll used to build the target assemblies. Not needed if the "
          u"target assemblies use the same mscorlib as FxCop.");
  CZ_PROPERTY(self, AnalyzeTypes)
      .Caption(u"Types To Analyze")
      .Help(u"List of types and members that should be analyzed. If empty, all types and members are analyzed.");
  CZ_PROPERTY(self, TransformationXSL)
      .Caption(u"Output XSL Transform FIle")
      .Help(u"XSL or XSLT file used to transform the output to another format.");
  CZ_PROPERTY(self, OutXSL);
  CZ_PROPERTY(self, IgnoreGenerated).Default(false);
  CZ_PROPERTY(self, Culture);
  CZ_PROPERTY(self, CaptureOutput)
      .Default(true)
      .Caption(u"Capture Output")
      .Help(
          u"Indicates whether the output should be captured or not. If this property is false, Output Filename must "
          u"be set to a valid filename.");
  CZ_PROPERTY(self, SummaryReport)
      .Default(false)
      .Caption(u"Include Summary In Report")
      .Help(u"Indicates whether a sumary report should be added to the output.");
  CZ_PROPERTY(self, VerboseReport)
      .Default(false)
      .Caption(u"Verbose Report")
      .Help(u"Indicates whether the output is verbose or not.");
  CZ_PROPERTY(self, UpdateProjectFile)
      .Default(false)
      .Caption(u"Update Project File")
      .Help(
          u"Indicates whether the project file should be updated with the result of this run or not. Only valid if "
          u"Project Filename is set.");
  CZ_PROPERTY(self, ApplyXSLToReport).Default(false);
  CZ_PROPERTIES(self, AdditionalCommandLineArgs, ExludeRules);
  CZ_PROPERTY(self, SearchGac).Default(false);
}

bool TCZFxCopAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  // The checks go on after a fault, so a single pass can report several. They see the texts before
  // expansion; one that expands to blank gets past them and is met again in Execute or Parameters.
  TValidationFaults faults(error);
  const Ref<ICZFxCopOptions> options = FxCopOptions();
  if (!options || options->GetFxCopExe().empty())
    faults.Report(u"FxCop Options", u"The path to FxCopCmd.exe has not been set in the options", u"FxCop");
  if (OutputFilename.empty() && !CaptureOutput)
    faults.Report(u"OutputFilename", u"Either OutputFilename or CaptureOutput must be set");
  // SearchGac lifts the need for Rules: with Targets alone the action is valid when SearchGac is
  // on, and faulty when it is off and no project file is named.
  if (SearchGac) {
    if (ProjectFile.empty() && Targets.empty())
      faults.Report(u"ProjectFile", u"Either ProjectFile or Targets must be specified");
  } else if (ProjectFile.empty() && (Targets.empty() || Rules.empty())) {
    faults.Report(u"ProjectFile", u"Either ProjectFile or both Targets and Rules must be specified");
  }
  return faults.Valid();
}

/// The lists whose items each become a switch, in the order of the command line.
constexpr std::pair<String T::*, StringView> ListSwitches[] = {
    {&T::Targets, u"/f:"}, {&T::Rules, u"/r:"}, {&T::Directories, u"/directory:"}, {&T::ImportReports, u"/i:"}};

// Switches that take no value. Parameters adds /igc and /aXsl by itself, the latter only beside
// /cXsl.
constexpr std::pair<bool T::*, StringView> FlagSwitches[] = {{&T::CaptureOutput, u"/c"},
                                                             {&T::SummaryReport, u"/s"},
                                                             {&T::VerboseReport, u"/v"},
                                                             {&T::UpdateProjectFile, u"/u"},
                                                             {&T::SearchGac, u"/searchgac"}};

// Builds the command line piece by piece and sets FStartDir on the way. The first tryExpand or
// TryExpandDestination without a result ends it with nullopt, and Execute then fails without
// starting FxCop.
std::optional<String> TCZFxCopAction::Parameters(const ICZFxCopOptions& options) {
  // "$(FxCopDir)" goes first, since the expression language would take it for a reference.
  const auto expand = [&](StringView text) { return ExpandExpression(options.ReplaceFxCopDir(text)); };
  // Unlike expand, this one can report failure to the caller. Blank text is allowed, since these
  // properties are optional, and an empty result writes no switch.
  const auto tryExpand = [&](StringView caption, StringView text) {
    return TryExpandExpression(caption, options.ReplaceFxCopDir(text), TIfBlank::Allow);
  };
  // The prefix stays outside the quotes: /f:"C:\My Libs\a.dll", but /f:a.dll where there is no
  // blank.
  const auto quoted = [](StringView text) { return DoubleQuoteString(text, TQuoteWhen::OnlyIfSpace); };
  String params;
  const auto add = [&](StringView part) {
    params += part;
    // Each part brings its own separating blank; Trim removes the last one at the end.
    params += u' ';
  };

  // Cleared first, so that a folder set by an earlier call does not remain when ProjectFile is
  // empty.
  FStartDir = {};
  if (!ProjectFile.empty()) {
    // FxCop starts in the project's folder, so a relative path would be looked for below it, and what it writes by a
    // relative name lands there; with UpdateProjectFile it writes the results into the project file too.
    const std::optional<Os::TGuardedPath> judged =
        TryExpandDestination(*this, u"FxCop Project File", options.ReplaceFxCopDir(ProjectFile),
                             Os::TGuardedOperation::Write, TIfBlank::Allow);
    if (!judged) return std::nullopt;
    // The start folder and /p come from the same judged path. For /p it is made absolute because
    // FxCop, already inside that folder, would resolve "src\App.FxCop" to "src\src\App.FxCop".
    FStartDir = TStartFolder::OfFile(*judged);
    add(u"/p:" + quoted(judged->Path().empty() ? String() : judged->Absolute().Path()));
  }
  for (const auto& [list, prefix] : ListSwitches) {
    if ((this->*list).empty()) continue;
    // The list is expanded before it is split, so one reference may bring in several items. The
    // targets a.dll,"C:\My Libs\b.dll" give /f:a.dll /f:"C:\My Libs\b.dll".
    for (const String& item : ListItems(expand(this->*list))) add(prefix + quoted(item));
  }
  const std::optional<String> excluded = tryExpand(u"Exclude Rules", ExludeRules);
  if (!excluded) return std::nullopt;
  // The minus sign marks the rule as excluded: "CA1000,CA1001" gives /rid:-CA1000 /rid:-CA1001.
  for (const String& rule : ListItems(*excluded)) add(u"/rid:-" + rule);
  if (!OutputFilename.empty()) {
    // FxCop writes its report there: the line holds the path that was judged.
    const std::optional<Os::TGuardedPath> output =
        TryExpandDestination(*this, u"Output Filename", options.ReplaceFxCopDir(OutputFilename),
                             Os::TGuardedOperation::Write, TIfBlank::Allow);
    if (!output) return std::nullopt;
    if (!output->Path().empty()) add(u"/o:" + quoted(output->Path()));
  }
  if (!PlatformFolder.empty()) add(u"/plat:" + quoted(expand(PlatformFolder)));
  // The whole list goes into one /t: switch, unlike those in ListSwitches, which give a switch per
  // item.
  if (!AnalyzeTypes.empty()) add(u"/t:" + expand(AnalyzeTypes));
  const std::optional<String> transformation = tryExpand(u"Transformation XSL", TransformationXSL);
  if (!transformation) return std::nullopt;
  if (!transformation->empty()) {
    add(u"/cXsl:" + quoted(*transformation));
    if (ApplyXSLToReport) add(u"/aXsl");
  }
  const std::optional<String> outXsl = tryExpand(u"Out XSL", OutXSL);
  if (!outXsl) return std::nullopt;
  if (!outXsl->empty()) add(u"/oXsl:" + quoted(*outXsl));
  for (const auto& [flag, name] : FlagSwitches) {
    if (this->*flag) add(name);
  }
  if (!Culture.empty()) add(u"/culture:" + Culture);
  if (IgnoreGenerated) add(u"/igc");
  const std::optional<String> additional = tryExpand(u"Additional Command Line Arguments", AdditionalCommandLineArgs);
  if (!additional) return std::nullopt;
  // Added last and without quotes, so the text can hold several switches of its own.
  if (!additional->empty()) add(*additional);
  return Trim(params);
}

/// What the bits of FxCop's exit code stand for, in the order of the log.
constexpr std::pair<uint32_t, StringView> ExitCodeBits[] = {{0x1, u"No analysis performed"},
                                                            {0x2, u"An exception occurred"},
                                                            {0x4, u"Could not load the project file"},
                                                            {0x8, u"Could not load an assembly"},
                                                            {0x10, u"Could not load a rules library"},
                                                            {0x20, u"Could not import a report"},
                                                            {0x40, u"Could not create the output"},
                                                            {0x80, u"Invalid command-line"},
                                                            {0x100, u"Initialization error"},
                                                            {0x200, u"Assembly reference error"},
                                                            {0x1000000, u"Unknown error"}};

// Logs a line for each known bit that is set: 9 is 0x8 + 0x1 and gives "No analysis performed" and
// "Could not load an assembly".
void TCZFxCopAction::ReportExitCode(int exitCode) {
  std::vector<StringView> lines;
  for (const auto& [bit, text] : ExitCodeBits) {
    // The cast lets a negative code be tested bit by bit as well; -1 has every bit set and logs
    // all the texts.
    if (static_cast<uint32_t>(exitCode) & bit) lines.push_back(text);
  }
  // True for 0, but also for a code with only unlisted bits, such as 0x400; Execute still counts
  // that one as a failure.
  if (lines.empty()) return;
  SendMessage(u"FXCOP ERROR(S):", Error);
  for (const StringView line : lines) SendMessage(line, Error);
}

void TCZFxCopAction::ReportOutput(const TStringList& output) {
  // A line must start with exactly this text, two blanks before the colon included, or no metric
  // is sent for it.
  constexpr StringView MessagesLine = u"Messages  : ";
  for (const String& line : output.Lines()) {
    SendMessage(line, Information);
    if (!line.starts_with(MessagesLine)) continue;
    const StringView count = StringView(line).substr(MessagesLine.size());
    // The number ends at the first blank, so "12 (3 new)" gives 12. Without a blank, find returns
    // npos and the whole rest is taken; text that is no number counts as 0.
    const int messages = TryStrToInt(Trim(count.substr(0, count.find(u' ')))).value_or(0);
    SendMetricInt(u"Static_Analysis", u"Messages", messages, TMetricKind::Series);
  }
}

bool TCZFxCopAction::Execute() {
  const Ref<ICZFxCopOptions> options = FxCopOptions();
  const std::optional<String> program =
      TryExpandExpression(u"FxCopExe", options ? options->GetFxCopExe() : String(), TIfBlank::Allow);
  if (!program) return false;
  // Missing options also end here, since they give a blank program text. That is what makes
  // *options valid in the call to Parameters.
  if (program->empty())
    return Fail(u"The path to the FxCop executable has not been set under Tools->Options->.NET Tools");
  const std::optional<String> params = Parameters(*options);
  if (!params) return false;

  const Ref<IProcess> process = TProcess::NewProcess();
  process->SetExecutable(*program);
  process->Params = *params;
  process->StartDir = FStartDir;
  // So that a stop, a time limit or a signal ends FxCop as it ends any other tool.
  process->TerminateEvent = &GetExecuteEvent();
  SendMessage(u"Calling FxCop with command line: " + *params, Information);
  TStringList output;
  int exitCode = 0;
  try {
    exitCode = process->Execute(output);
  } catch (const std::exception& error) {
    return Fail(u"Error running FXCop : " + ExceptionMessage(error));
  }
  // The code of a program that we ended says nothing of FxCop's findings.
  if (exitCode == IProcess::TerminatedCode && IsTerminateRequested()) {
    SendMessage(u"Process was terminated.", Error);
  } else {
    ReportExitCode(exitCode);
  }
  const bool succeeded = exitCode == 0;
  // A failed run logs its output even with CaptureOutput off, so the log can show what went wrong;
  // a message count in it is then sent as a metric too.
  if (!succeeded || CaptureOutput) ReportOutput(output);
  return succeeded;
}

}  // namespace

const TClassInfo& FxCopAction() { return TCZFxCopAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
