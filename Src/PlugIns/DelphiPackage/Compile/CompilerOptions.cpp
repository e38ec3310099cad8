#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"

#include "Core/Actions/Destination.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;
using T = TDelphiCompilerOptions;

String Sign(bool on) { return on ? u"+" : u"-"; }

/// A path item: outer quotes dropped, then quoted when it holds a blank, in the quotes that the version reads.
String QuoteItem(StringView item, TCompilerVersion version) {
  String text(item);
  if (text.size() >= 3 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return version < DelphiXE3 ? DoubleQuoteString(text, TQuoteWhen::OnlyIfSpace)
                             : QuoteString(text, TQuoteWhen::OnlyIfSpace);
}

String InDoubleQuotes(StringView text) { return u"\"" + String(text) + u"\""; }

/// A list of the option file without its line breaks: the file holds a switch a line, so a break would start one.
String WithoutLineBreaks(StringView list) {
  String text;
  for (const char16_t c : list) {
    if (c != u'\r' && c != u'\n') text += c;
  }
  return text;
}

/// The items between the ";": empty ones count, except after the last.
std::vector<String> PathItems(StringView path) {
  std::vector<String> items = path.empty() ? std::vector<String>{} : SplitAt(path, u';');
  if (!items.empty() && items.back().empty()) items.pop_back();
  return items;
}

/// The unit path is the unit, object, include and resource path at once: each chunk is given to all four switches.
/// A chunk is closed once the next item would bring it to 999 characters, and ends with ";". An item too long for any
/// chunk gets its own. An empty path gives the four switches bare.
std::vector<String> UnitPathLines(StringView unitPath) {
  constexpr StringView switches[] = {u"-U", u"-O", u"-I", u"-R"};
  std::vector<String> lines;
  const std::vector<String> items = PathItems(unitPath);
  if (items.empty()) return {switches, std::end(switches)};
  const auto close = [&lines, &switches](const String& chunk) {
    const String text = Trim(chunk + u";");
    for (const StringView name : switches) lines.push_back(name + text);
  };
  String chunk;
  bool started = false;
  for (const String& item : items) {
    if (started && chunk.size() + item.size() >= 999) {
      close(chunk);
      chunk = item;
      continue;
    }
    chunk = started ? chunk + u";" + item : item;
    started = true;
  }
  close(chunk);
  return lines;
}

/// Parts of at most 1020 characters, each cut after its last ";" where it has one.
std::vector<String> PackageParts(String packages) {
  std::vector<String> parts;
  while (packages.size() > 1020) {
    const size_t cut = packages.substr(0, 1020).rfind(u';');
    const size_t length = cut == String::npos ? 1020 : cut + 1;
    parts.push_back(Trim(packages.substr(0, length)));
    packages = packages.substr(length);
  }
  if (!packages.empty()) parts.push_back(Trim(packages));
  return parts;
}

/// The symbols in double-quoted chunks, each closed once the next symbol would bring it to 250 characters.
std::vector<String> ConditionalChunks(StringView conditionals) {
  if (Trim(conditionals).empty()) return {};
  TStringList items;
  items.SetCommaText(ReplaceAll(conditionals, u";", u","));
  std::vector<String> chunks;
  String chunk;
  for (int index = 0; index < items.Count(); ++index) {
    if (!chunk.empty() && chunk.size() + items[index].size() >= 250) {
      chunks.push_back(InDoubleQuotes(Trim(chunk)));
      chunk.clear();
    }
    chunk = chunk.empty() ? items[index] : chunk + u";" + items[index];
  }
  if (!chunk.empty()) chunks.push_back(InDoubleQuotes(Trim(chunk)));
  return chunks;
}

/// A warning's switch with the prefix of its state: "-w-UNSAFE_TYPE=0" gives "-w-UNSAFE_TYPE". A state that is not a
/// number counts as on.
std::vector<String> WarningLines(const TStringList& warnings) {
  std::vector<String> lines;
  for (int index = 0; index < warnings.Count(); ++index) {
    const int value = TryStrToInt(warnings.ValueAt(index)).value_or(1);
    const auto state = value == 0   ? TCodeGearTriState::wsFalse
                       : value == 2 ? TCodeGearTriState::wsError
                                    : TCodeGearTriState::wsTrue;
    const String name = warnings.NameAt(index);
    lines.push_back(PrefixFromTriState(state) + name.substr(std::min<size_t>(3, name.size())));
  }
  return lines;
}

/// What one option file is made of: the switches, and what the compile resolved for them. Resolving expands and
/// creates folders in the order of the lines, so the first failure is the one that a reader of the file meets first.
struct TCFGRun {
  const TDelphiCompilerOptions& Options;
  TCompilerVersion Version;
  TPlatform Platform;

  String ProjectFile;

  std::vector<String> UnitPath;
  std::optional<Os::TGuardedPath> OutputDir, UnitOutputDir;
  std::vector<String> Packages;
  std::vector<String> Conditionals;
  std::optional<Os::TGuardedPath> BPLDir, DCPDir, OBJDir, BPIDir, HPPDir;
  std::vector<String> SDKLines;
  String Namespaces;
  String DefaultNamespace;

  /// From `first` on, and no C++Builder.
  bool From(TCompilerVersion first) const { return Version >= first && !IsBCB(Version); }
  bool OldAlignment() const { return Version <= Delphi5 || (Version >= BCB3 && Version <= BCB5); }
  bool Windows() const {
    using enum TPlatform;
    return Platform == Win32 || Platform == Win64 || Platform == Win64x;
  }
};

using O = TDelphiCompilerOptions;
using R = TCFGRun;
using enum TQuoted;

/// How the option file names an output folder: as written, quoted as the version reads a path item; or, for the
/// folders of packages and C++ files, without a trailing separator and, from Delphi 2006 on, in double quotes.
enum class TFolderLine { Item, Package };

/// The folder that the compiler writes into: a relative one is the project folder's.
String FolderPath(const R& run, const Os::TGuardedPath& folder, TFolderLine line) {
  const String path = Os::TPathUtils::ExpandRelativePath(folder.Path(), Os::ExtractFilePath(run.ProjectFile));
  return line == TFolderLine::Package ? Os::ExcludeTrailingPathDelimiter(path) : path;
}

String FolderText(const R& run, const Os::TGuardedPath& folder, TFolderLine line) {
  const String path = FolderPath(run, folder, line);
  if (line == TFolderLine::Item) return QuoteItem(path, run.Version);
  return run.From(Delphi2006) ? InDoubleQuotes(path) : path;
}

/// A judged output folder, made with its parents; nothing for none. Raises `failure` with the folder.
std::optional<Os::TGuardedPath> MadeFolder(const R& run, const std::optional<Os::TGuardedPath>& folder,
                                           TFolderLine line, StringView failure) {
  if (!folder || folder->Path().empty()) return std::nullopt;
  // A relative folder is the project folder's, which the user chose with the project.
  const String path = FolderPath(run, *folder, line);
  if (!Os::TryForceDirectories(Core::NamedDestination(path, Os::TGuardedOperation::Write)))
    throw Exception(Format(failure, path));
  return folder;
}

/// "-$B+" or "-$B-": a switch that the file always holds, with the state of its setting.
TSwitch<R> Signed(StringView name, bool O::*setting) {
  return {name, always, [setting](const R& run) { return Sign(run.Options.*setting); }};
}
/// A switch that the compile always gives the same way.
TSwitch<R> Fixed(StringView line) { return {line, always}; }
/// The switch on while the setting is, or while it is not.
TSwitch<R> When(StringView line, bool O::*setting, bool on = true) {
  return {line, [setting, on](const R& run) { return run.Options.*setting == on; }};
}
/// A switch whose value is a resolved text, given as it stands where it is not empty.
TSwitch<R> Text(StringView name, String R::*text, bool (*applies)(const R&) = nullptr) {
  return {.Name = name,
          .IsOn = [text, applies](const R& run) { return !(run.*text).empty() && (!applies || applies(run)); },
          .Value = [text](const R& run) { return run.*text; },
          .Quoted = qtNone};
}
/// A folder that the compiler writes into. Its member holds only a path that the guard judged, so no text of the user's
/// that the guard did not see reaches the option file.
TSwitch<R> Folder(StringView name, std::optional<Os::TGuardedPath> R::*folder, TFolderLine line,
                  bool (*applies)(const R&) = nullptr) {
  return {.Name = name,
          .IsOn = [folder, applies](const R& run) { return (run.*folder).has_value() && (!applies || applies(run)); },
          .Value = [folder, line](const R& run) { return FolderText(run, *(run.*folder), line); },
          .Quoted = qtNone};
}
/// A list that the compile resolved, a line each: the switch once for each item.
TSwitch<R> Lines(StringView name, std::vector<String> R::*items, bool (*applies)(const R&) = always) {
  return {.Name = name, .IsOn = applies, .Quoted = qtNone, .Each = [items](const R& run) { return run.*items; }};
}

/// The option file, a switch a row, in the order of its lines.
const TSwitch<R> Switches[] = {
    Lines({}, &R::UnitPath),
    {u"-$A", always,
     [](const R& run) {
       constexpr StringView aligns[] = {u"1", u"2", u"4", u"8", u"16"};
       if (run.OldAlignment()) return String(run.Options.RecordFieldAlign == TFieldAlign::fa1 ? u"-" : u"+");
       return String(aligns[static_cast<size_t>(run.Options.RecordFieldAlign)]);
     }},
    Signed(u"-$B", &O::BoolEval),
    Signed(u"-$C", &O::Assertions),
    Signed(u"-$D", &O::DebugInfo),
    Fixed(u"-$E-"),
    Fixed(u"-$F-"),
    Fixed(u"-$G+"),
    Signed(u"-$H", &O::HugeStrings),
    Signed(u"-$I", &O::IOChecking),
    Signed(u"-$J", &O::AssignableConst),
    Fixed(u"-$K-"),
    Signed(u"-$L", &O::LocalSymbols),
    {u"-$M", always,
     [](const R& run) {
       const bool rtti = run.Version == Delphi2010 || run.Version == DelphiXE || run.Version == DelphiXE2;
       return rtti ? Sign(run.Options.EmitRuntimeTypeInformation) : String(u"-");
     }},
    Fixed(u"-$N+"),
    Signed(u"-$O", &O::Optimisation),
    Signed(u"-$P", &O::OpenStrings),
    Signed(u"-$Q", &O::OverflowChecking),
    Signed(u"-$R", &O::RangeChecking),
    Fixed(u"-$S-"),
    Signed(u"-$T", &O::TypedPointers),
    Signed(u"-$U", &O::SafeDivide),
    Signed(u"-$V", &O::VarStringChecks),
    Signed(u"-$W", &O::StackFrames),
    Signed(u"-$X", &O::ExtendedSyntax),
    {u"-$Y", always,
     [](const R& run) {
       return String(!run.Options.ReferenceInfo ? u"-" : run.Options.DefinitionsOnly ? u"D" : u"");
     }},
    {u"-$Z1", [](const R& run) { return run.Version != Delphi3 && run.Version != BCB3; }},
    When(u"-cc", &O::ConsoleApp),
    When(u"-cg", &O::ConsoleApp, false),
    {u"-vn", [](const R& run) { return run.Windows() && run.Options.IncludeTD32; }},
    {u"-vt",
     [](const R& run) {
       return run.Windows() && run.Options.IncludeTD32 && run.From(DelphiXE) && run.Options.ExternalTD32;
     }},
    {u"-vr", [](const R& run) { return run.Options.IncludeRemoteSymbols && run.Platform != TPlatform::Linux64; }},
    {.Name = u"-A", .IsOn = always, .Value = [](const R& run) { return run.Options.UnitAliases; }, .Quoted = qtNone},
    Signed(u"-H", &O::ShowHints),
    {u"-W^",
     [](const R& run) { return run.From(Delphi2009) && run.Options.WarningsLevel == TCodeGearTriState::wsError; }},
    {u"-W",
     [](const R& run) { return !run.From(Delphi2009) || run.Options.WarningsLevel != TCodeGearTriState::wsError; },
     [](const R& run) { return Sign(run.Options.ShowWarnings); }},
    {u"-$M", always, [](const R& run) { return Format(u"%u,%u", run.Options.MinStackSize, run.Options.MaxStackSize); }},
    {u"-K",
     [](const R& run) { return run.Platform == TPlatform::Win32 && (run.Version <= Delphi5 || run.Version == BCB5); },
     [](const R& run) { return IntToStr(static_cast<int64_t>(run.Options.ImageBase)); }},
    {u"-K$",
     [](const R& run) {
       const TCompilerVersion version = run.Version;
       return run.Platform == TPlatform::Win32 &&
              (version == Delphi6 || version == Delphi7 || version == BCB6 || run.From(Delphi2005));
     },
     [](const R& run) { return IntToHex(run.Options.ImageBase, 8); }},
    {u"--inline:",
     [](const R& run) { return run.Version == Delphi2009 || run.Version == Delphi2010 || run.Version == DelphiXE; },
     [](const R& run) { return LowerCase(EnumName(run.Options.Inlining).substr(2)); }},
    {u"--string-checks:", [](const R& run) { return run.Version == Delphi2009 || run.Version == Delphi2010; },
     [](const R& run) { return String(run.Options.StringChecks ? u"on" : u"off"); }},
    Folder(u"-E", &R::OutputDir, TFolderLine::Item),
    Folder(u"-N", &R::UnitOutputDir, TFolderLine::Item, [](const R& run) { return !run.From(Delphi2007); }),
    Folder(u"-N0", &R::UnitOutputDir, TFolderLine::Item,
           [](const R& run) { return run.From(Delphi2007) && run.Version <= DelphiXE2; }),
    Folder(u"-NU", &R::UnitOutputDir, TFolderLine::Item,
           [](const R& run) { return run.From(Delphi2007) && run.Version > DelphiXE2; }),
    Lines(u"-LU", &R::Packages),
    Lines(u"-D", &R::Conditionals),
    Folder(u"-LE", &R::BPLDir, TFolderLine::Package),
    Folder(u"-LN", &R::DCPDir, TFolderLine::Package),
    Folder(u"-NO", &R::OBJDir, TFolderLine::Package),
    Folder(u"-NB", &R::BPIDir, TFolderLine::Package),
    Folder(u"-NH", &R::HPPDir, TFolderLine::Package),
    Lines({}, &R::SDKLines, [](const R& run) { return run.From(DelphiXE5); }),
    {u"-GS", [](const R& run) { return run.Options.Mapfile == TMapFileType::mfSegments; }},
    {u"-GP", [](const R& run) { return run.Options.Mapfile == TMapFileType::mfPublics; }},
    {u"-GD", [](const R& run) { return run.Options.Mapfile == TMapFileType::mfDetailed; }},
    {u"-J", [](const R& run) { return run.Options.LinkerOutput == TLinkerOutputType::loGenerateCOBJ; }},
    {u"-JP", [](const R& run) { return run.Options.LinkerOutput == TLinkerOutputType::loGenerateCPlusObj; },
     [](const R& run) {
       const O& options = run.Options;
       return String(options.GenerateHPP ? u"H" : u"") + (options.IncludeNamespaces ? u"N" : u"") +
              (options.ExportAllSymbols ? u"E" : u"");
     }},
    {u"-JL",
     [](const R& run) {
       return run.Options.LinkerOutput == TLinkerOutputType::loGenerateAllCBuilder && run.From(Delphi2006);
     }},
    {u"-JF:COFFI",
     [](const R& run) {
       return run.Options.LinkerOutput == TLinkerOutputType::loGenerateAllCBuilder && run.From(Delphi12) &&
              run.Platform == TPlatform::Win64x;
     }},
    {.Name = {},
     .IsOn = [](const R& run) { return run.Version == Delphi7 || run.From(Delphi2005); },
     .Quoted = qtNone,
     .Each = [](const R& run) { return WarningLines(run.Options.CompilerWarnings); }},
    Text(u"-NS", &R::Namespaces),
    Text(u"--default-namespace:", &R::DefaultNamespace),
};

}  // namespace

