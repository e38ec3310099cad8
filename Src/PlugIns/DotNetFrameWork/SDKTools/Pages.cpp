#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/DotNet/FrameWorks.h"
#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr StringView AssemblyFilter = u"Assembly (*.dll, *.exe)|*.dll;*.exe";
constexpr StringView KeyFilter = u"Key File (*.snk)|*.snk";
constexpr StringView TextFilter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
constexpr StringView WorkingFolder = u"Select the working folder";

constexpr TBrowseOptions Files(StringView filter) { return {.Filter = filter}; }

/// A check of a page: while `Fails` holds, the message is shown and the page stays open.
struct TPageCheck {
  std::function<bool()> Fails;
  StringView Message;
};

void CheckOnClose(TPageBuilder& page, std::vector<TPageCheck> checks) {
  page.OnValidate += [checks = std::move(checks)](bool& isValid) {
    for (const TPageCheck& check : checks) {
      if (!isValid || !check.Fails()) continue;
      Ui::ShowError(check.Message);
      isValid = false;
    }
  };
}

bool IsBlank(const Ui::TEdit& edit) { return edit.GetText().empty(); }

/// The three texts of a traced reference, enabled while `on` is ticked; all are needed then.
std::vector<TPageCheck> ReferencePanel(TPageBuilder& page, Ui::TCheck& on) {
  std::vector<Ui::TEdit*> edits;
  page.Group({}, [&] {
    for (const auto& [caption, property] : {std::pair<StringView, StringView>{u"Scheme :", u"RefScheme"},
                                            {u"ID :", u"RefID"},
                                            {u"Description :", u"RefDescription"}}) {
      Ui::TEdit& edit = page.Text(caption, property);
      page.EnabledWhen(edit, on);
      edits.push_back(&edit);
    }
  });
  return {{[&on, edits] {
             return on.IsChecked() && std::ranges::any_of(edits, [](const Ui::TEdit* edit) { return IsBlank(*edit); });
           },
           u"Scheme, ID, and Description are all required for reference counting."}};
}

/// Adds `line` as the last line of a memo.
void AppendLine(Ui::TEdit& memo, StringView line) {
  const String text = memo.GetText();
  memo.SetText(text + (text.empty() || text.ends_with(u'\n') ? u"" : u"\r\n") + String(line));
}

/// A radio button that no property binds, named so that no later one joins it by mistake, in the group of `joins`.
Ui::TCheck& LoneRadio(TPageBuilder& page, StringView name, StringView caption, Ui::TCheck* joins = nullptr) {
  Ui::TCheck& radio = page.Radio({}, {String(caption)});
  radio.Name = name;
  if (joins) radio.JoinRadios(*joins);
  return radio;
}

/// A check box that no property binds, named for the same reason.
Ui::TCheck& LoneCheck(TPageBuilder& page, StringView name, StringView caption) {
  Ui::TCheck& box = page.Check(caption, {});
  box.Name = name;
  return box;
}

/// The page of a tool that takes free options: the version, the options as a memo, and the folder that it runs in.
void GenericToolFrame(TPageBuilder& page, StringView name, StringView optionsCaption) {
  page.Name(name);
  DotNetToolBaseFrame(page);
  page.Lines(optionsCaption, u"Options");
  page.Folder(u"Working folder", u"StartDir", WorkingFolder);
}

}  // namespace

// Global assembly cache

void GACInstallFrame(TPageBuilder& page) {
  page.Name(u"GAC Install");
  DotNetToolBaseFrame(page);
  page.Section(u"Assembly");
  Ui::TCheck& byPath =
      page.Radio(u"UseListFile", {u"Assembly path (name of a file which contains an assembly manifest)", false});
  Ui::TEdit& path = page.File({}, u"AssemblyPath", Files(u"Assemblies (*.dll, *.exe)|*.dll;*.exe|All Files (*.*)|*.*"));
  Ui::TCheck& byList = page.Radio(u"UseListFile", {u"Assembly list file", true});
  Ui::TEdit& list = page.File({}, u"AssemblyListFile", Files(TextFilter));
  page.Section(u"Options");
  page.Check(u"Force re-install (will overwrite an existing assembly with the same name)", u"Force");
  Ui::TCheck& reference = page.Check(u"Add reference count", u"ReferenceCount");
  std::vector<TPageCheck> checks{
      {[&] { return byPath.IsChecked() && IsBlank(path); }, u"Assembly Path is required."},
      {[&] { return byList.IsChecked() && IsBlank(list); }, u"Assembly Listfile is required."}};
  std::ranges::move(ReferencePanel(page, reference), std::back_inserter(checks));
  CheckOnClose(page, std::move(checks));
}

