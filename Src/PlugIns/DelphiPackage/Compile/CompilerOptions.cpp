#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"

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

/// Chunks of the items, each closed once the next item would bring it to 999 characters and ending with ";". An item
/// too long for any chunk gets its own.
void AddUnitPath(StringView unitPath, TStringList& lines) {
  const std::vector<String> items = PathItems(unitPath);
  if (items.empty()) {
    for (const StringView line : {u"-U", u"-O", u"-I", u"-R"}) lines.Add(line);
    return;
  }
  const auto close = [&lines](const String& chunk) {
    const String text = Trim(chunk + u";");
    for (const StringView line : {u"-U", u"-O", u"-I", u"-R"}) lines.Add(line + text);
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
}

String MakeFolder(StringView folder, StringView projectFile, StringView failure) {
  const String path = Os::TPathUtils::ExpandRelativePath(folder, Os::ExtractFilePath(projectFile));
  if (!Os::TryForceDirectories(path)) throw Exception(Format(failure, path));
  return Trim(path);
}

}  // namespace

TDelphiCompilerOptions::TDelphiCompilerOptions() {
  for (const StringView warning : {u"-w-UNSAFE_TYPE=0", u"-w-UNSAFE_CODE=0", u"-w-UNSAFE_CAST=0"})
    CompilerWarnings.Add(warning);
  const Ref<ICZDelphiOptions> options = DelphiOptions();
  const TCompilerVersion version = options ? options->DefaultCompilerVersion : Delphi10_3;
  LibraryPath = UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, TPlatform::Win32)
                                            : GetDelphiLibraryPath(version, TPlatform::Win32);
}

