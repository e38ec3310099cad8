#pragma once

// Reads what a page of Docs/ shows, so that a test can run it and check what the page says it gives.

#include <sstream>

#include "Support/Test.h"

namespace Norvik::Testing {

/// The cells of each table row of a page between the texts `from` and `to`, without the header and ruler rows.
inline std::vector<std::vector<std::string>> Rows(StringView page, const std::string& from, const std::string& to) {
  const std::string text = ReadTestFile(SourcePath(u"Docs/" + String(page)));
  const size_t start = text.find(from);
  EXPECT_NE(start, std::string::npos) << from;
  std::istringstream section(text.substr(start, text.find(to, start) - start));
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

/// The text of a cell written as code.
inline std::string Unquoted(const std::string& code) {
  EXPECT_TRUE(code.size() > 2 && code.front() == '`' && code.back() == '`') << code;
  return code.substr(1, code.size() - 2);
}

/// Each block of a page between "```" lines, in order, from the first after the text `from` to the last before `to`.
inline std::vector<std::string> CodeBlocks(StringView page, const std::string& from, const std::string& to) {
  const std::string text = ReadTestFile(SourcePath(u"Docs/" + String(page)));
  const size_t start = text.find(from), end = text.find(to, start);
  EXPECT_NE(start, std::string::npos) << from;
  std::vector<std::string> blocks;
  for (size_t open = text.find("\n```", start); open < end; open = text.find("\n```", open)) {
    const size_t body = text.find('\n', open + 1) + 1, close = text.find("\n```", body);
    blocks.push_back(text.substr(body, close + 1 - body));
    open = close + 4;
  }
  return blocks;
}

/// Writes the project `name`, whose target "Default" runs the one action `action` (its type, then its properties as
/// "name = value" lines), with each of `variables` declared as "name" or "name = default".
inline void WriteOneActionProject(StringView name, const std::string& action,
                                  const std::vector<std::string>& variables = {}) {
  const auto block = [](const std::string& type, const std::string& body) {
    return type + "\nbegin\n" + body + "end\n";
  };
  std::istringstream lines(action);
  std::string type, properties, declared;
  std::getline(lines, type);
  for (std::string line; std::getline(lines, line);) properties += line + "\n";
  for (const std::string& variable : variables) {
    const size_t equals = variable.find(" = ");
    declared +=
        block("variable", "name = " + variable.substr(0, equals) + "\n" +
                              (equals == std::string::npos ? "" : "defaultvalue" + variable.substr(equals) + "\n"));
  }
  WriteTestFile(
      name, block("project",
                  block("targets", block("target", "name = Default\n" + block("rootaction", block(type, properties)))) +
                      block("variables", declared)));
}

}  // namespace Norvik::Testing
