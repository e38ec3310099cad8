#include "Core/Actions/Destination.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Options/ToolLocation.h"
#include "Core/Process/SwitchTable.h"
#include "Core/UnitTestReport.h"
#include "Core/Utils/NUnitResults.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/NUnit/NUnitOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TNUnitCategoryMaskType, None, Include, Exclude);

namespace {

using enum TNUnitVersion;
using enum TNUnitCategoryMaskType;

/// Runs the NUnit console runner on a project file or on test assemblies, and reports what its result file says: as
/// metrics, and to the CI server when the build runs under it.
class TCZNUnitAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZNUnitAction, TCZExecuteAbstractAction)
 public:
  bool UseProjectFile{true};
  String ProjectFile;
  TStringList Assemblies;
  String Fixture;
  /// Empty for a temporary file.
  String XMLOutputFile;
  String TransformFile;
  bool NoLogo{false};
  bool XMLToConsole{false};
  String ProjectConfig;
  /// Fails when no test passed or failed.
  bool FailIfNoTests{false};
  bool NoThread{false};
  bool SetFrameworkVer{false};
  String FrameworkVer;
  bool NoShadow{false};
  TNUnitVersion NUnitVersion{Version26};
  String WhereExpression;
  String CategoryMask;
  TNUnitCategoryMaskType CategoryMaskType{None};
  bool TolvaneRegisterResults{false};
  bool TolvaneFailIfTestsFail{true};
  bool TolvaneFailIfTestsError{true};
  bool TolvaneQuiet{false};
  bool TolvaneVerbose{false};

  String GetFormattedDescription() const override;
  bool Is26() const { return NUnitVersion == Version26; }
  /// The version without its "v"s, as the runners name it.
  String Framework(StringView expanded) const { return ReplaceAll(expanded, u"v", u""); }

 protected:
  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;
  void BeforeExecute(ICommandLineBuilder& commandLine) override;
  bool InterpretResult(int exitCode) override;

 private:
  /// The files to test, expanded and absolute; nothing when one does not expand.
  std::optional<std::vector<String>> Inputs();
  /// The result file: `XMLOutputFile`, or a new temporary one.
  std::optional<Os::TGuardedPath> ResultFile();
  void DropTemporaryFile();
  const String& ResultFileName() const {
    static const String none;
    return FResultFile ? FResultFile->Path() : none;
  }

  std::optional<Os::TGuardedPath> FResultFile;
  bool FIsTemporary{false};
};

using T = TCZNUnitAction;

bool Always(const T&) { return true; }
String Absolute(StringView path) { return Os::AbsolutePath(Trim(path)); }

