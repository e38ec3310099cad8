/*
 * Loads and saves whole XML documents and reads or sets single values in them by XPath. Each
 * getter evaluates its query once and returns the caller's fallback when nothing matches. The
 * setters for numbers and flags turn their value into text and pass it to UpdateStringNode, which
 * alone touches the document.
 */
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

#include "Core/Actions/Destination.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::DelphiPackage {

std::optional<Xml::TDocument> LoadSettingsDocument(StringView fileName) {
  if (!Os::FileExists(fileName)) return std::nullopt;
  try {
    return Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument, Xml::TWhiteSpace::Keep);
  } catch (const Xml::EXmlError& error) {
    // Only parse errors are reworded here; an exception of another kind passes through with its
    // own text.
    throw Exception(u"Error loading settings file : " + ExceptionMessage(error));
  }
}

void WriteDocumentToFile(const Xml::TDocument& document, StringView fileName, StringView encoding) {
  // The refusal comes before the document's output format is set, so a refused save changes
  // neither the file nor the document.
  if (Os::FileExists(fileName)) throw Exception(u"Cannot create file \"" + fileName + u"\". File exists");
  Xml::TOutputFormat format = Xml::TOutputFormat::Declaring(encoding.empty() ? u"UTF-8" : encoding);
  format.HasMark = true;
  document.OutputFormat() = format;
  document.SaveFile(Core::NamedDestination(fileName, Os::TGuardedOperation::Write));  // a new file
}

// The format "//%s/%s" with "Group" and "Build" gives "//Group/Build".
String GetXPath(StringView format, StringView a, StringView b) { return Format(format, a, b); }

int GetIntNodeValue(const Xml::TNode& document, StringView xpath, int fallback) {
  const Xml::TNode node = document.SelectSingleNode(xpath);
  return node ? TryStrToInt(Trim(node.Text())).value_or(fallback) : fallback;
}

bool GetBooleanNodeValue(const Xml::TNode& document, StringView xpath, bool fallback) {
  const Xml::TNode node = document.SelectSingleNode(xpath);
  // The fallback serves a missing element only: an empty one is read as false, even where the
  // fallback is true.
  if (!node) return fallback;
  const String text = LowerCase(Trim(node.Text()));
  return text == u"1" || text == u"true";
}

String GetStringNodeValue(const Xml::TNode& document, StringView xpath, StringView fallback) {
  const Xml::TNode node = document.SelectSingleNode(xpath);
  return node ? Trim(node.Text()) : String(fallback);
}

void GetStringListNodeValue(const Xml::TNode& document, StringView xpath, TStringList& list) {
  for (const Xml::TNode& node : document.SelectNodes(xpath)) {
    if (node.IsElement()) list.Add(node.Attribute(u"Name") + u"=" + Trim(node.Text()));
  }
}

void UpdateIntNode(const Xml::TNode& document, StringView format, StringView a, StringView b, int value) {
  UpdateStringNode(document, format, a, b, IntToStr(value));
}

void UpdateStringNode(const Xml::TNode& document, StringView format, StringView a, StringView b, StringView value) {
  // Only the text of an existing node is replaced; no element is made for a query that finds none.
  if (const Xml::TNode node = document.SelectSingleNode(GetXPath(format, a, b))) node.SetText(value);
}

void UpdateBoolNode(const Xml::TNode& document, StringView format, StringView a, StringView b, bool value,
                    TBoolText text) {
  // True becomes "1" or "True". GetBooleanNodeValue reads both back, since it lowers the case
  // before comparing.
  const StringView shown = text == TBoolText::Digits ? (value ? u"1" : u"0") : (value ? u"True" : u"False");
  UpdateStringNode(document, format, a, b, shown);
}

}  // namespace Norvik::DelphiPackage