TDelphiCompilerOptions::TDelphiCompilerOptions() {
  for (const StringView warning : {u"-w-UNSAFE_TYPE=0", u"-w-UNSAFE_CODE=0", u"-w-UNSAFE_CAST=0"})
    CompilerWarnings.Add(warning);
  const Ref<TCZDelphiOptions> options = DelphiOptions();
  const TCompilerVersion version = options ? options->DefaultCompilerVersion : Delphi10_3;
  LibraryPath = UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, TPlatform::Win32)
                                            : GetDelphiLibraryPath(version, TPlatform::Win32);
}

namespace {

/// The switches of the compiler, its messages among them.
void DescribeCompilerSwitches(TClassBuilder<TDelphiCompilerOptions>& self) {
  CZ_PROPERTY(self, Optimisation);
  self.Property(u"AlignFields", &T::GetAlignFields, &T::SetAlignFields).NotStored();
  CZ_PROPERTIES(self, RecordFieldAlign, StackFrames, SafeDivide, VarStringChecks, BoolEval, ExtendedSyntax,
                TypedPointers, OpenStrings, HugeStrings, AssignableConst, StringChecks, RangeChecking, IOChecking,
                OverflowChecking, DebugInfo, LocalSymbols, ReferenceInfo, DefinitionsOnly, Assertions, UseDebugDCU,
                Inlining, ShowHints, ShowWarnings);
}

/// The linker's settings, the folders and paths, the packages and the rest.
void DescribeLinkerAndDirectories(TClassBuilder<TDelphiCompilerOptions>& self) {
  CZ_PROPERTIES(self, Mapfile, ConsoleApp, IncludeTD32, ExternalTD32, IncludeRemoteSymbols, LinkerOutput,
                IncludeNamespaces, ExportAllSymbols, GenerateHPP, MinStackSize, MaxStackSize, ImageBase, ExeDescription,
                OutputDir, UnitOutputDir, BPLOutputDir, DCPOutputDir, BPIOutputDir, HPPOutputDir, OBJOutputDir,
                Conditionals, SearchPath, LibraryPath, UnitAliases, Packages, UsePackages, AlwaysUseDOFSearchPath,
                AlwaysUseDelphiLibraryPath, AlwaysUseConditionalsFromDOF, CompilerWarnings, NamespacePrefixes,
                DefaultNamespace, GenerateDocumentation, EmitRuntimeTypeInformation, FrameworkType, CustomVCLStyles);
}

}  // namespace

