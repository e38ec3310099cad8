#include <algorithm>

#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Text/NaturalSort.h"
#include "PlugIns/FileAndMiscPackage/Common/Random.h"
#include "PlugIns/FileAndMiscPackage/Text/TextSourceAction.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TCZSortType, stNatural, stASCII, stASCIICaseSensitive, stRandom);

struct TOrder {
  StringView Name;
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
    return Format(u"Sort %s %s, output to %%%s%%", UseFile ? u"file [" + FileName + u"]" : u"text list", GetSortText(),
                  OutVariable);
  }

 protected:
  bool Execute() override;

 private:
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
  std::optional<String> source = SourceText;
  if (UseFile) {
    source = TryExpandExpression(u"FileName", FileName);
  } else if (ExpandVars) {
    // Any line may come first: each is judged as a list's items are.
    source = TryExpandItems(u"Source Text", SourceText, LineBreak);
  }
  if (!source) return false;
  std::vector<String> lines =
      SplitLines(UseFile ? Os::TFileReader::LoadFromFile(*source, Os::ReadBounds::TextFile) : *source);
  SendMessage(Format(u"Loaded text%s, %d lines found", UseFile ? u" from " + *source : String(), lines.size()));

  if (SortType == TCZSortType::stRandom) {
    std::ranges::shuffle(lines, RandomGenerator());
  } else {
    std::ranges::stable_sort(lines, [this, compare = Order().Compare](StringView left, StringView right) {
      return (Ascending ? compare(left, right) : compare(right, left)) < 0;
    });
  }
  if (UseFile) {
    SetVariableToText(OutVariable, Join(lines, LineBreak));
  } else {
    SetVariable(OutVariable, Join(lines, LineBreak));
  }
  SendMessage(u"Text sorted " + GetSortText(), Success);
  return true;
}

}  // namespace

const TClassInfo& SortAction() { return TCZSortAction::Class(); }

}  // namespace Norvik::FilePackage
