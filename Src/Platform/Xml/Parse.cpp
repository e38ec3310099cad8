/*
 * Turns XML text, bytes or files into libxml2 trees and records the format in which each document
 * will be written again. Bytes first go through `TSource`, which settles the encoding, then
 * through `ParseSource`, which runs the parser with three SAX handlers replaced. These handlers
 * and `ParseSource` share one slot for the first error, reached through the parser's `_private`
 * pointer. Only after a successful parse does `ParseDocument` derive the format and, on request,
 * drop white space. Stylesheets take a shorter way through `LoadForXslt`, which hands out the bare
 * tree.
 */
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Xml/LibXml.h"

namespace Norvik::Xml {
namespace {

/// Whoever walks a tree may do so by recursion.
constexpr int MaxDepth = 1000;

struct TFirstError {
  TBytes Reason;
  int Line{0};
  int Column{0};
};

xmlParserCtxt& ParserOf(void* context) { return *static_cast<xmlParserCtxt*>(context); }

void NoteError(xmlParserCtxt& parser, TFirstError error) {
  // `_private` points at the optional in `ParseSource`, so it must be set before parsing starts.
  // Later errors are often mere consequences of the first, hence the first one stays.
  auto& first = *static_cast<std::optional<TFirstError>*>(parser._private);
  if (!first) first = std::move(error);
}

void OnError(void* context, xmlError* error) {
  // Warnings and recoverable errors do not refuse a document.
  if (error->level != XML_ERR_FATAL) return;
  NoteError(ParserOf(context), {error->message ? error->message : "", error->line, error->int2});
}

/// An external entity becomes an empty internal one, so nothing is ever fetched.
void OnEntity(void* context, const xmlChar* name, int type, const xmlChar*, const xmlChar*, xmlChar* content) {
  // Very long texts are welcome, but lifting the limits would also let entities multiply without bound.
  ParserOf(context).options &= ~XML_PARSE_HUGE;
  // Parameter entities and general ones live in separate tables, so that distinction is kept while
  // external turns into internal.
  const bool isParameter = type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
  xmlChar nothing = 0;
  xmlSAX2EntityDecl(context, name, isParameter ? XML_INTERNAL_PARAMETER_ENTITY : XML_INTERNAL_GENERAL_ENTITY, nullptr,
                    nullptr, content ? content : &nothing);
}

template <class... Arguments>
void OnElement(void* context, Arguments... arguments) {
  xmlParserCtxt& parser = ParserOf(context);
  // `nodeNr` counts the elements now open: the root sees 0, the 1000th level sees 999 and passes,
  // and the 1001st sees 1000 and ends the parse.
  if (parser.nodeNr < MaxDepth) return xmlSAX2StartElementNs(context, arguments...);
  NoteError(parser, {"Excessive depth in document", parser.input->line, parser.input->col});
  xmlStopParser(&parser);
}

void DropWhiteSpace(xmlNode* node) {
  while (node) {
    // Taken first, since the node may be freed below.
    xmlNode* const next = node->next;
    if (node->type == XML_ELEMENT_NODE) {
      // The recursion goes no deeper than `OnElement` let the tree grow.
      DropWhiteSpace(node->children);
    } else if (node->type == XML_TEXT_NODE && xmlIsBlankNode(node) && xmlNodeGetSpacePreserve(node->parent) != 1) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    node = next;
  }
}

[[noreturn]] void RaiseParseError(const TFirstError& error, TBytesView source) {
  for (int line = 1; line < error.Line; ++line) source.remove_prefix(source.find('\n') + 1);
  throw EXmlParseError(Trim(FromUtf8(error.Reason)), error.Line, error.Column,
                       Trim(FromUtf8(source.substr(0, source.find('\n')))));
}

TOwnedDocument ParseSource(TBytesView source, int options) {
  if (source.empty()) throw EXmlParseError(u"Document is empty", 1, 1, {});
  // The parser takes the size as an `int`.
  if (!std::in_range<int>(source.size())) throw EXmlParseError(u"Document is too large", 0, 0, {});

  const TLibraryScope library;
  // Declared before the parser, and so destroyed after it, because the parser keeps its address.
  std::optional<TFirstError> error;
  const TOwned<xmlParserCtxt, xmlFreeParserCtxt> parser(xmlNewParserCtxt());
  parser->_private = &error;
  parser->sax->serror = OnError;
  parser->sax->entityDecl = OnEntity;
  parser->sax->startElementNs = OnElement;
  // `XML_PARSE_NOENT` puts the text of entities in the place of their references. `XML_PARSE_HUGE`
  // holds only until the document declares an entity, when `OnEntity` clears it.
  TOwnedDocument document(xmlCtxtReadMemory(parser.get(), source.data(), static_cast<int>(source.size()), nullptr,
                                            nullptr, options | XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_HUGE));
  if (error || !document) RaiseParseError(error.value_or(TFirstError{ToUtf8(library.Messages())}), source);
  return document;
}

/// A document's bytes as the parser gets them. Where a mark tells the encoding, they are UTF-8.
struct TSource {
  TBytes Bytes;
  std::optional<TEncoding> MarkedAs;