void TDelphiCompilerOptions::Describe(TClassBuilder<TDelphiCompilerOptions>& self) {
  self.StoredAs(u"delphi.compileroptions");
  DescribeCompilerSwitches(self);
  DescribeLinkerAndDirectories(self);
}

String EnsureNamespaces(StringView namespaces, TFrameWorkType framework, TPlatform platform) {
  TStringList list;
  list.SetDelimitedText(namespaces, u';');
  const auto add = [&list](std::initializer_list<StringView> names) {
    for (const StringView name : names) {
      if (list.IndexOf(name) < 0) list.Add(name);
    }
  };
  add({u"System", u"Xml", u"Data", u"Datasnap", u"Web", u"Soap"});
  using enum TPlatform;
  if (platform == Win32) add({u"Winapi", u"System.Win", u"Data.Win", u"Web.Win", u"Soap.Win", u"Bde"});
  if (platform == Win64) add({u"Winapi", u"System.Win", u"Data.Win", u"Web.Win", u"Soap.Win"});
  if (platform == OSX32 || platform == OSX64) add({u"System.Mac", u"Macapi", u"Posix"});
  if (platform == Linux64) add({u"Posix"});
  if (framework == TFrameWorkType::VCL) add({u"Vcl", u"Vcl.Imaging", u"Vcl.Touch", u"Vcl.Samples", u"Vcl.Shell"});
  if (framework == TFrameWorkType::FMX) add({u"FMX"});
  return list.GetDelimitedText(u';');
}