void GACUninstallFrame(TPageBuilder& page) {
  page.Name(u"GAC Uninstall");
  DotNetToolBaseFrame(page);
  page.Section(u"Assembly");
  Ui::TCheck& byName = LoneRadio(page, u"rbName", u"Assembly name");
  Ui::TEdit& name = page.Text({}, u"AssemblyName");
  Ui::TCheck& byList = LoneRadio(page, u"rbList", u"Assembly list file", &byName);
  Ui::TEdit& list = page.File({}, u"AssemblyListFile", Files(TextFilter));
  Ui::TCheck& byPath = LoneRadio(page, u"rbPath", u"Assembly path", &byName);
  Ui::TEdit& path = page.File({}, u"AssemblyPath", Files(u"Assembly Files (*.dll)|*.dll|All Files (*.*)|*.*"));
  // As a run does: the list wins over the path, and the path over the name. While the list is chosen the path flag
  // does not count, and stays as it is.
  page.Bind(
      {u"UseAssemblyPath", [&](const Variant& stored) { (stored.AsBoolean() ? byPath : byName).SetChecked(true); },
       [&](const Variant&) { return byList.IsChecked() ? std::nullopt : std::optional<Variant>(byPath.IsChecked()); },
       [](const Variant& stored) { return Variant(!stored.AsBoolean()); }});
  page.Bind({u"UseListFile",
             [&](const Variant& stored) {
               if (stored.AsBoolean()) byList.SetChecked(true);
             },
             [&](const Variant&) { return std::optional<Variant>(byList.IsChecked()); },
             [](const Variant& stored) { return Variant(!stored.AsBoolean()); }});
  page.Section(u"Options");
  page.Check(u"Force uninstall (removes all references to the assembly)", u"Force");
  Ui::TCheck& reference = page.Check(u"Uninstall reference to assembly", u"ReferenceCount");
  std::vector<TPageCheck> checks{
      {[&] { return byName.IsChecked() && IsBlank(name); }, u"Assembly Name is required."},
      {[&] { return byList.IsChecked() && IsBlank(list); }, u"Assembly Listfile is required."},
      {[&] { return byPath.IsChecked() && IsBlank(path); }, u"Assembly Path is required."}};
  std::ranges::move(ReferencePanel(page, reference), std::back_inserter(checks));
  CheckOnClose(page, std::move(checks));
}

void GACListFrame(TPageBuilder& page) {
  page.Name(u"GAC Download Cache");
  page.Radio(u"DeleteDownloadCache", {u"Lists the contents of the downloaded files cache", false});
  page.Radio(u"DeleteDownloadCache", {u"Deletes the contents of the download cache", true});
  // Every installed version, as the discovery lists them.
  std::vector<Ui::TItem> versions;
  const IDotNetFrameWorkInfoService& service = DotNetFrameWorkInfoService();
  for (int i = 0; i < service.GetInstalledFrameWorkCount(); ++i)
    versions.emplace_back(service.GetFrameWork(i)->FrameWorkVersion);
  page.Section(u"SDK version");
  page.Row([&] {
    page.Radio(u"OverrideSDKDefault", {u"Use default SDK version", false});
    page.Radio(u"OverrideSDKDefault", {u"Use", true});
    page.Choice({}, u"SDKVersion", versions);
  });
}

// Strong names

void SNGenerateKeyPairFrame(TPageBuilder& page) {
  page.Name(u"Generate Key Pair");
  DotNetToolBaseFrame(page);
  page.Section(u"Output file");
  Ui::TEdit& file = page.File({}, u"OutputFile", {.Filter = KeyFilter, .DefaultExt = u"snk"});
  CheckOnClose(page, {{[&] { return IsBlank(file); }, u"Output file cannot be blank"}});
}

void SNVerifySNFrame(TPageBuilder& page) {
  page.Name(u"Verify Strong Name");
  DotNetToolBaseFrame(page);
  page.File(u"Assembly", u"Assembly", Files(AssemblyFilter));
  page.Check(u"Force", u"Force");
  page.Check(u"Fail if valid strong name", u"FailIfValid");
}

