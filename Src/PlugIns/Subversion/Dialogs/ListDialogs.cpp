#include "Core/Pages/DesignUtils.h"
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"
#include "PlugIns/Subversion/Common/SubversionUrl.h"
#include "PlugIns/Subversion/Common/TokenList.h"
#include "PlugIns/Subversion/Common/XPPath.h"
#include "PlugIns/Subversion/Dialogs/Dialogs.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

constexpr char16_t Meta = u'%';

TXPDelimTokenList Tokens() { return TXPDelimTokenList(u' ', u'"'); }

/// Whether a text is in the list, without regard to case.
int IndexOfText(const TStringList& items, StringView text) {
  for (int index = 0; index < items.Count(); ++index) {
    if (SameText(items[index], text)) return index;
  }
  return -1;
}

/// Makes the browse buttons of an edit give paths relative to a working folder.
class TRelativePaths {
 public:
  TRelativePaths() { FPath.SetMetaCharacter(Meta); }

  void SetBasePath(StringView folder) { FPath.SetBasePath(folder); }
  /// Where the browser starts.
  String Absolute(StringView text) const { return FPath.AbsolutePath(text).value_or(FPath.GetBasePath()); }
  /// Empty when there is no relative form.
  String Relative(StringView chosen) const { return FPath.RelativePath(chosen).value_or(String()); }

 private:
  TXPPath FPath;
};

/// An ordered list of URLs, or of files and folders, edited one entry at a time.
class TListDialog final : public TForm {
 public:
  enum class TKind { URLs, Paths };

  TListDialog(const Core::TCZAction* action, TKind kind) : FAction(action), FKind(kind) {
    const bool urls = kind == TKind::URLs;
    Caption = urls ? u"Subversion URL Dialog" : u"Subversion File/Folder Dialog";
    TGroup& list = Add<TGroup>(urls ? u"Ordered list of URLs" : u"Ordered list of files/folders");
    TGroup& row = list.AddRow();
    FItems = &row.Add<TTable>();
    FItems->Name = u"Items";
    FItems->OnClick += [this] {
      if (Index() >= 0) FEntry->SetText(FItems->Row(Index()).Text());
    };
    FItems->OnKey += [this](TKey key) {
      if (!Modifiers.Contains(TModifier::Ctrl)) return;
      if (key == TKey::Up && CanMoveUp()) Move(-1);
      if (key == TKey::Down && CanMoveDown()) Move(+1);
    };
    TGroup& arrows = row.Add<TGroup>();
    AddAction(
        arrows, u"Up", u"Ctrl+Up", [this] { Move(-1); }, [this] { return CanMoveUp(); });
    AddAction(
        arrows, u"Down", u"Ctrl+Down", [this] { Move(+1); }, [this] { return CanMoveDown(); });

    FEntry = &list.Add<TEdit>();
    FEntry->Name = u"Entry";
    if (urls) {
      FEntry
          ->AddButton(u"URL...", u"Subversion URL Builder",
                      [this] {
                        if (const auto url = GetSubversionURL(FAction, FEntry->GetText())) FEntry->Type(*url);
                      })
          .EnableWhen([this] { return !CZStringContainsVariable(FEntry->GetText()); });
    } else {
      FFolderButton = &FEntry->AddButton(u"Folder...", u"Select Path", [this] { Browse(false); });
      FFileButton = &FEntry->AddButton(u"File...", u"Select File", [this] { Browse(true); });
      FFolderButton->EnableWhen([this] { return CanBrowse(TPathDialogType::pdtFiles); });
      FFileButton->EnableWhen([this] { return CanBrowse(TPathDialogType::pdtFolders); });
    }
    TGroup& buttons = list.AddRow();
    AddAction(
        buttons, u"&Add", {}, [this] { AddEntry(); }, [this] { return CanAdd(); });
    AddAction(
        buttons, u"&Replace", {}, [this] { FItems->Cell(Index()).Text = Trim(FEntry->GetText()); },
        [this] { return CanReplace(); });
    AddAction(
        buttons, u"&Delete", {}, [this] { Delete(); }, [this] { return Index() >= 0; });
    AddDialogButtons().Find(u"OK").EnableWhen([this] { return FItems->Count() > 0; });
  }

  /// Splits the text at blanks outside quotes; the quotes go.
  void Load(StringView text) {
    TXPDelimTokenList tokens = Tokens();
    try {
      tokens.SetTokenString(text);
    } catch (const EXPTokenMissingDelimiter& error) {
      ShowError(error.Message());
    }
    TStringList items;
    for (const String& token : tokens.Tokens) {
      if (!token.empty()) items.Add(tokens.IsDelimited(token) ? tokens.UnDelimit(token) : token);
    }
    FItems->SetLines(items);
    if (FItems->Count() > 0) {
      FItems->SetIndex(0);
      FEntry->SetText(FItems->Row(0).Text());
    }
  }

  /// The items, quoted where they hold a blank, so that loading gives them back.
  String Joined() const {
    const TXPDelimTokenList tokens = Tokens();
    String text;
    for (const String& item : FItems->GetLines()) {
      if (!text.empty()) text += u' ';
      text += Contains(item, u" ") ? tokens.Delimit(item) : item;
    }
    return text;
  }

