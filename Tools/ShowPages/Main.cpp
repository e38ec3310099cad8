// czpages: lets a developer look at pages and shared forms.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionService.h"
#include "Core/Init.h"
#include "Core/Options/OptionsService.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Pages/PageOwner.h"
#include "Forms/CheckListForm.h"
#include "Forms/FileListEditor.h"
#include "Forms/FileSelectionsForm.h"
#include "Forms/FilesAndDirListFrame.h"
#include "Forms/PathEditor.h"
#include "Forms/SelectDirOrFile.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Ui/Qt/BackEnd.h"

namespace Norvik {
namespace {

using namespace Core;
using namespace Forms;

void ShowPathEditor() {
  // A local sample, so whatever is edited in the form is dropped when it closes.
  String path = u"/usr/include;%Sdk%/include;Source";
  const TPathListOptions usual;
  EditPath(nullptr, path, usual.Caption, usual.Title, {}, 0, usual.Separator, usual.Browse);
}

void ShowFileList() {
  const auto editor = New<TFileListEditor>();
  editor->SetFiles({u"Read Me.txt", u"Source/Main.cpp"});
  editor->ShowModal();
}

void ShowFileOrDirectory() {
  String selection = u"/usr/include/stdio.h";
  SelectFileOrDirectory(u"Select File or Directory", selection, u"*.h");
}

void ShowCheckList() {
  TStringList changes;
  DisplayCheckListForm(u"Warnings", 0, changes, {u"A=Unused variable|1", u"B=Unsafe cast|0"});
}

void ShowFileSelections() {
  TFileSelectionList list({uR"("FILE","2KB","/etc/passwd","","NO","\","NO")",
                           uR"("FOLDER","","/usr/include","*.h","YES","\Headers","NO")"});
  EditFileSelections(list);
}

void ShowFilesAndFolders() {
  const auto describe = [](TPageBuilder& page) { FilesAndDirList(page, {}).List().SetLines({u"*.bak", u"Out/*.*"}); };
  // The page owner gets its page list directly here, with a new action as its subject, so this one
  // frame can be shown without an action that uses it.
  New<TPageOwner>(*New<TCZAction>(), TPageList{describe})->ShowModal();
}

// The keys are the names given on the command line. Being a sorted map, it also sets the order in
// which Usage lists them.
const std::map<StringView, void (*)()> SharedForms = {{u"CheckList", ShowCheckList},
                                                      {u"FileList", ShowFileList},
                                                      {u"FileOrDirectory", ShowFileOrDirectory},
                                                      {u"FileSelections", ShowFileSelections},
                                                      {u"FilesAndFolders", ShowFilesAndFolders},
                                                      {u"PathEditor", ShowPathEditor}};

/// Each icon that a registration named, once for each library, with the name and the library's file.
void WriteIconSheet(StringView file) {
  // Checked before anything is built, because the last four characters are cut off below:
  // "icons.png" becomes the prefix "icons".
  if (!EndsWithText(file, u".png")) throw EArgumentException(u"The sheet of icons must be a .png file: " + file);
  const Ref<TCoreActionService> service = ActionService();
  // The key is the library's file name with the icon's name in capitals, so "Save" and "SAVE" from
  // one library make one entry, and the same name from two libraries makes two. For a repeated
  // key, emplace keeps the first index.
  std::map<std::pair<String, String>, int> icons;
  for (const TBuildActionCategory& category : service->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      if (!type->IconName.empty())
        icons.emplace(std::pair(Os::ExtractFileName(type->Package), UpperCase(type->IconName)), type->ImageIndex);
    }
  }
  const auto sheet = New<Ui::TForm>();
  sheet->Caption = u"Icons";
  constexpr int Columns = 6;
  Ui::TGroup* row = nullptr;
  int column = 0;
  for (const auto& [key, index] : icons) {
    // Starts a row at icons 0, 6, 12 and so on; eight icons give a row of six and a row of two.
    // The first pass always sets the row, so it is never null below.
    if (column++ % Columns == 0) row = &sheet->AddRow();
    // A negative index has no entry in the image list. Such an icon keeps its place in the sheet,
    // with " (none)" after its name and no picture.
    Ui::TImage& image = row->Add<Ui::TImage>(key.second + (index < 0 ? u" (none)" : u""));
    if (index >= 0) image.Picture = service->GetImageList()[index].Bytes;
  }
  // Has to be in place before the form is shown, as the back end decides whether that opens a
  // window or saves a picture.
  Ui::InstallScreenshotBackEnd(file.substr(0, file.size() - 4));
  sheet->ShowModal();
}

String Usage() {
  String usage =
      u"czpages [--png=PREFIX] [--plugin=FILE] NAME\n"
      u"czpages [--plugin=FILE] --icons=FILE\n"
      u"Shows the pages of the action or the options with this name, or a shared form. With --png, it needs no "
      u"display\n"
      u"and saves each tab. With --icons, it writes every registered icon with its name into one picture. The shared "
      u"forms are:";
  for (const auto& form : SharedForms) usage += u" " + form.first;
  return usage;
}

// Actions are asked before options, so an action hides options of the same name. Raises when
// neither knows the name.
Ref<TPersistent> FindSubject(StringView name) {
  if (const TClassInfo* type = ActionService()->GetActionClass(name)) return type->CreateInstance();
  if (const auto options = OptionsService().FindOptionsObject(name)) return options;
  throw EArgumentException(u"There is no action, options or form " + name);
}

void Run(const std::vector<String>& arguments) {
  TStringList options;
  String name;
  for (const String& argument : arguments) {
    // Options are collected and the last plain argument wins: "A B" shows B. The casts to void
    // give both branches one type.
    argument.starts_with(u"--") ? void(options.Add(argument)) : void(name = argument);
  }
  // Only --icons can do without a name. Otherwise the usage text is raised as the error, before
  // any package is loaded.
  if (name.empty() && !options.ContainsName(u"--icons")) throw EArgumentException(Usage());

  Os::SetIsIDE();
  InitCore();
  TPackageLoadContext context(TPackageLoadContext::THost::IDE);
  // Packages are loaded before any lookup below, so that the actions and options they register can
  // be found by name or listed with their icons.
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(Os::TPathUtils::GetAppPath(), u"*.bpl")) {
    CorePackageLoaderService()->LoadPackage(plugIn.Path, context);
  }
  if (options.ContainsName(u"--plugin"))
    CorePackageLoaderService()->LoadPackage(options.GetValue(u"--plugin"), context);
  // Stands before the choice of a back end because the icon sheet installs its own; a name or
  // --png given along with --icons has no effect.
  if (options.ContainsName(u"--icons")) return WriteIconSheet(options.GetValue(u"--icons"));
  // One back end is installed before anything is shown: the one that saves pictures under the
  // given prefix, or Qt's.
  options.ContainsName(u"--png") ? Ui::InstallScreenshotBackEnd(options.GetValue(u"--png")) : Ui::LoadQtBackEnd();

  // Shared forms come first, so a form's name hides an action or options called the same.
  if (const auto form = SharedForms.find(name); form != SharedForms.end()) return form->second();
  const auto owner = New<TPageOwner>(*FindSubject(name));
  // Reported as an error instead of showing a window with nothing in it.
  if (owner->GetPageCount() == 0) throw EArgumentException(name + u" has no pages");
  owner->ShowModal();
}

}  // namespace
}  // namespace Norvik

// Usage, an unknown name and a package that raises while loading all end here in the same way: the
// message goes to the error stream and the exit code is 1.
int main() {
  using namespace Norvik;
  try {
    Run(Os::GetProcessArguments());
    return 0;
  } catch (const std::exception& error) {
    Os::WriteToConsole(Os::TConsoleStream::Error, ToUtf8(ExceptionMessage(error)) + "\n");
    return 1;
  }
}
