#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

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
using TRow = TResponseRow<T>;
using enum TResponseKind;

constexpr StringView ResponseFileName = u"czresp.rsp";

/// In double quotes when it holds a blank and no quote yet.
String QuoteIfSpaced(StringView text) {
  return Contains(text, u" ") && !Contains(text, u"\"") ? u"\"" + String(text) + u"\"" : String(text);
}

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

/// The items of a list, trimmed, without the empty ones.
std::vector<String> Items(StringView list, StringView separators) {
  std::vector<String> items;
  String item;
  const auto take = [&] {
    if (String trimmed = Trim(item); !trimmed.empty()) items.push_back(std::move(trimmed));
    item.clear();
  };
  for (const char16_t c : list) {
    if (separators.find(c) != StringView::npos) {
      take();
    } else {
      item += c;
    }
  }
  take();
  return items;
}

String TargetLine(const T& self) {
  constexpr StringView Lines[] = {u"/target:exe", u"/target:library", u"/target:module", u"/target:winexe"};
  return String(Lines[static_cast<int>(self.Target)]);
}

String DebugLine(const T& self) {
  constexpr StringView Lines[] = {u"", u"/debug:full", u"/debug:pdbonly"};
  return String(Lines[static_cast<int>(self.Debug)]);
}

}  // namespace

void T::Describe(TClassBuilder<T>& self) { self.Property(u"KeepResponseFile", &T::KeepResponseFile); }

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

bool T::AddOptionToResponseFile(StringView option, StringView caption, StringView separator, bool bareWhenEmpty,
                                TResponseLines& lines, StringView second, StringView value) {
  const std::optional<String> expanded = TryExpandExpression(caption, Trim(value), TIfBlank::Allow);
  if (!expanded) return false;
  const std::optional<String> secondExpanded =
      TryExpandExpression(caption + u" (2nd parameter)", Trim(second), TIfBlank::Allow);
  if (!secondExpanded) return false;
  if (!expanded->empty()) {
    String text = QuoteIfSpaced(*expanded);
    if (!secondExpanded->empty()) text += separator + *secondExpanded;
    lines.push_back(option + u":" + text);
  } else if (bareWhenEmpty) {
    lines.emplace_back(option);
  }
  return true;
}

