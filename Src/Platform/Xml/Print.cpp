// We print documents ourselves, since libxml2 writes each CR of a text as a character reference.

#include <libxml/encoding.h>

#include "Platform/Rtl/Encoding.h"
#include "Platform/Xml/LibXml.h"

namespace Norvik::Xml {
namespace {

using TBuffer = TOwned<xmlBuffer, xmlBufferFree>;

// The view is valid only while the buffer lives and is not changed.
TBytesView ContentOf(const TBuffer& buffer) {
  return {reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
          static_cast<size_t>(xmlBufferLength(buffer.get()))};
}

// Meant for the characters that callers pass as `escaped`; the default case stands for CR.
TBytesView ReferenceFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    default: return "&#13;";
  }
}

// Decides whether added line breaks would alter content. An element without child elements counts
// as holding text as well, so `<a> </a>` keeps its blank.
bool HoldsText(const xmlNode& element) {
  for (const xmlNode* child = element.children; child; child = child->next) {
    const bool isText = child->type == XML_TEXT_NODE && !xmlIsBlankNode(child);
    if (isText || child->type == XML_CDATA_SECTION_NODE || child->type == XML_ENTITY_REF_NODE) return true;
  }
  return !xmlFirstElementChild(const_cast<xmlNode*>(&element));
}

/// Prints in UTF-8.
class TPrinter {
 public:
  explicit TPrinter(const TOutputFormat& format) : FFormat(format), FLineEnd(ToUtf8(format.LineEnd)) {}

  // Callable only on an expiring printer, since the output is moved out of it.
  TBytes Print(xmlNode& node) && {
    PrintNode(node, FFormat.Layout, 0);
    return std::move(FOutput);
  }

 private:
  void Put(std::initializer_list<TBytesView> pieces) {
    for (const TBytesView piece : pieces) FOutput += piece;
  }

  /// Writes the `escaped` characters as references, and other line breaks as the format's line end.
  void PutText(TBytesView text, TBytesView escaped = {}) {
    // Attribute values list the line feed among the escaped characters; elsewhere it is written as
    // a line end.
    const bool keepsLines = escaped.find('\n') == TBytesView::npos;
    for (size_t i = 0; i < text.size(); ++i) {
      // Each character with special treatment sorts at or below ">", so letters take this short
      // way. Where `char` is signed, non-ASCII bytes compare lower and reach the last branch,
      // which copies them unchanged.
      if (text[i] > '>') {
        FOutput += text[i];
      } else if (keepsLines && (text[i] == '\n' || text.substr(i, 2) == "\r\n")) {
        FOutput += FLineEnd;
        // Steps over the LF of a CR LF, so the pair yields one line end.
        i += text[i] == '\r';
      } else {
        FOutput += escaped.find(text[i]) == TBytesView::npos ? text.substr(i, 1) : ReferenceFor(text[i]);
      }
    }
  }

  void PutAttribute(const TNameValue& attribute) {
    Put({ToUtf8(attribute.Name), "=\""});
    // Tabs and line breaks have to be references here, as a parser turns literal ones in an
    // attribute into blanks.
    PutText(ToUtf8(attribute.Value), "&<>\"\t\n\r");
    Put({"\""});
  }

  /// A section ends within each "]]>", and the next one starts there.
  void PutCData(TBytesView text) {
    Put({"<![CDATA["});
    // With "a]]>b", `end` is 1: "a]]" closes the first section and ">b" opens the second. Removing
    // `end + 2` characters leaves the ">" without its brackets, so the same place is not found
    // twice.
    for (size_t end; (end = text.find("]]>")) != TBytesView::npos; text.remove_prefix(end + 2)) {
      PutText(text.substr(0, end + 2));
      Put({"]]><![CDATA["});
    }
    PutText(text);
    Put({"]]>"});
  }

  void StartLine(int depth) { FOutput.append(FLineEnd).append(depth, '\t'); }

  void PrintElement(const xmlNode& element, TLayout layout, int depth) {
    const TBytes name = ToUtf8(QualifiedName(element.ns, element.name));
    Put({"<", name});
    for (const TNameValue& attribute : AttributesOf(element)) {
      Put({" "});
      PutAttribute(attribute);
    }
    if (!element.children) return Put({"/>"});

    Put({">"});
    // `layout` is a copy, so the change covers this element's whole subtree and its closing tag,
    // but not its siblings.
    if (layout == TLayout::Indented && HoldsText(element)) layout = TLayout::AsItIs;
    for (xmlNode* child = element.children; child; child = child->next) {
      if (layout == TLayout::Indented) {
        // Only blank text can turn up here, because `HoldsText` has already switched the layout
        // for the rest.
        if (child->type == XML_TEXT_NODE) continue;
        StartLine(depth + 1);
      }
      PrintNode(*child, layout, depth + 1);
    }
    if (layout == TLayout::Indented) StartLine(depth);
    Put({"</", name, ">"});
  }

