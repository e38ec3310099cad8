#include "PlugIns/HelpAndManualPackage/Builds/HMAction.h"

#include "Core/Actions/Destination.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/Utils/Require.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/HelpAndManualPackage/Builds/OutputBanners.h"
#include "PlugIns/HelpAndManualPackage/Builds/SkinOptions.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using enum THelpAndManualVersion;

constexpr StringView ParametersEvent = u"OnGenerateParametersFile";
constexpr StringView MetricsCategory = u"Help_Compilers";

struct TExitCode {
  int Code;
  StringView Text;
  TStatusTag Tag;
};

// 2 and 3 are only warnings to read, yet they fail the action like the others.
constexpr TExitCode ExitCodes[] = {
    {1, u"An error occurred, compilation could not be finished.", TStatusTag::Error},
    {2,
     u"A serious warning occurred, compilation might be finished but the result is not ok (this concerns, for "
     u"instance, dead links, missing images, etc.)",
     TStatusTag::Warning},
    {3,
     u"An error occurred, compilation could be completed but the resulting help file might not work (missing child "
     u"projects, failed image conversion, incomplete full-text index, etc.)",
     TStatusTag::Warning},
};

/// A file or folder that HelpMan writes, as the user wrote it, without the blanks and the quotes around it, which
/// HelpMan would not see: they must not hide the lead that the guard judges.
String WrittenOutput(StringView text) { return StripQuotes(Trim(text)); }

}  // namespace

String OutputLine(StringView key, const Os::TGuardedPath& path) {
  return path.Path().empty() ? String(key) : key + u"=" + path.Path();
}

String FixupSkinOptions(StringView text) {
  String result(text);
  for (const auto& [name, code] : SkinOptions) {
    if (const size_t at = FindText(result, name); at != String::npos) result.replace(at, name.size(), code);
  }
  return result;
}

void TCustomHMAction::Describe(TClassBuilder<TCustomHMAction>& self) {
  using T = TCustomHMAction;
  self.Action({.Name = u"Help and Manual", .HelpTopic = 1010, .QuickHelp = u"Plugins\\HelpAndManual.html"});
  CZ_PROPERTIES(self, HMVersion, ProjectFile, CompileDocxHelp, CompileMobiHelp, CompileWinHelp, CompileHTMLHelp,
                CompileMSHelp2, CompileBrowserhlp, CompilePDF, CompileRTF, CompileMMH, CompileEPub, MobiHelpFile,
                DocxHelpFile);
  CZ_PROPERTY(self, WinHelpFile).Help(u"The WinHelp output file.");
  CZ_PROPERTY(self, HTMLHelpFile).Help(u"The HTMLHelp output file.");
  CZ_PROPERTY(self, MSHelp2File).Help(u"The MSHelp2 output file");
  CZ_PROPERTY(self, BrowserHelpFile).Help(u"The BrowserHelp output directory");
  CZ_PROPERTY(self, PDFFile).Help(u"The PDF output file.");
  CZ_PROPERTY(self, RTFFile).Help(u"The RTF output file.");
  CZ_PROPERTY(self, MMHFile).Help(u"The Multi-Media Help output file");
  CZ_PROPERTY(self, EPubFile).Help(u"The ePub output file.");
  CZ_PROPERTY(self, SkinFileName);
  CZ_PROPERTY(self, DontClose).Help(u"Don't close Help && Manual after compiling completes");
  CZ_PROPERTY(self, ErrorLogFile).Writes().Help(u"Location of the output Error Log File");
  CZ_PROPERTY(self, PDFTemplateFile).Help(u"The template file(.mnl) for the pdf file");
  CZ_PROPERTY(self, DocxTemplateFile);
  CZ_PROPERTY(self, VariablesFile).Help(u"Variables File");
  CZ_PROPERTIES(self, KeepTemp, FailOnWarnings);
  self.Property(u"ExitCode", &T::GetExitCode);
  self.Event(ParametersEvent, {{u"Action"}, {u"Settings", TScriptParamType::ptConst, u"TStrings"}});

  self.Section(u"Project");
  self.About(u"ProjectFile").Caption(u"Project File").Help(u"Project File");
  self.About(u"DontClose").Caption(u"Dont Close");
  self.About(u"ErrorLogFile").Caption(u"Error LogFile");
  self.About(u"VariablesFile").Caption(u"Variables File");
  struct TGroup {
    StringView Section, Switch, SwitchCaption, SwitchHelp, Output, OutputCaption;
  };
  for (const TGroup& group : {
           TGroup{u"WinHelp", u"CompileWinHelp", u"Compile WinHelp", u"Output a Windows Help(.hlp) File",
                  u"WinHelpFile", u"WinHelp File"},
           {u"HTMLHelp", u"CompileHTMLHelp", u"Compile HTMLHelp", u"Output an HTMLHelp (.chm) File", u"HTMLHelpFile",
            u"HTMLHelp File"},
           {u"BrowserHelp", u"CompileBrowserhlp", u"Compile BrowserHelp", u"Output Browser based (.html) Help",
            u"BrowserHelpFile", u"BrowserHelp Dir"},
           {u"MSHelp2", u"CompileMSHelp2", u"Compile MSHelp2", u"Output an MSHelp2 File (not available yet)",
            u"MSHelp2File", u"MSHelp2 File"},
           {u"PDF", u"CompilePDF", u"Compile PDF", u"Output Adobe Acrobat(.pdf) File", u"PDFFile", u"PDF File"},
           {u"RTF", u"CompileRTF", u"Compile RTF", u"Output Manual (.rtf)", u"RTFFile", u"RTF File"},
           {u"MM Help", u"CompileMMH", u"Compile MMH", u"Output Multi-Media Help (.exe)", u"MMHFile", u"MMH File"},
           {u"ePub", u"CompileEPub", u"Compile ePub", u"Output ePub Help (.epub)", u"EPubFile", u"ePub File"},
       }) {
    self.Section(group.Section);
    self.About(group.Switch).Caption(group.SwitchCaption).Help(group.SwitchHelp);
    self.About(group.Output).Caption(group.OutputCaption);
    if (group.Section == u"PDF") self.About(u"PDFTemplateFile").Caption(u"Template File");
  }
}

