/*
 * Runs msbuild.exe on a project or solution and turns its output into log entries and metrics. The
 * command line is put together from three switch tables, the properties and the project file, and
 * any expansion that fails on the way stops it. StructuredLogging decides much of the rest: when
 * on, the build reports through a logger assembly whose lines FOutput interprets; when off, the
 * inherited logging takes the raw output and FOutput only looks for errors and warnings. Either
 * way, the counts in FOutput are sent as metrics once the exit code is known.
 */
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"
#include "PlugIns/DotNetFrameWork/MSBuild/StructuredOutput.h"

namespace Norvik::DotNetFrameWork {

// The order matters: the value is the index into Verbosities.
CZ_ENUM(TMSLogLevel, llQuiet, llMinimal, llNormal, llDetailed, llDiagnostic);

namespace {

/// A property's value in double quotes, as one argument: an inner quote is escaped, and a single backslash at the end
/// is doubled so that it does not escape the closing quote. Two at the end stay as they are.
String QuoteMSBuildArg(StringView value) {
  // Quotes around the value are stripped first, so that a value the user already quoted is not
  // quoted twice.
  String text = EscapeQuotes(StripQuotes(value));
  // When no other character is found, find_last_not_of gives npos, and npos + 1 wraps to 0, so an
  // empty text counts none and a text of backslashes counts them all. `C:\out\` ends in one and
  // becomes "C:\out\\"; three at the end become four.
  const size_t backslashes = text.size() - (text.find_last_not_of(u'\\') + 1);
  if (backslashes % 2 == 1) text += u'\\';
  return u"\"" + text + u"\"";
}

using enum TMSBuildVersion;
using enum TMSLogLevel;

/// Builds an MSBuild project or solution. With structured logging our logger reports the build, and its lines become
/// the log's messages and groups.
class TMSBuildAction final : public TCZDotNetAction {
  CZ_CLASS(TMSBuildAction, TCZDotNetAction)
 public:
  String BuildFile;
  // Lines of name and value; AddProperties passes each one with a name as a "/p:" switch.
  TStringList Properties;
  TMSLogLevel LogLevel{llNormal};
  /// Kept for older projects; nothing reads it.
  bool OutputToLog{false};
  String Targets;
  bool NoLogo{true};
  bool StructuredLogging{true};
  /// 0 for all processors.
  int32_t MaxCPUCount{0};
  bool DesignTimeShowAllTargets{false};
  bool DesignTimeShowAllProperties{false};
  bool DisableNodeReuse{true};
  // Stays vUnknown only until Loaded, which derives it from the SDK version. The switch tables,
  // the logger path and the search for msbuild.exe depend on it.
  TMSBuildVersion MSBuildVersion{vUnknown};
  /// Blank for the project file's folder.
  String WorkingDirectory;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), BuildFile); }
  String GetMinimumSDKVersion() const override { return u"v1.2"; }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"msbuild.exe"; }
  // With structured logging the parameters are logged only at the diagnostic level, even when the
  // user's setting is on.
  bool GetLogProcessParameters() const override {
    return Inherited::GetLogProcessParameters() && (!StructuredLogging || LogLevel == llDiagnostic);
  }
  /// The value of a "/logger:" switch.
  String Logger(StringView name) const {
    // The path is quoted here because it may hold blanks, so the switches that use this value are
    // marked qtNone; quoting again would enclose the logger name too.
    return name + u",\"" + Os::TPathUtils::GetAppPath() +
           TCZMSBuildStructuredOutputHelper::GetLoggerAssembly(MSBuildVersion) + u"\"";
  }
  // The inherited part runs first, since the SDK version has to be loaded before a version can be
  // taken from its name. A version that was stored is kept.
  void Loaded() override {
    Inherited::Loaded();
    if (MSBuildVersion == vUnknown) MSBuildVersion = GetMSBuildVersionFromName(GetSDKVersion());
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  bool AfterGetCommandLine() override {
    FOutput.Start();
    return Inherited::AfterGetCommandLine();
  }
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView) override;
  bool LogWithGroups() const override { return !StructuredLogging; }
  void OnStdOutData(IProcess& process, StringView data) override;
  bool InterpretResult(int exitCode) override;
  void OnFailure(int exitCode) override {
    if (!StructuredLogging) Inherited::OnFailure(exitCode);
  }

 private:
  /// Both from v3.5 on.
  bool IsParallel() const { return MSBuildVersion >= v35; }
  /// The project file, expanded and made absolute; nothing when it does not expand.
  std::optional<String> ProjectFile();
  bool AddProperties(ICommandLineBuilder& commandLine);

  TCZMSBuildStructuredOutputHelper FOutput{*this};
};