void SNInstallKeyPairFrame(TPageBuilder& page) {
  page.Name(u"Install Key Pair");
  DotNetToolBaseFrame(page);
  page.File(u"Key file:", u"KeyFile", Files(KeyFilter));
  page.File(u"Container:", u"ContainerFile");
}

void SNExtractKeyFrame(TPageBuilder& page) {
  page.Name(u"Extract Public Key");
  DotNetToolBaseFrame(page);
  page.Group(u"Input file", [&] {
    page.Radio(u"ExtractFromType", {u"Extract the public key from a key file", 0});
    page.File({}, u"FromKeyFile", Files(KeyFilter));
    page.Radio(u"ExtractFromType", {u"Extract the public key from an assembly", 1});
    page.File({}, u"FromAssembly", Files(AssemblyFilter));
    page.Radio(u"ExtractFromType", {u"Extract the public key from a container", 2});
    page.File({}, u"FromContainer");
  });
  page.Group(u"Output", [&] {
    page.Radio(u"ExtractToType", {u"Output to key file", 0});
    page.File({}, u"ToKeyFile", Files(KeyFilter));
    page.Radio(u"ExtractToType", {u"Output to CSV", 1});
    page.File({}, u"ToCSV", Files(u"CSV Files (*.csv)|*.csv"));
    page.Radio(u"ExtractToType", {u"Output to clipboard as CSV", 2});
  });
}

void SNResignFrame(TPageBuilder& page) {
  page.Name(u"Re-sign Assembly");
  DotNetToolBaseFrame(page);
  page.File(u"Assembly", u"Assembly", Files(AssemblyFilter));
  page.Group(u"Key", [&] {
    page.Radio(u"UseKeyFile", {u"Key file", true});
    page.File({}, u"KeyFile", Files(KeyFilter));
    page.Radio(u"UseKeyFile", {u"Container", false});
    page.File({}, u"Container");
  });
}

void SNGenericFrame(TPageBuilder& page) { GenericToolFrame(page, u"Run SN.EXE", u"SN.EXE command line options"); }

// Linker, registration and type libraries

void ALGenericFrame(TPageBuilder& page) { GenericToolFrame(page, u"Run AL.EXE", u"AL.EXE command line options"); }

void RegasmActionFrame(TPageBuilder& page) {
  page.Name(u"Regasm Options");
  DotNetToolBaseFrame(page);
  page.Section(u"RegAsm mode");
  Ui::TCheck& registers = LoneRadio(page, u"rbRegister", u"Register assembly");
  Ui::TCheck& unregisters = LoneRadio(page, u"rbUnregister", u"Unregister assembly", &registers);
  page.File(u"Assembly", u"AssemblyPath", Files(AssemblyFilter));
  Ui::TCheck& regFile = LoneCheck(page, u"cbRegFile", u"Generate reg file (/reg):");
  Ui::TEdit& regEdit = page.File({}, u"GenRegFile", Files(u"Reg File (*.reg)|*.reg"));
  Ui::TCheck& library = LoneCheck(page, u"cbTypeLibrary", u"Generate and register type library:");
  page.File({}, u"ExportToTLB", Files(u"TypeLibrary File (*.tlb)|*.tlb"));
  page.Section(u"Options");
  page.Check(u"Create a codebase entry in the registry", u"Codebase");
  page.Check(u"Only refer to already registered type libraries", u"Registered");
  page.Check(u"Suppres the Microsoft startup banner", u"NoLogo");
  page.Check(u"Suppress success messages", u"Silent");
  page.Check(u"Verbose output", u"Verbose");

  for (Ui::TControl* control : {static_cast<Ui::TControl*>(&regFile), static_cast<Ui::TControl*>(&regEdit)})
    page.EnabledWhen(*control, [&unregisters] { return !unregisters.IsChecked(); });
  page.OnUpdate([&] {
    library.Caption =
        unregisters.IsChecked() ? u"Unregister type library (/tlb):" : u"Generate and register type library (/tlb):";
  });
  regFile.OnClick += [&] {
    if (regFile.IsChecked()) library.SetChecked(false);
  };
  library.OnClick += [&] {
    if (library.IsChecked()) regFile.SetChecked(false);
  };
  // 0 register, 1 unregister, 2 a reg file, 3 a type library.
  page.Bind({u"RegAsmMode",
             [&](const Variant& stored) {
               const int mode = stored.AsInteger();
               (mode == 1 ? unregisters : registers).SetChecked(true);
               regFile.SetChecked(mode == 2);
               if (mode == 3) library.SetChecked(true);
             },
             [&](const Variant&) {
               return std::optional<Variant>(unregisters.IsChecked() ? 1
                                             : regFile.IsChecked()   ? 2
                                             : library.IsChecked()   ? 3
                                                                     : 0);
             },
             [](const Variant& stored) { return Variant(stored.AsInteger() == 1 ? 0 : 1); }});
  page.Bind({u"UnregisterTlb",
             [&](const Variant& stored) {
               if (unregisters.IsChecked() && stored.AsBoolean()) library.SetChecked(true);
             },
             [&](const Variant&) { return std::optional<Variant>(library.IsChecked()); },
             {}});
}

