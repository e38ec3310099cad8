// Checks the tables of Docs/Expressions.md against the engine's own, so that the page says what a build gives.

#include <set>
#include <sstream>

#include "Core/Variables/GlobalNamespaceManager.h"
#include "Platform/Rtl/DateTime.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

using namespace Testing;

/// The cells of each table row between the headings `from` and `to`, without the header and ruler rows.
std::vector<std::vector<std::string>> Rows(const std::string& from, const std::string& to) {
  const std::string page = ReadTestFile(SourcePath(u"Docs/Expressions.md"));
  const size_t start = page.find(from);
  EXPECT_NE(start, std::string::npos) << from;
  std::istringstream section(page.substr(start, page.find(to, start) - start));
  std::vector<std::vector<std::string>> rows;
  bool isHeader = true;
  for (std::string line; std::getline(section, line);) {
    if (line.starts_with("|-")) continue;
    if (!line.starts_with("| ")) {
      isHeader = true;
      continue;
    }
    if (std::exchange(isHeader, false)) continue;
    std::vector<std::string>& cells = rows.emplace_back();
    for (size_t cell = 2, end; (end = line.find(" |", cell)) != std::string::npos; cell = end + 3)
      cells.push_back(line.substr(cell, end - cell));
  }
  return rows;
}

std::string Unquoted(const std::string& code) {
  EXPECT_TRUE(code.size() > 2 && code.front() == '`' && code.back() == '`') << code;
  return code.substr(1, code.size() - 2);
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
