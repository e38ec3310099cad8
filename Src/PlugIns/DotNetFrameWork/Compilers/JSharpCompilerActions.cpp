// The J# compiler actions: one whose settings are its properties, and one that reads a Visual Studio 2002/2003 project
// (".vjsproj"). The Java/COM package associations go into a second response file, "jcpa.rsp".

#include "Core/Actions/Destination.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/StringList.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

namespace Norvik::DotNetFrameWork {
namespace {

// Holds the J# settings and switches that both actions below share. Its table does more than
// format: one step writes the file of package associations while the response file is being put
// together.
class TCZCustomJSharpCompilerAction : public TCZManagedCompilerAction {
  CZ_CLASS(TCZCustomJSharpCompilerAction, TCZManagedCompilerAction)
 public:
  TDotNetWarningLevels WarningLevel{TDotNetWarningLevels::WarnLevel4};
  bool SecureScoping{false};
  bool DisableLangExt{false};
  /// package=namespace lines.
  TStringList JCPA;

  /// Writes the package associations into their own file, which "/jcpa" names.
  static bool WriteJCPAFile(TCZCustomJSharpCompilerAction& self, TResponseFile& lines);

 protected:
  const TCompilerRow& Compiler() const override;
  // Returns the J# settings to their initial values after the inherited ones. A new setting has to
  // be added here too, or it would outlast a reset.
  void ResetOptions() override {
    Inherited::ResetOptions();
    WarningLevel = TDotNetWarningLevels::WarnLevel4;
    SecureScoping = DisableLangExt = false;
    JCPA.Clear();
  }
};

using J = TCZCustomJSharpCompilerAction;

using R = TResponseRows<J>;

// The step between the rows adds `/jcpa` itself, so the order of the table is also the order of
// the arguments. A false result from the step reports a failure, not a switch left out.
const TSwitch<J> JSharpRows[] = {
    {u"/warn", always, [](const J& self) { return IntToStr(static_cast<int>(self.WarningLevel)); }},
    {u"/securescoping", &J::SecureScoping},
    {u"/x", &J::DisableLangExt},
    SwitchStep(J::WriteJCPAFile),
    R::Value(u"/lib", &J::LibLocations, u"Library Locations"),
    R::List(u"/win32res", &J::Win32Resources, u"Win32 Resources"),
};

}  // namespace

void J::Describe(TClassBuilder<J>&) {}

bool J::WriteJCPAFile(J& self, TResponseFile& lines) {
  // Without associations there is no switch and no file is touched, which counts as success.
  if (self.JCPA.IsEmpty()) return true;
  // The project folder is expanded and judged as a place to write to. When that gives no folder,
  // the step fails before any file is deleted.
  const std::optional<Os::TGuardedPath> dir =
      TryExpandDestination(self, u"Project Directory", Trim(self.ProjectDir), Os::TGuardedOperation::Write);
  if (!dir) return false;
  const Os::TGuardedPath path = dir->Below(u"jcpa.rsp");
  const auto refuse = [&] { return self.Fail(u"Could not create the jcpa file: " + path.Path()); };
  // An old file is removed first, so one that cannot be deleted is reported instead of being
  // passed to the compiler with stale associations.
  if (Os::PathExists(path) && !Os::TryDeleteFile(path)) return refuse();
  try {
    Os::TFileWriter::SaveToFile(path, self.JCPA.GetText(), TEncoding::Utf8, TByteOrderMark::Present);
  } catch (const std::exception&) {
    // A failed write ends in the same message as a failed deletion, and the exception goes no
    // further than this step.
    return refuse();
  }
  // The "@" tells the compiler to read the associations from the file. Its path stands in quotes
  // of its own, since the project folder may hold blanks.
  const std::optional<String> file = self.TryExpandExpression(u"JCPA", u"@\"" + path.Path() + u"\"", TIfBlank::Allow);
  if (!file) return false;
  // `QuoteIfSpaced` has already dealt with the quoting, so the builder is told to add none.
  lines.AddArgument(u"/jcpa", R::QuoteIfSpaced(*file), TQuoted::qtNone);
  return true;
}

const TCompilerRow& J::Compiler() const {
  // Static, because the function returns a reference that has to stay valid after the call. vjc
  // numbers its messages with the prefix "VJS".
  static constexpr TCompilerRow JSharp = {u"vjc.exe", u"): ", u"VJS", &LanguageSwitches<J, JSharpRows>};
  return JSharp;
}

namespace {

class TCZJSharpCompilerAction final
    : public TFilesCompilerAction<TCZCustomJSharpCompilerAction, TRecursedFiles::Ignore> {
  CZ_CLASS(TCZJSharpCompilerAction, TCZCustomJSharpCompilerAction)
};

// Reads its settings from the project and keeps two of them in fields of its own: the free
// options, which go into the response file, and the root namespace, which `DetectNameSpace` puts
// before a class name.
class TCZJSProjCompilerAction final : public TProjectCompilerAction<TCZCustomJSharpCompilerAction> {
  CZ_CLASS(TCZJSProjCompilerAction, TCZCustomJSharpCompilerAction)
 public:
  String GetProjectFilter() const override { return u"J# Project Files (*.vjsproj)|*.vjsproj|All Files (*.*)|*.*"; }

