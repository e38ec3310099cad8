/*
 * Builds the controls of a page and ties them to properties through bindings, each of which shows
 * a stored value, takes a value back from the control and supplies a sample value. New controls go
 * into the group `FCurrent`: `Section` sets it for what follows, and `Within` switches it for the
 * length of a callback. A property's kind is checked before it is bound, and where a method tests
 * for an empty property name, the control stays unbound. Controls that may not give back exactly
 * what they were shown are bound through `BindLossy`.
 */
#include "Core/Pages/PageBuilder.h"

#include "Core/Classes/ValueTraits.h"
#include "Core/Pages/DesignUtils.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using namespace Ui;
using TStyle = TEdit::TStyle;

constexpr TSet<TTypeKind> TextKinds{TTypeKind::Text, TTypeKind::Variant, TTypeKind::Character};
constexpr TSet<TTypeKind> ListKinds{TTypeKind::Text, TTypeKind::Strings};
constexpr TSet<TTypeKind> ChoiceKinds{TTypeKind::Enumeration, TTypeKind::Integer, TTypeKind::Int64, TTypeKind::Boolean,
                                      TTypeKind::Text};

// Gives a text other than the stored one, so a stored "Sample" is answered with "Other".
Variant SampleText(const Variant& stored) { return stored.AsString() == u"Sample" ? u"Other" : u"Sample"; }
// Lines of the form name=value suit the two-column table as well as a plain list.
Variant SampleLines(const Variant&) { return u"First=1\r\nSecond=2\r\n"; }

bool IsSameValue(const Variant& left, const Variant& right) { return SameText(left.AsString(), right.AsString()); }

/// Nothing for what differs from the stored value only in case.
std::optional<Variant> IfAnother(const std::optional<Variant>& chosen, const Variant& stored) {
  return chosen && !IsSameValue(*chosen, stored) ? chosen : std::nullopt;
}

template <class Control>
TBinding TextBinding(Control& control, StringView property) {
  return {String(property), [&](const Variant& stored) { control.SetText(stored.AsString()); },
          [&](const Variant& stored) {
            // An unchanged text returns the stored variant itself, which keeps its type: a stored
            // number 5 shows as "5" and does not come back as a text.
            return control.GetText() == stored.AsString() ? stored : Variant(control.GetText());
          },
          SampleText};
}

void ShowNameValues(TTable& table, StringView text) {
  table.SetLines({});
  for (const String& line : SplitLines(text)) {
    // Only the first "=" separates: "a=b=c" becomes "a" and "b=c". A line without one is all name,
    // with an empty value.
    const size_t separator = line.find(u'=');
    table.AddRow({line.substr(0, separator), separator == String::npos ? String() : line.substr(separator + 1)});
  }
}

String NameValuesOf(const TTable& table) {
  TStringList lines;
  for (const TRow& row : table.Rows) {
    // Rows with both cells empty are dropped. A stored line "a" comes back as "a=", which is one
    // reason why the table is bound as lossy.
    if (!row.Text(0).empty() || !row.Text(1).empty()) lines.Add(row.Text(0) + u"=" + row.Text(1));
  }
  return lines.GetText();
}

}  // namespace

template <class T, class... Options>
T& TPageBuilder::Add(StringView caption, StringView property, Options... options) {
  T& control = FCurrent->Add<T>(caption, options...);
  // `Radio` finds the earlier buttons of a property by this name.
  control.Name = property;
  return control;
}

void TPageBuilder::BindLossy(TBinding binding) {
  // Shared by the two functions below, and by any copies of them: what the control gave back right
  // after it was shown is the measure of a change.
  const auto shown = std::make_shared<std::optional<Variant>>();
  Bind({binding.Path,
        [=](const Variant& stored) {
          binding.Show(stored);
          *shown = binding.Take(stored);
        },
        [=](const Variant& stored) {
          std::optional<Variant> value = binding.Take(stored);
          // The value taken becomes the new measure. A control that gave A when shown and gives B
          // after an edit returns B once, then nothing until it changes again.
          return std::exchange(*shown, value) == value ? std::nullopt : value;
        },
        binding.Sample});
}

TGroup& TPageBuilder::Section(StringView heading) { return *(FCurrent = &Controls().Add<TGroup>(heading)); }

TGroup& TPageBuilder::Within(TGroup& group, const std::function<void()>& describe) {
  // The outer group comes back even when `describe` throws, so later controls do not land in the
  // inner one.
  const Finally leave([this, outer = std::exchange(FCurrent, &group)] { FCurrent = outer; });
  describe();
  return group;
}

TGroup& TPageBuilder::Group(StringView heading, const std::function<void()>& describe) {
  return Within(FCurrent->Add<TGroup>(heading), describe);
}

