#pragma once

// Reading a project document, and reading and writing its single values by XPath.

#include <optional>

#include "Platform/Rtl/StringList.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::DelphiPackage {

/// The namespace of MSBuild projects, which the prefix "def" names in every query.
constexpr StringView MSBuildNamespace = u"http://schemas.microsoft.com/developer/msbuild/2003";

/// Nothing when the file does not exist. Raises "Error loading settings file : " and the reason for one that does not
/// parse. The document keeps its blanks.
std::optional<Xml::TDocument> LoadSettingsDocument(StringView fileName);
/// Saves the document with the mark of its encoding, UTF-8 when none is given, refusing a file that exists.
void WriteDocumentToFile(const Xml::TDocument& document, StringView fileName, StringView encoding = {});
String GetXPath(StringView format, StringView a, StringView b);

// The reads give an element's text trimmed, as the IDE reads it.

/// The default when the element is missing or, for a number, when its text is none.
int GetIntNodeValue(const Xml::TNode& document, StringView xpath, int fallback);
/// "1" or "true" in any case; any other text is false.
bool GetBooleanNodeValue(const Xml::TNode& document, StringView xpath, bool fallback);
String GetStringNodeValue(const Xml::TNode& document, StringView xpath, StringView fallback);
/// Adds "name=text" for every element, the name being its attribute "Name".
void GetStringListNodeValue(const Xml::TNode& document, StringView xpath, TStringList& list);

// These set the text of the first element that matches, and leave a document without one as it is.
void UpdateIntNode(const Xml::TNode& document, StringView format, StringView a, StringView b, int value);
void UpdateStringNode(const Xml::TNode& document, StringView format, StringView a, StringView b, StringView value);
enum class TBoolText { Words, Digits };
void UpdateBoolNode(const Xml::TNode& document, StringView format, StringView a, StringView b, bool value,
                    TBoolText text);

}  // namespace Norvik::DelphiPackage
