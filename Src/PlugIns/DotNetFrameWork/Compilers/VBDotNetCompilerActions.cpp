// The Visual Basic .NET compiler actions: one whose settings are its properties, and one that reads a Visual Studio
// 2002/2003 project (".vbproj", or ".vbdproj" for the compact framework).

#include "Platform/Files/FileReader.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TVBDotNetOptionCompare, OptCompareBinary, OptCompareText);

namespace {

// Holds the options that both VB.NET actions share. One action publishes them as properties, the
// other fills them from a project file, and the same VBRows table turns them into switches either
// way.
class TCZCustomVBDotNetCompilerAction : public TCZManagedCompilerAction {
  CZ_CLASS(TCZCustomVBDotNetCompilerAction, TCZManagedCompilerAction)
 public:
  bool Verbose{false};
  bool TargetCF{false};
  String Imports;
  bool RemoveIntChecks{false};
  bool Quiet{false};
  bool OptionExplicit{false};
  bool OptionStrict{false};
  TVBDotNetOptionCompare OptionCompare{TVBDotNetOptionCompare::OptCompareBinary};
  bool DelaySign{false};
  String KeyContainer;
  String KeyFile;

 protected:
  const TCompilerRow& Compiler() const override;
  void ResetOptions() override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
};

using V = TCZCustomVBDotNetCompilerAction;

using R = TResponseRows<V>;

// Each row pairs a switch with what decides it: a bool member, or a function where one member is
// not enough, as for /netcf, which is written for TargetCF or for a compact-framework project. The
// R::Value and R::List rows name a text member instead. Compiler() hands the table to
// LanguageSwitches, so a new option needs a field, a row here and a line in ResetOptions.
const TSwitch<V> VBRows[] = {
    {u"/netcf", [](const V& self) { return self.TargetCF || self.IsCompactFramework(); }},
    {u"/verbose", &V::Verbose},
    {u"/delaysign", &V::DelaySign},
    R::Value(u"/imports", &V::Imports, u"Import namespace"),
    R::Value(u"/keycontainer", &V::KeyContainer, u"Key Container"),
    R::Value(u"/keyfile", &V::KeyFile, u"Key File"),
    {u"/quiet", &V::Quiet},
    {u"/removeintchecks", &V::RemoveIntChecks},
    {u"/optionexplicit", &V::OptionExplicit},
    {u"/optionstrict", &V::OptionStrict},
    {u"/optioncompare:text",
     [](const V& self) { return self.OptionCompare == TVBDotNetOptionCompare::OptCompareText; }},
    R::Value(u"/sdkpath", &V::SDKPath, u"SDK Path"),
    R::Value(u"/rootnamespace", &V::RootNameSpace, u"Root NameSpace"),
    R::List(u"/libpath", &V::LibLocations, u"Library Paths"),
    R::List(u"/win32icon", &V::Icon, u"Icons"),
    R::List(u"/win32resource", &V::Win32Resources, u"Win32 Resources"),
};

}  // namespace

// Publishes nothing: each of the two derived actions lists its own set of properties.
void V::Describe(TClassBuilder<V>&) {}

// Puts the options declared in this class, and RootNameSpace, back to their starting values. An
// option left out here would carry its old value through a reset.
void V::ResetOptions() {
  Inherited::ResetOptions();
  Verbose = TargetCF = RemoveIntChecks = Quiet = OptionExplicit = OptionStrict = DelaySign = false;
  OptionCompare = TVBDotNetOptionCompare::OptCompareBinary;
  Imports.clear();
  KeyContainer.clear();
  KeyFile.clear();
  RootNameSpace.clear();
}

bool V::GetCommandLine(ICommandLineBuilder& commandLine) {
  // A compact-framework project passes it on the command line too.
  if (IsCompactFramework()) commandLine.AddArgument(u"/netcf", {}, TQuoted::qtNone);
  return Inherited::GetCommandLine(commandLine);
}

const TCompilerRow& V::Compiler() const {
  // The row is static because the method returns a reference to it, which must outlive the call.
  static constexpr TCompilerRow VBDotNet = {u"vbc.exe", u") : ", u"BC", &LanguageSwitches<V, VBRows>};
  return VBDotNet;
}

