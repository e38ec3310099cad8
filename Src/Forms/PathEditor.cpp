/*
 * Edits a separated list of paths as table rows. EditPath splits the text into rows, runs the form
 * and joins the rows again on OK, and PathList connects that to a button on a page's text line.
 * Inside the form, the entry box supplies the text for Add and Replace, and clicking a row copies
 * it back into the box.
 */
#include "Forms/PathEditor.h"

#include "Core/Actions/Action.h"
#include "Core/Pages/DesignUtils.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Forms {
namespace {

using namespace Ui;

constexpr TColor FailedHintColor = 0x8080FF;

class TPathEdit final : public TForm {
 public:
  TPathEdit(const Core::TCZAction* action, const TPathListOptions& options) : FAction(action), FOptions(options) {
    Caption = options.Caption;
    TGroup& paths = Add<TGroup>(options.Title);
    AddList(paths.AddRow());
    AddEntryBox(paths);
    AddDialogButtons(options.HelpContext);
  }

  // A separator at the end gives an empty last piece, which is dropped so that "a;b;" shows two
  // rows. Just one is dropped: "a;;" still shows "a" and an empty row.
  void SetPath(StringView path) {
    std::vector<String> pieces = SplitAt(path, FOptions.Separator);
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    FRows->SetLines(TStringList(std::move(pieces)));
  }

  String GetPath() const {
    String path;
    for (const TRow& row : FRows->Rows) {
      // Testing the text so far, not the row number, skips leading empty rows but keeps inner
      // ones: "", "a", "", "b" gives "a;;b".
      if (!path.empty()) path += FOptions.Separator;
      path += row.Text();
    }
    return path;
  }

 private:
  void AddList(TGroup& row) {
    FRows = &row.Add<TTable>();
    FRows->Name = u"Paths";
    FRows->OnClick += [this] {
      if (HasRow()) FEntry->SetText(FRows->Row(Index()).Text());
    };
    FRows->OnKey += [this](TKey key) {
      if (key == TKey::Delete) Delete();
    };
    TGroup& arrows = row.Add<TGroup>();
    AddAction(
        arrows, u"Move &Up", [this] { Move(-1); }, [this] { return Index() > 0; });
    // HasRow is needed here: without a current row the index is negative, and -1 + 1 = 0 would
    // pass the count test. Move Up needs no such check, as its test already excludes it.
    AddAction(
        arrows, u"Move Do&wn", [this] { Move(+1); }, [this] { return HasRow() && Index() + 1 < FRows->Count(); });
  }

  void AddEntryBox(TGroup& group) {
    FEntry = &group.Add<TEdit>();
    FEntry->Name = u"Entry";
    FEntry->OnHint += [this](TControl&, THint& hint) { ExpandHint(hint); };
    FEntry->AddButton(u"Browse...", {}, [this] { Browse(); }).Visible = FOptions.BrowseButton == TBrowseButton::Shown;

    TGroup& buttons = group.AddRow();
    // The conditions run long after this function returns, so they hold a copy of this local
    // lambda.
    const auto hasText = [this] { return !FEntry->GetText().empty(); };
    AddAction(
        buttons, u"Add", [this] { AddPath(); }, hasText);
    AddAction(
        buttons, u"Replace", [this] { FRows->Cell(Index()).Text = FEntry->GetText(); },
        [=, this] { return hasText() && HasRow(); });
    AddAction(
        buttons, u"Delete", [this] { Delete(); }, [this] { return HasRow(); });
  }

  static void AddAction(TGroup& group, StringView caption, std::function<void()> run, std::function<bool()> canRun) {
    AddButton(group, caption, std::move(run)).EnableWhen(std::move(canRun));
  }

  int Index() const { return FRows->GetIndex(); }
  bool HasRow() const { return Index() >= 0; }
  void Move(int offset) { FRows->MoveRow(Index(), Index() + offset); }

  // A duplicate leaves the box as it is, to be corrected. After a successful addition the box is
  // cleared, which also disables Add and Replace until there is new text.
  void AddPath() {
    if (FRows->GetLines().Contains(FEntry->GetText())) return ShowError(u"You can't add duplicate items");
    FRows->AddRow({FEntry->GetText()});
    FEntry->SetText({});
  }

  void Delete() {
    const int index = Index();
    FRows->DeleteSelected();
    // Selects the row that moved up into the gap, or the new last one: deleting index 2 of three
    // rows gives min(2, 1) = 1. Deleting the sole row gives -1, which is no row.
    FRows->SetIndex(std::min(index, FRows->Count() - 1));
  }

  void Browse() {
    using Core::TUIFunctions;
    // Starts as the text in the box, because the results of the dialogs are not tested and the
    // path is written back in any case.
    String path = FEntry->GetText();
    if (FOptions.Browse == TCZPathEditOptions::poSelectDir) {
      TUIFunctions::ActionBrowseForDirectory(FAction, FEntry->GetText(), path, u"Select Directory");
    } else {
      TUIFunctions::ActionBrowseForFile(FAction, FEntry->GetText(), path, FOptions.FileSpec, u"Select File");
    }
    FEntry->SetText(path);
  }

  // An expression that can't be expanded shows its error as the hint, in its own colour, instead
  // of letting the exception out. Without an action the text is shown unexpanded.
  void ExpandHint(THint& hint) const {
    try {
      hint.Text = FAction ? FAction->SafeExpandExpression(FEntry->GetText()) : FEntry->GetText();
    } catch (const Exception& error) {
      hint = {error.Message(), FailedHintColor};
    }
  }

  const Core::TCZAction* const FAction;
  // The struct is copied, but its texts are views. What they refer to must outlive the form, as
  // Browse still reads FileSpec while it is open.
  const TPathListOptions FOptions;
  TTable* FRows;
  TEdit* FEntry;
};

}  // namespace

// The path is written on OK alone. Even without an edit it may then differ, since "a;b;" comes
// back as "a;b".
bool EditPath(const Core::TCZAction* action, String& path, StringView caption, StringView title, StringView fileSpec,
              int helpContext, char16_t separator, TCZPathEditOptions options, TBrowseButton browseButton) {
  const auto form =
      New<TPathEdit>(action, TPathListOptions{caption, title, fileSpec, helpContext, separator, options, browseButton});
  form->SetPath(path);
  if (form->ShowModal() != TModalResult::Ok) return false;
  path = form->GetPath();
  return true;
}

// The button's handler keeps references to the page and the edit, so both must live as long as the
// button can be clicked.
TEdit& PathList(Core::TPageBuilder& page, StringView caption, StringView property, const TPathListOptions& options) {
  TEdit& edit = page.Text(caption, property);
  // The texts are copied, since the button outlives what they view.
  edit.AddButton(u"Edit...", options.Caption,
                 [&page, &edit, options, formCaption = String(options.Caption), title = String(options.Title),
                  fileSpec = String(options.FileSpec)] {
                   String path = edit.GetText();
                   // Passes the copied strings for the caption, title and file spec. From the
                   // captured options only plain values may be used here, because their views may
                   // no longer be valid.
                   if (EditPath(page.Action(), path, formCaption, title, fileSpec, options.HelpContext,
                                options.Separator, options.Browse, options.BrowseButton)) {
                     edit.Type(path);
                   }
                 });
  return edit;
}

}  // namespace Norvik::Forms
