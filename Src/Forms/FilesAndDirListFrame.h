#pragma once

#include "Core/Pages/PageBuilder.h"

namespace Norvik::Forms {

/// The part of a page that edits a list of file names, folder masks and other file specs:
///
///     page.Name(u"Exclude Files");
///     FilesAndDirList(page, u"ExcludeFiles").AllowFolders = false;
class TFilesAndDirListFrame final : public Ui::TGroup {
 public:
  TFilesAndDirListFrame(Core::TPageBuilder& page, StringView property);

  String DefaultOtherWildCard{u"*.*"};
  String DefaultFolderWildCard{u"*.*"};
  bool AllowFiles{true};
  bool AllowFolders{true};
  bool AllowOther{true};
  /// Asked before an entry is added or changed, but not for a folder. It may change the text, or refuse it.
  std::function<bool(String& text)> CheckFileName = [](String&) { return true; };

  void SetupDialog(StringView heading, StringView defaultOtherWildCard, StringView defaultFolderWildCard);
  void SetHeading(StringView text) { Caption = text; }
  void SetFileSpec(StringView filter) { FFileDialog.Filter = filter; }
  void SetFileMultiSel(bool several);
  Ui::TTable& List() { return FList; }

 private:
  void AddFiles();
  void AddFolder();
  void AddOther();
  void AddIfAccepted(String text);
  void EditEntry();

  Core::TCZAction* const FAction;
  Ui::TTable& FList;
  Ui::TButton* FFilesItem;
  Ui::TFileDialog FFileDialog{.Filter = u"All files (*.*)|*.*", .Options = {Ui::TOpenOption::AllowMultiSelect}};
};

/// Adds the frame to a page, bound to a string list unless `property` is empty.
inline TFilesAndDirListFrame& FilesAndDirList(Core::TPageBuilder& page, StringView property) {
  return page.Current().Add<TFilesAndDirListFrame>(u"Exclude Files", std::ref(page), property);
}

}  // namespace Norvik::Forms
