/*
 * Escapes and unescapes XML text, indents trees in place, and moves documents to and from streams
 * and strings. Both directions of escaping read the same `Entities` table. The indented output of
 * the two `Write` functions comes from the printer's layout and leaves the tree alone, whereas
 * `PrettyFormatXML` changes the tree itself by removing and adding text nodes.
 */
#include "Platform/Xml/XmlUtils.h"

#include <algorithm>

#include "Platform/Rtl/Stream.h"

namespace Norvik::Xml {
namespace {

struct TEntity {
  char16_t Character;
  StringView Reference;
  // `TEscape::Markup` leaves these characters as they are.
  bool IsQuote;
};
constexpr TEntity Entities[] = {{u'&', u"&amp;", false},
                                {u'<', u"&lt;", false},
                                {u'>', u"&gt;", false},
                                {u'\'', u"&#39;", true},
                                {u'"', u"&quot;", true}};

// Judges single UTF-16 units. Surrogates fall within the range, so characters beyond U+FFFF
// survive, while U+FFFE and U+FFFF become blanks.
constexpr char16_t Valid(char16_t c) {
  return (c >= u' ' && c <= 0xFFFD) || c == u'\t' || c == u'\n' || c == u'\r' ? c : u' ';
}

// Looks at the result, not the input, so that a shortening cannot leave a new "]]>" behind: for
// "]]]>" two brackets are popped in turn and "]>" remains.
String EscapeForCData(StringView text) {
  String result;
  for (const char16_t c : text) {
    while (c == u'>' && result.ends_with(u"]]")) result.pop_back();
    result += Valid(c);
  }
  return result;
}

bool IsIndented(const TNode& node) { return node.IsElement() || node.IsCData(); }

TOutputFormat StandaloneFormat(StringView encoding) {
  TOutputFormat format = TOutputFormat::Declaring(encoding.empty() ? u"UTF-16" : encoding);
  format.Declaration += u" standalone=\"yes\"";
  format.Layout = TLayout::Indented;
  return format;
}

}  // namespace

String StripInvalidXML(StringView text) {
  String result(text);
  std::ranges::transform(result, result.begin(), Valid);
  return result;
}

String EscapeForXML(StringView text, TEscape escape) {
  if (escape == TEscape::CData) return EscapeForCData(text);
  String result;
  result.reserve(text.size());
  for (const char16_t c : text) {
    const auto entity = std::ranges::find(Entities, c, &TEntity::Character);
    if (entity == std::end(Entities) || (entity->IsQuote && escape == TEscape::Markup)) {
      result += Valid(c);
    } else {
      result += entity->Reference;
    }
  }
  return result;
}

// Works in a single pass and does not look at its own output again: "&amp;lt;" becomes "&lt;", not
// "<". An ampersand that starts no known reference is copied.
String UnEscapeForXML(StringView text) {
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'&') {
      const auto startsHere = [&](StringView reference) { return text.substr(i).starts_with(reference); };
      const auto entity = std::ranges::find_if(Entities, startsHere, &TEntity::Reference);
      if (entity != std::end(Entities)) {
        c = entity->Character;
        // The loop itself adds the last 1.
        i += entity->Reference.size() - 1;
      }
    } else if (c == u'\n' && !result.ends_with(u'\r')) {
      // A line feed that already follows a CR is left alone.
      result += u'\r';
    }
    result += c;
  }
  return result;
}

void PrettyFormatXML(const TNode& node, int indentStep, int level) {
  if (node.Type() == TNodeType::Document) return PrettyFormatXML(node.Element(), indentStep, level);
  // A list of its own, so removing and inserting nodes below does not disturb the loop.
  const std::vector<TNode> children = node.Children();
  // Returning here preserves the text of elements that hold nothing to indent, and ends the
  // recursion.
  if (std::ranges::none_of(children, IsIndented)) return;

  // With the default step, children of the root stand after 2 blanks and their children after 4.
  const String indent = LineBreak + String(level + indentStep, u' ');
  for (const TNode& child : children) {
    if (child.Type() == TNodeType::Text) {
      child.Remove();
    } else if (IsIndented(child)) {
      node.AppendText(indent).MoveBefore(child);
      PrettyFormatXML(child, indentStep, level + indentStep);
    }
  }
  // Puts the closing tag on its own line, level with the opening one.
  node.AppendText(LineBreak + String(level, u' '));
}

TDocument XMLLoadFromStream(TStream& stream) { return TDocument::ParseBytes(stream.ReadToEnd()); }

void XMLSaveToStream(const TDocument& document, TStream& stream) { stream.Write(document.ToBytes()); }

void WriteDocumentToStream(const TDocument& document, TStream& stream, TByteOrderMark mark, StringView encoding) {
  TOutputFormat format = StandaloneFormat(encoding);
  // The caller's choice replaces the one that came with the encoding.
  format.HasMark = mark == TByteOrderMark::Present;
  stream.Write(document.ToBytes(format));
}

String WriteDocumentToString(const TDocument& document) { return document.ToString(StandaloneFormat({})); }

std::vector<TNameValue> GetNamespacesFromDocumentRootNode(const TDocument& document, StringView defaultPrefix) {
  constexpr StringView declaration = u"xmlns:";
  std::vector<TNameValue> namespaces;
  for (const auto& [name, value] : document.Root().Attributes()) {
    if (name == u"xmlns") namespaces.push_back({String(defaultPrefix), value});
    // "xmlns:x" yields the prefix "x". Plain "xmlns" has no colon and so does not match here too.
    if (name.starts_with(declaration)) namespaces.push_back({name.substr(declaration.size()), value});
  }
  return namespaces;
}

}  // namespace Norvik::Xml
