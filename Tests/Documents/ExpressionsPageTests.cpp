// Checks the tables of Docs/Expressions.md against the engine's own, so that the page says what a build gives.

#include <set>

#include "Core/Variables/GlobalNamespaceManager.h"
#include "Documents/PageText.h"
#include "Platform/Rtl/DateTime.h"

namespace Norvik {
namespace {

using namespace Testing;

std::vector<std::vector<std::string>> Rows(const std::string& from, const std::string& to) {
  return Testing::Rows(u"Expressions.md", from, to);
}

TEST(ExpressionsPage, ListsEverySystemVariable) {
  std::set<std::string> listed;
  for (const auto& row : Rows("## System variables", "## Date formats")) {
    std::istringstream names(row.at(0));
    for (std::string name; std::getline(names >> std::ws, name, ',');) listed.insert(Unquoted(name));
  }
  std::set<std::string> defined;
  for (const Ref<Core::IVariable>& variable :
       Core::TCoreGlobalVariableNamespaceManager::Service()->GetSystemVariableNamespace()->Variables())
    defined.insert(ToUtf8(variable->GetName()));
  EXPECT_EQ(listed, defined);
}

TEST(ExpressionsPage, EachDateFormatGivesWhatItsTableSays) {
  const TDateTime moment = EncodeDateTime({2026, 3, 7, 14, 5, 9, 42});
  size_t checked = 0;
  for (const auto& row : Rows("## Date formats", "\n- ")) {
    for (size_t cell = 0; cell + 1 < row.size(); cell += 2, ++checked)
      EXPECT_EQ(ToUtf8(FormatDateTime(FromUtf8(Unquoted(row[cell])), moment)), row[cell + 1]) << row[cell];
  }
  EXPECT_EQ(checked, 28u);
}

}  // namespace
}  // namespace Norvik
