#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Languages.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {

Ui::TChoice& LocaleChoice(TPageBuilder& page, StringView caption, StringView property) {
  std::vector<Ui::TItem> items;
  for (const TLanguage& language : SystemLanguages()) items.emplace_back(language.Name, Variant(language.LocaleId));
  Ui::TChoice* choice = nullptr;
  page.Row([&] {
    choice = &page.Choice(caption, property, std::move(items));
    Ui::TLabel& id = page.Label({});
    id.Name = u"lblLocaleID";
    // With nothing chosen, the locale is still the stored one.
    const auto show = [&page, &id, choice, property = String(property)] {
      const std::optional<Variant> chosen = choice->GetValue();
      const Variant locale = chosen ? *chosen : TBoundProperty::Find(page.Subject(), property)->GetValue();
      id.Caption = u"$" + IntToHex(static_cast<uint64_t>(locale.AsInt64()) & 0xFFFF, 4);
    };
    choice->OnChange += show;
    page.OnRead += show;
  });
  return *choice;
}

}  // namespace Norvik::DelphiPackage
