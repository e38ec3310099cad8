/*
 * Builds the page that selects the resource compiler and the manifest, styles and project
 * resources that go with it, and carries out the manifest work that the Project page asks for. A
 * manifest is taken from a file beside the project or extracted from its compiled ".res" file, and
 * its path then goes into the page's field. Loading a project does this quietly and only for an
 * empty field, whereas regenerating replaces the file and reports each failure. The manifest's
 * controls and the loading flag live in the page's state, where event handlers can still reach
 * them after the page is built.
 */
#include "Core/Actions/Destination.h"
#include "Forms/PathEditor.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"
#include "PlugIns/DelphiPackage/CompilerPages/ManifestFile.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;

// Shared by the read handler, which clears the flag, and the compiler's change handler, which does
// nothing while it is set.
struct TResourcePageState {
  /// While the page copies values into its controls, which are then not the user's choice.
  bool Loading{true};
};

/// "Project.dpr" gives "ProjectManifest.xml".
String ManifestCandidate(StringView projectFile) { return Os::ChangeFileExt(projectFile, {}) + u"Manifest.xml"; }

/// The manifest of the project's compiled resources, or nothing when they hold none. Raises when they cannot be read.
std::optional<String> ManifestOfResources(const String& resources) {
  // The resources hold raw bytes whose encoding is worked out here; WriteManifest then always
  // saves the text as UTF-8.
  const std::optional<TBytes> manifest = TResourceFile::Load(resources).FindManifest();
  if (!manifest) return std::nullopt;
  return DecodeText(*manifest).Text;
}

/// The page names the manifest as it stands, beside the project or in its field.
void WriteManifest(StringView file, StringView manifest) {
  Os::TFileWriter::SaveToFile(Core::NamedDestination(file, Os::TGuardedOperation::Write), manifest, TEncoding::Utf8);
}

}  // namespace

// Both pointers are null until the page's frame has been described, so neither public method may
// run before that. Ticking the box along with setting the path makes the manifest count as
// included.
void TManifestFile::Take(StringView file) {
  Field->SetText(file);
  Include->SetChecked(true);
}

void TManifestFile::FindForProject(const String& projectFile) {
  if (!Field->GetText().empty()) return;
  const String candidate = ManifestCandidate(projectFile);
  // An existing file wins over the compiled resources and is not rewritten: for "App.dpr",
  // "AppManifest.xml" is tried before "App.res" is looked at.
  if (Os::FileExists(candidate)) return Take(candidate);
  const String resources = Os::ChangeFileExt(projectFile, u".res");
  try {
    if (!Os::FileExists(resources)) return;
    const std::optional<String> manifest = ManifestOfResources(resources);
    if (!manifest) return;
    // Written before the field is set, so that a failed write does not leave the field naming a
    // file that was never made.
    WriteManifest(candidate, *manifest);
    Take(candidate);
  } catch (const std::exception&) {
    // A project without a usable manifest keeps the field empty.
  }
}

void TManifestFile::Regenerate(const String& projectFile) {
  // A path in the field wins over the name derived from the project, so a manifest kept elsewhere
  // is updated in place.
  const String target = Field->GetText().empty() ? ManifestCandidate(projectFile) : Field->GetText();
  const String resources = Os::ChangeFileExt(projectFile, u".res");
  if (!Os::FileExists(resources)) {
    Ui::ShowError(Format(u"The projects res file does not exist. Unable to create manifest file. \r\n[%s]", resources));
    return;
  }
  // The old manifest is backed up and replaced only once there is a new one.
  std::optional<String> manifest;
  try {
    manifest = ManifestOfResources(resources);
  } catch (const std::exception& error) {
    Ui::ShowError(ExceptionMessage(error));
    return;
  }
  if (!manifest) {
    Ui::ShowError(Format(
        u"The projects res file does not contain any manifest information. Unable to create manifest file. \r\n[%s]",
        resources));
    return;
  }
  try {
    if (Os::FileExists(target)) {
      // The suffix is added to the whole name, giving "AppManifest.xml.bak". There is one backup
      // only, and the next run overwrites it. If the copy raises, the write below is skipped and
      // the current manifest stays as it is.
      const Os::TGuardedPath backup = Core::NamedDestination(target + u".bak", Os::TGuardedOperation::Copy);
      Os::CopyFile(target, backup, Os::TOverwrite::Always);
    }
    WriteManifest(target, *manifest);
  } catch (const std::exception& error) {
    Ui::ShowError(u"Unable to create manifest file " + target + u" : " + ExceptionMessage(error));
    return;
  }
  // Reached only after a successful write; it also ticks the include box when the field already
  // held this path.
  Take(target);
}

