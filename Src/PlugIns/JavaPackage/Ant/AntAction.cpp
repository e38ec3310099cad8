/*
 * Runs Ant on a build file and judges the outcome. `GetCommandLine` prepares the run:
 * `GetAntArguments` writes the verbosity, the build file, the properties and the closing switches,
 * in that order, and then the program is found. On the way it fills `FAntProgram` and
 * `FBuildFolder`, which `GetExecutable` and `GetStartingDir` merely hand out, so it has to run
 * before them. During the run `OnStdErrData` notes error output, and `InterpretResult` weighs that
 * note with the exit code.
 */
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Options/ToolLocation.h"
#include "Core/Process/SwitchTable.h"
#include "Core/Utils/Require.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"
#include "PlugIns/JavaPackage/Package.h"

namespace Norvik::JavaPackage {
namespace {

CZ_ENUM(TAntLogLevel, llQuiet, llNormal, llVerbose);

/// Runs an Ant build file with chosen targets, properties and logging, and judges it by Ant's exit code and,
/// optionally, by whether Ant wrote to its error output.
class TAntAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TAntAction, TCZExecuteAbstractAction)
 public:
  // `FailOnWarnings` depends on this: the error output has to be redirected for `OnStdErrData` to
  // see it.
  TAntAction() { RedirectStdErr = true; }

  String BuildFile;
  /// "name=value" lines.
  TStringList Properties;
  String PropFile;
  TAntLogLevel LogLevel{TAntLogLevel::llNormal};
  bool EmacsFlag{false};
  bool OutputToLog{false};
  String LogFile;
  /// Blanks between them, as typed.
  String Targets;
  bool CustomLogger{false};
  String LoggerClass;
  bool FailOnWarnings{true};

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override { return FAntProgram; }
  TStartFolder GetStartingDir(StringView) override { return FBuildFolder; }
  void BeforeExecute(ICommandLineBuilder& commandLine) override;
  bool InterpretResult(int exitCode) override;
  void OnFailure(int) override { Fail(u"Failed"); }
  // Whatever arrives counts, without a look at its text, so a mere notice on the error output
  // marks the run too.
  void OnStdErrData(IProcess& process, StringView data) override {
    TCZExecuteAbstractAction::OnStdErrData(process, data);
    FErrorOutputSeen = true;
  }

 private:
  bool GetAntArguments(ICommandLineBuilder& commandLine);
  bool AddProperties(ICommandLineBuilder& commandLine);

  // Of the run.
  String FAntProgram;
  String FBuildFile;
  TStartFolder FBuildFolder;
  // Belongs to a single run: `BeforeExecute` clears it, so that the error output of an earlier run
  // can't fail the next.
  bool FErrorOutputSeen{false};
};

void TAntAction::Describe(TClassBuilder<TAntAction>& self) {
  self.StoredAs(u"action.ant.run")
      .Action({.Name = u"Ant Project ", .HelpTopic = 2580, .QuickHelp = u"Plugins\\Ant.html"});
  CZ_PROPERTIES(self, BuildFile, Properties, PropFile, LogLevel, EmacsFlag, OutputToLog);
  CZ_PROPERTY(self, LogFile).Writes();
  CZ_PROPERTIES(self, Targets, CustomLogger, LoggerClass, FailOnWarnings);
}

bool TAntAction::Validate(ICZActionValidationError& error) {
  const Ref<ICZAntOptions> options = AntOptions();
  // `error` may already hold entries from elsewhere, so the answer compares counts and depends on
  // those added here.
  const int before = error.GetErrors().Count();
  // Without a location ant comes from the search path, where Debian puts it.
  if (!options || (options->AntLocation.empty() && FindToolOnSearchPath(u"ant").empty())) {
    String message = u"The Ant Location has not been set, please check Tools->Options";
    if (options) message += LineBreak + WhereToNameTool(*options, u"AntLocation", u"ant");
    AddOptionsError(error, u"Ant location", message, options.Get());
  }
  Require(error, BuildFile, u"Build File", u"The Build File has not been set");
  return error.GetErrors().Count() == before;
}

bool TAntAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!GetAntArguments(commandLine)) return false;
  const Ref<ICZAntOptions> options = AntOptions();
  // A location in the options wins. The search path is tried when it is empty, and a program found
  // there ends the method before the location is expanded.
  if (options && options->AntLocation.empty()) {
    FAntProgram = FindToolOnSearchPath(u"ant");
    if (!FAntProgram.empty()) {
      if (const String told = ToolTakenFromSearchPathOnce(FAntProgram, *options, u"AntLocation"); !told.empty())
        SendMessage(told);
      return true;
    }
  }
  const std::optional<String> program =
      TryExpandExpression(u"Ant Location", options ? StringView(options->AntLocation) : StringView());
  if (!program) return Fail(u"Ant.bat not found, check location in Options");
  FAntProgram = *program;
  return true;
}

