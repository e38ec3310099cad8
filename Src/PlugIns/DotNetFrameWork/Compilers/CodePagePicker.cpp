/*
 * Lets the user type a code page or pick it from a dialog, and shows its name beside the field.
 * `CodePageEdit` binds the field to the property `CodePage`, opens `TCodePageForm` from the button
 * and writes the chosen number back into the field. The form keeps no numbers apart from its
 * lines: it reads the choice back from the text of the selected row.
 */
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Text/Conversions.h"
#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Lists the code pages that can be used, as "number - name".
class TCodePageForm final : public Ui::TForm {
 public:
  TCodePageForm() : FList(Add<Ui::TTable>(u"Available code pages")) {
    Caption = u"Choose a Code page";
    FList.Name = u"Available code pages";
    // `GetCodePage` parses these lines, so the number has to come first with a blank after it.
    for (const int codePage : KnownCodePages())
      FList.AddRow({IntToStr(codePage) + u" - " + TUnicodeUtils::CodePageToString(codePage)});
    AddDialogButtons();
    OnCloseQuery += [this](Ui::TModalResult result, bool& canClose) {
      // Vetoes only an OK without a selection; Cancel always closes. An accepted form therefore
      // has a selected row, which `GetCodePage` counts on.
      if (result != Ui::TModalResult::Ok || FList.GetIndex() >= 0) return;
      Ui::ShowInformation(u"Please select a code page.");
      canClose = false;
    };
  }

  /// The number before the first blank of the chosen line; 0 when it is none.
  int GetCodePage() const {
    // Call this only after OK: with no row selected the index would be negative.
    const String line = FList.Rows[FList.GetIndex()].Text();
    // For a line that starts with "1252 - " the first blank is at 4, so "1252" is converted.
    return TryStrToInt(line.substr(0, line.find(u' '))).value_or(0);
  }

 private:
  Ui::TTable& FList;
};

String CodePageName(StringView text) {
  // An empty field gets no name. Text that is not a number is looked up as code page 0.
  if (Trim(text).empty()) return {};
  return TUnicodeUtils::CodePageToString(TryStrToInt(Trim(text)).value_or(0));
}

}  // namespace

void CodePageEdit(TPageBuilder& page, StringView caption) {
  page.Row([&] {
    Ui::TEdit& edit = page.Text(caption, u"CodePage");
    Ui::TButton& pick = page.Button(u"...", [&edit] {
      const auto form = New<TCodePageForm>();
      if (form->ShowModal() == Ui::TModalResult::Ok) edit.SetText(IntToStr(form->GetCodePage()));
    });
    pick.Name = u"PickCodePage";
    Ui::TLabel& name = page.Label({});
    name.Name = u"CodePageName";
    // Needed on two occasions: when the text changes, and when the page has been read, so that the
    // name fits a stored value from the start.
    const auto show = [&edit, &name] { name.Caption = CodePageName(edit.GetText()); };
    edit.OnChange += show;
    page.OnRead += show;
  });
}

}  // namespace Norvik::DotNetFrameWork
