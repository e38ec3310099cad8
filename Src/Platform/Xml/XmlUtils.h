#pragma once

// What our XML formats share.

#include "Platform/Rtl/Encoding.h"
#include "Platform/Xml/Xml.h"

namespace Norvik {
class TStream;
}

namespace Norvik::Xml {

/// Puts a blank in the place of each character that XML cannot hold.
String StripInvalidXML(StringView text);

enum class TEscape {
  Markup,           // & < >
  MarkupAndQuotes,  // and both kinds of quote
  CData,            // only shortens "]]>" to "]>", until none is left
};
/// Also strips what XML cannot hold.
String EscapeForXML(StringView text, TEscape escape = TEscape::MarkupAndQuotes);
/// The reverse for markup and quotes. It also makes each LF a CR LF.
String UnEscapeForXML(StringView text);

/// Puts each element and CDATA section below `node` on a line of its own, indented by blanks, and removes the text
/// beside them. An element that holds only text stays as it is.
void PrettyFormatXML(const TNode& node, int indentStep = 2, int level = 0);

/// A document that holds only a declaration of UTF-8.
inline TDocument GetEmptyXMLDoc() { return TDocument(u"UTF-8"); }

/// From the stream's position. Raises `EXmlParseError`.
TDocument XMLLoadFromStream(TStream& stream);
void XMLSaveToStream(const TDocument& document, TStream& stream);

/// Both write the document indented and declared as standalone; in UTF-16 unless an encoding is named.
void WriteDocumentToStream(const TDocument& document, TStream& stream, TByteOrderMark mark, StringView encoding = {});
String WriteDocumentToString(const TDocument& document);

/// The namespaces that the root element declares, for `SetSelectionNamespaces`. The default one gets `defaultPrefix`.
std::vector<TNameValue> GetNamespacesFromDocumentRootNode(const TDocument& document, StringView defaultPrefix);

}  // namespace Norvik::Xml
