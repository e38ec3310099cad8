/*
 * Defines the action that runs nant.exe and registers the option that says where that program is.
 * Validate looks at the settings as they were entered, while GetCommandLine expands them at run
 * time and tests that the files exist. The command line is put together in a fixed order:
 * verbosity, build file, framework, properties, then the log, banner and indent switches, and the
 * targets at the end. Simple switches come from two tables whose rows hold a condition and a
 * value; the part between is written out, since it loops over the properties and depends on the
 * version of the program.
 */
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Options/ToolLocation.h"
#include "Core/Process/SwitchTable.h"
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/NAnt/NAntOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TNAntLogLevel, llQuiet, llNormal, llVerbose, llDebug);
// `iDefault` comes first, so each indent is one more than the level it names: `i0` is 1 and `i6`
// is 7.
CZ_ENUM(TNAntIndent, iDefault, i0, i1, i2, i3, i4, i5, i6);

void TCZNAntOptions::Describe(TClassBuilder<TCZNAntOptions>& self) {
  self.Options({.Category = u"Build Tools", .Name = u"NAnt", .Key = u"NAnt"});
  CZ_PROPERTY(self, NAntLocation);
}

namespace {

using enum TNAntLogLevel;
using enum TNAntIndent;

/// Runs nant.exe on a build file, with targets, properties, a target framework and a log file.
class TNAntAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TNAntAction, TCZExecuteAbstractAction)
 public:
  String BuildFile;
  /// "Name=Value" lines.
  TStringList Properties;
  /// Stored only.
  String PropFile;
  TNAntLogLevel LogLevel{llNormal};
  bool OutputToLog{false};
  String LogFile;
  /// Separated by blanks.
  String Targets;
  TNAntIndent IndentLevel{iDefault};
  bool NoLogo{false};
  String Framework;

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), BuildFile); }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;
};

using T = TNAntAction;

// The defaults given here repeat the initialisers of the fields, so the two have to be changed
// together.
void TNAntAction::Describe(TClassBuilder<TNAntAction>& self) {
  self.StoredAs(u"action.nant.run")
      .Action({.Name = u"NAnt Project", .HelpTopic = 2590, .QuickHelp = u"Plugins\\NAnt.html"});
  CZ_PROPERTIES(self, BuildFile, Properties, PropFile);
  CZ_PROPERTY(self, LogLevel).Default(llNormal);
  CZ_PROPERTY(self, OutputToLog).Default(false);
  // Marked as a file that the action writes, as the row for it in Closing is too.
  CZ_PROPERTY(self, LogFile).Writes();
  CZ_PROPERTIES(self, Targets);
  CZ_PROPERTY(self, IndentLevel).Default(iDefault);
  CZ_PROPERTY(self, NoLogo).Default(false);
  CZ_PROPERTY(self, Framework);
}

// Once the inherited check has passed, the faults are gathered, so a missing program and a missing
// build file are reported together.
bool TNAntAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  TValidationFaults faults(error);
  if (GetExecutable().empty()) {
    // Without the options object the message leaves out the hint about where to name the tool.
    const Ref<ICZNAntOptions> options = NAntOptions();
    faults.Report(u"NAnt Options",
                  options ? u"Path to nant.exe not defined" + LineBreak + WhereToNameTool(*options, u"NAntLocation")
                          : String(u"Path to nant.exe not defined"),
                  u"NAnt");
  }
  if (BuildFile.empty()) faults.Report(u"Build File", u"Build file has not been set");
  return faults.Valid();
}

String TNAntAction::GetExecutable() {
  const Ref<ICZNAntOptions> options = NAntOptions();
  // Empty when there are no options, which Validate reports in the same way as a location that was
  // not filled in.
  return options ? options->GetNAntLocation() : String();
}

TStartFolder TNAntAction::GetStartingDir(StringView) {
  // NAnt starts in the folder of the build file; if that cannot be expanded, a default
  // TStartFolder is used.
  return TryExpandFolderOfFile(*this, u"Starting Dir", BuildFile).value_or(TStartFolder());
}

