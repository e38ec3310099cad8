/*
 * Lets the user pick a Subversion revision in a modal form and hands it back as text: a keyword, a
 * number or a date in braces. The constructor builds one set of radio buttons and ends by loading
 * the current text into them. Result reads the choice back, and the OK button asks it whether
 * there is anything to accept. GetRevision gives back the text it received unless the form is
 * confirmed.
 */
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/Subversion/Dialogs/Dialogs.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

struct TKeyword {
  StringView Word, Caption;
};

constexpr TKeyword Keywords[] = {
    {u"HEAD", u"HEAD revision in repository"},
    {u"BASE", u"BASE revision of working copy"},
    {u"COMMITTED", u"COMMITTED: Last changed revision at or before base"},
    {u"PREV", u"PREV revision just before committed"},
};

/// The date of "{yyyy-mm-dd}" as "yyyy-mm-dd", if it is one.
std::optional<String> DateIn(StringView text) {
  static const TRegularExpression date(u"{(\\d\\d\\d\\d)-(\\d\\d)-(\\d\\d)}");
  const TMatch match = date.Match(text);
  if (!match.Success) return std::nullopt;
  const auto part = [&](int group) { return static_cast<int>(StrToInt(match.Groups()[group].Value)); };
  // The pattern lets {2023-02-30} through, so the parts must also form a real date; Load then
  // shows such a text in the number field.
  if (!TryEncodeDateTime({.Year = part(1), .Month = part(2), .Day = part(3)})) return std::nullopt;
  return match.Value.substr(1, 10);
}

class TSubversionRevisionDialog final : public TForm {
 public:
  explicit TSubversionRevisionDialog(StringView current) {
    Caption = u"Select Revision";
    TGroup& choices = Add<TGroup>();
    for (const TKeyword& keyword : Keywords) {
      TCheck& radio = choices.Add<TCheck>(keyword.Caption, TCheck::TStyle::Radio);
      FKeywords.push_back(&radio);
      // The number row goes right after HEAD, so it appears second. This first pass also sets
      // FRevision, which the joining of the radio buttons below needs.
      if (&keyword == &Keywords[0]) {
        TGroup& row = choices.AddRow();
        FRevision = &row.Add<TCheck>(u"Revision", TCheck::TStyle::Radio);
        FNumber = &row.Add<TEdit>();
        FNumber->Name = u"Number";
      }
    }
    TGroup& row = choices.AddRow();
    FDate = &row.Add<TCheck>(u"Date", TCheck::TStyle::Radio);
    FDay = &row.Add<TEdit>({}, TEdit::TStyle::Date);
    FDay->Name = u"Day";
    for (TCheck* radio : FKeywords) radio->JoinRadios(*FRevision);
    FDate->JoinRadios(*FRevision);
    FNumber->EnableWhen([this] { return FRevision->IsChecked(); });
    FDay->EnableWhen([this] { return FDate->IsChecked(); });
    AddDialogButtons().Find(u"OK").EnableWhen([this] { return !Result().empty(); });
    Load(current);
  }

  /// Empty while it is no revision.
  String Result() const {
    // FKeywords is filled in the order of Keywords, so one index serves both.
    for (size_t index = 0; index < FKeywords.size(); ++index) {
      if (FKeywords[index]->IsChecked()) return String(Keywords[index].Word);
    }
    // Text that is not blank passes unchanged, because Load puts whatever it does not recognize
    // into this field.
    if (FRevision->IsChecked()) return Trim(FNumber->GetText()).empty() ? String() : FNumber->GetText();
    if (FDate->IsChecked() && !FDay->GetText().empty()) return u"{" + FDay->GetText() + u"}";
    return {};
  }

 private:
  void Load(StringView current) {
    // Case and outer blanks do not matter for a keyword: " head " selects HEAD.
    const String word = UpperCase(Trim(current));
    for (size_t index = 0; index < FKeywords.size(); ++index) {
      if (word == Keywords[index].Word) return FKeywords[index]->SetChecked(true);
    }
    if (const std::optional<String> date = DateIn(current)) {
      FDate->SetChecked(true);
      FDay->SetText(*date);
    } else {
      FRevision->SetChecked(true);
      FNumber->SetText(current);
    }
  }

  std::vector<TCheck*> FKeywords;
  TCheck *FRevision, *FDate;
  TEdit *FNumber, *FDay;
};

}  // namespace

String GetRevision(StringView current) {
  const auto form = New<TSubversionRevisionDialog>(current);
  if (form->ShowModal() != TModalResult::Ok) return String(current);
  return form->Result();
}

}  // namespace Norvik::SubversionPackage