  void SetType(TPathDialogType type) { FType = type; }
  /// A folder that is not rooted leaves the base as it was.
  void SetWorkingFolder(StringView folder) {
    FVariableFolder = CZStringContainsVariable(folder);
    if (folder == FWorkingFolder) return;
    FWorkingFolder = folder;
    try {
      FPaths.SetBasePath(folder);
    } catch (const EXPPath&) {
    }
  }

 private:
  static void AddAction(TGroup& group, StringView caption, StringView hint, std::function<void()> run,
                        std::function<bool()> canRun) {
    TButton& button = AddButton(group, caption, std::move(run));
    button.Hint = hint;
    button.EnableWhen(std::move(canRun));
  }

  int Index() const { return FItems->GetIndex(); }
  bool CanMoveUp() const { return Index() > 0; }
  bool CanMoveDown() const { return Index() >= 0 && Index() + 1 < FItems->Count(); }
  void Move(int offset) {
    const int to = Index() + offset;
    FItems->MoveRow(Index(), to);
    FItems->SetIndex(to);
  }

  /// A text that may go into the list.
  bool IsAcceptable(StringView trimmed) const {
    if (trimmed.empty()) return false;
    if (FKind == TKind::Paths) return true;
    TSubversionURL url;
    url.SetURL(trimmed);
    return url.IsValid();
  }
  bool CanAdd() const {
    const String trimmed = Trim(FEntry->GetText());
    return IsAcceptable(trimmed) && IndexOfText(FItems->GetLines(), trimmed) < 0;
  }
  bool CanReplace() const {
    if (Index() < 0 || FEntry->GetText() == FItems->Row(Index()).Text()) return false;
    const String trimmed = Trim(FEntry->GetText());
    const int found = IndexOfText(FItems->GetLines(), trimmed);
    return IsAcceptable(trimmed) && (found < 0 || (FKind == TKind::URLs && found == Index()));
  }

  void AddEntry() {
    FItems->AddRow({Trim(FEntry->GetText())});
    FItems->SetIndex(FItems->Count() - 1);
  }
  void Delete() {
    const int index = Index();
    FItems->DeleteRow(index);
    FItems->SetIndex(std::min(index, FItems->Count() - 1));
  }

  /// A type that browses only the other kind leaves the button off.
  bool CanBrowse(TPathDialogType without) const {
    return FType != without && !FVariableFolder && !CZStringContainsVariable(FEntry->GetText());
  }
  void Browse(bool file) {
    const String start = FPaths.Absolute(FEntry->GetText());
    String chosen = start;
    const bool confirmed =
        file ? Core::TUIFunctions::ActionBrowseForFile(FAction, start, chosen, u"All Files (*.*)|*.*", u"Select File")
             : Core::TUIFunctions::ActionBrowseForDirectory(FAction, start, chosen, u"Select Path");
    if (confirmed) FEntry->Type(FPaths.Relative(chosen));
  }

  const Core::TCZAction* const FAction;
  const TKind FKind;
  TPathDialogType FType{TPathDialogType::pdtBoth};
  String FWorkingFolder;
  bool FVariableFolder{false};
  TRelativePaths FPaths;
  TTable* FItems;
  TEdit* FEntry;
  TButton* FFolderButton{nullptr};
  TButton* FFileButton{nullptr};
};

/// One folder, relative to the working folder.
class TSubversionFolderDialog final : public TForm {
 public:
  TSubversionFolderDialog(const Core::TCZAction* action, StringView workingFolder) {
    Caption = u"Subversion Folder Dialog";
    FPaths.SetBasePath(workingFolder);
    FFolder = &Add<TEdit>(u"Folder");
    FFolder
        ->AddButton(u"Browse...", u"Select Work Folder",
                    [this, action] {
                      const String start = FPaths.Absolute(FFolder->GetText());
                      String chosen = start;
                      if (Core::TUIFunctions::ActionBrowseForDirectory(action, start, chosen, u"Select Work Folder")) {
                        FFolder->Type(FPaths.Relative(chosen));
                      }
                    })
        .EnableWhen([variable = CZStringContainsVariable(workingFolder)] { return !variable; });
    AddDialogButtons();
  }

  TEdit& Folder() { return *FFolder; }

 private:
  TRelativePaths FPaths;
  TEdit* FFolder;
};

}  // namespace

std::optional<String> GetSubversionURLs(const Core::TCZAction* action, StringView urls) {
  const auto form = New<TListDialog>(action, TListDialog::TKind::URLs);
  form->Load(urls);
  if (form->ShowModal() != TModalResult::Ok) return std::nullopt;
  return form->Joined();
}

std::optional<String> GetSubversionPaths(StringView paths, StringView workingFolder, TPathDialogType type,
                                         const Core::TCZAction* action) {
  const auto form = New<TListDialog>(action, TListDialog::TKind::Paths);
  form->SetType(type);
  form->SetWorkingFolder(workingFolder);
  form->Load(paths);
  if (form->ShowModal() != TModalResult::Ok) return std::nullopt;
  return form->Joined();
}

std::optional<String> GetSubversionFolder(StringView folder, const Core::TCZAction* action, StringView workingFolder) {
  const auto form = New<TSubversionFolderDialog>(action, workingFolder);
  form->Folder().SetText(folder);
  if (form->ShowModal() != TModalResult::Ok) return std::nullopt;
  return form->Folder().GetText();
}

}  // namespace Norvik::SubversionPackage
