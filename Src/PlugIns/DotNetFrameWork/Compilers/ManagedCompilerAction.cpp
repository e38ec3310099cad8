#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

#include "Core/Actions/Destination.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TDotNetTarget;
using enum TDotNetDebugOptions;
using T = TCZManagedCompilerAction;
using R = TResponseRows<T>;

constexpr StringView ResponseFileName = u"czresp.rsp";

String QuoteIfSpaced(StringView text) { return R::QuoteIfSpaced(text); }

/// A file of the response file as the compilers read it back: both kinds of quote group and are dropped, and nothing
/// escapes, so a name with a blank or a quote goes in double quotes, and each double quote of it in single quotes.
String ResponseFileWord(StringView file) {
  if (file.find_first_of(u" \"'") == StringView::npos) return String(file);
  String word = u"\"";
  for (const char16_t c : file) {
    if (c == u'"') {
      word += u"\"'\"'\"";
    } else {
      word += c;
    }
  }
  return word + u"\"";
}

String TargetValue(const T& self) {
  constexpr StringView Values[] = {u"exe", u"library", u"module", u"winexe"};
  return String(Values[static_cast<int>(self.Target)]);
}

String DebugValue(const T& self) {
  constexpr StringView Values[] = {u"", u"full", u"pdbonly"};
  return String(Values[static_cast<int>(self.Debug)]);
}

/// A linked resource "file=name" as "file,name".
String LinkResourceWord(StringView item) {
  String word(item);
  if (const size_t equals = word.find(u'='); equals != String::npos) {
    const String name = Trim(StringView(word).substr(equals + 1));
    word = Trim(StringView(word).substr(0, equals)) + (name.empty() ? String() : u"," + name);
  }
  return QuoteIfSpaced(word);
}

/// Whether a line of the compiler's output is a message of `kind`, "error " or "warning ": one with a place, or one
/// without that starts with the kind and the compiler's code, after the compiler's name and " : " if at all.
bool IsMessage(StringView line, StringView kind, const TCompilerRow& compiler) {
  for (size_t at = line.find(compiler.PlaceEnd); at != StringView::npos; at = line.find(compiler.PlaceEnd, at + 1)) {
    if (line.substr(at + compiler.PlaceEnd.size()).starts_with(kind)) return true;
  }
  StringView rest = line.substr(std::min(line.find_first_not_of(u" \t"), line.size()));
  if (const size_t lead = rest.find(u" : "); lead != StringView::npos && !Contains(rest.substr(0, lead), u" "))
    rest.remove_prefix(lead + 3);
  if (!rest.starts_with(kind)) return false;
  rest.remove_prefix(kind.size());
  return rest.starts_with(compiler.Code) && rest.size() > compiler.Code.size() && IsDigit(rest[compiler.Code.size()]);
}

}  // namespace

void T::Describe(TClassBuilder<T>& self) { CZ_PROPERTY(self, KeepResponseFile); }

void T::Create() {
  Inherited::Create();
  ResetOptions();
  LibLocations.clear();
  KeepResponseFile = true;
  AddScripts();
}

void T::ResetOptions() {
  NoLogo = false;
  OutputInUTF8 = false;
  Optimize = false;
  OutputFile.clear();
  Target = Lib;
  Modules.clear();
  References.clear();
  Debug = DebugFull;
  SupressWarnings.clear();
  WarnAsError = false;
  Defines.clear();
  LinkResources.clear();
  Resources.clear();
  Icon.clear();
  Win32Resources.clear();
  BaseAddress.clear();
  CodePage.clear();
  MainClass.clear();
  RecurseDir.clear();
  RecurseFiles.clear();
  Files.clear();
  ProjectDir.clear();
  FEmbeddedResources.clear();
  FCompiledLicenses.clear();
}