void DelphiResourceCompilerFrame(TPageBuilder& page) {
  using enum TCZDelphiResourceCompiler;
  page.Name(u"Resource Compiler");
  const TShownVersion& shown = ShownVersion(page);
  // Held by the page rather than as a local, because the handlers added below keep references to
  // it.
  auto& manifest = page.State<TManifestFile>();
  auto& state = page.State<TResourcePageState>();
  Ui::TChoice* compiler = nullptr;
  Ui::TEdit *location = nullptr, *parameters = nullptr, *styles = nullptr;

  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {}, [&] {
    // The items carry explicit values for storage, but the handlers below test the position, so
    // the Embarcadero entry has to stay first.
    compiler = &page.Choice(
        u"Compiler", u"ResourceCompilerType",
        {{u"Embarcadero (BRCC32.EXE)", rcBorland}, {u"Microsoft (RC.EXE)", rcMicrosoft}, {u"Other", rcOther}});
    location = &page.File(u"Resource compiler location", u"ResourceCompilerPath",
                          {.Title = u"Select resource compiler", .Filter = u"Executable(*.exe)|*.exe"});
    parameters = &page.Text(u"Resource compiler parameters", u"ResourceCompilerOptions");
    page.Note(
        u"Note : %1% will be replaced by the resource script file name at runtime.\r\n"
        u"           %2% will be replaced by the output file name at runtime.");
    manifest.Include = &page.Check(u"Include manifest file in resources", u"IncludeManifest");
    manifest.Field =
        &page.File(u"Manifest file", u"ManifestFile",
                   {.Title = u"Select Manifest File", .Filter = u"Manifest Files (*.xml)|*.xml|All Files (*.*)|*.*"});
    page.Group(u"Custom VCL styles", [&] {
      styles = &Forms::PathList(page, {}, u"Options.CustomVCLStyles",
                                {.Caption = u"Custom VCL Styles",
                                 .Title = u"Custom VCL Styles",
                                 .FileSpec = u"*.vsf",
                                 .Browse = Forms::TCZPathEditOptions::poSelectFile});
      styles->Hint = u"Custom VCL Styles";
      page.EnabledWhen(*styles, [&shown] { return shown.Version >= DelphiXE2; });
    });
    page.EnabledWhen(page.Check(u"Compile project resources (D2009 or later)", u"CompileProjectResources"),
                     [&shown] { return shown.Version >= Delphi2009; });
  });

  // True for the second and third items; the first, or no selection, leaves location and
  // parameters disabled.
  const auto another = [compiler] { return compiler->GetIndex() > 0; };
  page.EnabledWhen(*location, another);
  page.EnabledWhen(*parameters, another);
  // The user's choice of another compiler starts it with the one of the options and the script alone.
  page.OnRead += [&state] { state.Loading = false; };
  // Fills only what is blank, and spaces count as blank. Going from the first item to the second
  // with both fields blank takes the location from the options, if these are available, and sets
  // the parameters to "%1%". Without the loading test, merely opening an action stored with blank
  // fields could change them.
  compiler->OnChange += [&state, compiler, location, parameters] {
    if (state.Loading || compiler->GetIndex() <= 0) return;
    if (Trim(location->GetText()).empty()) {
      if (const Ref<TCZDelphiOptions> options = DelphiOptions()) location->SetText(options->ResourceCompilerLocation);
    }
    if (Trim(parameters->GetText()).empty()) parameters->SetText(u"%1%");
  };

  // The two values are treated differently: a manifest already named in the field is kept, while
  // the styles are replaced by the project's even if the user had entered some. The styles pointer
  // is copied, so this must follow the frame's description, which sets it.
  frame.LoadSettingsFromProject += [&manifest, styles](const String& project, TDelphiCompilerOptions& settings) {
    manifest.FindForProject(project);
    styles->SetText(settings.CustomVCLStyles);
  };
  frame.RegenerateManifestFile += [&manifest](const String& project) { manifest.Regenerate(project); };
}

}  // namespace Norvik::DelphiPackage
