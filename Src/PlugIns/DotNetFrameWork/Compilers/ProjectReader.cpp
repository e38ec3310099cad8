// The reader of Visual Studio 2002/2003 and C# Builder project files, which fills the settings of a compiler action,
// resolves its references and compiles its resources and licences.

#include "Core/Actions/Destination.h"
#include "Core/Process/Process.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

namespace Norvik::DotNetFrameWork {
namespace {

using T = TCZManagedCompilerAction;
using Xml::TNode;

// Used just to word the refusal: a project without a schema version that carries this namespace
// gets the advice to use the MSBuild action.
constexpr StringView MSBuildNamespace = u"http://schemas.microsoft.com/developer/msbuild/2003";

// Text that holds a quote already is returned untouched, so calling this twice does not double the
// quotes. A path such as C:/My Lib/a.dll gains them, and C:/Lib/a.dll stays bare.
String QuoteIfSpaced(StringView text) {
  return Contains(text, u" ") && !Contains(text, u"\"") ? u"\"" + String(text) + u"\"" : String(text);
}

/// A path of the project, where "\" separates too, below the project folder unless it is absolute.
String ProjectPath(StringView folder, StringView path) {
  // With the folder /w/shop/ the entry "..\lib\a.cs" becomes /w/lib/a.cs. The separators are
  // replaced before combining so that the ".." parts can be collapsed.
  return Os::CollapsePath(Os::CombinePath(folder, ReplaceAll(Trim(path), u"\\", u"/")));
}

/// ".dll" added unless the name holds it already.
String WithDll(StringView name) { return ContainsText(name, u".DLL") ? String(name) : name + u".dll"; }

// The separator goes in front of an item and only when the list has content, so no list starts or
// ends with a stray one: "a.cs" and then "b.cs" give "a.cs;b.cs".
void Append(String& list, StringView item, StringView separator) {
  if (!list.empty()) list += separator;
  list += item;
}

int HexOrZero(StringView text) {
  try {
    // Reading stops at the first character that is no hexadecimal digit, so "1A" gives 26 and
    // "2.0" gives 2. Blank text or a value too large throws and ends as 0.
    return static_cast<int>(std::stol(ToUtf8(Trim(text)), nullptr, 16));
  } catch (const std::exception&) {
    return 0;
  }
}

int DecimalOrZero(StringView text) { return TryStrToInt(Trim(text)).value_or(0); }

/// Items separated by commas and blanks, where double quotes group an item.
std::vector<String> SplitCommaText(StringView text) {
  // The text "Lib, Version=1.0" gives the items "Lib" and "Version=1.0". Quotes are dropped from
  // the result, empty items are skipped, and a quote left open runs to the end of the text.
  std::vector<String> items;
  String item;
  bool quoted = false;
  for (const char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && (c == u',' || c == u' ')) {
      // The exchange hands the finished item over and leaves an empty one for the next characters,
      // so the blank after a comma adds nothing.
      if (!item.empty()) items.push_back(std::exchange(item, {}));
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

/// The state of one reading of a project file.
class T::TReader {
 public:
  /// `file` was judged as a destination, since the tools write into the folders that it names.
  TReader(T& action, const Os::TGuardedPath& file)
      : Action(action),
        File(file.Path()),
        ProjectFolder(Os::ExtractFilePath(File)),
        Project(file),
        Process(TProcess::NewProcess()) {}

  // This and LoadBorland are the two entry points. LoadProjectFile calls one of them on a fresh
  // reader, so the fields below start empty for each project.
  bool LoadVisualStudio();
  // The steps of `LoadVisualStudio`, each false after saying why.
  /// The project's document, whose version this action compiles.
  std::optional<Xml::TDocument> ReadVisualStudioDocument();
  /// The assembly, key file, platform and settings of the project.
  void ReadVisualStudioSettings(const TNode& settings);
  /// The configuration's options and the output file in its folder.
  bool ReadVisualStudioConfig(const TNode& settings, StringView config);
  // Needs the platform from the settings step and the output folder from the configuration step,
  // so it has to run after both.
  bool ResolveReferences(const TNode& root, StringView language);
  /// The files to compile and the resources to embed.
  bool ReadVisualStudioFiles(const TNode& root, StringView language, StringView config);
  bool LoadBorland();

 private:
  bool ResolveReference(TNode reference);
  /// Turns a reference to a project into one to its assembly, which a later step resolves.
  bool ResolveProjectReference(TNode& reference);
  // Returns nothing because an assembly that is not found is no failure here: its path or bare
  // name is still handed to the compiler.
  void ResolveAssemblyReference(const TNode& reference);
  /// A COM reference: its interop assembly, generated where it is not there yet.
  bool ResolveComReference(const TNode& reference);
  void AddReference(StringView path);
  // Empty means that no primary interop is registered. A missing assembly cache raises EFailAction
  // instead.
  String GetPrimaryInterop(TDotNetVSVersion version, const TNode& reference) const;
  bool GenerateInterop(const TNode& reference);
  bool GenerateAxInterop(const TNode& reference);
  bool RunTool(StringView tool, StringView parameters, const TStartFolder& startDir);
  /// The type library of a COM reference, or empty after logging why not.
  String TypeLibrary(const TNode& reference, StringView name, bool hexVersion);
  // Runs once before the files are read. ChooseResourceCompiler then picks the executable again
  // for each Visual Studio .resx file.
  bool PrepareResourceCompiler();
  bool ProcessVSEmbeddedResource(const TNode& file);
  bool ChooseResourceCompiler();
  bool ProcessResx(StringView resx);
  bool ProcessFormResx(StringView resx, StringView dependentUpon);
  bool ProcessLicx(StringView licx);
  bool CompileResx(StringView resx, const Os::TGuardedPath& output);
  void CopyConfigFiles();
  /// A folder that the project file names, where its tools write: the project's own choice, since the path of the
  /// project file, which leads to it, was judged.
  Os::TGuardedPath NamedByProject(StringView folder) const {
    return Core::NamedDestination(folder, Os::TGuardedOperation::Write);
  }
  /// A folder that the project names, in which a tool starts.
  static Os::THandedFolder StartByProject(StringView folder) { return Core::NamedFolder(folder); }
  /// A file that a tool writes into the output folder or the intermediate folder.
  Os::TGuardedPath InOutput(StringView name) const { return NamedByProject(OutputFolder).Below(name); }
  Os::TGuardedPath InIntermediate(StringView name) const { return NamedByProject(IntermediateFolder).Below(name); }

  T& Action;
  // File must stay declared before ProjectFolder, because members are initialised in the order of
  // declaration and the folder is cut from this path.
  const String File;
  const String ProjectFolder;
  const Os::TGuardedPath Project;
  // Shared by all the resource compilations of a run. The interop tools and the licence compiler
  // each create a process of their own, so their settings do not disturb this one.
  Ref<IProcess> Process;
  // Set while the Visual Studio document is read and consulted for primary interops. A C# Builder
  // project leaves it invalid.
  TDotNetVSVersion Version{TDotNetVSVersion::vsInvalid};
  // A file name without a folder, such as Shop.exe. The licence compiler takes it as its target,
  // and app.config is renamed after it.
  String AssemblyFileName;
  // Full path of the project's key, or empty when the project names none. The interop tools then
  // get no key option.
  String KeyFile;
  // Empty when the project states no platform, and then no reference is filtered by platform.
  String PlatformName;
  // This and IntermediateFolder end with a delimiter, because file names are appended to them
  // directly.
  String OutputFolder;
  String IntermediateFolder;
  String ResgenPath;
  // Stays empty unless the action targets the Compact Framework and has an SDK path. A filled
  // value redirects the System assemblies to that folder.
  String CFReferenceFolder;
};

// A bare ampersand makes XML text unreadable for a parser, so each one that does not begin a
// reference gets "amp;" put after it. "A&B" is changed, while "&lt;" and "&#x41;" are left alone.
// Only the spelling counts, so "&name;" passes as a reference whether or not such an entity
// exists.
String T::EscapeBareAmpersands(StringView text) {
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Every character is copied here first, so the escape below needs only the rest of the entity.
    // The look-ahead moves its own index and skips nothing in this loop.
    result += text[i];
    if (text[i] != u'&') continue;
    size_t end = i + 1;
    if (end < text.size() && text[end] == u'#') {
      ++end;
      const bool hex = end < text.size() && (text[end] == u'x' || text[end] == u'X');
      if (hex) ++end;
      const size_t digits = end;
      // The character test is defined for the range of an unsigned char, so wider characters are
      // replaced by 0, which is no digit.
      while (end < text.size() &&
             (hex ? std::isxdigit(static_cast<int>(text[end] < 128 ? text[end] : 0)) : IsDigit(text[end])))
        ++end;
      // The value npos stands for "not a reference". A "&#" or "&#x" without digits ends here and
      // is escaped.
      if (end == digits) end = StringView::npos;
    } else {
      const size_t start = end;
      while (end < text.size() && (IsAsciiLetter(text[end]) || IsDigit(text[end]) || text[end] == u'_' ||
                                   text[end] == u'-' || text[end] == u'.'))
        ++end;
      // A name may not be empty or start with a digit, so "& " and "&1;" are escaped.
      if (end == start || IsDigit(text[start])) end = StringView::npos;
    }
    // The candidate must also be closed by a semicolon. Text that ends before one counts as a bare
    // ampersand.
    if (end == StringView::npos || end >= text.size() || text[end] != u';') result += u"amp;";
  }
  return result;
}

String T::GetAttributeValueString(const TNode& element, StringView name) { return element.Attribute(name); }

bool T::GetAttributeValueBoolean(const TNode& element, StringView name) {
  // Upper-casing makes the comparison ignore case, so "true" and "On" both count. Other text,
  // including "1" and "yes", reads as false.
  const String value = UpperCase(element.Attribute(name));
  return value == u"TRUE" || value == u"ON";
}

String T::GetOptionValueString(const TNode& set, StringView name) {
  // The name is pasted between double quotes in the path expression, so it must not contain one
  // itself. An option that is absent gives empty text, which the boolean reader takes as false.
  const TNode option = set.SelectSingleNode(u"Options/Options[@Name=\"" + name + u"\"]");
  return option ? option.Text() : String();
}

bool T::GetOptionValueBoolean(const TNode& set, StringView name) {
  return SameText(GetOptionValueString(set, name), u"TRUE");
}

TDotNetWarningLevels T::WarningLevelOf(StringView text) {
  constexpr StringView Levels[] = {u"1", u"2", u"3", u"4"};
  // The index plus one is cast to the enumeration, so its values 1 to 4 have to stay the numeric
  // levels. "3" gives level 3, while "0", "5" and empty text fall through to WarnOff.
  for (int i = 0; i < 4; ++i)
    if (text == Levels[i]) return static_cast<TDotNetWarningLevels>(i + 1);
  return TDotNetWarningLevels::WarnOff;
}

void T::SetTargetByName(StringView type, const std::array<StringView, 4>& names) {
  // The position in the array is the enumeration value, so the names must follow the order of
  // TDotNetTarget. The match is case-sensitive, and a name that is not found leaves Target as it
  // was.
  for (size_t i = 0; i < names.size(); ++i)
    if (type == names[i]) Target = static_cast<TDotNetTarget>(i);
}

void T::LoadVisualStudioSettings(const TNode& settings) {
  // This is the bare assembly name. ReadVisualStudioConfig later puts the output folder before it
  // and an extension, chosen by Target, after it.
  OutputFile = settings.Attribute(u"AssemblyName");
  SetTargetByName(settings.Attribute(u"OutputType"), VisualStudioOutputTypes);
}

void T::LoadVisualStudioConfig(const TNode& config) {
  BaseAddress = config.Attribute(u"BaseAddress");
  Defines = config.Attribute(u"DefineConstants");
  // The project states a yes or no, so the result is full debugging or none. The kind that writes
  // only a PDB is not chosen from here.
  Debug = GetAttributeValueBoolean(config, u"DebugSymbols") ? TDotNetDebugOptions::DebugFull
                                                            : TDotNetDebugOptions::DebugOff;
  SupressWarnings = config.Attribute(u"NoWarn");
  Optimize = GetAttributeValueBoolean(config, u"Optimize");
  WarnAsError = GetAttributeValueBoolean(config, u"TreatWarningsAsErrors");
}

TDotNetVSVersion T::DetectVSVersion(const TNode& project) const {
  const TNode element = project.Element(GetCompilerTypeInProjectFile(ProjectFile));
  // A missing language element or schema version gives vsInvalid, which the caller turns into an
  // error.
  if (!element || !element.HasAttribute(u"SchemaVersion")) return TDotNetVSVersion::vsInvalid;
  // Just "1.0" means 2002. Any other schema version present, such as "2.0", is taken as 2003.
  return element.Attribute(u"SchemaVersion") == u"1.0" ? TDotNetVSVersion::vs2002 : TDotNetVSVersion::vs2003;
}

// This is a scan of lines and not a parser. It takes the first line with a namespace, then the
// first later line that holds the form class text, and joins the two names. If that text were
// "class", the lines "namespace Shop.Ui" and "public class MainForm : Form" would give
// Shop.Ui.MainForm.
bool T::DetectSourceNameSpace(StringView sourceFile, String& name) const {
  const String formClass = LowerCase(FormClassString());
  String nameSpace;
  bool found = false;
  // A name ends at a blank, and also at "{" or ";", which may follow it without one.
  const auto word = [](StringView text) {
    // Without a delimiter the search gives npos, and substr then returns the whole rest of the
    // line. "Main{" gives "Main".
    const size_t end = text.find_first_of(u" {;:");
    return String(text.substr(0, end));
  };
  for (const String& line : SplitLines(Os::TFileReader::LoadFromFile(sourceFile, Os::ReadBounds::TextFile))) {
    if (Trim(line).starts_with(u"//")) continue;
    if (!found) {
      if (!Contains(line, u"namespace")) continue;
      std::vector<String> words;
      // Tabs become blanks and empty pieces are dropped, so the name is the second word however
      // the line is indented or spaced.
      for (const String& item : SplitAt(ReplaceAll(line, u"\t", u" "), u' '))
        if (!item.empty()) words.push_back(item);
      if (words.size() > 1) nameSpace = word(words[1]);
      found = true;
      continue;
    }
    const String lower = LowerCase(line);
    const size_t at = lower.find(formClass);
    if (at == String::npos) continue;
    // The position was found in the lower-case copy but is applied to the original line, so that
    // the class name keeps its case.
    const String className = word(TrimLeft(StringView(line).substr(at + formClass.size())));
    name = nameSpace + u"." + className;
    return true;
  }
  return false;
}

// The script sees the file name and may replace the resolved path, which is passed by reference.
// Without a script, or with one that leaves the value alone, the name comes back unchanged, and
// the caller checks whether it exists.
String T::ResolveProjReferenceEvent(StringView name) {
  constexpr StringView Event = u"OnResolveProjectReference";
  if (!HasScriptText(Event)) return String(name);
  Variant resolved = String(name);
  RunScriptEvent(Event,
                 {{u"AssemblyName", String(name)}, {u"ResolvedAssemblyFilePath", Variant::ReferenceTo(resolved)}});
  return resolved.AsString();
}

String T::GetResgenPath() {
  const String version = GetSDKVersion();
  // The framework is tested before its SDK so that the message names the part that is missing.
  // Both failures log an error and return an empty path.
  if (GetFrameWorkPath().empty()) {
    SendMessage(u".NET Framework Version " + version + u" - not detected on this machine", Error);
    return {};
  }
  const String sdk = GetSDKPath();
  const String path = sdk.empty() ? String() : Os::IncludeTrailingPathDelimiter(sdk) + u"resgen.exe";
  if (path.empty() || !Os::FileExists(path)) {
    SendMessage(u"SDK for .NET Framework " + version + u" - not detected on this machine", Error);
    return {};
  }
  return path;
}

bool T::LoadProjectFile(const Os::TGuardedPath& file) {
  TReader reader(*this, file);
  // The extension is compared without regard to case. A file that is not .bdsproj goes to the
  // Visual Studio reader, which rejects it if the schema does not fit.
  return UpperCase(Os::ExtractFileExt(file.Path())) == u".BDSPROJ" ? reader.LoadBorland() : reader.LoadVisualStudio();
}

namespace {

/// Raises "Error Loading Project File : " with the parser's reason and line, or line 0 where the file could not be
/// read.
Xml::TDocument ParseProject(StringView file, bool escape) {
  // Both kinds of failure are put into one exception type with one wording, so callers need to
  // catch just that.
  const auto failure = [&](StringView reason, int line) {
    return Exception(u"Error Loading Project File : " + file + LineBreak + u"Reason : " + reason + LineBreak +
                     u"Line   : " + IntToStr(line));
  };
  try {
    // Escaping inserts no line breaks, so the line in a parse error still matches the file on
    // disk.
    return escape ? Xml::TDocument::Parse(
                        T::EscapeBareAmpersands(Os::TFileReader::LoadFromFile(file, Os::ReadBounds::DotNetProject)))
                  : Xml::TDocument::LoadFile(file, Os::ReadBounds::DotNetProject);
  } catch (const Xml::EXmlParseError& error) {
    throw failure(error.Reason, error.Line);
  } catch (const std::exception& error) {
    throw failure(FromUtf8(error.what()), 0);
  }
}

}  // namespace

// Serves the project page, where a half-typed path is normal, so failures return false and raise
// nothing from the parsing. True with an empty list means that the project was read but holds no
// configurations.
bool T::LoadConfigListFromProject(StringView file, std::vector<String>& names) {
  // Cleared before any check, so that a failure does not leave the names of the previous project
  // in the list.
  names.clear();
  if (!Os::FileExists(file)) return false;
  const bool borland = UpperCase(Os::ExtractFileExt(file)) == u".BDSPROJ";
  std::optional<Xml::TDocument> document;
  try {
    // Only Visual Studio files get the ampersand repair, the same choice that the two loaders
    // make.
    document = ParseProject(file, !borland);
  } catch (const Exception&) {
    return false;
  }
  const TNode root = document->Root();
  const std::vector<TNode> nodes =
      borland ? root.SelectNodes(u"CSharp.Personality/Options/OptionsSet")
              : root.SelectNodes(GetCompilerTypeInProjectFile(file) + u"/Build/Settings/Config");
  for (const TNode& node : nodes) names.push_back(node.Attribute(u"Name"));
  return true;
}

// The steps depend on each other: the settings give the target and platform, the configuration
// gives the output folder, the references are looked up in that folder, and the files come last.
// Each step reports its own error, so false is just passed on here.
bool T::TReader::LoadVisualStudio() {
  // Expanded before the options are reset, so an expression that fails leaves the action's
  // settings as they were.
  const std::optional<String> config = Action.TryExpandExpression(u"ConfigName", Action.ConfigName);
  if (!config) return false;
  Os::TryForceDirectories(Project.Beside(u"obj"));
  // The reader appends to the file, reference and resource lists, so the reset has to come before
  // any step that fills them.
  Action.ResetOptions();
  if (Action.IsCompactFramework() && !Trim(Action.SDKPath).empty())
    CFReferenceFolder = Os::IncludeTrailingPathDelimiter(Trim(Action.SDKPath));

  const std::optional<Xml::TDocument> document = ReadVisualStudioDocument();
  if (!document) return false;
  const TNode root = document->Root();
  // The language is also the name of the element below the root that holds the build settings, the
  // references and the files.
  const String language = Action.GetCompilerTypeInProjectFile(File);
  const TNode settings = root.SelectSingleNode(language + u"/Build/Settings");
  if (!settings) return Action.Fail(u"Unable to find Settings node in project document");
  ReadVisualStudioSettings(settings);
  if (!ReadVisualStudioConfig(settings, *config) || !ResolveReferences(root, language) ||
      !ReadVisualStudioFiles(root, language, *config))
    return false;
  if (!Action.LoadCompilerOtherSettings(root)) return Action.Fail(u"Error loading compiler setttings!");
  // The config files are copied last, so a project that fails to load leaves none of them in the
  // output folder.
  if (Action.CopyConfigFiles) CopyConfigFiles();
  return true;
}

std::optional<Xml::TDocument> T::TReader::ReadVisualStudioDocument() {
  std::optional<Xml::TDocument> document;
  try {
    // The parser's message already names the file, reason and line, so it is passed to Fail
    // unchanged.
    document = ParseProject(File, true);
  } catch (const Exception& error) {
    Action.Fail(error.Message());
    return std::nullopt;
  }
  const TNode root = document->Root();
  Version = Action.DetectVSVersion(root);
  if (Version != TDotNetVSVersion::vsInvalid) return document;
  // The version is invalid at this point. The namespace just decides which of the two messages
  // explains it.
  if (root.Attribute(u"xmlns").starts_with(MSBuildNamespace)) {
    Action.Fail(File +
                u" is a Visual Studio 2005 project file (MSBuild.) It needs to be compiled with the MSBuild "
                u"action.");
  } else {
    Action.Fail(u"Invalid Visual Studio Project Version");
  }
  return std::nullopt;
}

void T::TReader::ReadVisualStudioSettings(const TNode& settings) {
  AssemblyFileName = settings.Attribute(u"AssemblyName") +
                     (SameText(settings.Attribute(u"OutputType"), u"Library") ? u".dll" : u".exe");
  // A blank attribute is common for unsigned projects. Resolving it would give a path to the
  // project folder and not an empty key, so it is tested first.
  if (const String key = settings.Attribute(u"AssemblyOriginatorKeyFile"); !Trim(key).empty())
    KeyFile = ProjectPath(ProjectFolder, key);
  if (const TNode platform = settings.Element(u"Platform")) PlatformName = platform.Attribute(u"Name");
  Action.LoadSettingsFromProjFile(settings);
}

bool T::TReader::ReadVisualStudioConfig(const TNode& settings, StringView config) {
  const std::vector<TNode> configs = settings.Elements(u"Config");
  if (configs.empty()) return Action.Fail(u"Unable to load Config Nodes in project document");
  // A solution names a configuration with its platform ("Debug|.NET"); a project file names it alone.
  const String bare = Contains(config, u"|") ? StrBeforeChar(config, u'|') : String(config);
  TNode chosen;
  // The full name is tried over all configurations before the bare one, so an exact match wins.
  // "Debug|.NET" finds nothing in this pass, and the next one looks for "Debug". Among equal names
  // the first in the file is taken.
  for (const TNode& candidate : configs)
    if (!chosen && SameText(candidate.Attribute(u"Name"), config)) chosen = candidate;
  for (const TNode& candidate : configs)
    if (!chosen && SameText(candidate.Attribute(u"Name"), bare)) chosen = candidate;
  if (!chosen) return Action.Fail(u"Configuration : " + config + u" - not found in project file");
  Action.LoadConfigCompilerOptionsFromProjFile(chosen);
  OutputFolder = Os::IncludeTrailingPathDelimiter(ProjectPath(ProjectFolder, chosen.Attribute(u"OutputPath")));
  // Created now because the interop tools write into this folder while the references are
  // resolved, before anything is compiled.
  Os::TryForceDirectories(NamedByProject(OutputFolder));
  // A project without an assembly name takes the name of its file: Shop.csproj gives Shop.
  if (Action.OutputFile.empty()) Action.OutputFile = Os::ChangeFileExt(Os::ExtractFileName(File), u"");
  using enum TDotNetTarget;
  // With the output path "bin\Debug\" below /w/shop/, an executable called Shop ends as
  // /w/shop/bin/Debug/Shop.exe. Target must be known by now, since it selects the extension.
  Action.OutputFile =
      OutputFolder + Action.OutputFile + (Action.Target == Exe || Action.Target == WindowsExe ? u".exe" : u".dll");
  return true;
}

bool T::TReader::ResolveReferences(const TNode& root, StringView language) {
  Action.SendMessage(u"Resolving References....", Information);
  for (TNode reference : root.SelectNodes(language + u"/Build/References/Reference")) {
    // A reference is skipped only when it and the project both state a platform and the two
    // differ. A reference without one belongs to every platform.
    if (!PlatformName.empty() && reference.HasAttribute(u"Platform") &&
        reference.Attribute(u"Platform") != PlatformName)
      continue;
    if (!ResolveReference(reference)) return false;
  }
  return true;
}

bool T::TReader::ReadVisualStudioFiles(const TNode& root, StringView language, StringView config) {
  const std::vector<TNode> files = root.SelectNodes(language + u"/Files/Include/File");
  if (files.empty()) return Action.Fail(u"No Files to compile!");
  // This must precede the loop, because it finds resgen.exe and sets up the process that the
  // embedded resources use.
  if (!PrepareResourceCompiler()) return false;
  IntermediateFolder = ProjectFolder + u"obj/" + Action.UnMangleConfigName(config) + u"/";
  Os::TryForceDirectories(NamedByProject(IntermediateFolder));
  for (const TNode& file : files) {
    const String action = file.Attribute(u"BuildAction");
    // For a linked file the Link attribute takes precedence over RelPath.
    // ProcessVSEmbeddedResource applies the same rule, so keep the two alike.
    const String path = file.HasAttribute(u"Link") ? file.Attribute(u"Link") : file.Attribute(u"RelPath");
    // Items with another build action, such as Content or None, are passed over without a message.
    if (action == u"Compile") {
      // Source files are joined with semicolons, while references and resources use commas.
      Append(Action.Files, ProjectPath(ProjectFolder, path), u";");
    } else if (action == u"EmbeddedResource") {
      if (!ProcessVSEmbeddedResource(file)) return false;
    }
  }
  return true;
}

bool T::TReader::ResolveReference(TNode reference) {
  // On success this writes an AssemblyName into the reference, so a project reference meets the
  // next test and is resolved like an assembly.
  if (reference.HasAttribute(u"Project") && reference.HasAttribute(u"Name") && !ResolveProjectReference(reference))
    return false;
  if (reference.HasAttribute(u"AssemblyName")) {
    ResolveAssemblyReference(reference);
    return true;
  }
  // What remains has no assembly name and is treated as a COM reference.
  return ResolveComReference(reference);
}

bool T::TReader::ResolveProjectReference(TNode& reference) {
  const String name = reference.Attribute(u"Name");
  Action.SendMessage(u"Warning! - Attempting to resolve project reference : " + name, Warning);
  const String file = WithDll(name);
  // The output folder is tried before the script event. A reference named Data is looked for as
  // Data.dll there, and the event is asked only when that file is absent.
  String path = Os::FileExists(OutputFolder + file) ? OutputFolder + file : Action.ResolveProjReferenceEvent(file);
  if (!Os::FileExists(path)) {
    // Without library folders the compiler would have nowhere to search, so the missing file is an
    // error here and not a bare name passed on.
    if (Trim(Action.LibLocations).empty()) return Action.Fail(u"Unable to resolve project reference: " + name);
    // The compiler looks for it in the library folders.
    path = Os::ExtractFileName(path);
  }
  reference.SetAttribute(u"AssemblyName", Os::ExtractFileName(path));
  // A bare file name gets no hint, so ResolveAssemblyReference can fall through to a plain name
  // that the compiler searches for.
  if (!Os::ExtractFilePath(path).empty()) reference.SetAttribute(u"HintPath", path);
  return true;
}

// The order of the branches is the order of preference: a private copy in the output folder, the
// registered assembly folder, the hint path, the Compact Framework folder, and last the plain
// name.
void T::TReader::ResolveAssemblyReference(const TNode& reference) {
  const bool isPrivate = reference.Attribute(u"Private") == u"True";
  const String name = WithDll(reference.Attribute(u"AssemblyName"));
  const String hint = reference.Attribute(u"HintPath");
  // A hint that points to nothing is cut down to its file name, so that the compiler can still
  // find the assembly in its search paths.
  const auto hinted = [&] {
    const String path = ProjectPath(ProjectFolder, hint);
    return Os::FileExists(path) ? path : Os::ExtractFileName(path);
  };
  String path;
  if (isPrivate && Os::FileExists(OutputFolder + name)) {
    path = OutputFolder + name;
  } else if (reference.HasAttribute(u"AssemblyFolderKey")) {
    path = Os::IncludeTrailingPathDelimiter(FindAssemblyKeyFolder(reference.Attribute(u"AssemblyFolderKey"))) + name;
    // The hint replaces the registered folder only when the assembly is not there. Without a hint
    // the path stays, even though the file was not found.
    if (!Os::FileExists(path) && reference.HasAttribute(u"HintPath")) path = hinted();
  } else if (reference.HasAttribute(u"HintPath")) {
    path = hinted();
  } else if (StartsWithText(name, u"System.") && !CFReferenceFolder.empty()) {
    // The name carries its .dll by now, so System.dll itself begins with "System." and is
    // redirected together with System.Data.dll, while mscorlib.dll is not.
    path = CFReferenceFolder + name;
  } else {
    path = name;
  }
  AddReference(path);
}

// The wrapper tool named in the project decides how the interop assembly is obtained. A tool other
// than these three adds no reference and still counts as success.
bool T::TReader::ResolveComReference(const TNode& reference) {
  const String tool = LowerCase(reference.Attribute(u"WrapperTool"));
  const bool isPrivate = reference.Attribute(u"Private") == u"True";
  const String name = reference.Attribute(u"Name");
  if (tool == u"primary") {
    // An unregistered primary interop is skipped without failing the load.
    if (const String path = GetPrimaryInterop(Version, reference); !path.empty()) AddReference(path);
  } else if (tool == u"tlbimp") {
    const String dll = WithDll(u"Interop." + name);
    // A private interop already in the output folder is reused, which saves running the tool
    // again. One that is not private is generated each time.
    if (isPrivate && Os::FileExists(OutputFolder + dll)) {
      AddReference(OutputFolder + dll);
    } else if (!GenerateInterop(reference)) {
      // GenerateInterop adds the reference itself, so nothing is appended here. GenerateAxInterop
      // leaves that to the branch below.
      return false;
    }
  } else if (tool == u"aximp") {
    // The wrapper's prefix is dropped to get the name of the control library: AxGrid gives Grid,
    // and the files are then AxGrid.dll and Grid.dll. A name that is just "Ax" is kept.
    const String bare = name.size() > 2 && name.starts_with(u"Ax") ? name.substr(2) : name;
    const String dll = bare + u".dll";
    // Both assemblies must be present to skip the tool, since one without the other cannot be
    // used.
    if (!(isPrivate && Os::FileExists(OutputFolder + u"Ax" + dll) && Os::FileExists(OutputFolder + dll)) &&
        !GenerateAxInterop(reference))
      return false;
    AddReference(OutputFolder + u"Ax" + dll);
    AddReference(OutputFolder + dll);
  }
  return true;
}

void T::TReader::AddReference(StringView path) {
  Append(Action.References, path, u",");
  Action.SendMessage(u"Adding Reference : " + path, Information);
}

String T::TReader::GetPrimaryInterop(TDotNetVSVersion version, const TNode& reference) const {
  const String gac = GetGACFolder();
  if (gac.empty()) throw EFailAction(u"Could not detect the location of the GAC!");
  if (version != TDotNetVSVersion::vs2002 && version != TDotNetVSVersion::vs2003)
    throw EFailAction(u"Cannot detect primary interop");
  const String key = u"TypeLib\\" + reference.Attribute(u"Guid") + u"\\" +
                     IntToStr(HexOrZero(reference.Attribute(u"VersionMajor"))) + u"." +
                     IntToStr(HexOrZero(reference.Attribute(u"VersionMinor")));
  const std::optional<Os::TRegistryValue> value =
      Os::TRegistry(Os::TRootKey::ClassesRoot).Find(key, u"PrimaryInteropAssemblyName");
  if (!value) return {};
  const std::vector<String> items = SplitCommaText(value->Text);
  if (items.empty()) return {};
  String assemblyVersion, token;
  for (const String& item : items) {
    // The numbers 8 and 15 are the lengths of "Version=" and "PublicKeyToken=", and have to change
    // with those texts.
    if (StartsWithText(item, u"Version=")) assemblyVersion = item.substr(8);
    if (StartsWithText(item, u"PublicKeyToken=")) token = item.substr(15);
  }
  return Os::IncludeTrailingPathDelimiter(gac) + items[0] + u"/" + assemblyVersion + u"__" + token + u"/" + items[0] +
         u".dll";
}

String T::TReader::TypeLibrary(const TNode& reference, StringView name, bool hexVersion) {
  Action.SendMessage(u"Resolving Type Library for : " + name, Information);
  // The flag sets how the two version numbers are read: "10" means 10 for tlbimp and 16 for aximp.
  // The locale is read as decimal in both cases.
  const auto number = [&](StringView attribute) {
    return hexVersion ? HexOrZero(reference.Attribute(attribute)) : DecimalOrZero(reference.Attribute(attribute));
  };
  const String path = FindTypLib(reference.Attribute(u"Guid"), number(u"VersionMajor"), number(u"VersionMinor"),
                                 DecimalOrZero(reference.Attribute(u"Lcid")));
  // A type library inside a program ends with "\" and the index of its resource.
  String file = path;
  // For "lib.dll\2" the last two characters are removed, which covers an index of one character.
  // Only the existence test uses the shortened name. The caller gets the full one, so the tool
  // still knows which resource is meant.
  if (file.size() > 2 && file[file.size() - 2] == u'\\') file.resize(file.size() - 2);
  if (path.empty() || !Os::FileExists(file)) {
    Action.SendMessage(u"Unable to locate Type Library for : " + name, Error);
    return {};
  }
  return path;
}

// Runs a program from the SDK folder in a process of its own, so the one prepared for resources
// keeps its settings. Success means the exit code 0.
bool T::TReader::RunTool(StringView tool, StringView parameters, const TStartFolder& startDir) {
  const Ref<IProcess> process = TProcess::NewProcess();
  process->SetExecutable(Os::IncludeTrailingPathDelimiter(Action.GetSDKPath()) + tool);
  process->Params = parameters;
  process->StartDir = startDir;
  process->CallBack = &Action;
  return process->Execute() == 0;
}

bool T::TReader::GenerateInterop(const TNode& reference) {
  const String name = reference.Attribute(u"Name");
  const String library = TypeLibrary(reference, name, false);
  if (library.empty()) return false;
  Action.SendMessage(u"Generating Interop for TypeLib : " + library, Information);
  const Os::TGuardedPath out = InOutput(u"Interop." + name + u".dll");
  const String& dll = out.Path();
  // The output is named explicitly, and the namespace is the reference's own name, without the
  // "Interop." prefix of the file.
  String parameters = QuoteIfSpaced(library) + u" /out:" + QuoteIfSpaced(dll) + u" /nologo /silent /namespace:" + name;
  // An assembly with a strong name can refer only to others that have one, so the interop is
  // signed with the project's key.
  if (!KeyFile.empty()) parameters += u" /keyfile:" + QuoteIfSpaced(KeyFile);
  if (!RunTool(u"tlbimp.exe", parameters, {})) return Action.Fail(u"Interop Assembly Generation Failed!");
  Action.SendMessage(u"Interop Assembly Generated : " + dll, Information);
  AddReference(dll);
  return true;
}

bool T::TReader::GenerateAxInterop(const TNode& reference) {
  const String full = reference.Attribute(u"Name");
  const String name = full.starts_with(u"Ax") ? full.substr(2) : full;
  const String library = TypeLibrary(reference, name, true);
  if (library.empty()) return false;
  // No output file is passed, unlike for tlbimp. The place of the results depends on the start
  // folder given below.
  Action.SendMessage(u"Generating AxInterop for TypeLib : " + library, Information);
  String parameters = QuoteIfSpaced(library) + u" /nologo /verbose";
  if (!KeyFile.empty()) parameters += u" /keyfile:" + QuoteIfSpaced(KeyFile);
  // It writes its assemblies into the folder where it starts.
  if (!RunTool(u"aximp.exe", parameters, StartByProject(OutputFolder)))
    return Action.Fail(u"Interop Assembly Generation Failed!");
  Action.SendMessage(u"Interop Assembly Generated : " + name, Information);
  return true;
}

bool T::TReader::PrepareResourceCompiler() {
  ResgenPath = Action.GetResgenPath();
  // An empty path was already explained by GetResgenPath, so no second message is added. It stops
  // the load even when the project has no resources.
  if (ResgenPath.empty()) return false;
  // One process serves every resource of the run.
  Process->RedirectStdOut = true;
  Process->RedirectStdIn = false;
  Process->CallBack = &Action;
  Process->HideWindow = true;
  Process->WaitForCompletion = true;
  Process->SetExecutable(ResgenPath);
  Process->StartDir = StartByProject(ProjectFolder);
  return true;
}

// Sets the executable anew for each resource. Compact Framework projects use their own compiler in
// place of the SDK's.
bool T::TReader::ChooseResourceCompiler() {
  String compiler = ResgenPath;
  if (Action.IsCompactFramework()) {
    // Blank is allowed through the expansion so that the clearer message below reports it. For
    // other projects the path cannot be empty, as PrepareResourceCompiler has checked it.
    const std::optional<String> cf = Action.TryExpandExpression(u"CFResGen", Action.CFResGen, TIfBlank::Allow);
    if (!cf) return false;
    compiler = Trim(*cf);
  }
  if (compiler.empty()) return Action.Fail(u"Compact Framework resource compiler not specified!");
  Process->SetExecutable(compiler);
  return true;
}

bool T::TReader::ProcessVSEmbeddedResource(const TNode& file) {
  Process->StartDir = StartByProject(ProjectFolder);
  const String path =
      ProjectPath(ProjectFolder, file.HasAttribute(u"Link") ? file.Attribute(u"Link") : file.Attribute(u"RelPath"));
  if (!Os::FileExists(path)) return Action.Fail(u"Error - File : " + path + u" - does not exist!");
  const String extension = LowerCase(Os::ExtractFileExt(path));
  // Tested before the extension, because such a resource is named after the class in the file it
  // depends on and not after its own path.
  if (file.HasAttribute(u"DependentUpon"))
    return ChooseResourceCompiler() && ProcessFormResx(path, file.Attribute(u"DependentUpon"));
  if (extension == u".resx") return ChooseResourceCompiler() && ProcessResx(path);
  if (extension == u".licx") return ProcessLicx(path);
  if (extension == u".resources") {
    // Ready-made files need no compilation and go straight to a list: .resources to Resources,
    // .res to Win32Resources, and other types to the embedded files under their full path.
    Append(Action.Resources, path, u",");
  } else if (extension == u".res") {
    Append(Action.Win32Resources, path, u",");
  } else {
    Action.FEmbeddedResources.push_back(path);
  }
  return true;
}

bool T::TReader::CompileResx(StringView resx, const Os::TGuardedPath& output) {
  Process->Params = QuoteIfSpaced(resx) + u" " + QuoteIfSpaced(output.Path());
  // A failure is logged here with the exit code, and the callers add the name of the resource when
  // they fail the action.
  const int code = Process->Execute();
  if (code == 0) return true;
  Action.SendMessage(u"ResGen returned : " + IntToStr(code), Error);
  return false;
}

bool T::TReader::ProcessResx(StringView resx) {
  // The name mirrors the folder structure: Forms/Text.resx in a project with the root namespace
  // Shop becomes Shop.Forms.Text.resources. The loop turns each delimiter into a dot before the
  // namespace is put in front.
  String name = Os::TPathUtils::ExtractRelativePath(resx, ProjectFolder);
  for (char16_t& c : name)
    if (Os::IsPathDelimiter(c)) c = u'.';
  if (!Action.RootNameSpace.empty()) name = Action.RootNameSpace + u"." + name;
  const Os::TGuardedPath output = InIntermediate(Os::ChangeFileExt(name, u".resources"));
  if (!CompileResx(resx, output)) return Action.Fail(u"Error compiling resource : " + resx);
  Append(Action.Resources, QuoteIfSpaced(output.Path()), u",");
  return true;
}

bool T::TReader::ProcessFormResx(StringView resx, StringView dependentUpon) {
  // The dependent file is given relative to the folder of the .resx, not to the project folder.
  const String source = ProjectPath(Os::ExtractFilePath(resx), dependentUpon);
  Os::TryForceDirectories(NamedByProject(IntermediateFolder));
  // The result of the creation is not used. The folder is tested directly, so one that existed
  // before is accepted as well.
  if (!Os::DirectoryExists(IntermediateFolder))
    return Action.Fail(u"Unable to create output directory : " + IntermediateFolder);
  if (!Os::FileExists(source))
    return Action.Fail(
        {u"File : " + source + u" - does not exist", u"Unable to determine namespace for resource file"});
  String name;
  // A form loads its resources by the full name of its class, so the output is named after the
  // namespace and class found in the source.
  if (!Action.DetectNameSpace(source, name)) {
    Action.SendMessage(u"Warning - unable to determine resource Namespace from file : " + dependentUpon, Warning);
    Action.SendMessage(u"          using RootNamespace + FileName", Warning);
    // The fallback drops folder and extension: "Sub\Main.cs" with the root namespace Shop gives
    // Shop.Main. The separators are replaced first so that the file name can be split off.
    const String file = Os::ChangeFileExt(Os::ExtractFileName(ReplaceAll(dependentUpon, u"\\", u"/")), u"");
    name = Action.RootNameSpace.empty() ? file : Action.RootNameSpace + u"." + file;
  }
  const Os::TGuardedPath output = InIntermediate(name + u".resources");
  if (!CompileResx(resx, output)) return Action.Fail(u"Error compiling resource : " + resx);
  Append(Action.Resources, QuoteIfSpaced(output.Path()), u",");
  return true;
}

// Compiles a licence list with lc.exe. The file is read here as well, to collect the modules that
// the compiler must load and to warn of licence files that are missing.
bool T::TReader::ProcessLicx(StringView licx) {
  const String compiler = Os::IncludeTrailingPathDelimiter(Action.GetSDKPath()) + u"lc.exe";
  if (!Os::FileExists(compiler))
    return Action.Fail(u"Error compiling licenses file : License Compiler not found at : " + compiler);
  Action.SendMessage(u"Processing Licenses file : " + licx, Information);
  std::vector<String> modules;
  for (const String& line : SplitLines(Os::TFileReader::LoadFromFile(licx, Os::ReadBounds::TextFile))) {
    if (Trim(line).empty()) continue;
    Action.SendMessage(u"Processing License string : " + line, Information);
    const std::vector<String> fields = SplitAt(line, u',');
    // A line names a class, then its assembly: "Lib.Grid, Lib.Controls, Version=1.0" gives the
    // class Lib.Grid and the module Lib.Controls.dll. The remaining fields are not used.
    const String className = Trim(fields[0]);
    if (fields.size() > 1) {
      const String module = Trim(fields[1]) + u".dll";
      // Several classes often share an assembly, so each module is kept once and passed once.
      if (std::ranges::find(modules, module) == modules.end()) modules.push_back(module);
    }
    // A missing licence file only warns, because not every control uses one. The compiler's exit
    // code decides about failure.
    if (const String lic = OutputFolder + className + u".lic"; !Os::FileExists(lic)) {
      Action.SendMessage(u"Warning : Unable to locate Lic file : " + lic, Warning);
      Action.SendMessage(
          u"Lic files need to be copied to the Bin\\<ConfigName> folder otherwise the license compiler "
          u"will not find them!",
          Warning);
      Action.SendMessage(u"If the control does not use .lic files then ignore this warning.", Warning);
    }
  }
  String parameters = u"/target:" + AssemblyFileName + u" /complist:" + QuoteIfSpaced(licx);
  for (const String& module : modules) {
    Action.SendMessage(u"Adding Module : " + module, Information);
    parameters += u" /i:" + module;
  }
  const Os::TGuardedPath outdir = NamedByProject(Os::ExcludeTrailingPathDelimiter(IntermediateFolder));
  parameters += u" /outdir:" + QuoteIfSpaced(outdir.Path());

  // The compiler runs from the output folder, where it finds the assemblies. Only a copy that we made goes again.
  const Os::TGuardedPath copy = InOutput(u"lc.exe");
  // When the output folder already holds the SDK's own tool, copying is pointless and the clean-up
  // would delete the original.
  const bool copied = !Os::IsSameFile(compiler, copy);
  if (copied) Os::CopyFile(compiler, copy, Os::TOverwrite::Always);
  int code = -1;
  try {
    const Ref<IProcess> process = TProcess::NewProcess();
    process->SetExecutable(copy);
    process->Params = parameters;
    process->StartDir = StartByProject(OutputFolder);
    process->CallBack = &Action;
    code = process->Execute();
  } catch (...) {
    // The copy is removed on this path too, and the exception then goes on to the caller
    // unchanged.
    if (copied) Os::TryDeleteFile(copy);
    throw;
  }
  // Done before the exit code is examined, so a failed compilation leaves no copy behind either.
  if (copied) Os::TryDeleteFile(copy);
  if (code != 0) return Action.Fail(u"Error compiling licenses file : " + licx);
  // The compiler names its output after the target, so Shop.exe gives Shop.exe.licenses in the
  // intermediate folder.
  Action.FCompiledLicenses.push_back(QuoteIfSpaced(IntermediateFolder + AssemblyFileName + u".licenses"));
  return true;
}

void T::TReader::CopyConfigFiles() {
  for (const Os::TFolderEntry& entry : Os::ListFolder(ProjectFolder, u"*.config")) {
    if (entry.Status.IsFolder()) continue;
    // The runtime looks for an executable's settings in a file named after it, so app.config
    // becomes Shop.exe.config. For a library it keeps its name, as do other config files.
    const bool appConfig = SameText(entry.Name, u"app.config") && EndsWithText(AssemblyFileName, u".exe");
    const Os::TGuardedPath target = InOutput(appConfig ? AssemblyFileName + u".config" : entry.Name);
    // When the output folder is the project folder, source and target can be one file, and copying
    // it onto itself is avoided.
    if (Os::PathExists(target) && Os::IsSameFile(entry.Path, target)) continue;
    Action.SendMessage(appConfig ? u"Copying : " + entry.Name + u" to " + target.Path()
                                 : u"Copying : " + entry.Name + u" to Output Folder : " + OutputFolder,
                       Information);
    Os::CopyFound(entry, target, Os::TCopyScope::Named, Os::TOverwrite::Always);
  }
}

// Does in one pass what the Visual Studio loader splits into steps. It sets no key, platform or
// version, and references are added by name without being resolved.
bool T::TReader::LoadBorland() {
  const std::optional<String> config = Action.TryExpandExpression(u"ConfigName", Action.ConfigName);
  if (!config) return false;
  Action.ResetOptions();
  std::optional<Xml::TDocument> document;
  try {
    document = ParseProject(File, false);
  } catch (const Exception& error) {
    return Action.Fail(error.Message());
  }
  const TNode root = document->Root();
  const TNode options = root.SelectSingleNode(u"CSharp.Personality/Options");
  if (!options) return Action.Fail(u"Unable to find Settings node in project document");
  const std::vector<TNode> sets = options.Elements(u"OptionsSet");
  if (sets.empty()) return Action.Fail(u"Unable to load Config Nodes in project document");
  TNode chosen;
  for (const TNode& set : sets)
    if (!chosen && SameText(set.Attribute(u"Name"), *config)) chosen = set;
  if (!chosen) return Action.Fail(u"OptionSet : " + *config + u" - not found in project file");
  Action.LoadConfigCompilerOptionsFromProjFile(chosen);
  OutputFolder =
      Os::IncludeTrailingPathDelimiter(ProjectPath(ProjectFolder, GetOptionValueString(chosen, u"OutputDirectory")));
  Os::TryForceDirectories(NamedByProject(OutputFolder));
  if (Action.OutputFile.empty()) Action.OutputFile = Os::ChangeFileExt(Os::ExtractFileName(File), u"");
  using enum TDotNetTarget;
  Action.OutputFile =
      OutputFolder + Action.OutputFile + (Action.Target == Exe || Action.Target == WindowsExe ? u".exe" : u".dll");
  // Cut from the finished output path, so it carries the extension chosen just above. The form
  // resources and licences of a Visual Studio project get it from the settings instead.
  AssemblyFileName = Os::ExtractFileName(Action.OutputFile);

  const std::vector<TNode> files = root.SelectNodes(u"CSharp.Personality/FileList/File");
  if (files.empty()) return Action.Fail(u"No Files to compile!");
  if (!PrepareResourceCompiler()) return false;
  IntermediateFolder = ProjectFolder + u"obj/" + *config + u"/";
  // A folder that cannot be created ends the load here, before any resource is compiled into it.
  if (!Os::TryForceDirectories(NamedByProject(IntermediateFolder)))
    return Action.Fail(u"Unable to create output directory : " + IntermediateFolder);
  constexpr StringView Pictures[] = {u"jpg", u"jpeg", u"bmp", u"gif", u"png", u"icon", u"cur", u"dib"};
  for (const TNode& file : files) {
    const String container = file.Attribute(u"ContainerId");
    const String name = file.Attribute(u"FileName");
    if (container == u"CSharpCompiler") {
      Append(Action.Files, ProjectPath(ProjectFolder, name), u";");
    } else if (container == u"ResXCompiler") {
      // These projects use the SDK's resgen directly, without the choice of a Compact Framework
      // compiler.
      Process->SetExecutable(ResgenPath);
      const String resx = ProjectPath(ProjectFolder, name);
      const String parent = ProjectPath(ProjectFolder, file.Attribute(u"Parent"));
      // Parent is relative to the project, but ProcessFormResx expects a path relative to the
      // .resx. For Ui/Main.resx with the parent Ui/Main.cs it is handed Main.cs.
      const bool compiled =
          file.HasAttribute(u"Parent")
              ? ProcessFormResx(resx, Os::TPathUtils::ExtractRelativePath(parent, Os::ExtractFilePath(resx)))
              : ProcessResx(resx);
      if (!compiled) return false;
    } else if (container == u"DotNetAssemblyCompiler") {
      // The bare file name is passed on, and the compiler finds it through its search paths.
      Append(Action.References, WithDll(name), u",");
    } else if (std::ranges::find(Pictures, LowerCase(container)) != std::end(Pictures)) {
      // Pictures are added as they are, without compilation. The container name is compared in
      // lower case, and files in other containers are ignored.
      Append(Action.Resources, ProjectPath(ProjectFolder, name), u",");
    }
  }
  return true;
}

}  // namespace Norvik::DotNetFrameWork