String T::ResourceLine(StringView projectDir, StringView item, bool nameByNamespace) const {
  const size_t equals = item.find(u'=');
  if (equals != StringView::npos) {
    // A name that the user gave wins over the one that the root namespace would make.
    const String file = Trim(item.substr(0, equals));
    const String name = Trim(item.substr(equals + 1));
    return u"/resource:" + QuoteIfSpaced(file) + (name.empty() ? String() : u"," + QuoteIfSpaced(name));
  }
  const String file = StripQuotes(Trim(item));
  if (nameByNamespace && !RootNameSpace.empty()) {
    String name = Os::IsAbsolutePath(file) ? Os::TPathUtils::ExtractRelativePath(file, projectDir) : file;
    for (char16_t& c : name)
      if (Os::IsPathDelimiter(c)) c = u'.';
    return u"/resource:" + QuoteIfSpaced(file) + u"," + QuoteIfSpaced(RootNameSpace + u"." + name);
  }
  return u"/resource:" + QuoteIfSpaced(file);
}

std::optional<String> Path(const std::optional<Os::TGuardedPath>& path) {
  return path ? std::optional(path->Path()) : std::nullopt;
}

/// The steps of the response file that no shape of a row gives.
struct TBaseRows {
  /// Each resource that the user lists, then those that the project reader found, then the compiled licences.
  static bool Resources(T& self, TResponseFile& lines) {
    const std::optional<String> list = self.TryExpandExpression(u"Resource", self.Resources, TIfBlank::Allow);
    if (!list) return false;
    const String& folder = self.FResponseFolder;
    const auto add = [&](const String& line) { lines.AddArgument(line, {}, TQuoted::qtNone); };
    for (const String& item : ListItems(*list, u","))
      add(self.ResourceLine(folder, item, !EndsWithText(item, u".resources")));
    for (const String& item : self.FEmbeddedResources) add(self.ResourceLine(folder, item, true));
    for (const String& item : self.FCompiledLicenses) add(u"/resource:" + QuoteIfSpaced(item));
    return true;
  }

  /// A text that names source files, parted by `separators`. Without an output the compiler writes the assembly
  /// beside the first of them, or the one with the entry point, so each is judged as that destination.
  static std::optional<String> Sources(T& self, StringView caption, StringView text, TIfBlank ifBlank,
                                       StringView separators = {}) {
    constexpr StringView Extensions[] = {u".exe", u".dll", u".netmodule", u".exe"};
    const StringView extension = Extensions[static_cast<int>(self.Target)];
    if (self.FOutputNamed) return self.TryExpandExpression(caption, text, ifBlank);
    if (!separators.empty()) return TryExpandDerivingInputs(self, caption, text, separators, extension);
    return Path(TryExpandDerivingInput(self, caption, text, extension, ifBlank));
  }

  /// The mask of the files to recurse, below the folder when one is given.
  static bool Recurse(T& self, TResponseFile& lines) {
    const bool below = !Trim(self.RecurseDir).empty();
    const std::optional<String> pattern =
        below ? self.TryExpandExpression(u"Recurse Directory", Trim(self.RecurseFiles), TIfBlank::Allow)
              : Sources(self, u"Recurse Directory", Trim(self.RecurseFiles), TIfBlank::Allow);
    if (!pattern) return false;
    if (below) {
      const std::optional<String> dir = Sources(self, u"Recurse Directory", Trim(self.RecurseDir), TIfBlank::Fail);
      if (!dir) return false;
      const bool joined = Os::EndsWithPathDelimiter(*dir) || (!pattern->empty() && Os::IsPathDelimiter((*pattern)[0]));
      lines.AddArgument(u"/recurse", QuoteIfSpaced(*dir + (joined ? u"" : u"/") + *pattern), TQuoted::qtNone);
    } else if (!pattern->empty()) {
      lines.AddArgument(u"/recurse", QuoteIfSpaced(*pattern), TQuoted::qtNone);
    }
    return true;
  }

