#include "PlugIns/HelpAndManualPackage/Builds/IncludeOptions.h"

#include "Platform/Rtl/Convert.h"
#include "PlugIns/HelpAndManualPackage/Builds/SkinOptions.h"

namespace Norvik::HelpAndManualPackage {
namespace {

struct TMaskItem {
  StringView Text;
  int Bit;
};

constexpr TMaskItem MaskItems[] = {
    {u"Microsoft Help 2.0", 2},
    {u"HTML Help", 4},
    {u"WinHelp", 8},
    {u"Browser Help", 16},
    {u"Print Manual", 32},
    {u"PDF Export", 64},
    {u"EBook", 128},
    {u"Demo Build", 256},
    {u"Docx", 512},
    {u"User Defined 1", 8192},
    {u"User Defined 2", 16384},
    {u"User Defined 3", 32768},
    {u"User Defined 4", 65536},
};

struct TCodeItem {
  StringView Text, Code;
};

constexpr TCodeItem CodeItems[THMOptionsFrame::FixedCodes] = {
    {u"Microsoft Help 2.0", u"HXS"}, {u"HTML Help", u"CHM"},      {u"WinHelp", u"HLP"},
    {u"Browser Help", u"HTML"},      {u"Print Manual", u"RTF"},   {u"PDF Export", u"PDF"},
    {u"eWriter Exe", u"EBOOK"},      {u"eWriter eBook", u"EPUB"}, {u"Docx Help", u"DOCX"},
};

}  // namespace

void THMOptionsFrame::SetMode(TListMode mode) {
  FMode = mode;
  FTable.Rows.clear();
  if (mode == TListMode::Mask) {
    for (const TMaskItem& item : MaskItems) FTable.AddRow({String(item.Text)});
    return;
  }
  for (const TCodeItem& item : CodeItems) FTable.AddRow({String(item.Text)});
  if (mode == TListMode::CodesAndSkins) {
    for (const TSkinOption& option : SkinOptions) FTable.AddRow({String(option.Name)});
  }
}

void THMOptionsFrame::SetOptions(int mask) {
  for (size_t index = 0; index < std::size(MaskItems); ++index)
    FTable.Cell(static_cast<int>(index)).Checked = (mask & MaskItems[index].Bit) != 0;
}

int THMOptionsFrame::GetOptions() const {
  int mask = 0;
  for (size_t index = 0; index < std::size(MaskItems); ++index) {
    if (FTable.Rows[index].Cells[0].Checked) mask += MaskItems[index].Bit;
  }
  return mask;
}

void THMOptionsFrame::SetStringOptions(StringView text) {
  for (Ui::TRow& row : FTable.Rows) row.Cells[0].Checked = false;
  for (const String& element : SplitAt(text, u',')) {
    const String upper = UpperCase(element);
    const auto code = std::ranges::find(CodeItems, StringView(upper), &TCodeItem::Code);
    if (code != std::end(CodeItems)) {
      FTable.Cell(static_cast<int>(code - std::begin(CodeItems))).Checked = true;
      continue;
    }
    const auto same =
        std::ranges::find_if(FTable.Rows, [&](const Ui::TRow& row) { return SameText(row.Text(), element); });
    if (same != FTable.Rows.end()) {
      same->Cells[0].Checked = true;
    } else {
      AddEx(upper, true);
    }
  }
}

String THMOptionsFrame::GetStringOptions() const {
  std::vector<String> parts;
  for (int index = 0; index < FTable.Count(); ++index) {
    if (!FTable.Rows[index].Cells[0].Checked) continue;
    parts.push_back(index < FixedCodes ? String(CodeItems[index].Code) : FTable.Rows[index].Text());
  }
  return Join(parts, u",");
}

int THMOptionsFrame::AddEx(StringView text, bool checked) {
  const int row = FTable.AddRow({String(text)});
  FTable.Cell(row).Checked = checked;
  return row;
}

bool THMOptionsFrame::CanRemove(int row) const { return FMode != TListMode::Mask && row >= FixedCodes; }

THMOptionsFrame& IncludeOptions(TPageBuilder& page, StringView caption, StringView property) {
  Ui::TTable& table = page.Current().Add<Ui::TTable>(caption);
  table.Name = property;
  table.Columns = {{{}, Ui::TCellKind::Check}};
  THMOptionsFrame& list = page.State<std::optional<THMOptionsFrame>>().emplace(table);
  list.SetMode(TListMode::Mask);

  Ui::TGroup& buttons = page.Row([&] {
    page.Button(u"&Add", [&table, &list] {
      String name;
      for (std::optional<String> answer;
           (answer = Ui::InputQuery(u"Add Custom Build", u"Custom Build Name", name)) && !answer->empty();) {
        name = *answer;
        const bool exists =
            std::ranges::any_of(table.Rows, [&](const Ui::TRow& row) { return SameText(row.Text(), name); });
        if (!exists) {
          table.SetIndex(list.AddEx(name, true));
          table.Edited = true;
          return;
        }
        Ui::ShowInformation(u"A Custom Build Named : " + name + u" - already exists!");
      }
    });
    Ui::TButton& remove = page.Button(u"&Remove", [&table] {
      table.DeleteRow(table.GetIndex());
      table.Edited = true;
    });
    page.EnabledWhen(remove, [&table, &list] { return table.GetIndex() >= 0 && list.CanRemove(table.GetIndex()); });
  });
  page.OnUpdate([&buttons, &list] { buttons.Visible = list.GetMode() != TListMode::Mask; });

  const bool isMask =
      page.RequireProperty(property, {TTypeKind::Integer, TTypeKind::Text}).Type.Kind == TTypeKind::Integer;
  const auto take = [&list, isMask](const Variant& stored) -> std::optional<Variant> {
    const Variant value = isMask ? Variant(list.GetOptions()) : Variant(list.GetStringOptions());
    return value.AsString() == stored.AsString() ? std::nullopt : std::optional(value);
  };
  page.Bind({String(property),
             [&list, isMask](const Variant& stored) {
               if (isMask) return list.SetOptions(stored.AsInteger());
               list.SetMode(list.GetMode());  // drops the custom builds of an earlier read
               list.SetStringOptions(stored.AsString());
             },
             take,
             [isMask](const Variant& stored) {
               // Another option that the list can show, in the order in which it gives them.
               if (isMask) return Variant(stored.AsInteger() ^ 2);
               return Variant(stored.AsString() == u"HXS" ? u"CHM" : u"HXS");
             }});
  return list;
}

}  // namespace Norvik::HelpAndManualPackage