  explicit TSource(TBytesView bytes) {
    const TTextFormat format = DetectFormat(bytes);
    if (format.Mark == TByteOrderMark::Present) MarkedAs = format.Encoding;
    bytes.remove_prefix(format.Preamble().size());
    // Without a mark, "<" followed by a zero byte is how little-endian UTF-16 markup begins. The
    // length is given because a plain literal would end at the zero.
    if (!MarkedAs && bytes.starts_with(TBytesView("<\0", 2))) MarkedAs = TEncoding::Unicode;
    Bytes = MarkedAs && MarkedAs != TEncoding::Utf8 ? ToValidUtf8(MarkedAs->GetString(bytes)) : TBytes(bytes);
  }

  // After conversion the bytes are UTF-8 although the declaration may still say UTF-16, so the
  // parser must disregard it.
  int Options() const { return MarkedAs ? XML_PARSE_IGNORE_ENC : 0; }
};

// Reads the raw source, as the tree has lost the original line ends and the exact declaration.
TOutputFormat FormatOf(TBytesView source, TWhiteSpace whiteSpace) {
  TOutputFormat format;
  // The sixth character must be a blank or a control character, which keeps `<?xml-stylesheet`
  // from passing for a declaration.
  if (source.starts_with("<?xml") && source.size() > 5 && source[5] <= ' ') {
    format.Declaration = Trim(FromUtf8(source.substr(5, source.find("?>") - 5)));
  }
  const StringView declaration = format.Declaration;
  if (const size_t name = declaration.find(u"encoding"); name != StringView::npos) {
    // From `version="1.0" encoding="ISO-8859-1"` the value starts after the first quote beyond
    // "encoding" and runs to the next quote. Without that word the default encoding stays.
    const StringView value = declaration.substr(declaration.find_first_of(u"\"'", name) + 1);
    format.Encoding = value.substr(0, value.find_first_of(u"\"'"));
  }
  format.HasMark = StartsWithText(format.Encoding, u"UTF-16");
  if (whiteSpace == TWhiteSpace::Keep) {
    const size_t feed = source.find('\n');
    // The first line feed decides for the whole file. If a CR precedes it, or there is none, the
    // default line end stays.
    if (feed != TBytesView::npos && !source.substr(0, feed).ends_with('\r')) format.LineEnd = u"\n";
    format.EndsWithLineEnd = source.ends_with('\n');
  }
  return format;
}

std::shared_ptr<TDocumentData> ParseDocument(TBytesView source, int options, TWhiteSpace whiteSpace) {
  auto data = std::make_shared<TDocumentData>();
  data->Document = ParseSource(source, options);
  data->Format = FormatOf(source, whiteSpace);
  if (whiteSpace == TWhiteSpace::Drop) DropWhiteSpace(data->Document->children);
  return data;
}

TBytes ReadSource(StringView fileName, Os::TReadBound bound) {
  try {
    // A failed read surfaces as a parse error too, so callers of `LoadFile` have one type to
    // catch.
    return Os::ReadFileBytes(fileName, bound);
  } catch (const Exception& error) {
    throw EXmlParseError(error.Message(), 0, 0, {});
  }
}

}  // namespace

EXmlParseError::EXmlParseError(StringView reason, int line, int column, StringView sourceText)
    : EXmlError(Format(u"%s\r\nLine : %d\r\nChar : %d", reason, line, column)),
      Reason(reason),
      Line(line),
      Column(column),
      SourceText(sourceText) {}

TDocument TDocument::Parse(StringView text, TWhiteSpace whiteSpace) {
  if (text.starts_with(u'\xFEFF')) text.remove_prefix(1);
  // The text is handed over in UTF-8, whatever encoding its declaration names.
  return TDocument(ParseDocument(ToValidUtf8(text), XML_PARSE_IGNORE_ENC, whiteSpace));
}

TDocument TDocument::ParseBytes(TBytesView bytes, TWhiteSpace whiteSpace) {
  const TSource source(bytes);
  const TDocument document(ParseDocument(source.Bytes, source.Options(), whiteSpace));
  if (source.MarkedAs) {
    TOutputFormat& format = document.OutputFormat();
    // False for UTF-16 that was recognised by its first "<" alone, so saving does not add a mark
    // that the input lacked.
    format.HasMark = bytes.starts_with(source.MarkedAs->Preamble());
    format.Encoding = source.MarkedAs == TEncoding::Utf8      ? u"UTF-8"
                      : source.MarkedAs == TEncoding::Unicode ? u"UTF-16"
                                                              : u"UTF-16BE";
  }
  return document;
}

TDocument TDocument::LoadFile(StringView fileName, const Os::TReadBound& bound, TWhiteSpace whiteSpace) {
  return ParseBytes(ReadSource(fileName, bound), whiteSpace);
}

TOwnedDocument LoadForXslt(StringView fileName) {
  const TSource source(ReadSource(fileName, Os::ReadBounds::XmlDocument));
  // `XML_PARSE_NOCDATA` turns CDATA sections into plain text nodes.
  TOwnedDocument document = ParseSource(source.Bytes, source.Options() | XML_PARSE_NOCDATA);
  const TBytes path = Os::ToNativePath(fileName);
  // Relative references in a stylesheet are resolved against this URL. It is escaped because it
  // must be a URI: "my style.xsl" becomes "my%20style.xsl", while slashes stay.
  document->URL = xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(path.c_str()), BAD_CAST "/");
  return document;
}

}  // namespace Norvik::Xml