// The switches that follow the files and the framework, by version; the result file goes between the two tables.
const TSwitch<T> Switches26Before[] = {
    {u"/fixture=", Always, &T::Fixture, {u"Fixture", TWrites::No}, TRequired::No, TQuoted::qtDouble},
};
const TSwitch<T> Switches26After[] = {
    {u"/transform=",
     Always,
     &T::TransformFile,
     {u"Transform File", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble,
     Absolute},
    {u"/config=", Always, &T::ProjectConfig, {u"Project Configuration", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"/nologo", &T::NoLogo},
    {u"/xmlConsole", &T::XMLToConsole},
    {u"/nothread", &T::NoThread},
    {u"/noshadow", &T::NoShadow},
    {u"/Include:",
     [](const T& self) { return self.CategoryMaskType == Include; },
     &T::CategoryMask,
     {u"Category Mask", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble},
    {u"/Exclude:",
     [](const T& self) { return self.CategoryMaskType == Exclude; },
     &T::CategoryMask,
     {u"Category Mask", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble},
};
const TSwitch<T> Switches30Before[] = {
    {u"--test=", Always, &T::Fixture, {u"Fixture", TWrites::No}, TRequired::No, TQuoted::qtDouble},
};
const TSwitch<T> Switches30After[] = {
    {u"--config=",
     Always,
     &T::ProjectConfig,
     {u"Project Configuration", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble},
    {u"--noheader", &T::NoLogo},
    {u"--shadowcopy", [](const T& self) { return !self.NoShadow; }},
    {u"--where=", Always, &T::WhereExpression, {u"Where Expression", TWrites::No}, TRequired::No, TQuoted::qtDouble},
    {u"--trace=Verbose", Always},
};

void TCZNUnitAction::Describe(TClassBuilder<TCZNUnitAction>& self) {
  self.StoredAs(u"action.nunit.run").Action({.Name = u"NUnit", .HelpTopic = 2610, .QuickHelp = u"Plugins\\NUnit.html"});
  CZ_PROPERTY(self, UseProjectFile).Default(true);
  CZ_PROPERTIES(self, ProjectFile, Assemblies, Fixture);
  CZ_PROPERTY(self, XMLOutputFile).Writes();
  CZ_PROPERTIES(self, TransformFile);
  CZ_PROPERTY(self, NoLogo).Default(false);
  CZ_PROPERTY(self, XMLToConsole).Default(false);
  CZ_PROPERTY(self, ProjectConfig);
  CZ_PROPERTY(self, FailIfNoTests).Default(false);
  CZ_PROPERTY(self, NoThread).Default(false);
  CZ_PROPERTY(self, SetFrameworkVer).Default(false);
  CZ_PROPERTY(self, FrameworkVer);
  CZ_PROPERTY(self, NoShadow).Default(false);
  CZ_PROPERTY(self, NUnitVersion).Default(Version26);
  CZ_PROPERTIES(self, WhereExpression, CategoryMask);
  CZ_PROPERTY(self, CategoryMaskType).Default(None);
  CZ_PROPERTY(self, TolvaneRegisterResults).Default(false);
  CZ_PROPERTY(self, TolvaneFailIfTestsFail).Default(true);
  CZ_PROPERTY(self, TolvaneFailIfTestsError).Default(true);
  CZ_PROPERTY(self, TolvaneQuiet).Default(false);
  CZ_PROPERTY(self, TolvaneVerbose).Default(false);
}

String TCZNUnitAction::GetFormattedDescription() const {
  if (UseProjectFile) return Format(u"%s [ %s ]", GetActionName(), ProjectFile);
  String names;
  for (int i = 0; i < Assemblies.Count(); ++i)
    names += (names.empty() ? u"" : u", ") + Os::ExtractFileName(Assemblies[i]);
  return Format(u"%s [ %s ]", GetActionName(), names);
}

bool TCZNUnitAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  TValidationFaults faults(error);
  if (GetExecutable().empty()) {
    String message = Format(u"Path to nunit-console.exe not defined for [%s]", NUnitVersionName(NUnitVersion));
    if (const Ref<ICZNUnitOptions> options = NUnitOptions())
      message +=
          LineBreak + WhereToNameTool(*options, NUnitVersion == Version30 ? u"NUnit30Location" : u"NUnitLocation");
    faults.Report(u"NUnit Options", message, u"NUnit");
  }
  if (UseProjectFile && Trim(ProjectFile).empty()) faults.Report(u"Project File", u"Project file has not been set");
  if (!UseProjectFile && Assemblies.Count() == 0) faults.Report(u"Assemblies", u"No assemblies have been specified");
  return faults.Valid();
}

String TCZNUnitAction::GetExecutable() {
  const Ref<ICZNUnitOptions> options = NUnitOptions();
  if (!options) return {};
  switch (NUnitVersion) {
    case Version26: return options->GetNUnitLocation();
    case Version30: return options->GetNUnit30Location();
  }
  throw EInvalidOperation(u"Unknown NUnit version selected in action. Unable to get NUnit console runners location.");
}

std::optional<std::vector<String>> TCZNUnitAction::Inputs() {
  std::vector<String> files;
  if (UseProjectFile) {
    const std::optional<String> file = TryExpandExpression(u"Project File", ProjectFile);
    if (!file) return std::nullopt;
    files.push_back(Absolute(*file));
    return files;
  }
  for (int i = 0; i < Assemblies.Count(); ++i) {
    if (Trim(Assemblies[i]).empty()) continue;
    const std::optional<String> file = TryExpandExpression(u"Assembly", Assemblies[i]);
    if (!file) return std::nullopt;
    files.push_back(Absolute(*file));
  }
  return files;
}

TStartFolder TCZNUnitAction::GetStartingDir(StringView executable) {
  // The folder of the first file to test.
  std::optional<TStartFolder> folder;
  if (UseProjectFile) {
    folder = TryExpandFolderOfFile(*this, u"Project File", ProjectFile, TIfBlank::Fail);
  } else if (const auto first =
                 std::ranges::find_if(Assemblies.Lines(), [](const String& line) { return !Trim(line).empty(); });
             first != Assemblies.Lines().end()) {
    folder = TryExpandFolderOfFile(*this, u"Assembly", *first, TIfBlank::Fail);
  }
  return folder ? *folder : TStartFolder::OfProgram(executable);
}

std::optional<Os::TGuardedPath> TCZNUnitAction::ResultFile() {
  // An earlier run's file is deleted before the runner writes it again.
  const std::optional<Os::TGuardedPath> file =
      TryExpandDestination(*this, u"XML Output File", XMLOutputFile, Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!file) return std::nullopt;
  FIsTemporary = Trim(file->Path()).empty();
  return FIsTemporary ? Os::TGuardedPath::Own(Os::TemporaryName(u"CZN")) : file->Absolute();
}

bool TCZNUnitAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (NUnitVersion != Version26 && NUnitVersion != Version30)
    throw EInvalidOperation(u"Unknown NUnit version selected in action. Unable to generate command line.");
  commandLine.DefValueSep = u"";
  const TSwitchExpander expand = SwitchExpander();
  const std::optional<std::vector<String>> inputs = Inputs();
  if (!inputs) return false;
  for (const String& file : *inputs) commandLine.AddArgument({}, file, TQuoted::qtDouble);
  if (SetFrameworkVer) {
    const std::optional<String> version = TryExpandExpression(u"FrameworkVer", FrameworkVer, TIfBlank::Allow);
    if (!version) return false;
    if (!Framework(*version).empty())
      commandLine.AddArgument(Is26() ? u"/framework:net-" : u"--framework:net-", Framework(*version), TQuoted::qtNone);
  }
  if (!(Is26() ? AddSwitches(commandLine, *this, Switches26Before, expand)
               : AddSwitches(commandLine, *this, Switches30Before, expand)))
    return false;
  if (Is26()) {
    FResultFile = ResultFile();
    if (!FResultFile) return false;
    commandLine.AddOutputArgument(u"/xml=", *FResultFile, TQuoted::qtDouble);
    if (!AddSwitches(commandLine, *this, Switches26After, expand)) return false;
  } else {
    const std::optional<String> transform = TryExpandExpression(u"Transform File", TransformFile, TIfBlank::Allow);
    if (!transform) return false;
    FResultFile = ResultFile();
    if (!FResultFile) return false;
    if (Trim(*transform).empty()) {
      commandLine.AddOutputArgument(u"--result=", *FResultFile, TQuoted::qtDouble);
    } else {
      // The runner's own form: the judged result file, then how to transform it.
      commandLine.AddArgument(u"--result=", FResultFile->Path() + u";transform=" + Absolute(*transform),
                              TQuoted::qtDouble);
    }
    // A category mask is the older runner's selection; this one selects with the where clause alone.
    if (CategoryMaskType != None && !TryExpandExpression(u"Category Mask", CategoryMask, TIfBlank::Allow)) return false;
    if (!AddSwitches(commandLine, *this, Switches30After, expand)) return false;
  }
  SendMessage(u"Command Line: " + commandLine.GetAsLogString(), Information);
  return true;
}

void TCZNUnitAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  Inherited::BeforeExecute(commandLine);
  // A file left by an earlier run must not pass for this run's when the runner writes none.
  if (!FIsTemporary && FResultFile) Os::TryDeleteFile(*FResultFile);
}

bool TCZNUnitAction::Execute() {
  struct TCleanUp {
    TCZNUnitAction& Self;
    ~TCleanUp() { Self.DropTemporaryFile(); }
  } cleanUp{*this};
  FResultFile.reset();
  FIsTemporary = false;
  return Inherited::Execute();
}

void TCZNUnitAction::DropTemporaryFile() {
  if (FIsTemporary && FResultFile) Os::TryDeleteFile(*FResultFile);
  FIsTemporary = false;
}

bool TCZNUnitAction::InterpretResult(int exitCode) {
  bool result = exitCode == 0;
  TCZArrayOfNUnitTestResult results;
  try {
    results = TNUnitUtils::LoadNUnitResultsFile(NUnitVersion, ResultFileName(), Now());
  } catch (const Exception& error) {
    SendMessage(u"Could not interpret NUnit results: " + error.Message(), Error);
    SendMessage(u"NUnit test results file: " + ResultFileName(), Error);
    return false;
  }
  // The runner's exit code only counts them: each failed test is named, as the summary of a build shows errors.
  for (const TCZUnitTestResult& test : results) {
    if (!test.Executed || test.Result) continue;
    String message;
    for (const String& line : SplitLines(test.Message)) {
      if (const StringView part = TrimmedView(line); !part.empty())
        message += (message.empty() ? u"" : u" ") + String(part);
    }
    SendMessage(u"Test failed: " + test.Name + (message.empty() ? String() : u" : " + message), Error);
  }
  const TUnitTestReport report{.Kind = u"nunit",
                               .ResultFile = ResultFileName(),
                               .IsTemporary = FIsTemporary,
                               .Import = {.Register = TolvaneRegisterResults,
                                          .FailIfTestsFail = TolvaneFailIfTestsFail,
                                          .FailIfTestsError = TolvaneFailIfTestsError,
                                          .Quiet = TolvaneQuiet,
                                          .Verbose = TolvaneVerbose}};
  const TCZUnitTestRun run = ReportUnitTestResults(*this, std::move(results),
                                                   ExpandExpression(GetDescription(), TExpandErrors::Ignore), report);
  DropTemporaryFile();
  if (FailIfNoTests && run.TotalPassed + run.TotalFailed == 0) result = false;
  return result;
}

}  // namespace

const TClassInfo& NUnitAction() { return TCZNUnitAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
