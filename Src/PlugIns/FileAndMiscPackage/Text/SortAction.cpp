/*
 * Sorts or shuffles the lines of a file or a text list and puts the result in a variable. Execute
 * gets the text from its source, splits it into lines that carry their trace records, has the
 * lines checked, orders them and joins them again. The chosen sort type is an index into a table
 * of comparisons, which also supplies the wording for the log and the description.
 */
#include <algorithm>

#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Text/NaturalSort.h"
#include "PlugIns/FileAndMiscPackage/Common/Random.h"
#include "PlugIns/FileAndMiscPackage/Text/TextSourceAction.h"

namespace Norvik::FilePackage {
namespace {

// The values index Orders, so the two must be kept in the same order. stRandom stays last because
// it has no entry there.
CZ_ENUM(TCZSortType, stNatural, stASCII, stASCIICaseSensitive, stRandom);

struct TOrder {
  // Starts with a space because it is joined straight onto the direction, as in "in ascending
  // natural order".
  StringView Name;
  // Negative when the left text comes first, zero when the two are equal, positive otherwise.
  int (*Compare)(StringView, StringView);
};

/// By `TCZSortType`.
constexpr std::array<TOrder, 3> Orders{{
    {u" natural order", XPSortCompareStrings},
    {u" ASCII order", CompareAsciiText},
    {u" case sensitive ASCII order", [](StringView left, StringView right) { return left.compare(right); }},
}};

class TCZSortAction final : public TTextSourceAction {
  CZ_CLASS(TCZSortAction, TTextSourceAction)
 public:
  TCZSortType SortType{TCZSortType::stNatural};
  bool Ascending{true};

  String GetSortText() const {
    if (SortType == TCZSortType::stRandom) return u"randomly";
    return (Ascending ? u"in ascending" : u"in descending") + Order().Name;
  }
  String GetFormattedDescription() const override {
    // The doubled percent signs print as single ones, so a variable named Result shows as
    // %Result%.
    return Format(u"Sort %s %s, output to %%%s%%", UseFile ? u"file [" + FileName + u"]" : u"text list", GetSortText(),
                  OutVariable);
  }

 protected:
  bool Execute() override;

 private:
  // Not to be called for stRandom, whose index 3 lies past the three entries and makes at() throw.
  // Callers test for it first.
  const TOrder& Order() const { return Orders.at(static_cast<size_t>(SortType)); }
};

void TCZSortAction::Describe(TClassBuilder<TCZSortAction>& self) {
  self.StoredAs(u"action.text.sort")
      .Action({.Name = u"Sort Text List", .HelpTopic = 33000, .QuickHelp = u"Plugins\\SortText.html"});
  self.About(u"FileName").Caption(u"FileName");
  CZ_PROPERTY(self, SortType)
      .Caption(u"Sort Method")
      .Help(u"Choose the sorting algorithm.  Natural sorts like Explorer.");
  CZ_PROPERTY(self, Ascending).Caption(u"Ascending Order");
}

bool TCZSortAction::Execute() {
  if (OutVariable.empty()) return Fail(u"Output variable not set");
  // The list text is taken literally unless ExpandVars is set. That option plays no part for a
  // file, whose text is always treated as data.
  std::optional<Os::TTracedText> source = Os::TTracedText::Data(SourceText);
  std::optional<String> fileName;
  if (UseFile) {
    fileName = TryExpandExpression(u"FileName", FileName);
    if (!fileName) return false;
    source = Os::TTracedText::Data(Os::TFileReader::LoadFromFile(*fileName, Os::ReadBounds::TextFile));
  } else if (ExpandVars) {
    source = TryExpandTraced(u"Source Text", SourceText);
  }
  if (!source) return false;
  // Each line keeps the record of where it stood, so that any line may come first.
  std::vector<Os::TTracedText> lines = source->Lines();
  SendMessage(Format(u"Loaded text%s, %d lines found", UseFile ? u" from " + *fileName : String(), lines.size()));
  if (!TryGuardItems(lines)) return false;

  if (SortType == TCZSortType::stRandom) {
    std::ranges::shuffle(lines, RandomGenerator());
  } else {
    // Descending swaps the arguments and does not reverse the result, so equal lines keep their
    // given order both ways. If A and a compare equal, the lines b, A, a sort descending to b, A,
    // a.
    std::ranges::stable_sort(lines, [this, compare = Order().Compare](const auto& left, const auto& right) {
      return (Ascending ? compare(left.Text(), right.Text()) : compare(right.Text(), left.Text())) < 0;
    });
  }
  const Os::TTracedText sorted = Os::TTracedText::Join(lines, LineBreak);
  // Text from a file is stored as literal text; text from the list goes on with the records of its
  // pieces.
  if (UseFile) {
    SetVariableToText(OutVariable, sorted.Text());
  } else {
    SetTracedVariable(OutVariable, sorted);
  }
  SendMessage(u"Text sorted " + GetSortText(), Success);
  return true;
}

}  // namespace

const TClassInfo& SortAction() { return TCZSortAction::Class(); }

}  // namespace Norvik::FilePackage