void TLBExportFrame(TPageBuilder& page) {
  page.Name(u"TLB Export Options");
  DotNetToolBaseFrame(page);
  page.Section(u"Files");
  page.File(u"Assembly", u"AssemblyName", Files(AssemblyFilter));
  page.File(u"Type library output file", u"OutputFile", Files(u"TypeLibrary Files (*.tlb)|*.tlb"));
  page.File(u"Capitalization file", u"NamesCaseFile", Files(u"Capitalization File (*.txt)|*.txt|All Files|*.*"));
  page.Section(u"Options");
  page.Check(u"Don't display Logo", u"NoLogo");
  page.Check(u"Don't display success messages", u"Silent");
}

void TLBImportFrame(TPageBuilder& page) {
  page.Name(u"Files & Options");
  DotNetToolBaseFrame(page);
  page.Section(u"Files");
  page.File(u"Assembly output file", u"AssemblyOutFile", Files(u"Assemblies (*.dll, *.exe)|*.dll;*.exe|All Files|*.*"));
  page.File(u"Type library name", u"TypeLibraryName",
            Files(u"TLB & DLL Files (*.tlb;*.dll)|*.tlb;*.dll|TLB Files (*.tlb)|*.tlb|DLL Files (*.dll)|*.dll|All "
                  u"Files|*.*"));
  page.Text(u"Resource ID", u"ResourceID");
  page.Text(u"Namespace", u"Namespace");
  page.Text(u"Version number of assembly", u"AsmVersion");
  page.Section(u"Options");
  page.Check(u"Produce interfaces without runtime security checks (/unsafe)", u"AllowUnsafe");
  page.Check(u"Produce a primary interop assembly (/primary)", u"Primary");
  page.Check(u"Import SAFEARRAY as System.Array (/sysarray)", u"SysArray");
  page.Check(u"Apply the [out, retval] parameter transformation to methods of disp only interfaces", u"Transform");
}

void TLBImportReferencesFrame(TPageBuilder& page) {
  page.Name(u"References");
  page.Section(u"References");
  page.Check(u"Only use assemblies specified here", u"StrictRef");
  Ui::TEdit& references = page.Lines({}, u"References");
  Ui::TEdit& file = page.File({}, {}, Files(AssemblyFilter));
  page.Button(u"Add", [&] {
    if (file.GetText().empty()) return;
    AppendLine(references, file.GetText());
    file.SetText({});
  });
}

void TLBImportSNFrame(TPageBuilder& page) {
  page.Name(u"Strong Name");
  page.Section(u"Strong name");
  page.File(u"Public key file", u"PublicKeyFile", Files(u"Key File (*.snk)|*.snk|All Files|*.*"));
  page.File(u"Key file", u"KeyFile", Files(u"Key File (*.snk)|*.snk|All Files|*.*"));
  page.File(u"Key container", u"KeyContainer", Files(u"All Files|*.*"));
  page.Check(u"Delay sign", u"DelaySign");
}

void TLBImpLoggingFrame(TPageBuilder& page) {
  page.Name(u"Logging");
  page.Section(u"Logging options");
  page.Check(u"Supress logo (/nologo)", u"NoLogo");
  page.Check(u"Suppress all output except errors (/silent)", u"Silent");
  page.Check(u"Display extra information (/verbose)", u"Verbose");
}

void ASPNetIISInstallFrame(TPageBuilder& page) {
  GenericToolFrame(page, u"ASP .Net IIS Install", u"ASPNET_REGIISS.EXE command line options");
}

// COM references

void DotNetComRefFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Options");
  page.File(u"Project file", u"ProjectFile",
            {.Title = u"Select Project File",
             .Filter = u"C# Project Files (*.csproj)|*.csproj|VB.NET Project Files (*.vbproj)|*.vbproj|J# Project "
                       u"Files (*.vjsproj)|*.vjsproj"});
  page.Text(u"Reference name", u"ReferenceName");
  page.Note(u"should be as it appears in the references section in Visual Studio");
  page.Text(u"ProgID", u"ProgID");
  page.Note(u"should be in the format Typlib.ClassName - e.g. Word.Document");
}

// ASP.NET compiler

void ASPNetCompilerFrame(TPageBuilder& page) {
  page.Name(u"Compiler Options");
  DotNetToolBaseFrame(page);
  page.Section(u"Application");
  Ui::TCheck& isVirtual = LoneRadio(page, u"rbVirtual", u"IIS virtual path: (-v)");
  Ui::TEdit& virtualPath = page.Text({}, u"VirtualDirPath");
  Ui::TCheck& byIIS = LoneRadio(page, u"rbByIIS", u"Physical directory determined by IIS (default site)");
  Ui::TCheck& physical = LoneRadio(page, u"rbPhysical", u"Use physical directory: (-p)", &byIIS);
  Ui::TEdit& physicalPath = page.Folder({}, u"PhysicalDirPath", u"Select Physical Directory");
  Ui::TCheck& metabase = LoneRadio(page, u"rbMetabase", u"Full IIS metabase path: (-m)", &isVirtual);
  Ui::TEdit& metabasePath = page.Text({}, u"FullMetabasePath");
  page.Section(u"Starting directory");
  page.Folder(u"Starting directory:", u"StartingDirectory", u"Select Starting Directory");

  for (Ui::TControl* control : {static_cast<Ui::TControl*>(&virtualPath), static_cast<Ui::TControl*>(&byIIS),
                                static_cast<Ui::TControl*>(&physical)})
    page.EnabledWhen(*control, isVirtual);
  page.EnabledWhen(metabasePath, metabase);
  page.EnabledWhen(physicalPath, [&] { return isVirtual.IsChecked() && physical.IsChecked(); });
  // 0 virtual, 1 metabase, 2 virtual with a physical folder.
  page.Bind({u"UsePathSpecifier",
             [&](const Variant& stored) {
               const int mode = stored.AsInteger();
               (mode == 1 ? metabase : isVirtual).SetChecked(true);
               (mode == 2 ? physical : byIIS).SetChecked(true);
             },
             [&](const Variant&) {
               return std::optional<Variant>(!isVirtual.IsChecked() ? 1 : physical.IsChecked() ? 2 : 0);
             },
             [](const Variant& stored) { return Variant(stored.AsInteger() == 1 ? 0 : 1); }});
}

void ASPNetTargetFrame(TPageBuilder& page) {
  page.Name(u"Target");
  page.Section(u"Target output directory");
  page.Radio(u"UseTargetDir", {u"Compile the application in-place", false});
  Ui::TCheck& toTarget = page.Radio(u"UseTargetDir", {u"Compile the application to target directory:", true});
  Ui::TEdit& folder = page.Folder({}, u"TargetDirPath", u"Select Target Directory");
  Ui::TCheck& updatable = page.Check(u"Create updatable application (-u)", u"MakeUpdatable");
  Ui::TCheck& overwrite = page.Check(u"Overwrite the target directory (-f)", u"Overwrite");
  Ui::TCheck& debug = page.Check(u"Emit debug information (-d)", u"Debug");
  Ui::TCheck& rebuild = page.Check(u"Fully rebuild target application (-c)", u"FullRebuild");
  Ui::TCheck& fixedNames = page.Check(u"Use fixed names for compiled assemblies (-fixednames)", u"FixedNames");
  page.Check(u"Show error stack if fails to compile (-errorstack)", u"ErrorStack");
  for (Ui::TControl* control : {static_cast<Ui::TControl*>(&folder), static_cast<Ui::TControl*>(&updatable),
                                static_cast<Ui::TControl*>(&overwrite), static_cast<Ui::TControl*>(&debug),
                                static_cast<Ui::TControl*>(&fixedNames)})
    page.EnabledWhen(*control, toTarget);
  page.EnabledWhen(rebuild, [&] { return !toTarget.IsChecked(); });
  // A target folder is always built whole.
  toTarget.OnClick += [&] {
    if (toTarget.IsChecked()) rebuild.SetChecked(true);
  };
}

