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
  String SeparatorChar{u","};

  String GetFormattedDescription() const override {
    return GetActionName() + u" [Iterator variable: " + CZVariable + u"]";
  }

 protected:
  bool BeforeFirstIteration() override;

 private:
  std::optional<std::vector<String>> ExpandItemList();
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
  std::optional<std::vector<String>> items = ExpandItemList();
  if (!items) throw EIteratorException(u"Error while searching for items : Failed to expand list of items.");
  if (SkipBlankLines) std::erase(*items, String());
  SetItems(std::move(*items));
  SendMessage(Format(u"Found %d Items", Items().size()));
  return true;
}

std::optional<std::vector<String>> TCZListIterator::ExpandItemList() {
  const std::optional<String> separator = ListSeparator == TCZListSeparator::lsCRLF ? String(LineBreak)
                                          : ListSeparator == TCZListSeparator::lsTab
                                              ? u"\t"
                                              : TryExpandExpression(u"Custom Separator", SeparatorChar);
  if (!separator) return {};
  // Each item is judged as it was written, so that no child gets "/etc/hosts" from "%Out%/etc/hosts".
  std::optional<String> text;
  try {
    text = ExpandItems(Join(ListOfItems.Lines(), LineBreak), *separator);
  } catch (const EIteratorException&) {
    throw;
  } catch (const std::exception& error) {
    SendMessage(u"Error expanding Item List : " + ExceptionMessage(error), Error);
    return {};
  }
  if (ListSeparator == TCZListSeparator::lsCRLF) return SplitLines(*text);

  // An item keeps its line breaks, and a final separator starts no further one.
  std::vector<String> items;
  for (size_t start = 0; start < text->size();) {
    const size_t end = std::min(text->find(*separator, start), text->size());
    items.push_back(text->substr(start, end - start));
    start = end + separator->size();
  }
  return items;
}

}  // namespace

const TClassInfo& ListIterator() { return TCZListIterator::Class(); }

}  // namespace Norvik::FilePackage
