/*
 * Reads compiler settings from three older project file formats into one TDelphiCompilerOptions.
 * Each format has a source class whose Text finds a single setting by group and name, and whose
 * LoadOwn decodes the values that the format writes in its own way. A load function opens the
 * file, builds the source and hands it to LoadProjectSettings. LoadSettings reaches these
 * functions through the TOlderSettingsFormat constants, which pair them with a file extension.
 */
#include "PlugIns/DelphiPackage/Projects/OlderSettingsLoaders.h"

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/DelphiPackage/Projects/ProjectSettingsTable.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCZUseProjectSetting;
using enum TLinkerOutputType;
using enum TCompilerVersion;

// Returns the exception instead of throwing it, so that the throw stays visible in the loaders.
Exception FileMissing(StringView file) { return Exception(u"File does not exist : " + file); }

/// A ".dof": the sections [Compiler], [Linker] and [Directories], which also holds the packages. A key without a
/// value reads as missing.
class TDofSource final : public TSettingsSource {
 public:
  TDofSource(const Os::TIniFile& ini, TCompilerVersion version)
      : TSettingsSource(TProjectFileKind::Dof), FIni(ini), FVersion(version) {}

  std::optional<String> Text(TCZUseProjectSetting group, StringView name) const override {
    const StringView section = group == usCompiler ? u"Compiler" : group == usLinker ? u"Linker" : u"Directories";
    String text = Trim(FIni.ReadString(section, name));
    if (text.empty()) return std::nullopt;
    return text;
  }

  // Decodes what a plain text lookup cannot express. A group without a case leaves the options as
  // they are.
  void LoadOwn(TCZUseProjectSetting group, TDelphiCompilerOptions& options) const override {
    using enum TFieldAlign;
    switch (group) {
      case usCompiler:
        // Delphi 6 gave the alignment a number; before, it was on or off.
        if (FVersion >= Delphi6) {
          const int alignment = Int(group, u"A", 8);
          // Numbers other than 1, 2 and 4 end as fa8, the same result as the default of 8.
          options.RecordFieldAlign = alignment == 1 ? fa1 : alignment == 2 ? fa2 : alignment == 4 ? fa4 : fa8;
        } else {
          options.RecordFieldAlign = Bool(group, u"A", true) ? fa8 : fa1;
        }
        break;
      case usLinker: {
        // The stored flag has the opposite sense of the option: a missing key counts as true and
        // gives ConsoleApp false.
        options.ConsoleApp = !Bool(group, u"ConsoleApp", true);
        const int flags = Int(group, u"Linker", 0);
        if ((flags & (4 | 8 | 32)) == 0) {
          options.LinkerOutput = loGenerateAllCBuilder;
        } else {
          // Bit 8 decides before the others: 12 (8 + 4) gives loGenerateCOBJ, while 4 or 32 alone
          // gives loGenerateDCU.
          options.LinkerOutput = (flags & 8) == 0 ? loGenerateDCU : loGenerateCOBJ;
        }
        options.IncludeNamespaces = options.ExportAllSymbols = false;
        break;
      }
      // The aliases are loaded with the directories, but the group passed on is usCompiler,
      // because Text would otherwise look in [Directories] instead of [Compiler].
      case usDirectories: options.UnitAliases = List(usCompiler, u"UnitAliases", DefaultUnitAliases); break;
      default: break;
    }
  }

 private:
  // Borrowed, not owned. LoadDof keeps the reader in a local variable that outlives the temporary
  // source.
  const Os::TIniFile& FIni;
  TCompilerVersion FVersion;
};

/// A ".bdsproj": an element of a section with the setting's name as its attribute "Name".
class TBdsprojSource final : public TSettingsSource {
 public:
  explicit TBdsprojSource(const Xml::TDocument& document)
      : TSettingsSource(TProjectFileKind::Bdsproj), FDocument(document) {}

  std::optional<String> Text(TCZUseProjectSetting group, StringView name) const override {
    const StringView section = group == usCompiler ? u"Compiler/Compiler"
                               : group == usLinker ? u"Linker/Linker"
                                                   : u"Directories/Directories";
    const Xml::TNode node =
        FDocument.SelectSingleNode(Format(u"/BorlandProject/Delphi.Personality/%s[@Name=\"%s\"]", section, name));
    if (!node) return std::nullopt;
    // An element that exists but is empty gives an empty string here, whereas TDofSource reports
    // an empty value as missing.
    return Trim(node.Text());
  }

  void LoadOwn(TCZUseProjectSetting group, TDelphiCompilerOptions& options) const override {
    switch (group) {
      case usCompiler:
        SetRecordFieldAlign(options, Int(group, u"A", 8), false);
        options.UnitAliases =
            List(group, u"UnitAliases",
                 u"WinTypes=Borland.Vcl.Windows;WinProcs=Borland.Vcl.Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;");
        break;
      case usLinker: {
        // The exact values are tested before the bits, and have to be. 44 is 32 + 8 + 4, so its
        // bit 16 is clear and the last branch would pass false for the second flag. 9 would end as
        // loGenerateCPlusObj there. Of the remaining values, 12 sets only the first flag and 28
        // sets the first two.
        const int objects = Int(group, u"OutputObjs", 0);
        if (objects == 0) {
          SetLinkerOutput(options, loGenerateDCU, false, false, false);
        } else if (objects == 9) {
          SetLinkerOutput(options, loGenerateCOBJ, false, false, false);
        } else if (objects == 44) {
          SetLinkerOutput(options, loGenerateAllCBuilder, true, true, true);
        } else {
          SetLinkerOutput(options, loGenerateCPlusObj, (objects & 4) != 0, (objects & 16) != 0,
                          Bool(group, u"GenerateHpps", false));
        }
        options.ConsoleApp = Int(group, u"ConsoleApp", 0) != 1;
        break;
      }
      default: break;
    }
  }