namespace {

/// The library path with the debug units, the translated library and the search path in front, expanded, offered to
/// the script, and with each item quoted as the version reads it. Raises when it does not expand.
std::vector<String> ResolveUnitPath(const TDelphiCompilerOptions& options, const TCFGContext& context,
                                    const std::function<const TDelphiCompilerOptions&()>& projectDirectories) {
  const TCompilerVersion version = context.Version;
  const TPlatform platform = context.Platform;
  String unitPath = options.AlwaysUseDelphiLibraryPath
                        ? (UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, platform)
                                                       : GetDelphiLibraryPath(version, platform))
                        : options.LibraryPath;
  if (options.UseDebugDCU) {
    if (const String debug = GetDebugDCUPathFromRegistry(version, platform); !debug.empty()) {
      const String release = context.Expand(ReplaceText(debug, u"debug", u"release") + u";");
      unitPath = ReplaceText(unitPath, release, {});
      unitPath = StrEnsureLast(debug, u";") + unitPath;
    }
  }
  // An installation without a translated library defines no LANGDIR.
  if (context.IsDefined(u"LANGDIR") && !context.Expand(u"%LANGDIR%").empty()) {
    if (const String translated = GetTranslatedLibraryPathFromRegistry(version, TPlatform::Win32); !translated.empty())
      unitPath = StrEnsureLast(translated, u";") + unitPath;
  }
  if (const String search = Trim(options.AlwaysUseDOFSearchPath ? projectDirectories().SearchPath : options.SearchPath);
      !search.empty())
    unitPath = search + u";" + unitPath;
  try {
    unitPath = context.Expand(unitPath);
  } catch (const std::exception& error) {
    throw Exception(u"Error expanding variables in Library Path : " + ExceptionMessage(error));
  }
  if (context.OnGenerateCFG) {
    if (std::optional<String> changed = context.OnGenerateCFG(unitPath)) unitPath = std::move(*changed);
  }
  std::vector<String> items = PathItems(ReplaceAll(WithoutLineBreaks(unitPath), u"\"", {}));
  for (String& item : items) item = QuoteItem(item, version);
  return UnitPathLines(Join(items, u";"));
}