void ASPNetStrongNameFrame(TPageBuilder& page) {
  page.Name(u"Strong Name");
  page.Section(u"Create strong name assembly");
  page.Radio(u"UseStrongName", {u"Do not sign assembly with strong name key", 0});
  Ui::TCheck& byFile = page.Radio(u"UseStrongName", {u"Use strong name key file: (-keyfile)", 1});
  Ui::TEdit& file = page.File({}, u"KeyFilePath", Files(u"*."));
  Ui::TCheck& byContainer = page.Radio(u"UseStrongName", {u"Use strong name key container: (-keycontainer)", 2});
  Ui::TEdit& container = page.Text({}, u"KeyContainerName");
  Ui::TCheck& aptca = page.Check(u"Allow partially trusted callers (-aptca)", u"AllowPartiallyTrusted");
  Ui::TCheck& delay = page.Check(u"Do not fully sign assembly at creation (-delaysign)", u"DelaySigning");
  page.EnabledWhen(file, byFile);
  for (Ui::TControl* control :
       {static_cast<Ui::TControl*>(&container), static_cast<Ui::TControl*>(&aptca), static_cast<Ui::TControl*>(&delay)})
    page.EnabledWhen(*control, byContainer);
}

// Native images

void NGen20AssemblyFrame(TPageBuilder& page) {
  page.Name(u"Assembly");
  DotNetToolBaseFrame(page);
  page.Radio(u"UseAssemblyName", {u"Specify assembly by file:", false});
  page.File({}, u"AssemblyPath",
            {.Title = u"Select Assembly", .Filter = u"Executables, Libraries (*.exe,*.dll)|*.exe;*.dll|All Files|*.*"});
  page.Radio(u"UseAssemblyName", {u"Specify an assembly in the global assembly cache:", true});
  page.Lines({}, u"AssemblyName");
  page.Note(
      u"(To select specific assembly properties, separate them with commas, ie: MyAssemblyName,\r\nVersion=2.1.0, "
      u"processorArchitecture=MSIL)");
}

void NGen20OptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Scenarios");
  page.Check(u"Generate images for use with a debugger (/Debug)", u"Debug");
  page.Check(u"Generate images for use with a profiler (/Profile)", u"Profile");
  page.Check(u"Minimise the native image dependencies that are generated (/NoDependencies)", u"NoDep");
  page.Section(u"Configuration");
  Ui::TCheck& byExe = page.Check(u"Configure using executable assembly (/ExeConfig:)", u"UseExecConfig");
  page.File({}, u"ExeConfigPath", {.Title = u"Select Executable", .Filter = u"Executables|*.exe|All Files|*.*"});
  Ui::TCheck& byBase = page.Check(u"Configure using appbase directory (/AppBase:)", u"UseAppBase");
  page.Folder({}, u"AppBasePath", u"Select App Base Directory");
  byExe.OnClick += [&] {
    if (byExe.IsChecked()) byBase.SetChecked(false);
  };
  byBase.OnClick += [&] {
    if (byBase.IsChecked()) byExe.SetChecked(false);
  };
  page.Section(u"Options");
  page.Check(u"Queue for execution by the native image service (/queue)", u"Queued");
  // Only an install has a priority.
  if (page.Action()->ClassType().FindProperty(u"QueuePriority"))
    page.Choice(u"... with priority", u"QueuePriority", {{u"1 (highest)", 1}, {u"2", 2}, {u"3 (lowest)", 3}});
  page.Check(u"Verbose execution (/verbose)", u"Verbose");
}

void NGen20UpdateFrame(TPageBuilder& page) {
  page.Name(u"Options");
  DotNetToolBaseFrame(page);
  page.Section(u"Options");
  page.Check(u"Queue for execution by the native image service (/queue)", u"Queued");
  page.Check(u"Verbose execution (/verbose)", u"Verbose");
}

// Serviced components and the IL assembler