namespace {

class TCZVBDotNetCompilerAction final
    : public TFilesCompilerAction<TCZCustomVBDotNetCompilerAction, TRecursedFiles::Ignore> {
  CZ_CLASS(TCZVBDotNetCompilerAction, TCZCustomVBDotNetCompilerAction)
};

/// Sets `name` to "True" in a list of name=value entries, adding it when missing.
String DefineTrue(StringView defines, StringView name) {
  TStringList entries;
  entries.SetCommaText(defines);
  std::vector<String> lines = entries.Lines();
  bool found = false;
  for (String& line : lines) {
    // The first test finds "DEBUG=False", the second a bare "DEBUG". Every match is rewritten in
    // place, so "DEBUG=False,X=1" becomes "DEBUG=True,X=1", while "X=1" has no match and becomes
    // "X=1,DEBUG=True".
    if (SameText(StrBeforeChar(line, u'='), name) || SameText(line, name)) {
      line = name + u"=True";
      found = true;
    }
  }
  if (!found) lines.push_back(name + u"=True");
  return Join(lines, u",");
}

// Takes its options from the XML of a Visual Studio project: the Load overrides copy attributes
// into the fields of the shared base class.
class TCZVBProjCompilerAction final : public TProjectCompilerAction<TCZCustomVBDotNetCompilerAction> {
  CZ_CLASS(TCZVBProjCompilerAction, TCZCustomVBDotNetCompilerAction)
 public:
  // The extension alone decides, in any letter case: "App.VBDPROJ" counts as compact framework and
  // so gets /netcf.
  bool IsCompactFramework() const override { return LowerCase(Os::ExtractFileExt(ProjectFile)) == u".vbdproj"; }
  String GetProjectFilter() const override {
    return u"VB.Net Project Files (*.vbproj)|*.vbproj|VB.NET CF Project Files(*.vbdproj)|*.vbdproj|All Files (*.*)|*.*";
  }

 protected:
  String GetCompilerTypeInProjectFile(StringView projectFile) const override {
    return LowerCase(Os::ExtractFileExt(projectFile)) == u".vbdproj" ? u"EVisualBasic" : u"VisualBasic";
  }

  void LoadSettingsFromProjFile(const Xml::TNode& settings) override {
    LoadVisualStudioSettings(settings);
    KeyContainer = settings.Attribute(u"AssemblyKeyContainerName");
    Icon = settings.Attribute(u"ApplicationIcon");
    DelaySign = GetAttributeValueBoolean(settings, u"DelaySign");
    // Only the exact text "Binary" gives binary comparison; any other value gives text comparison
    // and with it /optioncompare:text.
    OptionCompare = settings.Attribute(u"OptionCompare") == u"Binary" ? TVBDotNetOptionCompare::OptCompareBinary
                                                                      : TVBDotNetOptionCompare::OptCompareText;
    OptionExplicit = GetAttributeValueBoolean(settings, u"OptionExplicit");
    OptionStrict = GetAttributeValueBoolean(settings, u"OptionStrict");
    RootNameSpace = settings.Attribute(u"RootNamespace");
    MainClass = settings.Attribute(u"StartupObject");
  }

  void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& config) override {
    LoadVisualStudioConfig(config);
    // DEBUG and TRACE are merged into what Defines holds once LoadVisualStudioConfig has run. With
    // both flags set, "X=1" becomes "X=1,DEBUG=True,TRACE=True".
    if (GetAttributeValueBoolean(config, u"DefineDebug")) Defines = DefineTrue(Defines, u"DEBUG");
    if (GetAttributeValueBoolean(config, u"DefineTrace")) Defines = DefineTrue(Defines, u"TRACE");
    RemoveIntChecks = GetAttributeValueBoolean(config, u"RemoveIntegerChecks");
  }