/// The package list, expanded where it can be, in parts that the compiler reads.
std::vector<String> ResolvePackages(const TDelphiCompilerOptions& options, const TCFGContext& context) {
  if (!options.UsePackages) return {};
  String packages;
  try {
    packages = context.Expand(options.Packages);
  } catch (const std::exception&) {
    packages = options.Packages;
  }
  return PackageParts(WithoutLineBreaks(packages));
}

/// The output folders of packages and C++ files, each made and the later ones falling back on the earlier.
void ResolvePackageFolders(TCFGRun& run, const TOutputFolders& folders) {
  constexpr StringView failure = u"Unable to create the output directory [%s].";
  const auto made = [&](const std::optional<Os::TGuardedPath>& folder) {
    return MadeFolder(run, folder, TFolderLine::Package, failure);
  };
  const auto orElse = [&](const std::optional<Os::TGuardedPath>& folder,
                          const std::optional<Os::TGuardedPath>& fallback) {
    std::optional<Os::TGuardedPath> folderMade = made(folder);
    return folderMade ? folderMade : fallback;
  };
  run.BPLDir = made(folders.BPL);
  run.DCPDir = made(folders.DCP);
  if (!run.From(Delphi2006)) return;
  run.OBJDir = orElse(folders.OBJ, run.DCPDir);
  run.BPIDir = orElse(folders.BPI, run.DCPDir);
  run.HPPDir = orElse(folders.HPP, run.BPIDir);
}

}  // namespace