String TCustomHMAction::GetFormattedDescription() const { return GetActionName() + Format(u" [ %s ]", ProjectFile); }

bool TCustomHMAction::Validate(ICZActionValidationError& error) {
  const Ref<ICZHM3Options> options = HMOptions();
  const int before = error.GetErrors().Count();
  if (!options || options->LocationOf(HMVersion).empty())
    AddOptionsError(error, u"Help & Manual Options", u"Path to HelpMan.exe not defined", options.Get());
  Require(error, ProjectFile, u"Project File", u"Project file has not been set");
  return error.GetErrors().Count() == before;
}

bool TCustomHMAction::Execute() {
  FExitCode = 0;
  const Ref<ICZHM3Options> options = HMOptions();
  const std::optional<String> location =
      TryExpandExpression(u"HMLocation", options ? options->LocationOf(HMVersion) : String(), TIfBlank::Allow);
  if (!location) return false;
  if (!Os::FileExists(*location)) return Fail(u"HM location not set, please check options.");
  FOutput.Clear();

  // The parameters file is written beside the project, so the project's path is judged as what it receives.
  const std::optional<Os::TGuardedPath> projectFile =
      TryExpandDestination(*this, u"Project File", ProjectFile, Os::TGuardedOperation::Write);
  if (!projectFile) return false;
  const String& project = projectFile->Path();
  if (!Os::FileExists(project)) return Fail(u"Project File : " + project + u" - does not exist!");
  // HelpMan writes its log there. trims: the blanks and quotes that the user typed around it go before it is judged,
  // since HelpMan reads a value of its parameters file without its quotes; those of a value stay, as judged.
  const std::optional<Os::TGuardedPath> logFile = TryExpandDestination(
      *this, u"Error LogFile", WrittenOutput(ErrorLogFile), Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!logFile) return false;
  const std::optional<String> variablesFile = TryExpandExpression(u"VariablesFile", VariablesFile, TIfBlank::Allow);
  if (!variablesFile) return false;

  const std::optional<String> parametersFile = WriteParametersFile(*projectFile, *variablesFile, *logFile);
  if (!parametersFile) return false;
  const bool captures = HMVersion >= hm53;
  FExitCode = RunHelpMan(*location, project, *parametersFile, captures);
  ReportExitCode();
  const bool result = FExitCode == 0;
  // A failed build is not scanned. The old versions print nothing that we read, so their log file is scanned.
  if (captures) return result && ProcessOutput(FOutput);
  return ScanLogFile(logFile->Path(), result);
}

std::optional<String> TCustomHMAction::WriteParametersFile(const Os::TGuardedPath& project, StringView variablesFile,
                                                           const Os::TGuardedPath& logFile) {
  // Our own file beside the project, named after it.
  const Os::TGuardedPath parametersFile =
      project.Beside(Os::ExtractFileName(Os::ChangeFileExt(project.Path(), {})) + u"CZ.ini");
  TStringList lines;
  if (!GenerateHMIni(lines, variablesFile)) return std::nullopt;
  RunParametersScript(lines);
  if (!logFile.Path().empty()) lines.Add(OutputLine(u"L", logFile));
  String text;
  for (const String& line : lines) text += line + LineBreak;
  if (Os::FileExists(parametersFile)) Os::DeleteFile(parametersFile);
  Os::TFileWriter::SaveToFile(parametersFile, text, TEncoding::Ansi);
  return parametersFile.Path();
}

