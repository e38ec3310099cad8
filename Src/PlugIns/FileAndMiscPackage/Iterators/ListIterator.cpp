/*
 * Steps through a list kept in the action itself, divided at line breaks, tabs or a custom
 * separator. BeforeFirstIteration gets the items from ExpandItemList, drops the empty ones if
 * asked, and gives the rest to the list-backed base, which serves the iterations. Expansion comes
 * before division, so one variable can supply several items.
 */
#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"
#include "PlugIns/FileAndMiscPackage/Iterators/ListSeparator.h"

namespace Norvik::FilePackage {
namespace {

class TCZListIterator final : public TListBackedIterator {
  CZ_CLASS(TCZListIterator, TListBackedIterator)
 public:
  TStringList ListOfItems;
  bool SkipBlankLines{true};
  TCZListSeparator ListSeparator{TCZListSeparator::lsCRLF};
  // Read only for lsCharacter. It is expanded first and then handed whole to Split.
  String SeparatorChar{u","};

  String GetFormattedDescription() const override {
    return GetActionName() + u" [Iterator variable: " + CZVariable + u"]";
  }

 protected:
  bool BeforeFirstIteration() override;

 private:
  std::optional<std::vector<Os::TTracedText>> ExpandItemList();
};

void TCZListIterator::Describe(TClassBuilder<TCZListIterator>& self) {
  using T = TCZListIterator;
  self.StoredAs(u"action.text.iterate")
      .Action({.Name = u"List Iterator", .HelpTopic = 3140, .QuickHelp = u"Plugins\\ListIterator.html"});
  CZ_PROPERTY(self, ListOfItems).Caption(u"Item List").Help(u"The list of items to iterate over");
  self.Property(u"ItemCount", &T::GetIterationCount).Hidden();
  self.Property(u"ItemIndex", &T::GetCurrentIteration).Hidden();
  CZ_PROPERTY(self, SkipBlankLines)
      .Caption(u"Skip blank lines")
      .Help(u"Blank items will be skipped if this option is checked");
  CZ_PROPERTY(self, ListSeparator).Caption(u"Separator").Help(u"The character that separates each item in the list");
  CZ_PROPERTY(self, SeparatorChar)
      .Caption(u"Custom separator")
      .Help(u"The character that separates each item in the list if Separator property is set to IsCharacter");
}

bool TCZListIterator::BeforeFirstIteration() {
  SendMessage(u"Setting items...");
  std::optional<std::vector<Os::TTracedText>> items = ExpandItemList();
  // No value means that an expansion failed; an empty list is a valid result and passes.
  if (!items) throw EIteratorException(u"Error while searching for items : Failed to expand list of items.");
  // Nothing is trimmed, so an item made of spaces stays. This must come before SetItems, so that
  // the count leaves out the dropped items.
  if (SkipBlankLines) std::erase_if(*items, [](const Os::TTracedText& item) { return item.empty(); });
  SetItems(*items);
  SendMessage(Format(u"Found %d Items", Items().size()));
  return true;
}

std::optional<std::vector<Os::TTracedText>> TCZListIterator::ExpandItemList() {
  // Only the custom separator can fail to expand. For lsCRLF the value merely passes the check
  // below, as Lines does the division.
  const std::optional<String> separator = ListSeparator == TCZListSeparator::lsCRLF ? String(LineBreak)
                                          : ListSeparator == TCZListSeparator::lsTab
                                              ? u"\t"
                                              : TryExpandExpression(u"Custom Separator", SeparatorChar);
  if (!separator) return {};
  // The whole list is expanded once, and each item keeps the record of where it stands in it: a separator that a
  // value gave splits it too, and no child gets "/etc/hosts" from "%Out%/etc/hosts".
  Os::TTracedText text;
  try {
    // The lines become one text, so with "," as separator the lines "a,b" and "c" give two items:
    // "a", and "b" with a line break and "c".
    text = ExpandTraced(Join(ListOfItems.Lines(), LineBreak));
  } catch (const std::exception& error) {
    SendMessage(u"Error expanding Item List : " + ExceptionMessage(error), Error);
    return {};
  }
  std::vector<Os::TTracedText> items;
  if (ListSeparator == TCZListSeparator::lsCRLF) {
    items = text.Lines();
  } else {
    // An item keeps its line breaks, and a final separator starts no further one.
    items = text.Split(*separator);
    // "a,b," gives "a" and "b", while "a,," keeps one empty item after "a", because only one is
    // removed.
    if (!items.empty() && items.back().empty() && !text.empty()) items.pop_back();
    // An empty text means no items, even when blank ones are kept.
    if (text.empty()) items.clear();
  }
  return items;
}

}  // namespace

const TClassInfo& ListIterator() { return TCZListIterator::Class(); }

}  // namespace Norvik::FilePackage