void TDelphiCompilerOptions::GenerateCFG(const TCFGContext& context, TStringList& lines) const {
  TCFGRun run{
      .Options = *this, .Version = context.Version, .Platform = context.Platform, .ProjectFile = context.ProjectFile};
  Ref<TDelphiCompilerOptions> fromProject;
  const auto projectDirectories = [&]() -> const TDelphiCompilerOptions& {
    if (!fromProject) fromProject = context.ProjectDirectories();
    return *fromProject;
  };
  run.UnitPath = ResolveUnitPath(*this, context, projectDirectories);
  run.OutputDir =
      MadeFolder(run, context.Folders.Output, TFolderLine::Item, u"Unable to create the output directory [%s].");
  run.UnitOutputDir =
      MadeFolder(run, context.Folders.Units, TFolderLine::Item, u"Unable to create the unit output directory [%s].");
  run.Packages = ResolvePackages(*this, context);
  run.Conditionals = ConditionalChunks(AlwaysUseConditionalsFromDOF ? projectDirectories().Conditionals
                                                                    : context.Expand(Conditionals));
  ResolvePackageFolders(run, context.Folders);
  run.SDKLines = context.SDKLines;
  if (run.From(Delphi2005)) {
    run.Namespaces = context.Expand(NamespacePrefixes);
    if (run.From(DelphiXE2)) run.Namespaces = EnsureNamespaces(run.Namespaces, FrameworkType, run.Platform);
    if (!DefaultNamespace.empty())
      run.DefaultNamespace = context.TryExpand(u"Default Namespace", DefaultNamespace).value_or(String());
  }
  AddSwitchLines(lines, run, Switches);
}

}  // namespace Norvik::DelphiPackage