int TCustomHMAction::RunHelpMan(StringView location, StringView project, StringView parametersFile, bool captures) {
  const Ref<IProcess> process = TProcess::NewProcess();
  process->SetExecutable(location);
  process->Params = DoubleQuoteString(project, TQuoteWhen::OnlyIfSpace) + u" \"" + parametersFile + u"\" ";
  process->WaitForCompletion = true;
  process->TerminateEvent = &GetExecuteEvent();
  process->HideWindow = captures;
  process->CallBack = captures ? this : nullptr;
  return process->Execute();
}

void TCustomHMAction::ReportExitCode() {
  if (FExitCode == 0) return;
  const TExitCode* known = std::ranges::find(ExitCodes, FExitCode, &TExitCode::Code);
  if (known == std::end(ExitCodes)) {
    SendMessage(Format(u"An unknown error occured, compiled exit code : %d", FExitCode), Error);
  } else {
    SendMessage(known->Text, known->Tag);
  }
}

bool TCustomHMAction::ScanLogFile(StringView logFile, bool result) {
  if (logFile.empty() || !Os::FileExists(logFile)) return result;
  const String log = Os::TFileReader::LoadFromFile(logFile, Os::ReadBounds::TextFile);
  TStringList logLines;
  for (String& line : SplitLines(log)) logLines.Add(std::move(line));
  result = result && ProcessOutput(logLines);
  SendMessage(log, result ? Information : Error);
  return result;
}

bool TCustomHMAction::ProcessOutput(const TStringList& lines) {
  const THMOutputFigures figures = ReadOutputFigures(lines);
  for (const auto& [name, value] : figures.Metrics) SendMetricInt(MetricsCategory, name, value, TMetricKind::Series);
  SendMetricInt(MetricsCategory, u"Warnings", figures.Warnings, TMetricKind::Series);
  return !(FailOnWarnings && figures.Warnings > 0) || Fail(u"Warnings found - failing");
}

bool TCustomHMAction::GenerateHMIni(TStringList& lines, StringView variablesFile) {
  const String variables = Trim(variablesFile);
  for (const THMFormat& format : Table().Formats) {
    if (!(this->*format.Enabled) || !Knows(format.Versions)) continue;
    // HelpMan writes the format's file or folder there.
    const std::optional<Os::TGuardedPath> output = TryExpandDestination(
        *this, format.Key, WrittenOutput(this->*format.Output), Os::TGuardedOperation::Write, TIfBlank::Allow);
    if (!output) return false;
    lines.Add(OutputLine(format.Key, *output));
    if (format.Template) {
      if (const String path = ExpandExpression(this->*format.Template); !path.empty()) lines.Add(u"Template=" + path);
    }
    if (const String options = IncludeOptionsText(format); !options.empty()) lines.Add(u"I=" + options);
    if (!variables.empty()) lines.Add(u"V=" + variables);
    if (!format.Skins.empty()) AddSkinLines(lines, format.Skins);
  }
  if (KeepTemp) lines.Add(u"/keeptemp");
  if (DontClose && HMVersion != Table().NeverStaysOpenIn) lines.Add(u"/dontclose");
  return true;
}

String TCustomHMAction::IncludeOptionsText(const THMFormat& format) {
  const TPropertyInfo& row = ClassType().GetProperty(format.IncludeOptions);
  const Variant value = row.GetValue(*this);
  if (row.Type.Kind == TTypeKind::Integer) return value.AsInteger() > 0 ? IntToStr(value.AsInteger()) : String();
  return format.ReplaceSkinNames ? FixupSkinOptions(value.AsString()) : value.AsString();
}

void TCustomHMAction::AddSkinLines(TStringList& lines, StringView property) {
  const String skins = ExpandExpression(ClassType().GetProperty(property).GetValue(*this).AsString());
  if (!Contains(skins, u";")) {
    lines.Add(u"O=" + skins);
    return;
  }
  for (const String& item : SplitAt(StripQuotes(skins), u';'))
    lines.Add(u"O=" + (item.empty() ? String() : DoubleQuoteString(item, TQuoteWhen::OnlyIfSpace)));
}

bool TCustomHMAction::Knows(TVersions versions) const {
  switch (versions) {
    case TVersions::Before7: return HMVersion < hm7;
    case TVersions::From7: return HMVersion >= hm7;
    default: return true;
  }
}

void TCustomHMAction::RunParametersScript(TStringList& lines) {
  if (!HasScriptText(ParametersEvent)) return;
  const auto settings = New<TStringsObject>();
  settings->Lines = lines;
  RunScriptEvent(ParametersEvent, {{u"Settings", Variant(Ref<IDispatch>(settings))}});
  lines = settings->Lines;
}

void TCustomHMAction::OnStdOutData(IProcess&, StringView data) { Collect(data, Information); }

void TCustomHMAction::OnStdErrData(IProcess&, StringView data) { Collect(data, Error); }

void TCustomHMAction::Collect(StringView data, TStatusTag tag) {
  SendMessage(data, tag);
  for (String& line : SplitLines(data)) FOutput.Add(std::move(line));
}

}  // namespace Norvik::HelpAndManualPackage
