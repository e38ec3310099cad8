#pragma once

// XML documents and their nodes. Both are handles: copies refer to the same thing, and a node keeps its document alive.
// A document serves one thread at a time. Whatever is put into one, it stays well-formed: a bad name raises
// `EXmlError`, and characters that XML cannot hold become blanks. Parsing never reads an external entity or the
// network.

#include <memory>
#include <optional>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/Exception.h"

struct _xmlNode;

namespace Norvik::Os {
struct TReadBound;
}

namespace Norvik::Xml {

CZ_EXCEPTION(EXmlError, Exception);

/// The message is the reason, then "Line : " and "Char : " with their numbers, each on a line of its own.
class EXmlParseError : public EXmlError {
 public:
  EXmlParseError(StringView reason, int line, int column, StringView sourceText);

  String Reason;
  /// Both count from 1; they are 0 when a file could not be read.
  int Line;
  int Column;
  /// The line that holds the error.
  String SourceText;
};

enum class TNodeType { None, Document, Element, Attribute, Text, CData, Comment, ProcessingInstruction, Other };

/// An attribute, or a prefix with its namespace.
struct TNameValue {
  String Name;
  String Value;
};

struct TDocumentData;

/// A node, or none. Reading from none gives empty text and no nodes, so look-ups can be chained; changing it raises.
/// Text that was parsed has LF for each line break, as XML demands.
class TNode {
 public:
  TNode() = default;
  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const TNode& other) const { return FNode == other.FNode; }

  TNodeType Type() const;
  bool IsElement() const { return Type() == TNodeType::Element; }
  bool IsCData() const { return Type() == TNodeType::CData; }
  /// With its prefix; "#text", "#cdata-section" and "#comment" for those.
  String Name() const;
  String LocalName() const;
  /// The node's own value, or all the text below an element. It is not trimmed.
  String Text() const;
  /// The node as markup.
  String ToXml() const;

  TNode Parent() const;
  TNode FirstChild() const;
  TNode NextSibling() const;
  std::vector<TNode> Children() const;
  /// The child elements, or those of one name; and the first of those.
  std::vector<TNode> Elements(StringView name = {}) const;
  TNode Element(StringView name = {}) const;

  std::optional<String> FindAttribute(StringView name) const;
  bool HasAttribute(StringView name) const { return FindAttribute(name).has_value(); }
  /// Empty when there is none.
  String Attribute(StringView name) const { return FindAttribute(name).value_or(String()); }
  /// The namespace declarations, then the others in their order.
  std::vector<TNameValue> Attributes() const;

  /// The nodes that an XPath expression selects from here, with the prefixes given to `SetSelectionNamespaces`.
  /// An expression that is malformed or selects something other than nodes raises `EXmlError`.
  std::vector<TNode> SelectNodes(StringView xpath) const;
  TNode SelectSingleNode(StringView xpath) const;

  /// These return the new node. An element without a prefix joins the default namespace of its place.
  TNode AppendElement(StringView name, StringView text = {}) const;
  TNode AppendText(StringView text) const;
  TNode AppendCData(StringView text) const;
  TNode AppendComment(StringView text) const;
  /// A deep copy of a node of any document.
  TNode AppendCopy(const TNode& node) const;

  /// "xmlns" and "xmlns:prefix" declare a namespace.
  void SetAttribute(StringView name, StringView value) const;
  /// Replaces an element's children, or another node's value.
  void SetText(StringView text) const;
  /// Moves this node in front of another child of its parent.
  void MoveBefore(const TNode& sibling) const;
  /// Takes the node out of the tree. It can still be read.
  void Remove() const;

 protected:
  TNode(std::shared_ptr<TDocumentData> document, _xmlNode* node) : FDocument(std::move(document)), FNode(node) {}

  std::shared_ptr<TDocumentData> FDocument;
  _xmlNode* FNode{nullptr};

 private:
  friend class TStylesheet;

  TNode Wrap(_xmlNode* node) const { return node ? TNode(FDocument, node) : TNode(); }
  TNode Append(_xmlNode* child) const;
};

/// What parsing does with text nodes that are only white space. CDATA is always kept. `Keep` is for editing a user's
/// file, which is then also saved with the line ends that it had.
enum class TWhiteSpace { Drop, Keep };

/// `Indented` puts each element that stands among no text on a line of its own, with a tab for each level.
enum class TLayout { AsItIs, Indented };

/// How a document is written.
struct TOutputFormat {
  /// What stands between "<?xml " and "?>". Without it there is no declaration.
  String Declaration;
  String Encoding{u"UTF-8"};
  /// Whether UTF-8 gets a byte-order mark, and UTF-16, which is little-endian unless it is named "UTF-16BE".
  bool HasMark{false};
  String LineEnd{LineBreak};
  bool EndsWithLineEnd{true};
  TLayout Layout{TLayout::AsItIs};

  /// Declares version 1.0 and the encoding. Only UTF-16 gets a mark.
  static TOutputFormat Declaring(StringView encoding);
};

/// The node above the root element; `AppendElement` gives an empty document its root.
class TDocument : public TNode {
 public:
  /// Empty, and without a declaration.
  TDocument();
  /// Empty, and to be saved in `encoding`, which its declaration names: "UTF-8" or "UTF-16", say.
  explicit TDocument(StringView encoding);

  // These raise `EXmlParseError`.

  /// Ignores the encoding that the text declares.
  static TDocument Parse(StringView text, TWhiteSpace whiteSpace = TWhiteSpace::Drop);
  /// Decodes by the byte-order mark, else by the declaration.
  static TDocument ParseBytes(TBytesView bytes, TWhiteSpace whiteSpace = TWhiteSpace::Drop);
  /// A file beyond `bound` is refused, with the reason of `Os::EFileTooLarge`.
  static TDocument LoadFile(StringView fileName, const Os::TReadBound& bound,
                            TWhiteSpace whiteSpace = TWhiteSpace::Drop);

  TNode Root() const { return Element(); }
  void SetSelectionNamespaces(std::vector<TNameValue> namespaces) const;

  /// A parsed document starts with the declaration, encoding and mark that it had.
  TOutputFormat& OutputFormat() const;
  String ToString() const { return ToString(OutputFormat()); }
  String ToString(const TOutputFormat& format) const;
  TBytes ToBytes() const { return ToBytes(OutputFormat()); }
  TBytes ToBytes(const TOutputFormat& format) const;
  /// Replaces the file in one step.
  void SaveFile(const Os::TGuardedPath& fileName) const;

 private:
  explicit TDocument(const std::shared_ptr<TDocumentData>& data);
};

}  // namespace Norvik::Xml