  bool LoadCompilerOtherSettings(const Xml::TNode& project) override {
    // The loop appends, so the list must start empty or the imports of an earlier load would stay
    // in front. Nodes for System and System.Data give "System,System.Data", the text behind
    // /imports. A project without imports returns false.
    Imports.clear();
    const std::vector<Xml::TNode> imports =
        project.SelectNodes(GetCompilerTypeInProjectFile(ProjectFile) + u"/Build/Imports/Import");
    for (const Xml::TNode& import : imports) Imports += (Imports.empty() ? u"" : u",") + import.Attribute(u"Namespace");
    return !imports.empty();
  }

  // Scans the source line by line, without parsing it, and stops at the first class it finds. The
  // latest namespace line before it and RootNameSpace go in front: "Namespace Acme.Ui", then
  // "Public Class Form1", with the root "App", give "App.Acme.Ui.Form1".
  bool DetectNameSpace(StringView sourceFile, String& name) override {
    String nameSpace;
    bool found = false;
    for (const String& line : SplitLines(Os::TFileReader::LoadFromFile(sourceFile, Os::ReadBounds::TextFile))) {
      if (Trim(line).starts_with(u"'")) continue;
      const String lower = LowerCase(line);
      if (lower.starts_with(u"namespace")) {
        // 9 is the length of "namespace". The blank added at the end gives StrBeforeChar a
        // delimiter to stop at when the name ends the line.
        nameSpace = StrBeforeChar(Trim(StringView(line).substr(9)) + u" ", u' ');
      } else if (const size_t at = lower.find(u" class "); at != String::npos) {
        // The position comes from the lowered copy, but the name is cut from the line itself to
        // keep its letter case; 7 is the length of " class ".
        const String className = StrBeforeChar(TrimLeft(StringView(line).substr(at + 7)) + u" ", u' ');
        name = nameSpace.empty() ? className : nameSpace + u"." + className;
        found = true;
        break;
      }
    }
    if (!RootNameSpace.empty()) name = RootNameSpace + u"." + name;
    return found;
  }
};

}  // namespace

void TCZVBDotNetCompilerAction::Describe(TClassBuilder<TCZVBDotNetCompilerAction>& self) {
  self.StoredAs(u"action.vbnet.compile")
      .Action({.Name = u"Microsoft VB.NET Compiler",
               .HelpTopic = 2530,
               .QuickHelp = u"Plugins\\VBDotNetCompiler.html",
               .Keywords = u"Visual Basic"});
  CZ_PROPERTIES(self, NoLogo, OutputInUTF8, Verbose, Optimize, TargetCF, OutputFile, Target, Modules, DelaySign,
                Imports, KeyContainer, KeyFile, LibLocations, References, Debug, SupressWarnings, Quiet,
                RemoveIntChecks, WarnAsError, OptionExplicit, OptionStrict, OptionCompare, Defines, LinkResources,
                Resources, Icon, Win32Resources, BaseAddress, MainClass, RecurseDir, RecurseFiles, RootNameSpace,
                SDKPath, Files, ProjectDir);
  self.About(u"OutputFile").Writes();
}

void TCZVBProjCompilerAction::Describe(TClassBuilder<TCZVBProjCompilerAction>& self) {
  self.StoredAs(u"action.vbproj.compile")
      .Action({.Name = u"Microsoft VB.Net Project Compiler",
               .HelpTopic = 2540,
               .QuickHelp = u"Plugins\\VBDotNetProjectCompiler.html",
               .Keywords = u"Visual Basic"});
  // Compiler options that loading assigns from the project file, such as OptionStrict or Imports,
  // are not published here.
  CZ_PROPERTIES(self, ProjectFile, ConfigName, CFResGen, LibLocations, SDKPath, CopyConfigFiles);
  self.Event(u"OnResolveProjectReference",
             {{u"Action"}, {u"AssemblyName"}, {u"ResolvedAssemblyFilePath", TScriptParamType::ptVar}});
}

// The action classes live in an unnamed namespace, so these two functions hand out their class
// information.
const TClassInfo& VBDotNetCompilerAction() { return TCZVBDotNetCompilerAction::Class(); }
const TClassInfo& VBProjCompilerAction() { return TCZVBProjCompilerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