 protected:
  String GetCompilerTypeInProjectFile(StringView) const override { return u"VISUALJSHARP"; }
  // The same words by which `DetectNameSpace` recognises the line that declares the class.
  String FormClassString() const override { return u"public class "; }
  // Also clears what was read from a project, so that options or a namespace of an earlier one do
  // not reach the next.
  void ResetOptions() override {
    Inherited::ResetOptions();
    FAdditionalOptions.clear();
    FProjectRootNameSpace.clear();
  }
  bool GenerateResponseFile(StringView projectDir, TResponseFile& lines) override {
    // The project's free options come before the inherited lines. They may hold several switches,
    // so they go in as one unquoted text.
    if (!FAdditionalOptions.empty()) lines.AddArgument(FAdditionalOptions, {}, TQuoted::qtNone);
    return Inherited::GenerateResponseFile(projectDir, lines);
  }

  void LoadSettingsFromProjFile(const Xml::TNode& settings) override {
    LoadVisualStudioSettings(settings);
    // Kept apart from `RootNameSpace`, which the C# project actions fill.
    FProjectRootNameSpace = settings.Attribute(u"RootNamespace");
  }

  // Runs for one configuration and adds the warning level and the free options to what the shared
  // loader takes.
  void LoadConfigCompilerOptionsFromProjFile(const Xml::TNode& config) override {
    LoadVisualStudioConfig(config);
    WarningLevel = WarningLevelOf(config.Attribute(u"WarningLevel"));
    FAdditionalOptions = config.Attribute(u"AdditionalOptions");
  }

  // Gives the root namespace and the first public class, joined by a dot. With the root "App", the
  // line "public class Form1 extends Form" gives the words "public", "class", "Form1" and so
  // "App.Form1". `name` is set even when no class is found, then as "App." with a false result, so
  // the result has to be tested first.
  bool DetectNameSpace(StringView sourceFile, String& name) override {
    String className;
    bool found = false;
    for (const String& line : SplitLines(Os::TFileReader::LoadFromFile(sourceFile, Os::ReadBounds::TextFile))) {
      // Skips lines that begin with "//", so a class declaration commented out that way is not
      // taken for the real one.
      if (Trim(line).starts_with(u"//") || !Contains(line, u"public class ")) continue;
      std::vector<String> words;
      for (const String& word : SplitAt(Trim(line), u' '))
        if (!word.empty()) words.push_back(word);
      // Guards the index: a line may end after "public class " and hold just two words.
      if (words.size() > 2) className = words[2];
      found = true;
      break;
    }
    name = FProjectRootNameSpace + u"." + className;
    return found;
  }

 private:
  // Set per configuration and written unchanged into the response file.
  String FAdditionalOptions;
  String FProjectRootNameSpace;
};

}  // namespace

void TCZJSharpCompilerAction::Describe(TClassBuilder<TCZJSharpCompilerAction>& self) {
  self.StoredAs(u"action.jsharp.compile")
      .Action({.Name = u"Microsoft J# Compiler", .HelpTopic = 2550, .QuickHelp = u"Plugins\\JSharpCompiler.html"});
  CZ_PROPERTIES(self, Optimize, OutputFile, Target, Modules, LibLocations, References, Debug, SupressWarnings,
                WarningLevel, WarnAsError, Defines, LinkResources, Resources, Win32Resources, MainClass, RecurseDir,
                RecurseFiles, Files, ProjectDir, BaseAddress, CodePage, NoLogo, OutputInUTF8, SecureScoping, JCPA,
                DisableLangExt);
  // Among these properties only the output names a file that the compiler writes; J# has no
  // documentation file here.
  self.About(u"OutputFile").Writes();
}

void TCZJSProjCompilerAction::Describe(TClassBuilder<TCZJSProjCompilerAction>& self) {
  self.StoredAs(u"action.vjsproj.compile")
      .Action({.Name = u"Microsoft J# Project Compiler",
               .HelpTopic = 2560,
               .QuickHelp = u"Plugins\\JSharpProjectCompiler.html"});
  // The settings that the project supplies, such as target and references, are not offered as
  // properties, so the user cannot set them beside the file.
  CZ_PROPERTIES(self, ProjectFile, ConfigName, CFResGen, LibLocations, CopyConfigFiles);
}

// Gives other code the class information of the two actions, whose classes are local to this file.
const TClassInfo& JSharpCompilerAction() { return TCZJSharpCompilerAction::Class(); }
const TClassInfo& JSProjCompilerAction() { return TCZJSProjCompilerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
