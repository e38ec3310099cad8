#pragma once

#include <functional>

#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// An XML file with the root element "project" that lies beside a project's file. It is read and replaced under its
/// file mutex, since every process that opens the project shares it. Without a path, nothing is loaded or saved.
class TSideFile {
 public:
  /// Literals. The two texts begin the messages of the failures.
  struct TKind {
    StringView Extension;
    StringView LoadError;
    StringView SaveError;
  };

  explicit TSideFile(const TKind& kind) : FKind(kind) {}

  /// An empty name clears the path.
  void SetProjectFilename(StringView projectFileName);
  const String& Path() const { return FPath; }

  /// The root element, which is none in a document of another kind; nothing when there is no file.
  std::optional<Xml::TNode> Load() const;
  /// Has `fill` add the content to the root element, and says whether there was a path to save to. A failure leaves
  /// the earlier file.
  bool Save(const std::function<void(const Xml::TNode& root)>& fill) const;

 private:
  TKind FKind;
  String FPath;
};

}  // namespace Norvik::Core