/// The switch that names the framework: nant.exe 0.85 and later take "-targetframework:". A program without a version
/// reads as 0, such as a launcher script.
StringView FrameworkSwitch(StringView nant) {
  const TVersionRec version = TVersionInfo::GetVersion(nant);
  // 0.85 passes by its minor number and 1.0 by its major; 0.84, or a program that reads as 0, gets
  // the older switch.
  const bool recent = version.MajorVersion > 0 || version.MinorVersion >= 85;
  return recent ? u"-targetframework:" : u"-defaultframework:";
}

// At most one row applies; `llNormal` matches none and adds no switch.
const TSwitch<T> Verbosity[] = {
    {u"-quiet", [](const T& self) { return self.LogLevel == llQuiet; }},
    {u"-verbose", [](const T& self) { return self.LogLevel == llVerbose; }},
    {u"-debug", [](const T& self) { return self.LogLevel == llDebug; }},
};

// Added after the properties. The row for the targets has no switch name and no quotes, so "clean
// build" reaches NAnt as two targets.
const TSwitch<T> Closing[] = {
    {.Name = u"-logfile:",
     .IsOn = &T::OutputToLog,
     .Value = &T::LogFile,
     .Caption = {u"Logfile", TWrites::Yes},
     .Required = TRequired::Yes,
     .Quoted = TQuoted::qtDouble,
     .Shape = Os::AbsolutePath},
    {u"-nologo", &T::NoLogo},
    {u"-indent:",
     [](const T& self) { return self.IndentLevel != iDefault; },
     [](const T& self) { return IntToStr(static_cast<int>(self.IndentLevel) - 1); },
     {},
     TRequired::No,
     TQuoted::qtDouble},
    {{}, always, &T::Targets, {u"Targets", TWrites::No}, TRequired::No, TQuoted::qtNone},
};

bool TNAntAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // The names of the switches bring their own colon, so nothing is put between name and value.
  commandLine.DefValueSep = u"";
  const std::optional<String> nant = TryExpandExpression(u"NAnt Location", GetExecutable());
  if (!nant) return false;
  // Tested after expansion, since the location may hold an expression that Validate did not
  // resolve.
  if (!Os::FileExists(*nant)) {
    SendMessage(Format(u"[%s] not found, check location in Options", *nant), Error);
    return false;
  }
  AddSwitches(commandLine, *this, Verbosity);
  const std::optional<String> buildFile = TryExpandExpression(u"Build File", BuildFile);
  if (!buildFile) return false;
  // An absolute path does not depend on the folder that NAnt is started in.
  const String file = Os::AbsolutePath(*buildFile);
  if (!Os::FileExists(file)) {
    SendMessage(u"Build file does not exist : " + file, Error);
    return false;
  }
  commandLine.AddArgument(u"-buildfile:", file, TQuoted::qtDouble);
  const std::optional<String> framework = TryExpandExpression(u"Target Framework", Framework, TIfBlank::Allow);
  // No value means that the expansion failed and ends the action; an empty one means that no
  // framework was named and just leaves the switch out.
  if (!framework) return false;
  if (!framework->empty()) commandLine.AddArgument(FrameworkSwitch(*nant), *framework, TQuoted::qtDouble);
  for (int i = 0; i < Properties.Count(); ++i) {
    const String name = Properties.NameAt(i);
    // A row without a name is passed over, so an unfinished line of the grid does not stop the
    // run.
    if (Trim(name).empty()) continue;
    const std::optional<String> expandedName = TryExpandExpression(u"Property", name);
    if (!expandedName) return false;
    const std::optional<String> value = TryExpandExpression(u"Value", Properties.ValueAt(i));
    if (!value) return false;
    // Quoted when it holds a blank, so that the rest of the value is not taken for a target.
    commandLine.AddArgument(u"-D:", *expandedName + u"=" + *value, TQuoted::qtAutoDouble);
  }
  // Targets are last in this table, which keeps them behind every switch.
  return AddSwitches(commandLine, *this, Closing, SwitchExpander());
}

}  // namespace

const TClassInfo& NAntAction() { return TNAntAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
