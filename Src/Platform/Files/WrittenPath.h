#pragma once

// A path as the user wrote it and as one expansion made it, with the record of where its references stood, which the
// deletion guard (DeletionGuard.h) judges.

#include "Platform/Files/TracedText.h"

namespace Norvik::Core {
class TExpressionExpander;
class TCZFileSetObject;
}  // namespace Norvik::Core
namespace Norvik::Testing {
struct TWrittenPaths;
}

namespace Norvik::Os {

struct TPathUtils;
String GetDefaultProjectDir();

/// A path as the user wrote it and as it was expanded, with its record from the same expansion. It is read-only: what
/// the guard judges is the text that the action uses, so nothing trims or changes it in between. Only the expander,
/// which records what a text was written with, and a file set, which keeps the written base folder of its own, make
/// one, so that no action can hand the guard a path without its record.
class TWrittenPath {
 public:
  /// No path, to be assigned one that an expansion made.
  TWrittenPath() = default;

  const String& Written() const { return FWritten; }
  const String& Expanded() const { return FExpanded.Text(); }
  /// The expanded text with its record.
  const TTracedText& Traced() const { return FExpanded; }

 private:
  TWrittenPath(String written, TTracedText expanded) : FWritten(std::move(written)), FExpanded(std::move(expanded)) {}
  /// A folder of the program's own that the environment names as it stands, which no reference led.
  static TWrittenPath AsNamed(StringView path) { return {String(path), TTracedText::Data(String(path))}; }
  friend class Core::TExpressionExpander;
  friend class Core::TCZFileSetObject;
  friend struct TPathUtils;
  friend String GetDefaultProjectDir();
  /// The tests' maker, which builds the records that the guard's own tests judge (Tests/Support/WrittenPaths.h).
  friend struct Testing::TWrittenPaths;

  String FWritten;
  TTracedText FExpanded;
};

}  // namespace Norvik::Os