// `LogLevel` holds one value, so at most one of these goes on the line; `llNormal` matches neither
// and leaves Ant at its own default.
const TSwitch<TAntAction> Verbosity[] = {
    {u"-quiet", [](const TAntAction& self) { return self.LogLevel == TAntLogLevel::llQuiet; }},
    {u"-verbose", [](const TAntAction& self) { return self.LogLevel == TAntLogLevel::llVerbose; }},
};

/// What follows the build file and its properties.
const TSwitch<TAntAction> Closing[] = {
    {.Name = u"-propertyfile",
     .IsOn = always,
     .Value = &TAntAction::PropFile,
     .Caption = {u"Property file", TWrites::No},
     .Quoted = TQuoted::qtDouble,
     .Accept =
         [](const TAntAction&, String& file) {
           // A name of blanks alone becomes empty, like a field never filled in; no value is
           // refused here.
           if (Trim(file).empty()) file.clear();
           return true;
         }},
    {u"-emacs", &TAntAction::EmacsFlag},
    // Ant writes its log there, over what the file held.
    {.Name = u"-logfile",
     .IsOn = &TAntAction::OutputToLog,
     .Value = &TAntAction::LogFile,
     .Caption = {u"Logfile", TWrites::Yes},
     .Required = TRequired::Yes,
     .Quoted = TQuoted::qtDouble},
    {u"-logger",
     &TAntAction::CustomLogger,
     &TAntAction::LoggerClass,
     {u"Custom Logger Class", TWrites::No},
     TRequired::Yes},
    {{}, always, &TAntAction::Targets, {u"Targets", TWrites::No}, TRequired::No, TQuoted::qtNone},
};

bool TAntAction::GetAntArguments(ICommandLineBuilder& commandLine) {
  using enum TQuoted;
  commandLine.DefValueSep = u" ";
  constexpr std::pair<StringView, StringView> required[] = {
      {u"ANT_HOME", u"ANT_HOME environment variable not set."},
      {u"JAVA_HOME", u"JAVA_HOME environment variable not set."},
  };
  // Both have to be defined, even when the options name Ant's location; the first one missing ends
  // the preparation with its own message.
  for (const auto& [variable, missing] : required) {
    if (!IsVariableDefined(variable)) return Fail(missing);
  }
  AddSwitches(commandLine, *this, Verbosity);

  // Ant starts in the file's folder, which receives what the build writes by a relative name.
  const std::optional<Os::TGuardedPath> buildFile =
      TryExpandDestination(*this, u"Build File", BuildFile, Os::TGuardedOperation::Write);
  if (!buildFile) return false;
  // A relative name would lead one folder too deep there.
  FBuildFile = Os::ExpandFileName(buildFile->Path());
  // For `proj\build.xml` Ant starts in `proj` and gets the full path; the short name would be
  // sought there as `proj\proj\build.xml`.
  FBuildFolder = TStartFolder::OfFile(*buildFile);
  if (!Os::FileExists(FBuildFile)) return Fail(u"Build file does not exist : " + FBuildFile);
  commandLine.AddArgument(u"-buildfile", FBuildFile, qtDouble);

  // A property that can't be expanded stops the line before the closing switches. The targets end
  // it unquoted, so `clean jar` reaches Ant as two targets and not as one name with a blank.
  return AddProperties(commandLine) && AddSwitches(commandLine, *this, Closing, SwitchExpander());
}

// Writes each named line as a `-Dname=value` argument. The text is quoted as a whole beforehand,
// hence `qtNone` when it is added: `msg` with the value `a b` stays one argument.
bool TAntAction::AddProperties(ICommandLineBuilder& commandLine) {
  for (int i = 0; i < Properties.Count(); ++i) {
    const String name = Properties.NameAt(i);
    if (Trim(name).empty()) continue;
    // Of two lines with one name, the first wins.
    const std::optional<String> expandedName = TryExpandExpression(u"Property", name);
    if (!expandedName) return false;
    // The lookup goes by the name as typed, since the expanded one may not be in the list. `x=1`
    // followed by `x=2` therefore writes `-Dx=1` twice.
    const std::optional<String> value = TryExpandExpression(u"Value", Properties.GetValue(name));
    if (!value) return false;
    // One argument, whatever the value holds: no shell sees it.
    commandLine.AddArgument(QuoteArgument(u"-D" + *expandedName + u"=" + *value), {}, TQuoted::qtNone);
  }
  return true;
}

void TAntAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  FErrorOutputSeen = false;
  SendMessage(u"Ant Command : \"" + FAntProgram + u"\" " + commandLine.GetAsLogString());
}

// A nonzero exit code fails at once. With code 0, error output still fails the run while
// `FailOnWarnings` is on, and is ignored while it is off.
bool TAntAction::InterpretResult(int exitCode) {
  SendMessage(Format(u"Ant.bat returned exit code %d", exitCode));
  if (exitCode != 0) return false;
  if (FailOnWarnings && FErrorOutputSeen)
    return Fail(u"\"Fail on Warnings\" property enabled. Failing because of Error/Warning log messages.");
  return true;
}

}  // namespace

const TClassInfo& AntAction() { return TAntAction::Class(); }

}  // namespace Norvik::JavaPackage
