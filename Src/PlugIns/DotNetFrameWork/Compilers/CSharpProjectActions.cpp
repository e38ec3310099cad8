// The C# actions that take their settings from a project file: one of Visual Studio 2002/2003 (".csproj", or
// ".csdproj" for the compact framework) and one of C# Builder (".bdsproj").

#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Compilers/CSharpCompilerAction.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// What the two project actions share: the project file in place of settings of their own.
class TCSharpProjectAction : public TProjectCompilerAction<TCZCustomCSharpCompilerAction> {
  CZ_CLASS(TCSharpProjectAction, TCZCustomCSharpCompilerAction)
 protected:
  // Both project formats hold C# sources, so one way to find a source's namespace serves the two
  // derived classes.
  bool DetectNameSpace(StringView sourceFile, String& name) override { return DetectSourceNameSpace(sourceFile, name); }
};

// Adds no property at this level; each derived class lists those that it offers.
void TCSharpProjectAction::Describe(TClassBuilder<TCSharpProjectAction>&) {}

/// Builds a C# project of Visual Studio 2002/2003.
class TCZCSProjCompilerAction final : public TCSharpProjectAction {
  CZ_CLASS(TCZCSProjCompilerAction, TCSharpProjectAction)
 public:
  // The extension alone decides, in any letter case: "App.CSDPROJ" counts as compact framework.
  // The answer also steers the inherited command line, which then gets `/noconfig` and
  // `/nostdlib`.
  bool IsCompactFramework() const override { return LowerCase(Os::ExtractFileExt(ProjectFile)) == u".csdproj"; }
  String GetProjectFilter() const override {
    return u"C# Project Files (*.csproj)|*.csproj|C# CF Project Files(*.csdproj)|*.csdproj|All Files (*.*)|*.*";
  }

 protected:
  String GetCompilerTypeInProjectFile(StringView projectFile) const override {
    // Judges the file that is passed in, not `ProjectFile`, so the answer is right for another
    // project too. Visual Studio keeps the settings of a desktop project under "CSHARP" and those
    // of a compact-framework project under "ECSHARP".
    return LowerCase(Os::ExtractFileExt(projectFile)) == u".csdproj" ? u"ECSHARP" : u"CSHARP";
  }

  // Takes the settings that hold for the whole project. The shared loader runs first, then the
  // attributes that are read here for C# are added.
  void LoadSettingsFromProjFile(const Xml::TNode& settings) override {
    LoadVisualStudioSettings(settings);
    Icon = settings.Attribute(u"ApplicationIcon");
    RootNameSpace = settings.Attribute(u"RootNamespace");
    MainClass = settings.Attribute(u"StartupObject");
  }

  // Takes the settings of one configuration, which become the same fields that the C# compiler
  // action offers as properties. From there both actions share the switch table.
  void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& config) override {
    LoadVisualStudioConfig(config);
    CompileUnsafe = GetAttributeValueBoolean(config, u"AllowUnsafeBlocks");
    Checked = GetAttributeValueBoolean(config, u"CheckForOverflowUnderflow");
    DocFile = config.Attribute(u"DocumentationFile");
    constexpr StringView Sizes[] = {u"512", u"1024", u"2048", u"4096", u"8192"};
    // Set first, so that an absent or unlisted alignment ends as the compiler's default. "4096" is
    // found at index 3 and gives 4, which is `fa4096`; the added 1 skips `faDefault`.
    FileAlign = TCSharpFileAlign::faDefault;
    for (int i = 0; i < 5; ++i)
      if (config.Attribute(u"FileAlignment") == Sizes[i]) FileAlign = static_cast<TCSharpFileAlign>(i + 1);
    Incremental = GetAttributeValueBoolean(config, u"IncrementalBuild");
    NoSTDLib = GetAttributeValueBoolean(config, u"NoStdLib");
    // Has to follow the reading of "NoStdLib", as it overrides what the file says. For other
    // projects `NoConfig` is not touched here.
    if (IsCompactFramework()) NoSTDLib = NoConfig = true;
    WarningLevel = WarningLevelOf(config.Attribute(u"WarningLevel"));
  }
};

