#pragma once

// The files of the first release hold flat lists of actions and variables. These steps turn one into a document of the
// object XML format.

#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// What such a file binds the prefix "norvik" to.
inline constexpr StringView CZ1SchemaAddress = u"urn:norvik:corzelle:project";

/// Whether a text declares that prefix, and so needs `RepairCZ1Text`.
bool DeclaresCZ1Schema(StringView text);

/// Removes the prefix, and renames classes, values and script calls. It replaces wherever the old texts occur.
String RepairCZ1Text(StringView text);

struct TCZ1Conversion {
  /// The XPath that selects the variables in the old document.
  StringView VariablesPath;
  /// The declared type of their scope in the new one.
  StringView ScopeTypeName;
};

/// A project whose targets "Main" and "OnFailure" hold the first two action lists of `old`, under new ids.
/// Nothing when there is no action list.
std::optional<Xml::TDocument> ConvertCZ1Document(const Xml::TDocument& old, const TCZ1Conversion& conversion);

}  // namespace Norvik::Core