TGroup& TPageBuilder::Row(const std::function<void()>& describe) { return Within(FCurrent->AddRow(), describe); }

TLabel& TPageBuilder::Label(StringView text) { return FCurrent->Add<TLabel>(text); }

TLabel& TPageBuilder::Note(StringView text) {
  TLabel& label = Label(text);
  label.Color = Gray;
  return label;
}

TButton& TPageBuilder::Button(StringView caption, std::function<void()> onClick) {
  return AddButton(*FCurrent, caption, std::move(onClick));
}

TEdit& TPageBuilder::Edit(StringView caption, StringView property, TStyle style) {
  TEdit& edit = Add<TEdit>(caption, property, style);
  if (property.empty()) return edit;
  const TTypeKind kind = RequireProperty(property, style == TStyle::Lines ? ListKinds : TextKinds).Type.Kind;
  TBinding binding = TextBinding(edit, property);
  if (style == TStyle::Lines) binding.Sample = SampleLines;
  // A character property has room for a single character, so the longer sample text would not fit.
  if (kind == TTypeKind::Character) binding.Sample = [](const Variant&) { return u"#"; };
  Bind(std::move(binding));
  return edit;
}

TEdit& TPageBuilder::Text(StringView caption, StringView property) { return Edit(caption, property, TStyle::Line); }

TEdit& TPageBuilder::Password(StringView caption, StringView property) {
  return Edit(caption, property, TStyle::Password);
}

TEdit& TPageBuilder::Lines(StringView caption, StringView property) { return Edit(caption, property, TStyle::Lines); }

TEdit& TPageBuilder::Moment(StringView caption, StringView property, TStyle style) {
  TEdit& edit = Add<TEdit>(caption, property, style);
  if (property.empty()) return edit;
  RequireProperty(property, {TTypeKind::Float});
  const auto textOf = style == TStyle::Date ? DateToStr : TimeToStr;
  Bind({String(property), [&edit, textOf](const Variant& stored) { edit.SetText(textOf(stored.AsDateTime())); },
        [&edit, textOf](const Variant& stored) -> std::optional<Variant> {
          const TDateTime before = stored.AsDateTime();
          // A date text leaves out the time, and the reverse. With the text untouched nothing is
          // returned, so the stored moment is not rebuilt from its shortened form.
          if (edit.GetText() == textOf(before)) return std::nullopt;
          const bool isDate = edit.Style == TStyle::Date;
          const TDateTime typed = StrToDateTime(edit.GetText());
          // Only the half this field shows is replaced. With 3 February 04:05 stored, typing 7
          // March into a date field gives 7 March 04:05, so a date and a time field can share one
          // property.
          return isDate ? CombineDateAndTime(typed, before) : CombineDateAndTime(before, typed);
        },
        [](const Variant&) {
          return EncodeDateTime({2001, 2, 3, 4, 5, 6});
        }});
  return edit;
}

TEdit& TPageBuilder::Date(StringView caption, StringView property) { return Moment(caption, property, TStyle::Date); }

TEdit& TPageBuilder::Time(StringView caption, StringView property) { return Moment(caption, property, TStyle::Time); }

TEdit& TPageBuilder::File(StringView caption, StringView property, const TBrowseOptions& options) {
  TEdit& edit = Text(caption, property);
  AddFileButton(edit, options);
  return edit;
}

TEdit& TPageBuilder::Folder(StringView caption, StringView property, StringView title) {
  TEdit& edit = Text(caption, property);
  AddFolderButton(edit, title);
  return edit;
}

TButton& TPageBuilder::AddFileButton(TEdit& edit, const TBrowseOptions& options) {
  // The options hold views, and the click comes after this call has returned, so the dialog keeps
  // its own strings. The handler also uses the builder and the edit, which must both still exist
  // then.
  const TFileDialog dialog{options.Kind, String(options.Title), String(options.Filter), String(options.DefaultExt)};
  return edit.AddButton(u"File...", u"Browse for File", [this, &edit, dialog] {
    if (const auto name = TUIFunctions::Browse(Expander(), edit.GetText(), dialog)) edit.Type(*name);
  });
}

TButton& TPageBuilder::AddFolderButton(TEdit& edit, StringView title) {
  // The title is copied for the same reason as the strings of the file dialog.
  return edit.AddButton(u"Folder...", u"Browse for Folder", [this, &edit, title = String(title)] {
    if (String folder; TUIFunctions::BrowseForDirectory(Expander(), edit.GetText(), folder, title)) edit.Type(folder);
  });
}