 private:
  const Xml::TDocument& FDocument;
};

/// The ".dproj" of Delphi 2007: the group of one configuration on AnyCPU, and the packages of whichever group has
/// them first.
class TDproj2007Source final : public TSettingsSource {
 public:
  TDproj2007Source(const Xml::TDocument& document, const Xml::TNode& group)
      : TSettingsSource(TProjectFileKind::Dproj2007), FDocument(document), FGroup(group) {}

  std::optional<String> Text(TCZUseProjectSetting group, StringView name) const override {
    // Packages are looked up in the property groups of the whole project, other settings only in
    // the chosen configuration's group. The element name is the setting's with DCC_ in front, so
    // StackSize is read from DCC_StackSize.
    const Xml::TNode node = group == usPackages
                                ? FDocument.SelectSingleNode(u"/def:Project/def:PropertyGroup/def:DCC_" + name)
                                : FGroup.SelectSingleNode(u"def:DCC_" + name);
    if (!node) return std::nullopt;
    return Trim(node.Text());
  }

  void LoadOwn(TCZUseProjectSetting group, TDelphiCompilerOptions& options) const override {
    switch (group) {
      case usCompiler: SetRecordFieldAlign(options, Int(group, u"Alignment", 8), false); break;
      case usLinker: {
        LoadDprojLinker(*this, options);
        const String sizes = List(group, u"StackSize", u"16384,1048576");
        // The text holds the minimum, a comma and the maximum. Without a comma both sizes keep
        // what the options held before. A half that is no number falls back by itself: "4096,x"
        // gives 4096 and 1048576.
        if (const size_t comma = sizes.find(u','); comma != String::npos) {
          options.MinStackSize = static_cast<uint32_t>(TryStrToInt(Trim(sizes.substr(0, comma))).value_or(16384));
          options.MaxStackSize = static_cast<uint32_t>(TryStrToInt(Trim(sizes.substr(comma + 1))).value_or(1048576));
        }
        break;
      }
      case usPackages: options.UsePackages = Bool(group, u"EnabledPackages", false); break;
      default: break;
    }
  }

 private:
  // Refers to the document that LoadDproj2007 holds, which must outlive this source.
  const Xml::TDocument& FDocument;
  Xml::TNode FGroup;
};

/// The group whose condition selects the configuration on AnyCPU; blanks and case aside.
Xml::TNode ConfigurationGroup(const Xml::TDocument& document, StringView configuration) {
  // Drops blanks and tabs everywhere, so "'a' == 'b'" and "'a'=='b'" compare equal.
  const auto squeezed = [](StringView text) {
    String kept;
    for (const char16_t character : text) {
      if (character != u' ' && character != u'\t') kept += character;
    }
    return kept;
  };
  // The configuration is squeezed along with the rest, so a name that contains blanks still
  // matches its condition.
  const String wanted = squeezed(u"'$(Configuration)|$(Platform)'=='" + String(configuration) + u"|AnyCPU'");
  // The first match wins. The whole condition is compared, so one that tests anything further is
  // passed over, as are groups without a condition.
  for (const Xml::TNode& group : document.SelectNodes(u"/def:Project/def:PropertyGroup[@Condition]")) {
    if (SameText(squeezed(group.Attribute(u"Condition")), wanted)) return group;
  }
  // An empty node tests as false, which LoadDproj2007 turns into its "not found" error.
  return {};
}

// The version matters to this format alone, for the alignment. The other loaders take it unnamed,
// to share one signature.
void LoadDof(const String& file, TCompilerVersion version, TCZUseProjectSettings settings,
             TDelphiCompilerOptions& options, StringView) {
  const Os::TIniReader ini(file);
  LoadProjectSettings(TDofSource(*ini, version), settings, options);
}

void LoadBdsproj(const String& file, TCompilerVersion, TCZUseProjectSettings settings, TDelphiCompilerOptions& options,
                 StringView) {
  const std::optional<Xml::TDocument> document = LoadSettingsDocument(file);
  if (!document) throw FileMissing(file);
  LoadProjectSettings(TBdsprojSource(*document), settings, options);
}

void LoadDproj2007(const String& file, TCompilerVersion, TCZUseProjectSettings settings,
                   TDelphiCompilerOptions& options, StringView configuration) {
  const std::optional<Xml::TDocument> document = LoadSettingsDocument(file);
  if (!document) throw FileMissing(file);
  // The queries write their element names with the prefix def, so it must be bound before
  // ConfigurationGroup runs the first of them.
  document->SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
  const Xml::TNode group = ConfigurationGroup(*document, configuration);
  // There is no fallback to another configuration: the load stops before any option is changed.
  if (!group) throw Exception(u"Configuration : " + configuration + u" - not found in project file");
  LoadProjectSettings(TDproj2007Source(*document, group), settings, options);
}

}  // namespace

const TOlderSettingsFormat DofSettings{u".dof", LoadDof};
const TOlderSettingsFormat BdsprojSettings{u".bdsproj", LoadBdsproj};
const TOlderSettingsFormat Dproj2007Settings{u".dproj", LoadDproj2007};

// The settings file is expected beside the project under the same base name: with DofSettings,
// App.dpr leads to App.dof. The configuration is passed to every loader, but only the ".dproj" one
// uses it.
void TCZDelphiSettingsLoaderBase::LoadSettings(StringView projectFile, TCZUseProjectSettings settings,
                                               TDelphiCompilerOptions& options, StringView, StringView configuration) {
  FFormat.Load(Os::ChangeFileExt(projectFile, FFormat.FileExt), FCompilerVersion, settings, options, configuration);
}

}  // namespace Norvik::DelphiPackage