void RegSvcsFrame(TPageBuilder& page) {
  page.Name(u"Regsvcs Options");
  page.Radios(u"RegSvcs mode", u"CreateMode",
              {u"Find or create COM+ application and register types (/fc)",
               u"Find existing COM+ application and register types (/fc /exapp)",
               u"Create new COM+ application and register types (/c)", u"Uninstall types (/u)"});
  Ui::TEdit& assembly =
      page.File(u"Assembly", u"AssemblyFile",
                {.Title = u"Select Assembly to Register", .Filter = u"DLL Files (*.dll)|*.dll|All Files (*.*)|*.*"});
  page.Section(u"COM+ application options");
  page.Text(u"Application name (/appname):", u"AppName");
  page.Text(u"Application root dir (/appdir):", u"AppRootDir");
  page.Text(u"Partition name (/parname):", u"PartitionName");
  page.Check(u"Do not reconfigure target application (/noreconfig)", u"NoReconfigure");
  page.Check(u"Configure components only (/componly)", u"ComponentsOnly");
  page.Check(u"Use existing type library (/extlb)", u"UseExistingTypeLibrary");
  page.Section(u"Type library file");
  Ui::TEdit& library = page.Text(u"Install specific type library (/tlb):", u"TlbFileName");
  // A library in the assembly's folder is stored relative to it, where the tool runs.
  library.AddButton(u"File...", u"Browse for File", [&page, &assembly, &library] {
    const String folder = Os::ExtractFilePath(assembly.GetText());
    String chosen;
    if (!TUIFunctions::ActionBrowseForFile(page.Action(), library.GetText().empty() ? folder : library.GetText(),
                                           chosen, u"TLB files (*.tlb)|*.tlb|All Files (*.*)|*.*",
                                           u"Select Type Library File"))
      return;
    library.Type(!folder.empty() && chosen.starts_with(folder) ? chosen.substr(folder.size()) : chosen);
  });
}

void MSILAssemblerFrame(TPageBuilder& page) {
  page.Name(u"Assembly Source");
  page.Section(u"Source file(s)");
  page.Note(u"(Put each source file on a new line)");
  Ui::TEdit& sources = page.Lines({}, u"SourceFile");
  // The dialog starts at the file that the button added last.
  page.Button(u"Add file...", [&page, &sources, last = String()]() mutable {
    String chosen;
    if (!TUIFunctions::ActionBrowseForFile(page.Action(), last, chosen,
                                           u"MSIL Source Files (*.il)|*.il|All Files (*.*)|*.*", u"Select Source File"))
      return;
    last = chosen;
    AppendLine(sources, chosen);
  });
  page.File(u"Resource file (optional):", u"ResourceFile",
            {.Title = u"Select Resource File", .Filter = u"Resource Files (*.res)|*.res|All Files (*.*)|*.*"});
  page.File(u"Output file (optional):", u"OutputFile",
            {.Title = u"Select Output File",
             .Filter = u"Executables, DLL files (*.exe,*.dll)|*.exe;*.dll|All Files (*.*)|*.*"});
  page.Section(u"Compiler options");
  page.Radio(u"BuildDLL", {u"Create executable file (/exe)", false});
  page.Radio(u"BuildDLL", {u"Create DLL library file (/dll)", true});
  page.Check(u"Generate debug info (/debug)", u"Debug");
  page.Check(u"Suppress assembler progress output (/quiet)", u"Quiet");
  Ui::TCheck& useKey = page.Check(u"Sign with key (/key):", u"UseKey");
  Ui::TEdit& key = page.Text({}, u"Key");
  key.Hint = u"(Specify a Key File name or a Key Source. If specifying a Key Source use the format @SourceName.)";
  page.EnabledWhen(key, useKey);
  page.Section(u"Directive overrides");
  for (const auto& [caption, flag, value] :
       {std::tuple<StringView, StringView, StringView>{u"Override image base (/base)", u"OverrideImageBase",
                                                       u"ImageBase"},
        {u"Override alignment (/alignment)", u"OverrideFileAlignment", u"FileAlignment"},
        {u"Override image flags (/flags)", u"OverrideImageFlags", u"ImageFlags"},
        {u"Override image subsytem (/subsystem)", u"OverrideImageSubsystem", u"ImageSubsystem"}}) {
    page.Row([&] {
      Ui::TCheck& on = page.Check(caption, flag);
      page.EnabledWhen(page.Number({}, value), on);
    });
  }
}

// Resources