  void PrintDocument(const xmlNode& document, TLayout layout) {
    if (!FFormat.Declaration.empty()) Put({"<?xml ", ToUtf8(FFormat.Declaration), "?>", FLineEnd});
    for (xmlNode* child = document.children; child; child = child->next) {
      PrintNode(*child, layout, 0);
      // The tree holds no white space between top-level nodes, so a line end is supplied after
      // each, and after the last only if the format asks for it.
      if (child->next || FFormat.EndsWithLineEnd) Put({FLineEnd});
    }
  }

  void PrintNode(xmlNode& node, TLayout layout, int depth) {
    switch (node.type) {
      case XML_DOCUMENT_NODE: return PrintDocument(node, layout);
      case XML_ELEMENT_NODE: return PrintElement(node, layout, depth);
      // Escaping ">" keeps "]]>" out of the text, where XML forbids it. A lone CR becomes a
      // reference, since a parser would read it back as LF.
      case XML_TEXT_NODE: return PutText(AsBytes(node.content), "&<>\r");
      case XML_CDATA_SECTION_NODE: return PutCData(AsBytes(node.content));
      case XML_ATTRIBUTE_NODE:
        // An attribute arrives as an `xmlNode` although it is an `xmlAttr`; the two share their
        // leading fields. Printed alone it gives `name="value"`.
        return PutAttribute({QualifiedName(reinterpret_cast<xmlAttr&>(node).ns, node.name), TextOf(&node)});
      default: {  // comments, processing instructions and the document type, in which nothing is escaped
        const TBuffer buffer(xmlBufferCreate());
        xmlNodeDump(buffer.get(), node.doc, &node, 0, 0);
        // Goes through `PutText` for the line ends only.
        PutText(ContentOf(buffer));
      }
    }
  }

  // A reference, so the format must outlive the printer. The callers use a temporary printer
  // within one expression.
  const TOutputFormat& FFormat;
  TBytes FLineEnd;
  TBytes FOutput;
};

/// A character that the encoding lacks becomes a character reference.
TBytes Recode(TBytesView utf8, StringView encoding) {
  const TLibraryScope library;
  const TOwned<xmlCharEncodingHandler, xmlCharEncCloseFunc> encoder(
      xmlFindCharEncodingHandler(ToUtf8(encoding).c_str()));
  if (!encoder) throw EXmlError(u"Unsupported encoding " + encoding);
  const TBuffer input(xmlBufferCreate());
  const TBuffer output(xmlBufferCreate());
  xmlBufferAdd(input.get(), reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(utf8.size()));
  // One call may convert just a part of the input. A pass that consumes nothing would repeat
  // forever, so it raises instead.
  while (const int left = xmlBufferLength(input.get())) {
    xmlCharEncOutFunc(encoder.get(), output.get(), input.get());
    if (xmlBufferLength(input.get()) == left) throw EXmlError(u"The document cannot be written in " + encoding);
  }
  return TBytes(ContentOf(output));
}

}  // namespace

String TNode::ToXml() const { return FNode ? FromUtf8(TPrinter(FDocument->Format).Print(*FNode)) : String(); }

String TDocument::ToString(const TOutputFormat& format) const { return FromUtf8(TPrinter(format).Print(*FNode)); }

TBytes TDocument::ToBytes(const TOutputFormat& format) const {
  const TByteOrderMark mark = format.HasMark ? TByteOrderMark::Present : TByteOrderMark::Absent;
  // UTF-16 is encoded from the printed string, not by libxml2. Every name with this prefix other
  // than "UTF-16BE" gives little-endian.
  if (StartsWithText(format.Encoding, u"UTF-16")) {
    const bool isBigEndian = SameText(format.Encoding, u"UTF-16BE");
    return EncodeText(ToString(format), {isBigEndian ? TEncoding::BigEndianUnicode : TEncoding::Unicode, mark});
  }
  TBytes utf8 = TPrinter(format).Print(*FNode);
  // `HasMark` has no effect on the encodings that go this way.
  if (!SameText(format.Encoding, u"UTF-8")) return Recode(utf8, format.Encoding);
  // `insert` returns a reference to `utf8`, so without the move the result would be copied.
  return std::move(utf8.insert(0, TTextFormat{TEncoding::Utf8, mark}.Preamble()));
}

}  // namespace Norvik::Xml