using T = TMSBuildAction;

// One text for each TMSLogLevel, in the same order. A level added to the enum needs its text at
// the same place, or the lookup yields a wrong one or reads past the end.
constexpr StringView Verbosities[] = {u"quiet", u"minimal", u"normal", u"detailed", u"diagnostic"};

// Each target gets its own quotes and the semicolons stay outside: `Clean;Build` becomes
// `"Clean";"Build"`. The switch is therefore qtNone.
String QuoteEachTarget(StringView targets) { return u"\"" + ReplaceAll(targets, u";", u"\";\"") + u"\""; }

const TSwitch<T> LeadingSwitches[] = {
    {u"/v:",
     [](const T&) { return true; },
     [](const T& self) { return String(Verbosities[static_cast<int>(self.LogLevel)]); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    {u"/nr:false", [](const T& self) { return self.DisableNodeReuse && self.MSBuildVersion >= v35; }},
};

// With structured logging, CorzelleLogger takes over from the console logger, which "/noconlog"
// turns off. At the quiet level a second "/logger:" switch names NullLogger as well.
const TSwitch<T> TrailingSwitches[] = {
    {u"/nologo", &T::NoLogo},
    {u"/target:",
     [](const T&) { return true; },
     &T::Targets,
     {u"Targets", TWrites::No},
     TRequired::No,
     TQuoted::qtNone,
     QuoteEachTarget},
    {u"/logger:",
     &T::StructuredLogging,
     [](const T& self) { return self.Logger(u"CorzelleLogger"); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    {u"/logger:",
     [](const T& self) { return self.StructuredLogging && self.LogLevel == llQuiet; },
     [](const T& self) { return self.Logger(u"NullLogger"); },
     {},
     TRequired::No,
     TQuoted::qtNone},
    {u"/noconlog", &T::StructuredLogging},
};

// A count of 0 gives a bare "/m", which lets MSBuild use all processors; 4 gives "/m:4". Versions
// before v3.5 get no such switch.
const TSwitch<T> ParallelSwitches[] = {
    {u"/m",
     [](const T& self) { return self.MSBuildVersion >= v35; },
     [](const T& self) { return self.MaxCPUCount == 0 ? String() : u":" + IntToStr(self.MaxCPUCount); },
     {},
     TRequired::No,
     TQuoted::qtNone},
};

void TMSBuildAction::Describe(TClassBuilder<TMSBuildAction>& self) {
  self.StoredAs(u"action.msbuild.run")
      .Action({.Name = u"MSBuild Project", .HelpTopic = 2600, .QuickHelp = u"Plugins\\MSBuild.html"});
  // Reads the inherited getter and not the override, which also weighs StructuredLogging and
  // LogLevel. Otherwise a setting that is merely suppressed would be stored as off.
  self.Property(
      u"LogProcessParameters", [](const T& action) { return action.Inherited::GetLogProcessParameters(); },
      &T::SetLogProcessParameters);
  CZ_PROPERTIES(self, BuildFile, Properties, LogLevel, OutputToLog, Targets, NoLogo, StructuredLogging, MaxCPUCount,
                DesignTimeShowAllTargets, DesignTimeShowAllProperties, DisableNodeReuse, MSBuildVersion,
                WorkingDirectory);
  self.Section(u"Extra Command Line Parameters");
  self.About(u"ExtraCmdLineParamsAtStart").Caption(u"Extra Params At Start");
  self.About(u"ExtraCmdLineParamsAtEnd").Caption(u"Extra Params At End");
  self.Section(u"Logging");
  self.About(u"LogProcessParameters").Caption(u"Log Process Parameters");
}

// Checks only that some text is there. Whether it expands and the file exists is found out in
// GetCommandLine, when the variables have their values.
bool TMSBuildAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  if (!BuildFile.empty()) return true;
  error.AddError(u"Project File", u"Project file has not been set");
  return false;
}

std::optional<String> TMSBuildAction::ProjectFile() {
  const std::optional<String> file = TryExpandExpression(u"Project File", BuildFile);
  if (!file) return std::nullopt;
  // Trimmed after the expansion, so that blanks a variable brings along go too.
  return Os::AbsolutePath(Trim(*file));
}

bool TMSBuildAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // The switch texts carry their own colon, so nothing may stand between them and their values:
  // "/v:" and "normal" give "/v:normal".
  commandLine.DefValueSep = u"";
  const TSwitchExpander expand = SwitchExpander();
  // The order of the calls is the order on the command line, and the first failure skips the rest.
  if (!AddSwitches(commandLine, *this, LeadingSwitches) || !AddProperties(commandLine) ||
      !AddSwitches(commandLine, *this, TrailingSwitches, expand))
    return false;
  const std::optional<String> file = ProjectFile();
  if (!file) return false;
  // Stops here with a clear message, before msbuild.exe is started for a file that is not there.
  if (!Os::FileExists(*file)) return Fail(u"Project file does not exist : " + *file);
  AddSwitches(commandLine, *this, ParallelSwitches);
  commandLine.AddArgument({}, *file, TQuoted::qtDouble);
  return true;
}

bool TMSBuildAction::AddProperties(ICommandLineBuilder& commandLine) {
  // Collects the expanded pairs, so that the message group below is opened only after every
  // property has succeeded.
  std::vector<std::pair<String, String>> passed;
  for (int i = 0; i < Properties.Count(); ++i) {
    const String name = Properties.NameAt(i);
    // A line without a name cannot form a switch and is passed over without an error.
    if (Trim(name).empty()) continue;
    const std::optional<String> expandedName = TryExpandExpression(u"Property name " + name, name);
    if (!expandedName) return false;
    // The value may be blank: a property set to nothing is passed as `/p:Name=""`, which overrides
    // the project's own value.
    const std::optional<String> value =
        TryExpandExpression(u"Value of " + *expandedName, Properties.ValueAt(i), TIfBlank::Allow);
    if (!value) return false;
    // Only the value is quoted, as in `/p:Configuration="Release"`, and qtNone keeps the builder
    // from quoting the whole again.
    commandLine.AddArgument(u"/p:" + *expandedName + u"=" + QuoteMSBuildArg(*value), {}, TQuoted::qtNone);
    passed.emplace_back(*expandedName, *value);
  }
  if (!StructuredLogging || passed.empty()) return true;
  StartMessageGroup(u"Setting Project Properties", TMessageGroupType::gtActionProperties, Information);
  for (const auto& [name, value] : passed) SendMessage(name + u" : " + value);
  EndMessageGroup();
  return true;
}

String TMSBuildAction::GetExecutable() {
  // An empty path means that no msbuild.exe was found; it is returned as it is, without the
  // message.
  String path = TMSBuildLocator::Locate(Architecture, MSBuildVersion);
  if (!path.empty()) SendMessage(u"Using : " + path);
  return path;
}

// A blank WorkingDirectory falls back to the folder of the project file, where a blank is a
// failure. If the expansion fails, the result is a default TStartFolder, and the message still
// goes out.
TStartFolder TMSBuildAction::GetStartingDir(StringView) {
  const TStartFolder folder =
      (!Trim(WorkingDirectory).empty() ? TryExpandStartFolder(*this, u"Working Directory", WorkingDirectory)
                                       : TryExpandFolderOfFile(*this, u"Project File", BuildFile, TIfBlank::Fail))
          .value_or(TStartFolder());
  SendMessage(u"Working Folder : " + folder.Path());
  return folder;
}

void TMSBuildAction::OnStdOutData(IProcess& process, StringView data) {
  // The raw output is passed on only without structured logging; otherwise ProcessLine below is
  // the one to turn the lines into messages.
  if (!StructuredLogging) Inherited::OnStdOutData(process, data);
  for (const String& line : SplitLines(data))
    StructuredLogging ? FOutput.ProcessLine(line) : FOutput.CheckForErrorsAndWarnings(line);
}

bool TMSBuildAction::InterpretResult(int exitCode) {
  // The inherited verdict is kept unchanged, and the metrics are sent for failed builds too.
  const bool succeeded = Inherited::InterpretResult(exitCode);
  SendMetricInt(u"Compiler", u"Warnings", FOutput.WarningCount(), TMetricKind::Series);
  SendMetricInt(u"Compiler", u"Errors", FOutput.ErrorCount(), TMetricKind::Series);
  return succeeded;
}

}  // namespace

const TClassInfo& MSBuildAction() { return TMSBuildAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
