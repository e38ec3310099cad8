/*
 * Lays out the property pages of the C#, VB.NET and J# compiler actions and of the four project
 * actions. Each function receives a page builder and makes a run of calls that pair a caption with
 * the name of a property, so those strings are the link between a control and the action's
 * settings. The helpers at the top hold blocks that several languages share, and a page is
 * composed by calling them between its own controls. The project pages go through one common
 * function, which also reads the chosen project file to offer its configurations. Apart from the
 * constant lists, state lives in the page and its controls, not here.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Forms/PathEditor.h"
#include "Platform/Ui/Dialogs.h"
#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Forms::PathList;
using Forms::TBrowseButton;
using Forms::TCZPathEditOptions;

// Labels and masks alternate, separated by bars, so an added file type needs both parts. Here
// there are three pairs.
constexpr StringView ResourceFilter =
    u"Resource Files (*.resource)|*.resource|Resources Files (*.resources)|*.resources|All Files (*.*)|*.*";

// The main pages of all three languages offer this same list, so a change to an entry or to the
// order reaches each of them.
const std::vector<Ui::TItem> Targets{u"Executable", u"Library", u"Module", u"Windows Executable"};
const std::vector<Ui::TItem> DebugKinds{u"Debug Off", u"Full Debug", u"Debug PDB Only"};
// Each entry stands at the index equal to the digit it begins with, the same numbers that
// WarningLevelOf casts to the enumeration. Keep the order when editing the texts.
const std::vector<Ui::TItem> WarningLevels{u"0 - Turns off emission of all warning messages.",
                                           u"1 - Displays severe warning messages.",
                                           u"2 - Displays level 1 warnings plus certain, less-severe warnings.",
                                           u"3 - Displays level 2 warnings plus certain, less-severe warnings",
                                           u"4 - Displays all level 3 warnings plus informational warnings."};

// No separator is given here, so the default of the path options applies, whereas ListOf sets a
// comma. The project reader joins this property with semicolons.
void FilesToCompile(TPageBuilder& page) {
  PathList(page, u"Files", u"Files",
           {.Caption = u"Files to compile",
            .Title = u"Files",
            .FileSpec = u"*.*",
            .Browse = TCZPathEditOptions::poSelectFile});
}

// The comma default agrees with the project reader, which joins References, Resources and
// Win32Resources with commas. A caller that passes another separator has to match whatever splits
// that property.
void ListOf(TPageBuilder& page, StringView caption, StringView property, StringView editorCaption, StringView title,
            StringView mask = u"*.*", char16_t separator = u',') {
  PathList(page, caption, property,
           {.Caption = editorCaption,
            .Title = title,
            .FileSpec = mask,
            .Separator = separator,
            .Browse = TCZPathEditOptions::poSelectFile});
}

/// Optimisation, the preprocessor symbols and the base address, as each language's options start.
void CodeGeneration(TPageBuilder& page) {
  page.Check(u"Optimize", u"Optimize");
  // Symbols are not files, so the browse button is hidden and the entries are typed.
  PathList(page, u"Define Preprocessor Symbols", u"Defines",
           {.Caption = u"Define Preprocessor Symbols",
            .Title = u"Preprocessor Symbols",
            .Browse = TCZPathEditOptions::poSelectFile,
            .BrowseButton = TBrowseButton::Hidden});
  page.Text(u"Base address", u"BaseAddress");
}

/// Warnings promoted to errors, and those suppressed.
void Warnings(TPageBuilder& page) {
  page.Check(u"Promote warnings to errors", u"WarnAsError");
  page.Text(u"Suppressed warnings", u"SupressWarnings");
}

/// Where the referenced assemblies are, and which they are.
void AssemblyReferences(TPageBuilder& page) {
  ListOf(page, u"Assembly locations", u"LibLocations", u"Location of Assemblies", u"Add Assembly Locations");
  ListOf(page, u"References", u"References", u"Import metadata from files that contain assemblies", u"Add References");
}

/// A line with a button that opens the resource list editor.
void ResourceList(TPageBuilder& page, StringView caption, StringView property) {
  page.Row([&] {
    Ui::TEdit& edit = page.Text(caption, property);
    // The handler runs long after the row is built, so it captures the edit by reference and
    // relies on that control living as long as the button.
    Ui::TButton& editor = page.Button(u"...", [&edit] {
      String list = edit.GetText();
      // The dialog works on a copy of the text. The edit is written only when the dialog reports
      // success, so a false result leaves the list as it was.
      if (EditResourceList(u"Resource Files", ResourceFilter, list)) edit.SetText(list);
    });
    // Both resource rows show the same "..." caption, so the control name is derived from the
    // property to tell them apart: EditLinkResources and EditResources.
    editor.Name = u"Edit" + String(property);
  });
}

/// The linked and the embedded resources.
void ResourceLists(TPageBuilder& page) {
  ResourceList(page, u"Linked resources", u"LinkResources");
  ResourceList(page, u"Embedded resources", u"Resources");
}

// Names the page itself, so a main frame calls this first and then adds its own controls without a
// Name call of its own.
void MainPage(TPageBuilder& page) {
  // The doubled ampersand is the usual caption escape for a single visible one, since a lone
  // ampersand marks an access key.
  page.Name(u"Files && Directories");
  DotNetToolBaseFrame(page);
  page.Folder(u"Project directory", u"ProjectDir", u"Select the working folder");
  FilesToCompile(page);
}

void Recursion(TPageBuilder& page) {
  page.Text(u"Sub-directory", u"RecurseDir");
  page.Text(u"File pattern", u"RecurseFiles");
}

}  // namespace

void CSharpCompilerMainFrame(TPageBuilder& page) {
  MainPage(page);
  page.File(u"XML documentation file", u"DocFile", {.Filter = u"XML Files (*.xml)|*.xml|All Files (*.*)|*.*"});
  page.File(u"Output file", u"OutputFile", {.Filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*"});
  page.Choice(u"Target", u"Target", Targets);
  Recursion(page);
}

void CSharpCompilerOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  // After Default the sizes double from 512 to 8192, which are the values the compiler's file
  // alignment option takes.
  page.Choice(u"File alignment", u"FileAlign", {u"Default", u"512", u"1024", u"2048", u"4096", u"8192"});
  CodeGeneration(page);
  CodePageEdit(page, u"Code page");
  page.Check(u"Enable incremental compilation", u"Incremental");
  page.Text(u"Main method", u"MainClass");
  page.Check(u"Do not compile with the csc.rsp file (/noconfig)", u"NoConfig");
  page.Check(u"Suppress compiler banner information", u"NoLogo");
  page.Check(u"Enable unsafe mode", u"CompileUnsafe");
  page.Check(u"Display compiler output using UTF-8 encoding", u"OutputInUTF8");
}

void CSharpCompilerDebuggingFrame(TPageBuilder& page) {
  page.Name(u"Debugging");
  page.Check(u"Check integer arithmetic at run time", u"Checked");
  page.Choice(u"Debug", u"Debug", DebugKinds);
  page.Check(u"Specify the absolute path to the file in compiler output", u"FullPaths");
  page.Choice(u"Warning level", u"WarningLevel", WarningLevels);
  Warnings(page);
}

void CSharpCompilerAssembliesFrame(TPageBuilder& page) {
  page.Name(u"Assemblies");
  page.Check(u"Do not import standard library (mscorlib.dll)", u"NoSTDLib");
  ListOf(page, u"Modules", u"Modules", u"Modules to be part of the assembly", u"Add Modules");
  AssemblyReferences(page);
}

void CSharpCompilerResourcesFrame(TPageBuilder& page) {
  page.Name(u"Resources");
  ResourceLists(page);
  // Icon and Win32Resources are edited as comma-separated lists here, while the VB.NET page picks
  // one file for each of the same properties.
  ListOf(page, u"Icon", u"Icon", u"Insert ico file into output file", u"Add Icons", u"*.ico");
  ListOf(page, u"Win32 resource", u"Win32Resources", u"Insert Resource Files into output file", u"Resource Files",
         u"*.res");
}

namespace {

/// The one page of a project action: the project file and the configuration to build.
void ProjectCompilerFrame(TPageBuilder& page, StringView name) {
  page.Name(name);
  DotNetToolBaseFrame(page);
  // The dialog reads its filter when it opens.
  String& filter = page.State<String>();
  // The text is kept in the page's state because a local string would be gone by the time the user
  // presses the browse button.
  filter = page.Subject<TCZManagedCompilerAction>().GetProjectFilter();
  Ui::TEdit& file = page.File(u"Project file", u"ProjectFile", {.Filter = filter});
  // Row has to run its callback before it returns, because both pointers are filled inside it and
  // dereferenced further down.
  Ui::TChoice* configs = nullptr;
  Ui::TButton* reloadButton = nullptr;
  page.Row([&] {
    configs = &page.Combo(u"Configuration", u"ConfigName");
    // The click handler starts empty because the real one needs the combo box and the file edit.
    // It is attached once the reload lambda exists.
    reloadButton = &page.Button(u"Reload", [] {});
  });
  // The combo pointer is captured by value, since the local variable ends with this function while
  // the handlers live on. The page and the file edit are captured by reference and must outlive
  // their events.
  const auto reload = [&page, &file, configs] {
    auto& subject = page.Subject<TCZManagedCompilerAction>();
    String path = file.GetText();
    try {
      // A page without an action leaves the path unexpanded, and so does an expression that fails
      // to expand, for instance while it is still half typed.
      if (TCZAction* owner = page.Action()) path = owner->ExpandExpression(path);
    } catch (const std::exception&) {
      // The text as it stands may still name the project.
    }
    std::vector<String> names;
    // The result can be ignored because the list is cleared first: a missing or unreadable project
    // gives no names, and the combo box is emptied to match.
    subject.LoadConfigListFromProject(path, names);
    // The text is saved before the items are replaced and put back after. A configuration that the
    // list lacks, such as "Debug|.NET" beside the plain names Debug and Release, therefore
    // survives a reload.
    const String text = configs->GetText();
    std::vector<Ui::TItem> items;
    for (const String& config : names) items.emplace_back(config);
    configs->SetItems(items);
    configs->SetText(text);
  };
  reloadButton->OnClick += reload;
  // Each reported change of the path reads the project again, so LoadConfigListFromProject must
  // answer false for a bad path instead of raising.
  file.OnChange += reload;
  ListOf(page, u"Assembly search paths", u"LibLocations", u"Assembly Search Paths", u"Add Search Path");
  // These two fields appear only where the subject's class publishes the property, which lets one
  // function serve all four project kinds.
  if (page.Subject<TPersistent>().ClassType().FindProperty(u"CFResGen"))
    page.File(u"Compact Framework resource compiler", u"CFResGen",
              {.Filter = u"CF ResGen Compiler(CFResGen.exe)|CFResGen.exe"});
  if (page.Subject<TPersistent>().ClassType().FindProperty(u"SDKPath"))
    page.Folder(u"Compact Framework SDK path", u"SDKPath", u"Select Compact Framework SDK Path");
  page.Note(u"(Use the MSBuild action for Visual Studio 2005/.NET Framework 2.0 and newer.)");
}

}  // namespace

// The four project pages differ here in the title alone. The file filter and the optional fields
// follow from the subject that the page edits.
void CSharpProjectFrame(TPageBuilder& page) { ProjectCompilerFrame(page, u"C# Project"); }
void CSharpBuilderPropertyPage(TPageBuilder& page) { ProjectCompilerFrame(page, u"C# Builder Project"); }
void VBProjPropertyPage(TPageBuilder& page) { ProjectCompilerFrame(page, u"VB.NET Project"); }
void JSharpPropertyPage(TPageBuilder& page) { ProjectCompilerFrame(page, u"J# Project"); }

void VBDotNetCompilerMainFrame(TPageBuilder& page) {
  MainPage(page);
  page.File(u"Output file", u"OutputFile");
  page.Choice(u"Target", u"Target", Targets);
  Recursion(page);
  page.Check(u"Target the .NET Compact Framework", u"TargetCF");
}

void VBDotNetCompilerOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  CodeGeneration(page);
  // This is the same MainClass property that the C# and J# pages caption as the main method.
  page.Text(u"Main class", u"MainClass");
  page.Check(u"Suppress compiler banner information", u"NoLogo");
  page.Check(u"Display compiler output using UTF-8 encoding", u"OutputInUTF8");
  page.Folder(u"SDK path", u"SDKPath", u"Select the SDK directory");
  page.Text(u"Root namespace", u"RootNameSpace");
  page.Check(u"Output extra information during compilation", u"Verbose");
}

void VBDotNetDebuggingFrame(TPageBuilder& page) {
  page.Name(u"Debugging");
  page.Check(u"Prevent compiler from displaying code for syntax-related errors and warnings", u"Quiet");
  page.Choice(u"Debug", u"Debug", DebugKinds);
  // The sense is the reverse of Checked on the C# page: ticking this box turns the overflow checks
  // off.
  page.Check(u"Disable interger overflow checking", u"RemoveIntChecks");
  Warnings(page);
}

void VBDotNetCompilerAssembliesFrame(TPageBuilder& page) {
  page.Name(u"Assemblies");
  ListOf(page, u"Modules", u"Modules", u"Modules to be part of the assembly", u"Add Modules");
  AssemblyReferences(page);
  page.Check(u"Partially sign the assembly (/delaysign)", u"DelaySign");
  // ListOf cannot hide the browse button, so the path list is called directly. The comma that
  // ListOf would supply is then set by hand.
  PathList(page, u"Imports", u"Imports",
           {.Caption = u"Edit Namespaces Import",
            .Title = u"Namespaces",
            .Separator = u',',
            .Browse = TCZPathEditOptions::poSelectFile,
            .BrowseButton = TBrowseButton::Hidden});
  page.Text(u"Key container", u"KeyContainer");
  page.File(u"Key file", u"KeyFile");
}

void VBDotNetCompilerResourcesFrame(TPageBuilder& page) {
  page.Name(u"Resources && Language");
  ResourceLists(page);
  page.File(u"Icon", u"Icon", {.Filter = u"Icon Files (*.ico)|*.ico|All Files (*.*)|*.*"});
  page.File(u"Win32 resource", u"Win32Resources", {.Filter = u"Resource Files (*.res)|*.res|All Files (*.*)|*.*"});
  page.Check(u"Require explicit declaration of variables", u"OptionExplicit");
  page.Check(u"Enforce strict type sematics", u"OptionStrict");
  page.Choice(u"String comparison", u"OptionCompare", {u"Binary (default)", u"Use Locale-specific text semantics"});
}

void JSharpCompilerMainFrame(TPageBuilder& page) {
  MainPage(page);
  page.File(u"Output file", u"OutputFile");
  page.Choice(u"Target", u"Target", Targets);
  Recursion(page);
}

void JSharpCompilerOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  CodeGeneration(page);
  CodePageEdit(page, u"Code page");
  page.Text(u"Main method", u"MainClass");
  page.Check(u"Suppress compiler banner information", u"NoLogo");
  page.Check(u"Display compiler output using UTF-8 encoding", u"OutputInUTF8");
  page.Check(u"Disable language extensions", u"DisableLangExt");
  // Each row pairs a package with the namespace it maps to, so this is a table of names and values
  // and not a path list.
  page.NameValues(u"Package associations", u"JCPA", u"Package", u"Namespace");
}

void JSharpCompilerDebuggingFrame(TPageBuilder& page) {
  page.Name(u"Debugging");
  page.Choice(u"Debug", u"Debug", DebugKinds);
  page.Choice(u"Warning level", u"WarningLevel", WarningLevels);
  Warnings(page);
}

void JSharpCompilerAssembliesFrame(TPageBuilder& page) {
  page.Name(u"Assemblies");
  page.Check(u"Make package-scoped members internal to the assembly", u"SecureScoping");
  AssemblyReferences(page);
}

void JSharpCompilerResourcesFrame(TPageBuilder& page) {
  page.Name(u"Resources");
  ResourceLists(page);
  page.File(u"Win32 resource", u"Win32Resources", {.Filter = u"Resource Files (*.res)|*.res|All Files (*.*)|*.*"});
}

}  // namespace Norvik::DotNetFrameWork