  /// The source files, one a line; without them and without a mask to recurse there is nothing to compile.
  static bool Files(T& self, TResponseFile& lines) {
    const std::optional<String> files = Sources(self, u"Files", self.Files, TIfBlank::Allow, u";\r\n");
    if (!files) return false;
    // A line break cannot stand inside a line of the response file, so it parts two files as ";" does.
    const std::vector<String> items = ListItems(*files, u";\r\n");
    if (items.empty() && Trim(self.RecurseFiles).empty()) return self.Fail(u"No Files to Compile!");
    for (const String& file : items)
      lines.AddArgument({}, ResponseFileWord(FileOperand(StripQuotes(file), DotNetSwitchMarks)), TQuoted::qtNone);
    return true;
  }
};

bool T::GenerateResponseFile(StringView projectDir, TResponseFile& lines) {
  static const TSwitch<T> Rows[] = {
      {u"/target", always, TargetValue},
      {u"/optimize", &T::Optimize},
      R::Value(u"/addmodule", &T::Modules, u"Modules"),
      R::List(u"/reference", &T::References, u"References"),
      {u"/nologo", &T::NoLogo},
      {u"/debug", [](const T& self) { return self.Debug != DebugOff; }, DebugValue},
      R::Value(u"/nowarn", &T::SupressWarnings, u"No warnings"),
      {u"/warnaserror+", &T::WarnAsError},
      R::Value(u"/define", &T::Defines, u"Define Preprocessor Symbols"),
      {.Name = u"/linkresource",
       .IsOn = always,
       .Value = &T::LinkResources,
       .Caption = {u"Link Resource", TWrites::No},
       .Quoted = TQuoted::qtNone,
       .Shape = LinkResourceWord,
       .Separators = u","},
      SwitchStep(TBaseRows::Resources),
      R::Value(u"/baseaddress", &T::BaseAddress, u"Base Address",
               [](const T& self) { return self.Target == Lib || self.Target == Module; }),
      R::Value(u"/codepage", &T::CodePage, u"Code Page"),
      R::Value(u"/main", &T::MainClass, u"Main Class"),
      R::Output(u"/out", &T::OutputFile, u"Output File"),
      SwitchStep(TBaseRows::Recurse),
      {u"/utf8output", &T::OutputInUTF8},
      SwitchStep(TBaseRows::Files),
  };
  FResponseFolder = projectDir;
  return Compiler().Switches(*this, lines) && AddSwitches(lines, *this, Rows, SwitchExpanderNoting(FOutputNamed));
}

bool T::GetCommandLine(ICommandLineBuilder& commandLine) {
  // The response files are written there, over what has their names.
  const std::optional<Os::TGuardedPath> dir =
      TryExpandDestination(*this, u"Project Directory", Trim(ProjectDir), Os::TGuardedOperation::Write);
  if (!dir) return false;
  const String folder = Os::IncludeTrailingPathDelimiter(*dir);
  const auto lines = New<TResponseFile>();
  lines->DefValueSep = u":";
  if (!GenerateResponseFile(folder, *lines)) return false;
  String text;
  for (int i = 0; i < lines->GetCount(); ++i) {
    // A break would end the line there, and what follows it would be a switch or a file of its own, so that the
    // compiler would not get the path that was judged.
    const String line = lines->GetArgument(i)->GetAsString();
    if (line.find_first_of(u"\r\n") != String::npos)
      return Fail(u"A line of the response file cannot hold a line break: " +
                  ReplaceAll(ReplaceAll(line, u"\r", u"\\r"), u"\n", u"\\n"));
    text += line + LineBreak;
  }
  const Os::TGuardedPath path = dir->Below(ResponseFileName);
  const auto refuse = [&] { return Fail(u"Could not create the response file: " + path.Path()); };
  if (Os::PathExists(path) && !Os::TryDeleteFile(path)) return refuse();
  try {
    Os::TFileWriter::SaveToFile(path, text, TEncoding::Utf8, TByteOrderMark::Present);
  } catch (const std::exception&) {
    return refuse();
  }
  FResponseFile = path;
  commandLine.AddArgument(u"@", path, TQuoted::qtDouble)->NameSep.clear();
  SendMessage(u"Using compiler response file : " + path.Path(), Information);
  return true;
}