bool T::AddMultiplePathsToResponseFile(StringView caption, StringView name, TResponseLines& lines, StringView value) {
  const std::optional<String> expanded = TryExpandExpression(caption, value, TIfBlank::Allow);
  if (!expanded) return false;
  for (const String& item : Items(*expanded, u";,\r\n")) lines.push_back(u"/" + name + u":" + QuoteIfSpaced(item));
  return true;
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

bool T::GenerateResponseFile(StringView projectDir, TResponseLines& lines) {
  static const TRow Rows[] = {
      {Line, {}, {}, {}, TargetLine},
      {Flag, u"/optimize", {}, &T::Optimize},
      {Value, u"/addmodule", u"Modules", {}, &T::Modules},
      {Paths, u"reference", u"References", {}, &T::References},
      {Flag, u"/nologo", {}, &T::NoLogo},
      {Line, {}, {}, {}, DebugLine},
      {Value, u"/nowarn", u"No warnings", {}, &T::SupressWarnings},
      {Flag, u"/warnaserror+", {}, &T::WarnAsError},
      {Value, u"/define", u"Define Preprocessor Symbols", {}, &T::Defines},
      {Custom,
       {},
       {},
       {},
       {},
       [](T& self, TResponseLines& out) {
         const std::optional<String> list =
             self.TryExpandExpression(u"Link Resource", self.LinkResources, TIfBlank::Allow);
         if (!list) return false;
         for (String item : Items(*list, u",")) {
           if (const size_t equals = item.find(u'='); equals != String::npos) {
             const String name = Trim(StringView(item).substr(equals + 1));
             item = Trim(StringView(item).substr(0, equals)) + (name.empty() ? String() : u"," + name);
           }
           out.push_back(u"/linkresource:" + QuoteIfSpaced(item));
         }
         return true;
       }},
      {Custom,
       {},
       {},
       {},
       {},
       [](T& self, TResponseLines& out) {
         const std::optional<String> list = self.TryExpandExpression(u"Resource", self.Resources, TIfBlank::Allow);
         if (!list) return false;
         const String folder = self.FResponseFolder;
         for (const String& item : Items(*list, u","))
           out.push_back(self.ResourceLine(folder, item, !EndsWithText(item, u".resources")));
         for (const String& item : self.FEmbeddedResources) out.push_back(self.ResourceLine(folder, item, true));
         for (const String& item : self.FCompiledLicenses) out.push_back(u"/resource:" + QuoteIfSpaced(item));
         return true;
       }},
      {Value, u"/baseaddress", u"Base Address",
       [](const T& self) { return self.Target == Lib || self.Target == Module; }, &T::BaseAddress},
      {Value, u"/codepage", u"Code Page", {}, &T::CodePage},
      {Value, u"/main", u"Main Class", {}, &T::MainClass},
      {Value, u"/out", u"Output File", {}, &T::OutputFile},
      {Custom,
       {},
       {},
       {},
       {},
       [](T& self, TResponseLines& out) {
         const std::optional<String> pattern =
             self.TryExpandExpression(u"Recurse Directory", Trim(self.RecurseFiles), TIfBlank::Allow);
         if (!pattern) return false;
         if (!Trim(self.RecurseDir).empty()) {
           const std::optional<String> dir = self.TryExpandExpression(u"Recurse Directory", Trim(self.RecurseDir));
           if (!dir) return false;
           const bool joined =
               Os::EndsWithPathDelimiter(*dir) || (!pattern->empty() && Os::IsPathDelimiter((*pattern)[0]));
           out.push_back(u"/recurse:" + QuoteIfSpaced(*dir + (joined ? u"" : u"/") + *pattern));
         } else if (!pattern->empty()) {
           out.push_back(u"/recurse:" + QuoteIfSpaced(*pattern));
         }
         return true;
       }},
      {Flag, u"/utf8output", {}, &T::OutputInUTF8},
      {Custom,
       {},
       {},
       {},
       {},
       [](T& self, TResponseLines& out) {
         const std::optional<String> files = self.TryExpandExpression(u"Files", self.Files, TIfBlank::Allow);
         if (!files) return false;
         // A line break cannot stand inside a line of the response file, so it parts two files as ";" does.
         const std::vector<String> items = Items(*files, u";\r\n");
         if (items.empty() && Trim(self.RecurseFiles).empty()) return self.Fail(u"No Files to Compile!");
         for (const String& file : items)
           out.push_back(ResponseFileWord(FileOperand(StripQuotes(file), DotNetSwitchMarks)));
         return true;
       }},
  };
  FResponseFolder = projectDir;
  return WriteRows<T>(*this, Rows, lines);
}

bool T::GetCommandLine(ICommandLineBuilder& commandLine) {
  const std::optional<String> dir = TryExpandExpression(u"Project Directory", Trim(ProjectDir));
  if (!dir) return false;
  const String folder = Os::IncludeTrailingPathDelimiter(*dir);
  TResponseLines lines;
  if (!GenerateResponseFile(folder, lines)) return false;
  const String path = folder + ResponseFileName;
  const auto refuse = [&] { return Fail(u"Could not create the response file: " + path); };
  if (Os::PathExists(path) && !Os::TryDeleteFile(path)) return refuse();
  try {
    Os::TFileWriter::SaveToFile(path, Join(lines, LineBreak) + LineBreak, TEncoding::Utf8, TByteOrderMark::Present);
  } catch (const std::exception&) {
    return refuse();
  }
  FResponseFile = path;
  commandLine.AddArgument(u"@", path, TQuoted::qtDouble)->NameSep.clear();
  SendMessage(u"Using compiler response file : " + path, Information);
  return true;
}

String T::GetStartingDir(StringView) {
  const std::optional<String> dir = TryExpandExpression(u"Project Directory", Trim(ProjectDir));
  if (!dir) {
    SendMessage(u"ERROR! Unable to expand project directory", Error);
    return {};
  }
  return Os::IncludeTrailingPathDelimiter(*dir);
}

void T::OnStdOutData(IProcess& process, StringView data) {
  // The lines between two errors go together, as the base would log them.
  String others;
  const auto logOthers = [&] {
    if (!others.empty()) Inherited::OnStdOutData(process, others);
    others.clear();
  };
  for (const String& line : SplitLines(data)) {
    if (OnStdOutLine(line)) {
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
  if (!KeepResponseFile && !FResponseFile.empty() && Os::FileExists(FResponseFile)) Os::TryDeleteFile(FResponseFile);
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
  const std::optional<String> file = TryExpandExpression(u"ProjectFile", Trim(ProjectFile));
  if (!file) return false;
  // The compiler starts in the project's folder, and the paths of the response file are below it.
  const String absolute = Os::AbsolutePath(*file);
  if (!LoadProjectFile(absolute)) return false;
  ProjectDir = Os::ExtractFilePath(absolute);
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

bool T::CountMessages(StringView line, StringView errorMark, StringView warningMark) {
  if (Contains(line, warningMark)) ++FWarnings;
  if (!Contains(line, errorMark)) return false;
  ++FErrors;
  return true;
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