void ResGenFrame(TPageBuilder& page) {
  page.Name(u"Resources");
  DotNetToolBaseFrame(page);
  page.File(u"Output file", u"OutputFile",
            Files(u"Resources (*.resources)|*.resources|ResX Files (*.resx)|*.resx|Text Files (*.txt)|*.txt|All Files "
                  u"(*.*)|*.*"));
  page.Note(u"Ignored if using multiple input files");
  page.File(u"Type assembly", u"TypeAssemblyFileName", Files(u"Assemblies|*.dll;*.exe|All Files|*.*"));
  Ui::TCheck& createClass = page.Check(u"Create a strongly-typed resource class file", u"CreateClassFile");
  page.Group({}, [&] {
    std::vector<Ui::TControl*> controls{&page.Combo(u"Language", u"ClassLanguage", {u"C#", u"VisualBasic"}),
                                        &page.Check(u"Public Class", u"IsPublicClass"),
                                        &page.Text(u"Namespace", u"Namespace"),
                                        &page.Text(u"Class", u"StrongClassName"),
                                        &page.File(u"File", u"ClassFileName",
                                                   Files(u"Compatible Files (*.txt *.resources "
                                                         u"*.resx)|*.txt;*.resources;*.resx|All Files|*.*"))};
    for (Ui::TControl* control : controls) page.EnabledWhen(*control, createClass);
  });
  page.Folder(u"Working directory", u"WorkingDirectory");
}

void ResGenInputFrame(TPageBuilder& page) {
  page.Name(u"Input Files");
  page.Section(u"Input files");
  page.Note(u"Multiple input file support only available when using SDK versions above 2.0.");
  Ui::TEdit& file =
      page.File({}, {}, Files(u"Compatible Files (*.txt *.resources *.resx)|*.txt;*.resources;*.resx|All Files|*.*"));
  Ui::TTable& inputs = page.List({}, u"InputFiles");
  page.Row([&] {
    page.Button(u"Add", [&] {
      if (file.GetText().empty()) return;
      inputs.AddRow({file.GetText()});
      file.SetText({});
    });
    page.EnabledWhen(page.Button(u"Remove", [&] { inputs.DeleteSelected(); }), [&] { return inputs.GetIndex() >= 0; });
    page.Button(u"Clear", [&] { inputs.Rows.clear(); });
  });
}

// Manifests

void MageActionFrame(TPageBuilder& page) {
  page.Name(u"Mage Options");
  DotNetToolBaseFrame(page);
  page.Folder(u"Project path", u"ProjectPath");
  page.Text(u"Project name", u"ProjectName");
  page.Text(u"Project version", u"Version");
  page.Choice(u"Target processor", u"TargetProcessor", {u"msil", u"x86", u"ia64", u"amd64"});
  page.Choice(u"Trust level", u"TrustLevel", {u"Internet", u"Intranet", u"FullTrust"});
  page.Section(u"Manifest signing");
  page.File(u"Certificate path", u"Certificate", Files(u"Certificate Files (*.pfx)|*.pfx|All Files|*.*"));
  SecretEdit(page, u"Certificate password", u"CertPassword");
}

void MageModeFrame(TPageBuilder& page) {
  constexpr StringView Manifests = u"Manifest Files (*.manifest)|*.manifest|All Files|*.*";
  page.Name(u"Manifest Options");
  page.Section(u"Manifest options");
  Ui::TCheck& application = page.Radio(u"ManifestType", {u"Application manifest", 0});
  Ui::TCheck& deployment = page.Radio(u"ManifestType", {u"Deployment manifest", 1});
  Ui::TCheck& update = page.Radio(u"ManifestType", {u"Update manifest", 2});
  const auto enable = [&page](Ui::TCheck& mode, std::initializer_list<Ui::TControl*> controls) {
    for (Ui::TControl* control : controls) page.EnabledWhen(*control, mode);
  };
  enable(application, {&page.Folder(u"Application files", u"ApplicationFilesPath"),
                       &page.File(u"Filename (leave blank for default)", u"AppToFile", Files(Manifests))});
  enable(deployment,
         {&page.File(u"Application manifest path", u"AppManifestPath", Files(Manifests)),
          &page.File(u"Filename (leave blank for default)", u"DeployToFile",
                     Files(u"Application Files (*.application)|*.application|All Files|*.*")),
          &page.Text(u"Provider URL", u"ProviderUrl"), &page.Check(u"Allow local install", u"InstallLocal")});
  enable(update, {&page.File(u"Target manifest", u"UpdateTarget", Files(u"All Files|*.*"))});
}

}  // namespace Norvik::DotNetFrameWork