TNumber& TPageBuilder::Number(StringView caption, StringView property, int64_t min, int64_t max) {
  TNumber& number = Add<TNumber>(caption, property);
  number.Min = min;
  number.Max = max;
  if (property.empty()) return number;
  const auto [least, most] =
      IntegerRange(RequireProperty(property, {TTypeKind::Integer, TTypeKind::Int64}).Type.VarType);
  // The caller's limits are narrowed to what the property's type can hold: 0 to 100000 on a type
  // that ends at 32767 becomes 0 to 32767.
  number.Min = std::max(min, least);
  number.Max = std::min(max, most);
  // Bound as lossy, so that whatever the control makes of a stored number outside its limits does
  // not count as an edit.
  BindLossy({String(property), [&](const Variant& stored) { number.SetValue(stored.AsInt64()); },
             [&](const Variant&) { return number.GetValue(); },
             [&](const Variant& stored) {
               // With limits 1 to 10, a stored 5 gives 6, while 10 and 0 both give 1. Comparing
               // before adding also keeps the sum from overflowing at the largest number.
               return stored.AsInt64() < number.Max ? std::max(stored.AsInt64() + 1, number.Min) : number.Min;
             }});
  return number;
}

TCheck& TPageBuilder::Box(StringView caption, StringView property, bool valueWhenChecked) {
  TCheck& box = Add<TCheck>(caption, property);
  if (property.empty()) return box;
  RequireProperty(property, {TTypeKind::Boolean});
  // Comparing with `valueWhenChecked` serves both directions. For `CheckNot` it is false: a stored
  // false ticks the box, and a ticked box gives false again.
  Bind({String(property), [=, &box](const Variant& stored) { box.SetChecked(stored.AsBoolean() == valueWhenChecked); },
        [=, &box](const Variant&) { return box.IsChecked() == valueWhenChecked; },
        [](const Variant& stored) { return !stored.AsBoolean(); }});
  return box;
}

TCheck& TPageBuilder::Check(StringView caption, StringView property) { return Box(caption, property, true); }

TCheck& TPageBuilder::CheckNot(StringView caption, StringView property) { return Box(caption, property, false); }

TCheck& TPageBuilder::Member(StringView caption, StringView property, const TEnumInfo& type, int ordinal) {
  if (RequireProperty(property, {TTypeKind::Set}).Type.Enum->TypeName() != type.TypeName()) {
    throw Error(property + u" is no set of " + type.TypeName());
  }
  // The member's name is part of the control's name, so the boxes of one set can be told apart.
  TCheck& box = Add<TCheck>(caption, property + u"." + type.NameOf(ordinal));
  const int64_t bit = int64_t{1} << ordinal;
  Bind({String(property), [&box, bit](const Variant& stored) { box.SetChecked(stored.AsInt64() & bit); },
        [&box, bit](const Variant& stored) { return (stored.AsInt64() & ~bit) | (box.IsChecked() ? bit : 0); },
        [bit](const Variant& stored) { return stored.AsInt64() ^ bit; }});
  return box;
}

std::vector<TItem> TPageBuilder::WithValues(StringView property, std::vector<TItem> items) {
  if (property.empty()) return items;
  const TTypeInfo& type = RequireProperty(property, ChoiceKinds).Type;
  // An empty list stands for all names of the enumeration. Items the caller passes are kept as
  // they are.
  if (items.empty() && type.Enum) {
    for (const StringView name : type.Enum->Names()) items.emplace_back(String(name));
  }
  for (int32_t position = 0; TItem & item : items) {
    // Positions count every item, including those with a value of their own: for an integer
    // property, three items of which only the second has a value, 7, get 0, 7 and 2.
    if (item.Value.IsEmpty()) item.Value = type.Kind == TTypeKind::Text ? Variant(item.Text) : Variant(position);
    // Brought to the property's own type, so that comparing with the stored value works: for a
    // boolean property, position 1 becomes true.
    item.Value = item.Value.ConvertTo(type.VarType);
    ++position;
  }
  return items;
}

TChoice& TPageBuilder::Choice(StringView caption, StringView property, std::vector<TItem> items) {
  TChoice& choice = Add<TChoice>(caption, property);
  choice.SetItems(WithValues(property, std::move(items)));
  if (property.empty()) return choice;
  Bind({String(property), [&](const Variant& stored) { choice.SetValue(stored); },
        [&](const Variant& stored) { return IfAnother(choice.GetValue(), stored); },
        [&](const Variant& stored) {
          // The first item that differs from the stored value serves as the sample. If there is
          // none, the stored value has to do.
          for (const TItem& item : choice.Items()) {
            if (!IsSameValue(item.Value, stored)) return item.Value;
          }
          return stored;
        }});
  return choice;
}