void TCZCSProjCompilerAction::Describe(TClassBuilder<TCZCSProjCompilerAction>& self) {
  self.StoredAs(u"action.csproj.compile")
      .Action({.Name = u"Microsoft C# Project Compiler",
               .HelpTopic = 2520,
               .QuickHelp = u"Plugins\\CSharpProjectCompiler.html"});
  // Few properties are listed because the compiler settings come from the project file; listed
  // here is what the user adds to it, such as the configuration and the library folders.
  CZ_PROPERTIES(self, ProjectFile, ConfigName, LibLocations, CFResGen, CopyConfigFiles, SDKPath);
  // The last parameter is a var parameter, through which the script can hand back the path of the
  // resolved assembly.
  self.Event(u"OnResolveProjectReference",
             {{u"Action"}, {u"AssemblyName"}, {u"ResolvedAssemblyFilePath", TScriptParamType::ptVar}});
}

/// Builds a C# Builder project.
class TCZBorlandCSBuilderProjCompilerAction final : public TCSharpProjectAction {
  CZ_CLASS(TCZBorlandCSBuilderProjCompilerAction, TCSharpProjectAction)
 public:
  String GetProjectFilter() const override { return u"C# Builder Files (*.bdsproj)|*.bdsproj|All Files (*.*)|*.*"; }

 protected:
  // One option set supplies everything here, including the namespace and the main class, which the
  // Visual Studio action reads from its project-wide settings. `FileAlign`, `NoSTDLib`, `NoConfig`
  // and `FullPaths` are not read and keep the values they had before the call.
  void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& set) override {
    // Most values are named options within the set and go through these two helpers.
    // "DebugInformation" and "BaseAddress" are attributes of the set itself and are read directly.
    const auto text = [&](StringView name) { return GetOptionValueString(set, name); };
    const auto flag = [&](StringView name) { return GetOptionValueBoolean(set, name); };
    WarningLevel = WarningLevelOf(text(u"Warning"));
    Incremental = flag(u"Incremental");
    DocFile = text(u"DocumentationFile");
    RootNameSpace = text(u"DefaultNamespace");
    // The file knows only on and off, so debugging becomes either full or off, never a level
    // between.
    Debug = GetAttributeValueBoolean(set, u"DebugInformation") ? TDotNetDebugOptions::DebugFull
                                                               : TDotNetDebugOptions::DebugOff;
    Optimize = flag(u"Optimization");
    Checked = flag(u"Overflow");
    CompileUnsafe = flag(u"ivUnsafe");
    WarnAsError = flag(u"WarningAsError");
    Defines = text(u"Defines");
    OutputFile = text(u"TargetName");
    // C# Builder has its own words for the kinds of output, so they are passed along with the text
    // to be matched.
    SetTargetByName(text(u"TargetType"), {u"Console", u"Assembly", u"Module", u"Windows"});
    MainClass = text(u"Main");
    BaseAddress = set.Attribute(u"BaseAddress");
  }
};

void TCZBorlandCSBuilderProjCompilerAction::Describe(TClassBuilder<TCZBorlandCSBuilderProjCompilerAction>& self) {
  self.StoredAs(u"action.bdsproj.compile")
      .Action({.Name = u"Build C# Builder Project",
               .HelpTopic = 2570,
               .QuickHelp = u"Plugins\\BorlandCSBuilderProjCompiler.html"});
  // Unlike the Visual Studio action, this one offers neither `CopyConfigFiles` nor an event for
  // project references.
  CZ_PROPERTIES(self, ProjectFile, ConfigName, LibLocations, CFResGen, SDKPath);
}

}  // namespace

// Both classes are local to this file; these functions give other code their class information.
const TClassInfo& CSProjCompilerAction() { return TCZCSProjCompilerAction::Class(); }
const TClassInfo& BorlandCSBuilderProjCompilerAction() { return TCZBorlandCSBuilderProjCompilerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