void TDelphiCompilerOptions::Describe(TClassBuilder<TDelphiCompilerOptions>& self) {
  self.StoredAs(u"delphi.compileroptions");
  self.Property(u"Optimisation", &T::Optimisation);
  self.Property(u"AlignFields", &T::GetAlignFields, &T::SetAlignFields).NotStored();
  self.Property(u"RecordFieldAlign", &T::RecordFieldAlign);
  self.Property(u"StackFrames", &T::StackFrames);
  self.Property(u"SafeDivide", &T::SafeDivide);
  self.Property(u"VarStringChecks", &T::VarStringChecks);
  self.Property(u"BoolEval", &T::BoolEval);
  self.Property(u"ExtendedSyntax", &T::ExtendedSyntax);
  self.Property(u"TypedPointers", &T::TypedPointers);
  self.Property(u"OpenStrings", &T::OpenStrings);
  self.Property(u"HugeStrings", &T::HugeStrings);
  self.Property(u"AssignableConst", &T::AssignableConst);
  self.Property(u"StringChecks", &T::StringChecks);
  self.Property(u"RangeChecking", &T::RangeChecking);
  self.Property(u"IOChecking", &T::IOChecking);
  self.Property(u"OverflowChecking", &T::OverflowChecking);
  self.Property(u"DebugInfo", &T::DebugInfo);
  self.Property(u"LocalSymbols", &T::LocalSymbols);
  self.Property(u"ReferenceInfo", &T::ReferenceInfo);
  self.Property(u"DefinitionsOnly", &T::DefinitionsOnly);
  self.Property(u"Assertions", &T::Assertions);
  self.Property(u"UseDebugDCU", &T::UseDebugDCU);
  self.Property(u"Inlining", &T::Inlining);
  self.Property(u"ShowHints", &T::ShowHints);
  self.Property(u"ShowWarnings", &T::ShowWarnings);
  self.Property(u"Mapfile", &T::Mapfile);
  self.Property(u"ConsoleApp", &T::ConsoleApp);
  self.Property(u"IncludeTD32", &T::IncludeTD32);
  self.Property(u"ExternalTD32", &T::ExternalTD32);
  self.Property(u"IncludeRemoteSymbols", &T::IncludeRemoteSymbols);
  self.Property(u"LinkerOutput", &T::LinkerOutput);
  self.Property(u"IncludeNamespaces", &T::IncludeNamespaces);
  self.Property(u"ExportAllSymbols", &T::ExportAllSymbols);
  self.Property(u"GenerateHPP", &T::GenerateHPP);
  self.Property(u"MinStackSize", &T::MinStackSize);
  self.Property(u"MaxStackSize", &T::MaxStackSize);
  self.Property(u"ImageBase", &T::ImageBase);
  self.Property(u"ExeDescription", &T::ExeDescription);
  self.Property(u"OutputDir", &T::OutputDir);
  self.Property(u"UnitOutputDir", &T::UnitOutputDir);
  self.Property(u"BPLOutputDir", &T::BPLOutputDir);
  self.Property(u"DCPOutputDir", &T::DCPOutputDir);
  self.Property(u"BPIOutputDir", &T::BPIOutputDir);
  self.Property(u"HPPOutputDir", &T::HPPOutputDir);
  self.Property(u"OBJOutputDir", &T::OBJOutputDir);
  self.Property(u"Conditionals", &T::Conditionals);
  self.Property(u"SearchPath", &T::SearchPath);
  self.Property(u"LibraryPath", &T::LibraryPath);
  self.Property(u"UnitAliases", &T::UnitAliases);
  self.Property(u"Packages", &T::Packages);
  self.Property(u"UsePackages", &T::UsePackages);
  self.Property(u"AlwaysUseDOFSearchPath", &T::AlwaysUseDOFSearchPath);
  self.Property(u"AlwaysUseDelphiLibraryPath", &T::AlwaysUseDelphiLibraryPath);
  self.Property(u"AlwaysUseConditionalsFromDOF", &T::AlwaysUseConditionalsFromDOF);
  self.Property(u"CompilerWarnings", &T::CompilerWarnings);
  self.Property(u"NamespacePrefixes", &T::NamespacePrefixes);
  self.Property(u"DefaultNamespace", &T::DefaultNamespace);
  self.Property(u"GenerateDocumentation", &T::GenerateDocumentation);
  self.Property(u"EmitRuntimeTypeInformation", &T::EmitRuntimeTypeInformation);
  self.Property(u"FrameworkType", &T::FrameworkType);
  self.Property(u"CustomVCLStyles", &T::CustomVCLStyles);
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

void TDelphiCompilerOptions::GenerateCFG(const TCFGContext& context, TStringList& lines) const {
  const TCompilerVersion version = context.Version;
  const TPlatform platform = context.Platform;
  const auto from = [version](TCompilerVersion first) { return version >= first && !IsBCB(version); };

  // The unit path: the debug units, the translated library and the search path go in front of the library path.
  String unitPath = AlwaysUseDelphiLibraryPath
                        ? (UseRegistryForLibraryPath() ? GetLibraryPathFromRegistry(version, platform)
                                                       : GetDelphiLibraryPath(version, platform))
                        : LibraryPath;
  if (UseDebugDCU) {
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
  Ref<TDelphiCompilerOptions> fromProject;
  const auto projectDirectories = [&]() -> const TDelphiCompilerOptions& {
    if (!fromProject) fromProject = context.ProjectDirectories();
    return *fromProject;
  };
  if (const String search = Trim(AlwaysUseDOFSearchPath ? projectDirectories().SearchPath : SearchPath);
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
  unitPath = ReplaceAll(WithoutLineBreaks(unitPath), u"\"", {});
  std::vector<String> items = PathItems(unitPath);
  for (String& item : items) item = QuoteItem(item, version);
  AddUnitPath(Join(items, u";"), lines);

  using enum TFieldAlign;
  if (version <= Delphi5 || (version >= BCB3 && version <= BCB5)) {
    lines.Add(RecordFieldAlign == fa1 ? u"-$A-" : u"-$A+");
  } else {
    constexpr StringView aligns[] = {u"-$A1", u"-$A2", u"-$A4", u"-$A8", u"-$A16"};
    lines.Add(aligns[static_cast<size_t>(RecordFieldAlign)]);
  }
  lines.Add(u"-$B" + Sign(BoolEval));
  lines.Add(u"-$C" + Sign(Assertions));
  lines.Add(u"-$D" + Sign(DebugInfo));
  for (const StringView fixed : {u"-$E-", u"-$F-", u"-$G+"}) lines.Add(fixed);
  lines.Add(u"-$H" + Sign(HugeStrings));
  lines.Add(u"-$I" + Sign(IOChecking));
  lines.Add(u"-$J" + Sign(AssignableConst));
  lines.Add(u"-$K-");
  lines.Add(u"-$L" + Sign(LocalSymbols));
  const bool rtti = version == Delphi2010 || version == DelphiXE || version == DelphiXE2;
  lines.Add(rtti ? u"-$M" + Sign(EmitRuntimeTypeInformation) : String(u"-$M-"));
  lines.Add(u"-$N+");
  lines.Add(u"-$O" + Sign(Optimisation));
  lines.Add(u"-$P" + Sign(OpenStrings));
  lines.Add(u"-$Q" + Sign(OverflowChecking));
  lines.Add(u"-$R" + Sign(RangeChecking));
  lines.Add(u"-$S-");
  lines.Add(u"-$T" + Sign(TypedPointers));
  lines.Add(u"-$U" + Sign(SafeDivide));
  lines.Add(u"-$V" + Sign(VarStringChecks));
  lines.Add(u"-$W" + Sign(StackFrames));
  lines.Add(u"-$X" + Sign(ExtendedSyntax));
  lines.Add(!ReferenceInfo ? u"-$Y-" : DefinitionsOnly ? u"-$YD" : u"-$Y");
  if (version != Delphi3 && version != BCB3) lines.Add(u"-$Z1");
  lines.Add(ConsoleApp ? u"-cc" : u"-cg");
  using enum TPlatform;
  if ((platform == Win32 || platform == Win64 || platform == Win64x) && IncludeTD32) {
    lines.Add(u"-vn");
    if (from(DelphiXE) && ExternalTD32) lines.Add(u"-vt");
  }
  if (IncludeRemoteSymbols && platform != Linux64) lines.Add(u"-vr");
  lines.Add(u"-A" + UnitAliases);
  lines.Add(u"-H" + Sign(ShowHints));
  lines.Add(from(Delphi2009) && WarningsLevel == TCodeGearTriState::wsError ? String(u"-W^")
                                                                            : u"-W" + Sign(ShowWarnings));
  lines.Add(Format(u"-$M%u,%u", MinStackSize, MaxStackSize));
  if (platform == Win32) {
    if (version <= Delphi5 || version == BCB5) {
      lines.Add(u"-K" + IntToStr(static_cast<int64_t>(ImageBase)));
    } else if (version == Delphi6 || version == Delphi7 || version == BCB6 || from(Delphi2005)) {
      lines.Add(u"-K$" + IntToHex(ImageBase, 8));
    }
  }
  if (version == Delphi2009 || version == Delphi2010 || version == DelphiXE) {
    lines.Add(u"--inline:" + LowerCase(EnumName(Inlining).substr(2)));
    if (version != DelphiXE) lines.Add(StringChecks ? u"--string-checks:on" : u"--string-checks:off");
  }
  const String project = context.ProjectFile;
  if (!Trim(OutputDir).empty())
    lines.Add(u"-E" +
              QuoteItem(MakeFolder(context.Expand(OutputDir), project, u"Unable to create the output directory [%s]."),
                        version));
  if (!Trim(UnitOutputDir).empty()) {
    const StringView unitSwitch = !from(Delphi2007) ? u"-N" : version <= DelphiXE2 ? u"-N0" : u"-NU";
    lines.Add(unitSwitch + QuoteItem(MakeFolder(context.Expand(UnitOutputDir), project,
                                                u"Unable to create the unit output directory [%s]."),
                                     version));
  }
  if (UsePackages) {
    String packages;
    try {
      packages = context.Expand(Packages);
    } catch (const std::exception&) {
      packages = Packages;
    }
    packages = WithoutLineBreaks(packages);
    while (packages.size() > 1020) {
      const size_t cut = packages.substr(0, 1020).rfind(u';');
      const size_t length = cut == String::npos ? 1020 : cut + 1;
      lines.Add(u"-LU" + Trim(packages.substr(0, length)));
      packages = packages.substr(length);
    }
    if (!packages.empty()) lines.Add(u"-LU" + Trim(packages));
  }
  if (const String conditionals =
          AlwaysUseConditionalsFromDOF ? projectDirectories().Conditionals : context.Expand(Conditionals);
      !Trim(conditionals).empty()) {
    TStringList items;
    items.SetCommaText(ReplaceAll(conditionals, u";", u","));
    String chunk;
    for (int index = 0; index < items.Count(); ++index) {
      if (!chunk.empty() && chunk.size() + items[index].size() >= 250) {
        lines.Add(u"-D\"" + Trim(chunk) + u"\"");
        chunk.clear();
      }
      chunk = chunk.empty() ? items[index] : chunk + u";" + items[index];
    }
    if (!chunk.empty()) lines.Add(u"-D\"" + Trim(chunk) + u"\"");
  }
  const auto outputFolder = [&](const String& setting) {
    return Trim(setting).empty() ? String()
                                 : MakeFolder(Os::ExcludeTrailingPathDelimiter(context.Expand(setting)), project,
                                              u"Unable to create the output directory [%s].");
  };
  if (const String bpl = outputFolder(BPLOutputDir); !bpl.empty()) lines.Add(u"-LE\"" + bpl + u"\"");
  const String dcp = outputFolder(DCPOutputDir);
  if (!dcp.empty()) lines.Add(u"-LN\"" + dcp + u"\"");
  if (from(Delphi2006)) {
    const auto orElse = [&](const String& setting, const String& fallback) {
      const String folder = outputFolder(setting);
      return folder.empty() ? fallback : folder;
    };
    if (const String obj = orElse(OBJOutputDir, dcp); !obj.empty()) lines.Add(u"-NO\"" + obj + u"\"");
    const String bpi = orElse(BPIOutputDir, dcp);
    if (!bpi.empty()) lines.Add(u"-NB\"" + bpi + u"\"");
    if (const String hpp = orElse(HPPOutputDir, bpi); !hpp.empty()) lines.Add(u"-NH\"" + hpp + u"\"");
  }
  if (from(DelphiXE5))
    for (const String& line : context.SDKLines) lines.Add(line);
  constexpr StringView maps[] = {{}, u"-GS", u"-GP", u"-GD"};
  if (Mapfile != TMapFileType::mfNone) lines.Add(maps[static_cast<size_t>(Mapfile)]);
  switch (LinkerOutput) {
    case TLinkerOutputType::loGenerateCOBJ: lines.Add(u"-J"); break;
    case TLinkerOutputType::loGenerateCPlusObj:
      lines.Add(String(u"-JP") + (GenerateHPP ? u"H" : u"") + (IncludeNamespaces ? u"N" : u"") +
                (ExportAllSymbols ? u"E" : u""));
      break;
    case TLinkerOutputType::loGenerateAllCBuilder:
      if (from(Delphi2006)) lines.Add(u"-JL");
      if (from(Delphi12) && platform == Win64x) lines.Add(u"-JF:COFFI");
      break;
    default: break;
  }
  if (version == Delphi7 || from(Delphi2005)) {
    for (int index = 0; index < CompilerWarnings.Count(); ++index) {
      const std::optional<int32_t> state = TryStrToInt(CompilerWarnings.ValueAt(index));
      const int value = state.value_or(1);
      const auto tri = value == 0   ? TCodeGearTriState::wsFalse
                       : value == 2 ? TCodeGearTriState::wsError
                                    : TCodeGearTriState::wsTrue;
      const String name = CompilerWarnings.NameAt(index);
      lines.Add(PrefixFromTriState(tri) + name.substr(std::min<size_t>(3, name.size())));
    }
  }
  if (from(Delphi2005)) {
    String namespaces = context.Expand(NamespacePrefixes);
    if (from(DelphiXE2)) namespaces = EnsureNamespaces(namespaces, FrameworkType, platform);
    if (!namespaces.empty()) lines.Add(u"-NS" + namespaces);
    if (!DefaultNamespace.empty()) {
      if (const std::optional<String> name = context.TryExpand(u"Default Namespace", DefaultNamespace))
        lines.Add(u"--default-namespace:" + *name);
    }
  }
}

}  // namespace Norvik::DelphiPackage