TStartFolder T::GetStartingDir(StringView) {
  const std::optional<TStartFolder> dir = TryExpandStartFolder(*this, u"Project Directory", ProjectDir, TIfBlank::Fail);
  if (!dir) {
    SendMessage(u"ERROR! Unable to expand project directory", Error);
    return {};
  }
  return *dir;
}

void T::OnStdOutData(IProcess& process, StringView data) {
  // The lines between two errors go together, as the base would log them.
  String others;
  const auto logOthers = [&] {
    if (!others.empty()) Inherited::OnStdOutData(process, others);
    others.clear();
  };
  for (const String& line : SplitLines(data)) {
    if (CountMessage(line)) {
      logOthers();
      SendMessage(line, Error);
    } else {
      if (!others.empty()) others += LineBreak;
      others += line;
    }
  }
  logOthers();
}

void T::DeleteResponseFile() {
  // The response file that this action wrote, below the folder that was judged.
  if (!KeepResponseFile && FResponseFile && Os::FileExists(*FResponseFile)) {
    Os::TryDeleteFile(*FResponseFile);
  }
}

void T::OnSuccess(int exitCode) {
  Inherited::OnSuccess(exitCode);
  SendMessage(u"Project Compiled OK.", Success);
  DeleteResponseFile();
}

void T::OnFailure(int exitCode) {
  Inherited::OnFailure(exitCode);
  DeleteResponseFile();
}

bool T::LoadProjectForRun() {
  // The response file, the compiled resources and the assembly are written into the folders that it names.
  const std::optional<Os::TGuardedPath> file =
      TryExpandDestination(*this, u"ProjectFile", Trim(ProjectFile), Os::TGuardedOperation::Write);
  if (!file) return false;
  // The compiler starts in the project's folder, and the paths of the response file are below it.
  const Os::TGuardedPath absolute = file->Absolute();
  if (!LoadProjectFile(absolute)) return false;
  ProjectDir = Os::ExtractFilePath(absolute.Path());
  return true;
}

bool T::ValidateProject(ICZActionValidationError& error) const {
  if (ProjectFile.empty()) {
    error.AddError(u"Project File", u"Project file has not been set");
    return false;
  }
  if (ConfigName.empty()) {
    error.AddError(u"Configuration", u"The configuration to use has not been set");
    return false;
  }
  return true;
}

bool T::ValidateFiles(ICZActionValidationError& error, TRecursedFiles recursed) const {
  if (ProjectDir.empty()) {
    error.AddError(u"Project Directory", u"Project directory has not been set");
    return false;
  }
  if (Files.empty() && (recursed == TRecursedFiles::Ignore || RecurseFiles.empty())) {
    error.AddError(u"Files", u"Files to compile has not been set");
    return false;
  }
  return true;
}

String T::FilesDescription() const {
  return GetActionName() + u" [ " + Os::IncludeTrailingPathDelimiter(ProjectDir) + Files + u" ]";
}

bool T::CountMessage(StringView line) {
  if (IsMessage(line, u"warning ", Compiler())) ++FWarnings;
  if (!IsMessage(line, u"error ", Compiler())) return false;
  ++FErrors;
  return true;
}

bool T::AfterGetCommandLine() {
  FErrors = FWarnings = 0;
  return Inherited::AfterGetCommandLine();
}

bool T::InterpretResult(int exitCode) {
  const bool succeeded = Inherited::InterpretResult(exitCode);
  SendMessageCounts();
  return succeeded;
}

void T::SendMessageCounts() {
  SendMetricInt(u"Compiler", u"Warnings", FWarnings, TMetricKind::Series);
  SendMetricInt(u"Compiler", u"Errors", FErrors, TMetricKind::Series);
}

String T::UnMangleConfigName(StringView name) const {
  const size_t bar = name.find(u'|');
  if (bar == StringView::npos) return String(name);
  const String config(name.substr(0, bar));
  const String platform(name.substr(bar + 1));
  if (platform == (IsCompactFramework() ? u"Pocket PC" : u".NET")) return config;
  return platform + u"/" + config;
}

}  // namespace Norvik::DotNetFrameWork
