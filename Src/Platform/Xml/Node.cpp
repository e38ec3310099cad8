#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "Platform/Xml/LibXml.h"

namespace Norvik::Xml {
namespace {

xmlNode& Require(xmlNode* node) {
  if (!node) throw EXmlError(u"There is no such XML node");
  return *node;
}

xmlNode& RequireElement(xmlNode* node) {
  if (Require(node).type != XML_ELEMENT_NODE) throw EXmlError(u"The XML node is not an element");
  return *node;
}

void CheckName(StringView name) {
  if (xmlValidateQName(TXmlText(name), 0) != 0 || TrimmedView(name) != name) {
    throw EXmlError(u"'" + name + u"' is not a valid XML name");
  }
}

StringView LocalPart(StringView name) { return name.substr(name.find(u':') + 1); }

/// The namespace that the prefix of `name` has at `place`, or null.
xmlNs* PrefixedNamespace(xmlNode& place, StringView name) {
  const size_t colon = name.find(u':');
  return colon == StringView::npos ? nullptr : xmlSearchNs(place.doc, &place, TXmlText(name.substr(0, colon)));
}

/// Puts an element into the namespace that its name has at its place. A prefix that is not declared yet stays a part
/// of the name.
void BindNamespace(xmlNode& element) {
  if (element.ns && element.ns->prefix) return;
  const String name = AsString(element.name);
  if (!Contains(name, u":")) {
    xmlNs* space = xmlSearchNs(element.doc, &element, nullptr);
    element.ns = space && !AsBytes(space->href).empty() ? space : nullptr;
  } else if ((element.ns = PrefixedNamespace(element, name))) {
    xmlNodeSetName(&element, TXmlText(LocalPart(name)));
  }
}

void DeclareNamespace(xmlNode& element, StringView prefix, StringView uri) {
  for (xmlNs* space = element.nsDef; space; space = space->next) {
    if (AsString(space->prefix) != prefix) continue;
    xmlFree(const_cast<xmlChar*>(std::exchange(space->href, xmlStrdup(TXmlText(uri)))));
    return;
  }
  const TXmlText prefixText(prefix);
  xmlNewNs(&element, TXmlText(uri), prefix.empty() ? nullptr : static_cast<const xmlChar*>(prefixText));
  BindNamespace(element);
}

template <class Node>
bool HasName(const Node& node, TBytesView name) {
  if (!node.ns || !node.ns->prefix) return AsBytes(node.name) == name;
  return TBytes(AsBytes(node.ns->prefix)).append(":").append(AsBytes(node.name)) == name;
}

/// `element` or the next element after it that has the name, or any name when that is empty.
xmlNode* FindElement(xmlNode* element, TBytesView name) {
  while (element && (element->type != XML_ELEMENT_NODE || !(name.empty() || HasName(*element, name)))) {
    element = element->next;
  }
  return element;
}

xmlNode* FindAttributeNode(const xmlNode& element, StringView name) {
  const TBytes wanted = ToUtf8(name);
  xmlAttr* attribute = element.properties;
  while (attribute && !HasName(*attribute, wanted)) attribute = attribute->next;
  return reinterpret_cast<xmlNode*>(attribute);
}

/// Links by hand, since the library merges neighbouring texts and frees one of them under its handle.
void Link(xmlNode& parent, xmlNode& child, xmlNode* before) {
  child.parent = &parent;
  child.next = before;
  child.prev = before ? before->prev : parent.last;
  (child.prev ? child.prev->next : parent.children) = &child;
  (before ? before->prev : parent.last) = &child;
}

/// Breaks up a sequence that would end a comment or a processing instruction early.
String Separated(String text, StringView sequence) {
  for (size_t at = 0; (at = text.find(sequence, at)) != String::npos;) text.insert(++at, 1, u' ');
  return text;
}

String CommentText(StringView text) { return Separated(text + (text.ends_with(u'-') ? u" " : u""), u"--"); }

}  // namespace

TNodeType TNode::Type() const {
  if (!FNode) return TNodeType::None;
  switch (FNode->type) {
    case XML_DOCUMENT_NODE: return TNodeType::Document;
    case XML_ELEMENT_NODE: return TNodeType::Element;
    case XML_ATTRIBUTE_NODE: return TNodeType::Attribute;
    case XML_TEXT_NODE: return TNodeType::Text;
    case XML_CDATA_SECTION_NODE: return TNodeType::CData;
    case XML_COMMENT_NODE: return TNodeType::Comment;
    case XML_PI_NODE: return TNodeType::ProcessingInstruction;
    default: return TNodeType::Other;
  }
}

String TNode::Name() const {
  switch (Type()) {
    case TNodeType::None: return {};
    case TNodeType::Document: return u"#document";
    case TNodeType::Text: return u"#text";
    case TNodeType::CData: return u"#cdata-section";
    case TNodeType::Comment: return u"#comment";
    case TNodeType::Element: return QualifiedName(FNode->ns, FNode->name);
    case TNodeType::Attribute: return QualifiedName(reinterpret_cast<xmlAttr*>(FNode)->ns, FNode->name);
    default: return AsString(FNode->name);
  }
}

String TNode::LocalName() const { return String(LocalPart(Name())); }

String TNode::Text() const { return TextOf(FNode); }

TNode TNode::Parent() const { return Wrap(FNode ? FNode->parent : nullptr); }

TNode TNode::FirstChild() const {
  return Wrap(IsElement() || Type() == TNodeType::Document ? FNode->children : nullptr);
}

TNode TNode::NextSibling() const { return Wrap(FNode ? FNode->next : nullptr); }

std::vector<TNode> TNode::Children() const {
  std::vector<TNode> children;
  for (xmlNode* child = FirstChild().FNode; child; child = child->next) children.push_back(Wrap(child));
  return children;
}

std::vector<TNode> TNode::Elements(StringView name) const {
  const TBytes wanted = ToUtf8(name);
  std::vector<TNode> elements;
  for (xmlNode* child = FirstChild().FNode; (child = FindElement(child, wanted)); child = child->next) {
    elements.push_back(Wrap(child));
  }
  return elements;
}

TNode TNode::Element(StringView name) const { return Wrap(FindElement(FirstChild().FNode, ToUtf8(name))); }

std::optional<String> TNode::FindAttribute(StringView name) const {
  if (!IsElement()) return std::nullopt;
  if (const xmlNode* attribute = FindAttributeNode(*FNode, name)) return TextOf(attribute);
  if (name.starts_with(u"xmlns")) {
    for (const TNameValue& attribute : Attributes()) {
      if (attribute.Name == name) return attribute.Value;
    }
  }
  return std::nullopt;
}

std::vector<TNameValue> TNode::Attributes() const {
  return IsElement() ? AttributesOf(*FNode) : std::vector<TNameValue>();
}

std::vector<TNode> TNode::SelectNodes(StringView xpath) const {
  if (!FNode) return {};
  const TLibraryScope library;
  const TOwned<xmlXPathContext, xmlXPathFreeContext> context(xmlXPathNewContext(FNode->doc));
  for (const auto& [prefix, uri] : FDocument->SelectionNamespaces) {
    xmlXPathRegisterNs(context.get(), TXmlText(prefix), TXmlText(uri));
  }
  const TOwned<xmlXPathObject, xmlXPathFreeObject> result(xmlXPathNodeEval(FNode, TXmlText(xpath), context.get()));
  if (!result || result->type != XPATH_NODESET) {
    throw EXmlError(u"Invalid XPath expression '" + xpath + u"': " +
                    (result ? u"it selects no nodes" : library.Messages()));
  }

  std::vector<TNode> nodes;
  for (int i = 0; i < xmlXPathNodeSetGetLength(result->nodesetval); ++i) {
    xmlNode* node = result->nodesetval->nodeTab[i];
    if (node->type != XML_NAMESPACE_DECL) nodes.push_back(Wrap(node));  // those belong to the result, not the tree
  }
  return nodes;
}

TNode TNode::SelectSingleNode(StringView xpath) const {
  const std::vector<TNode> nodes = SelectNodes(xpath);
  return nodes.empty() ? TNode() : nodes.front();
}

TNode TNode::Append(xmlNode* child) const {
  TOwned<xmlNode, xmlFreeNode> owned(child);
  const TNodeType type = Wrap(child).Type();
  const bool isNote = type == TNodeType::Comment || type == TNodeType::ProcessingInstruction;
  const bool isContent = type == TNodeType::Element || type == TNodeType::Text || type == TNodeType::CData;
  const bool fits = Type() == TNodeType::Document ? isNote || (type == TNodeType::Element && !Element())
                                                  : IsElement() && (isNote || isContent);
  if (!fits) throw EXmlError(u"The XML node " + Name() + u" cannot hold " + Wrap(child).Name());
  Link(*FNode, *owned.release(), nullptr);
  return Wrap(child);
}

TNode TNode::AppendElement(StringView name, StringView text) const {
  CheckName(name);
  const TNode element = Append(xmlNewDocNode(Require(FNode).doc, nullptr, TXmlText(name), nullptr));
  BindNamespace(*element.FNode);
  if (!text.empty()) element.AppendText(text);
  return element;
}

TNode TNode::AppendText(StringView text) const { return Append(xmlNewDocText(Require(FNode).doc, TXmlText(text))); }

TNode TNode::AppendCData(StringView text) const {
  const TXmlText content(text);
  return Append(xmlNewCDataBlock(Require(FNode).doc, content, content.Size()));
}

TNode TNode::AppendComment(StringView text) const {
  return Append(xmlNewDocComment(Require(FNode).doc, TXmlText(CommentText(text))));
}

TNode TNode::AppendCopy(const TNode& node) const {
  return Append(xmlDocCopyNode(&Require(node.FNode), Require(FNode).doc, 1));
}

void TNode::SetAttribute(StringView name, StringView value) const {
  xmlNode& element = RequireElement(FNode);
  CheckName(name);
  if (name == u"xmlns" || name.starts_with(u"xmlns:")) {
    DeclareNamespace(element, name == u"xmlns" ? StringView() : LocalPart(name), value);
  } else {
    xmlSetProp(&element, TXmlText(name), TXmlText(value));
  }
}

void TNode::SetText(StringView text) const {
  switch (Type()) {
    case TNodeType::Attribute: return Parent().SetAttribute(Name(), text);
    case TNodeType::Text:
    case TNodeType::CData: return xmlNodeSetContent(FNode, TXmlText(text));
    case TNodeType::Comment: return xmlNodeSetContent(FNode, TXmlText(CommentText(text)));
    default:
      RequireElement(FNode);
      while (const TNode child = FirstChild()) child.Remove();
      if (!text.empty()) AppendText(text);
  }
}

void TNode::MoveBefore(const TNode& sibling) const {
  xmlNode& parent = Require(Require(FNode).parent);
  if (Require(sibling.FNode).parent != &parent || Type() == TNodeType::Attribute ||
      sibling.Type() == TNodeType::Attribute) {
    throw EXmlError(u"The XML nodes are not children of one parent");
  }
  if (sibling == *this) return;
  xmlUnlinkNode(FNode);
  Link(parent, *FNode, sibling.FNode);
}

void TNode::Remove() const {
  if (!Require(FNode).parent) return;
  xmlUnlinkNode(FNode);
  FDocument->Removed.emplace_back(FNode);
}

}  // namespace Norvik::Xml
