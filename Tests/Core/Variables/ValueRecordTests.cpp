// What a variable's reading and a member give keeps the record of the characters that it is made of.

#include "Support/VariableChain.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TVariableType;

/// Out is empty; each value holds "%Out%/usr/share/doc" after a literal start or an item.
class ValueRecords : public TVariableChainTest {
 protected:
  ValueRecords() {
    Shared->AddVariable({.Name = u"Out", .Type = btString});
    Shared->AddVariable({.Name = u"E", .Type = btString, .DefaultValue = u"/usr/share/doc;%Out%/usr/share/doc"});
    Shared->AddVariable(
        {.Name = u"F", .Type = btString, .FormatString = u"x;%s", .DefaultValue = u"%Out%/usr/share/doc"});
    Shared->AddVariable({.Name = u"W", .Type = btString, .FormatString = u"%20s", .DefaultValue = u"%Out%/usr"});
    Shared->AddVariable({.Name = u"C", .Type = btString, .DefaultValue = u"x/./;%Out%/usr/share/doc"})
        ->SetCanonicalizePath(true);
    const Ref<IVariable> macro = Shared->AddVariable({.Name = u"M", .Type = btString, .IsMacro = true});
    macro->SetExpandedDefault(TExpressionExpander::ExpandTraced(Project, Local, u"x;%Out%/usr/share/doc"));
    Shared->ResetVariables();
  }

  /// What leads the item of `text`'s expansion, its items separated by ";": the references of each level, from the
  /// text's own, which a piece that starts inside a value has not.
  std::vector<String> Leads(StringView text, size_t item) {
    const Os::TTracedText expanded = TExpressionExpander::ExpandTraced(Project, Local, text);
    std::vector<String> written;
    Os::FindLead(expanded.Split(u";").at(item), [&](const Os::TLeadLevel& level) {
      written.push_back(level.Written);
      return false;
    });
    return written;
  }
};

TEST_F(ValueRecords, APieceIsLedByWhatTheCharactersItStartsWithWereWrittenWith) {
  const struct {
    StringView Text;
    size_t Item;
    StringView Value;
    std::vector<String> Leads;
  } cases[] = {
      // A member says where its piece came from, past a literal that holds the same text.
      {u"%E.SubString(16, 14)%", 0, u"/usr/share/doc", {u"%E.SubString(16, 14)%", u"%Out%"}},
      {u"%E.SubString(1, 14)%", 0, u"/usr/share/doc", {u"%E.SubString(1, 14)%"}},
      {u"%E.ToUpper.ToLower.Trim.SubString(16, 14)%",
       0,
       u"/usr/share/doc",
       {u"%E.ToUpper.ToLower.Trim.SubString(16, 14)%", u"%Out%"}},
      {u"%E.Dummy(;x)%", 2, u"x", {}},
      // The format's own text is data, and the value stands where the format put it.
      {u"%F%", 0, u"x", {u"%F%"}},
      {u"%F%", 1, u"/usr/share/doc", {u"%Out%"}},
      {u"%W%", 0, u"                /usr", {u"%W%", u"                %Out%"}},
      // A canonical path keeps where its parts stood.
      {u"%C%", 1, u"/usr/share/doc", {u"%Out%"}},
      // A macro's default that was expanded already keeps its record at every reading.
      {u"%M%", 1, u"/usr/share/doc", {u"%Out%"}},
  };
  for (const auto& [text, item, value, leads] : cases) {
    SCOPED_TRACE(ToUtf8(text));
    EXPECT_EQ(SplitAt(Expand(text), u';').at(item), value);
    EXPECT_EQ(Leads(text, item), leads);
  }
  Shared->GetVariable(u"M")->SetDefaultValue(u"x;/usr/share/doc");
  EXPECT_EQ(Leads(u"%M%", 1), std::vector<String>{});
}

}  // namespace
}  // namespace Norvik::Core
