// Checks the tables of Docs/Expressions.md against the engine's own, so that the page says what a build gives.

#include <set>

#include "Core/Variables/GlobalNamespaceManager.h"
#include "Documents/PageText.h"
#include "Platform/Rtl/DateTime.h"

namespace Norvik {
namespace {

using namespace Testing;

std::vector<std::vector<std::string>> Rows(const std::string& from, const std::string& to) {
  // The qualified name is needed, since the two-argument Rows here hides the one in Testing.
  return Testing::Rows(u"Expressions.md", from, to);
}

TEST(ExpressionsPage, ListsEverySystemVariable) {
  std::set<std::string> listed;
  for (const auto& row : Rows("## System variables", "## Date formats")) {
    std::istringstream names(row.at(0));
    // A cell may name several variables: it is cut at each comma, and ws skips the blank that
    // follows.
    for (std::string name; std::getline(names >> std::ws, name, ',');) listed.insert(Unquoted(name));
  }
  std::set<std::string> defined;
  for (const Ref<Core::IVariable>& variable :
       Core::TCoreGlobalVariableNamespaceManager::Service()->GetSystemVariableNamespace()->Variables())
    defined.insert(ToUtf8(variable->GetName()));
  // Comparing sets fails both for a variable that the page lacks and for one that only the page
  // has.
  EXPECT_EQ(listed, defined);
}

TEST(ExpressionsPage, SubStringGivesWhatItsTableSays) {
  std::string texts, gives;
  for (const auto& row : Rows("`SubString(start, length)` counts from 1", "A text has no members")) {
    texts += "[" + Unquoted(row.at(0)) + "]";
    gives += "[" + (row.at(1) == "the empty text" ? std::string() : row.at(1)) + "]";
  }
  // Brackets keep an empty result visible as [] and count the rows; without this check, a table
  // that yields no rows would leave nothing to compare.
  EXPECT_EQ(std::ranges::count(texts, '['), 8);
  WriteOneActionProject(u"Cut.czp8", "action.variable.set\nvariablename = Out\nnewvalue = \"" + texts + "\"",
                        {"Name = Hello", "Out"});
  const TShellResult result = Shell("'" + ToUtf8(BinaryPath(u"czcmd")) + "' --log=temp Cut.czp8");
  EXPECT_THAT(result.Output, testing::HasSubstr("Variable Out set to: " + gives + "\n"));
}

TEST(ExpressionsPage, EachDateFormatGivesWhatItsTableSays) {
  // Month, day, minute and second have one digit and the hour is past noon, so padded and
  // unpadded, or 12-hour and 24-hour, forms differ.
  const TDateTime moment = EncodeDateTime({2026, 3, 7, 14, 5, 9, 42});
  size_t checked = 0;
  for (const auto& row : Rows("## Date formats", "\n- ")) {
    // Formats and results alternate, so a row of four cells gives two checks: cell 0 with 1, and 2
    // with 3.
    for (size_t cell = 0; cell + 1 < row.size(); cell += 2, ++checked)
      EXPECT_EQ(ToUtf8(FormatDateTime(FromUtf8(Unquoted(row[cell])), moment)), row[cell + 1]) << row[cell];
  }
  EXPECT_EQ(checked, 28u);
}

}  // namespace
}  // namespace Norvik
