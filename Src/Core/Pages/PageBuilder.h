#pragma once

// A page is a function. Each line makes a control and binds it to a property through the reflection table:
//
//     void DescribeDetailsPage(TPageBuilder& page) {
//       page.Name(u"Details");
//       page.File(u"Filename", u"TextFileName", {.Title = u"Select File", .Filter = TextFiles});
//       page.Variable(u"Variable", u"VariableName");
//     }
//
//     ActionService()->RegisterPropertyPages(TReadFileAction::Class(), {DescribeDetailsPage});
//
// A property that is unknown or of the wrong type raises `EPageError`. "Child.Name" is a property of a child object,
// and an empty name leaves the control unbound. A stored value that a control cannot show is kept until it is edited.

#include "Core/Pages/PropertyPage.h"
#include "Core/Utils/HostSlot.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Table.h"

namespace Norvik::Core {

inline constexpr StringView AllFiles = u"All Files(*.*)|*.*";
inline constexpr StringView TextFiles = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

/// The names of the file sets of the project that is being edited, for `TPageBuilder::FileSet`. The file sets lie above
/// the pages, and set it when they are registered.
using TFileSetNamesMethod = std::function<std::vector<String>()>;
extern THostSlot<TFileSetNamesMethod> FileSetNamesMethod;

struct TBrowseOptions {
  StringView Title{u"Select File"};
  StringView Filter{AllFiles};
  StringView DefaultExt;
  Ui::TFileDialog::TKind Kind{Ui::TFileDialog::TKind::Open};
};

class TPageBuilder final : public TPropertyPage {
 public:
  TPageBuilder(TPageOwner& owner, TPersistent& subject, Ui::TGroup& controls)
      : TPropertyPage(owner, subject, controls), FCurrent(&controls) {}

  /// The caption of the tab.
  void Name(StringView name) { Controls().Caption = name; }

  // Layout

  /// Puts what follows under a heading, up to the next section.
  Ui::TGroup& Section(StringView heading);
  /// Put what `describe` adds below each other, or side by side.
  Ui::TGroup& Group(StringView heading, const std::function<void()>& describe);
  Ui::TGroup& Row(const std::function<void()>& describe);
  /// Where the next control goes.
  Ui::TGroup& Current() { return *FCurrent; }

  Ui::TLabel& Label(StringView text);
  /// A gray remark.
  Ui::TLabel& Note(StringView text);
  Ui::TButton& Button(StringView caption, std::function<void()> onClick);

  // Texts

  Ui::TEdit& Text(StringView caption, StringView property);
  Ui::TEdit& Password(StringView caption, StringView property);
  /// A text of several lines, or a string list.
  Ui::TEdit& Lines(StringView caption, StringView property);
  /// These two each edit their part of a date-time.
  Ui::TEdit& Date(StringView caption, StringView property);
  Ui::TEdit& Time(StringView caption, StringView property);

  /// A text with a button. The dialog starts at the expanded text.
  Ui::TEdit& File(StringView caption, StringView property, const TBrowseOptions& options = {});
  Ui::TEdit& Folder(StringView caption, StringView property, StringView title = u"Select Directory");
  Ui::TButton& AddFileButton(Ui::TEdit& edit, const TBrowseOptions& options = {});
  Ui::TButton& AddFolderButton(Ui::TEdit& edit, StringView title = u"Select Directory");

  // Numbers and Booleans

  /// The range is cut to that of the property's type.
  Ui::TNumber& Number(StringView caption, StringView property, int64_t min = INT64_MIN, int64_t max = INT64_MAX);
  Ui::TCheck& Check(StringView caption, StringView property);
  /// A box that is checked while the property is false.
  Ui::TCheck& CheckNot(StringView caption, StringView property);
  /// A box for one member of a set.
  template <NamedEnum E>
  Ui::TCheck& Member(StringView caption, StringView property, E member) {
    return Member(caption, property, EnumInfo<E>(), static_cast<int>(member));
  }

  // Choices, of an enumeration, an integer, a Boolean or a text. An item without a value stands for its position, or in
  // a text for itself.

  /// Without items, an enumeration offers the names of its values.
  Ui::TChoice& Choice(StringView caption, StringView property, std::vector<Ui::TItem> items = {});
  /// A text, with suggestions.
  Ui::TChoice& Combo(StringView caption, StringView property, std::vector<Ui::TItem> items = {});
  /// A text, with the names of the variables as suggestions.
  Ui::TChoice& Variable(StringView caption, StringView property, TVariableFilter filter = {.EditableOnly = true});
  /// The names of the project's file sets, after a blank item.
  Ui::TChoice& FileSet(StringView caption, StringView property);
  /// One radio button, which is checked while the property has the item's value. Those of a property form a set.
  Ui::TCheck& Radio(StringView property, Ui::TItem item);
  Ui::TGroup& Radios(StringView heading, StringView property, std::vector<Ui::TItem> items);

  // Lists

  /// A string list, or a text of lines, as a list box. Its buttons are the page's to add.
  Ui::TTable& List(StringView caption, StringView property);
  /// "name=value" lines as a grid, with buttons to add and delete a row. Blank rows are dropped.
  Ui::TTable& NameValues(StringView caption, StringView property, StringView nameTitle = u"Name",
                         StringView valueTitle = u"Value");

  // Dependencies

  /// Runs after every event.
  void OnUpdate(std::function<void()> handler) { Controls().OnUpdate += std::move(handler); }
  void EnabledWhen(Ui::TControl& control, std::function<bool()> condition);
  void EnabledWhen(Ui::TControl& control, Ui::TCheck& checked);

 private:
  template <class T, class... Options>
  T& Add(StringView caption, StringView property, Options... options);
  Ui::TGroup& Within(Ui::TGroup& group, const std::function<void()>& describe);
  Ui::TEdit& Edit(StringView caption, StringView property, Ui::TEdit::TStyle style);
  Ui::TEdit& Moment(StringView caption, StringView property, Ui::TEdit::TStyle style);
  Ui::TCheck& Box(StringView caption, StringView property, bool valueWhenChecked);
  Ui::TCheck& Member(StringView caption, StringView property, const TEnumInfo& type, int ordinal);
  std::vector<Ui::TItem> WithValues(StringView property, std::vector<Ui::TItem> items);
  /// For controls that cannot show every value: the property stays as it is while they show what they were given.
  void BindLossy(TBinding binding);

  Ui::TGroup* FCurrent;
};

}  // namespace Norvik::Core