// The items are only suggestions here, as any text can be typed. So the text is bound, not an
// item's value, and the property must be a text.
TChoice& TPageBuilder::Combo(StringView caption, StringView property, std::vector<TItem> items) {
  TChoice& choice = Add<TChoice>(caption, property);
  choice.Editable = true;
  choice.SetItems(std::move(items));
  if (property.empty()) return choice;
  RequireProperty(property, {TTypeKind::Text});
  Bind(TextBinding(choice, property));
  return choice;
}

TChoice& TPageBuilder::Variable(StringView caption, StringView property, TVariableFilter filter) {
  TChoice& choice = Combo(caption, property);
  // Run once now and again whenever `OnVariableChanged` fires, so the choice must live as long as
  // that event can call it. The expander is used without a test for null, unlike in the browse
  // buttons.
  const auto fill = [this, &choice, filter] {
    std::vector<TItem> names;
    for (const TListedVariable& variable : Expander()->GetVariablesList(filter)) names.emplace_back(variable.Name);
    choice.SetItems(std::move(names));
  };
  fill();
  OnVariableChanged += fill;
  return choice;
}

THostSlot<TFileSetNamesMethod> FileSetNamesMethod;

TChoice& TPageBuilder::FileSet(StringView caption, StringView property) {
  // The empty item lets the user choose no file set, and it is the only one when the host has
  // supplied no function.
  std::vector<TItem> names{u""};
  if (const TFileSetNamesMethod fileSetNames = FileSetNamesMethod.Get()) {
    for (String& name : fileSetNames()) names.emplace_back(std::move(name));
  }
  return Choice(caption, property, std::move(names));
}

TCheck& TPageBuilder::Radio(StringView property, TItem item) {
  // The item is numbered in a list of its own, so without a value it gets position 0 unless the
  // property is a text. `Radios` avoids this by giving its items their values beforehand.
  const Variant value = WithValues(property, {item}).front().Value;
  // Looked up before the new button is added, since that one gets the same name and the first
  // button would otherwise find itself.
  TCheck* first = Controls().TryFind<TCheck>(property);
  TCheck& radio = Add<TCheck>(item.Text, property, TCheck::TStyle::Radio);
  if (property.empty()) return radio;
  if (first) radio.JoinRadios(*first);
  Bind({String(property), [&radio, value](const Variant& stored) { radio.SetChecked(IsSameValue(stored, value)); },
        [&radio, value](const Variant& stored) { return radio.IsChecked() ? IfAnother(value, stored) : std::nullopt; },
        [value](const Variant&) { return value; }});
  return radio;
}

TGroup& TPageBuilder::Radios(StringView heading, StringView property, std::vector<TItem> items) {
  return Group(heading, [&] {
    TCheck* previous = nullptr;
    for (const TItem& item : WithValues(property, std::move(items))) {
      TCheck& radio = Radio(property, item);
      // Without a property, `Radio` returns before it joins anything, so the buttons are linked
      // here, each to the one before.
      if (previous && property.empty()) radio.JoinRadios(*previous);
      previous = &radio;
    }
  });
}

TTable& TPageBuilder::List(StringView caption, StringView property) {
  TTable& table = Add<TTable>(caption, property);
  if (property.empty()) return table;
  RequireProperty(property, ListKinds);
  // A text without a final line break may come back with one, and that alone must not count as an
  // edit.
  BindLossy({String(property), [&](const Variant& stored) { table.SetLines(TStringList::FromText(stored.Text())); },
             [&](const Variant&) { return table.GetLines().GetText(); }, SampleLines});
  return table;
}

TTable& TPageBuilder::NameValues(StringView caption, StringView property, StringView nameTitle, StringView valueTitle) {
  TTable& table = Add<TTable>(caption, property);
  table.Columns = {{String(nameTitle), TCellKind::Text}, {String(valueTitle), TCellKind::Text}};
  // The buttons are added before the test for an empty property, so an unbound table has them too.
  // A new row is selected at once, and deleting needs a selected row.
  Row([&] {
    Button(u"Add", [&] { table.SetIndex(table.AddRow({})); });
    EnabledWhen(Button(u"Delete", [&] { table.DeleteSelected(); }), [&] { return table.GetIndex() >= 0; });
  });
  if (property.empty()) return table;
  RequireProperty(property, ListKinds);
  BindLossy({String(property), [&](const Variant& stored) { ShowNameValues(table, stored.Text()); },
             [&](const Variant&) { return NameValuesOf(table); }, SampleLines});
  return table;
}

void TPageBuilder::EnabledWhen(TControl& control, std::function<bool()> condition) {
  control.EnableWhen(std::move(condition));
}

// The box is held by reference and read whenever the condition is evaluated, so it must outlive
// the control that depends on it.
void TPageBuilder::EnabledWhen(TControl& control, TCheck& checked) {
  EnabledWhen(control, [&checked] { return checked.IsChecked(); });
}

}  // namespace Norvik::Core
