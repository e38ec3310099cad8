/*
 * Turns the XML of a build context into objects that scripts can read, driven by tables of fields.
 * Constructing a node gives each field its default; `Load` then walks the same table and replaces
 * the values, descending into child nodes and lists. Getters and script lookups find a field's
 * position in the table and use it as the index into the values, so the two must stay parallel. A
 * list loads one node per item element and keeps an index from name to position beside the items.
 */
#include "Core/ContextNode.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using Xml::TNode;
using enum TContextField::TKind;

constexpr StringView ByNameMethod = u"GetVariableByName";

bool IsBlankText(const TNode& node) { return node.Type() == Xml::TNodeType::Text && Trim(node.Text()).empty(); }

// Indentation before the section is skipped, but any other node in that place raises. Having no
// child at all does not.
String ReadCData(const TNode& element) {
  TNode first = element.FirstChild();
  while (IsBlankText(first)) first = first.NextSibling();
  if (first && !first.IsCData()) throw EConvertError(u"The element " + element.Name() + u" must hold a CDATA section");
  return first.Text();
}

// Takes the direct children only, so text inside nested elements is left out.
String ReadOwnText(const TNode& element) {
  String text;
  for (const TNode& child : element.Children()) {
    if (child.IsCData() || child.Type() == Xml::TNodeType::Text) text += child.Text();
  }
  return Trim(text);
}

// For "1.2.3", position 1 gives 2 and position 3 gives 0. More than four numbers, as in
// "1.2.3.4.5", give 0 at every position, and so does a piece that is no number.
int ReadVersionNumber(StringView version, size_t position) {
  const std::vector<String> numbers = SplitAt(version, u'.');
  return position < numbers.size() && numbers.size() <= 4 ? TryStrToInt(numbers[position]).value_or(0) : 0;
}

String Unescape(String text) {
  text = ReplaceAll(text, u"@@SEMICOLON@@", u";");
  text = ReplaceAll(text, u"!!@CZ@CRLF@!!", LineBreak);
  return ReplaceAll(text, u"@@DQ@@", u"\"");
}

Variant EmptyValue(const TContextField& field) {
  switch (field.Kind) {
    case Integer: return field.Number;
    case VersionNumber: return 0;
    case Boolean: return false;
    case DateTime: return TDateTime{};
    case Part:
      // The new node fills its own fields through this function again, so nested parts exist
      // before anything is loaded. A shape must therefore not contain itself except through a
      // list, which starts without items.
      if (field.Shape->ItemElement.empty()) return New<TContextNode>(field.Shape->Fields);
      return New<TContextList>(*field.Shape);
    default: return String();
  }
}

/// `source` is the field's element, and `owner` that of its part.
Variant ReadValue(const TContextField& field, const TNode& source, const TNode& owner) {
  switch (field.Kind) {
    case Integer: return TryStrToInt(Trim(source.Text())).value_or(field.Number);
    case Boolean: return TryStrToBool(Trim(source.Text())).value_or(false);
    case DateTime: return StrToDateTime(Trim(source.Text()));
    case Comment: {
      const String comment = ReadCData(source);
      return comment.empty() ? ReadCData(owner.Element(u"commment")) : comment;
    }
    // The presence of the child decides, not its text: an empty child gives empty text and does
    // not fall back to the part's own.
    case PropertyValue: return source ? source.Text() : ReadOwnText(owner);
    case VersionNumber: return ReadVersionNumber(Trim(owner.Text()), field.Number);
    case VariableName:
      if (!owner.HasAttribute(u"name")) throw EArgumentOutOfRangeException(u"name attribute missing from variable");
      return owner.Attribute(u"name");
    case VariableValue: return Unescape(owner.Text());
    default: return source.Text();
  }
}

}  // namespace

void TContextNode::DescribeMembers(TDispatchBuilder<TContextNode>&) {}

// The node keeps a view of the table, not a copy, so the table must outlive it.
TContextNode::TContextNode(std::span<const TContextField> fields) : FFields(fields) {
  for (const TContextField& field : fields) FValues.push_back(EmptyValue(field));
}

void TContextNode::Load(const TNode& element) {
  for (size_t i = 0; i < FFields.size(); ++i) {
    const TContextField& field = FFields[i];
    const TNode source = field.Element.empty() ? element : element.Element(field.Element);
    // Plain values are read even when their element is absent, so a second load can set them back
    // to a default; only parts are left alone.
    if (field.Kind != TContextField::TKind::Part) {
      FValues[i] = ReadValue(field, source, element);
    } else if (source) {
      FValues[i] = EmptyValue(field);  // a script that holds the earlier part goes on seeing that
      const Ref<IInterface> part = FValues[i].AsObject();
      field.Shape->ItemElement.empty() ? part.As<TContextNode>()->Load(source) : part.As<TContextList>()->Load(source);
    }
  }
}

const Variant& TContextNode::Value(StringView element) const {
  const auto field = std::ranges::find(FFields, element, &TContextField::Element);
  if (field == FFields.end()) throw EArgumentException(u"The build context has no value named " + element);
  return FValues[field - FFields.begin()];
}

Ref<TContextList> TContextNode::List(StringView element) const { return Value(element).AsObject().As<TContextList>(); }

std::optional<int> TContextNode::FindRunTimeMember(StringView name) {
  // Only the requested name is lowered, so a `ScriptName` in a table must be in lower case to be
  // found.
  const auto field = std::ranges::find(FFields, LowerCase(name), &TContextField::ScriptName);
  // Hidden fields have an empty `ScriptName`, which an empty name would match.
  if (name.empty() || field == FFields.end()) return std::nullopt;
  return field - FFields.begin();
}

THResult TContextNode::GetRunTimeMember(int index, Variant& result) {
  if (index >= std::ssize(FValues)) return E_FAIL;
  result = FValues[index];
  return S_OK;
}

void TContextList::DescribeMembers(TDispatchBuilder<TContextList>& self) {
  self.Property(u"Count", &TContextList::GetCount);
  self.Method(ByNameMethod, [](TContextList& list, StringView name) { return Variant(list.FindByName(name)); });
}

void TContextList::Load(const TNode& element) {
  for (const TNode& child : element.Elements(FShape.ItemElement)) {
    const Ref<TContextNode> item = New<TContextNode>(FShape.Fields);
    item->Load(child);
    // The item is not yet in the list, so the count is the position it is about to get. A repeated
    // name overwrites the earlier position. A shape with a lookup needs a field whose element is
    // "name", or `Text` raises here.
    if (FShape.Lookup != TContextShape::TLookup::None) FIndex[item->Text(u"name")] = GetCount();
    FItems.push_back(item);
  }
}

Ref<TContextNode> TContextList::FindByName(StringView name) const {
  const int* index = FindValue(FIndex, name);
  return index ? FItems[*index] : nullptr;
}

TDispID TContextList::GetIDOfName(StringView name) {
  // Hides the method from scripts unless the shape asks for lookup by method, although the table
  // of the class lists it for all.
  if (SameText(name, ByNameMethod) && FShape.Lookup != TContextShape::TLookup::ByMethod) return DISPID_UNKNOWN;
  return TInterfacedDispatchWrapper::GetIDOfName(name);
}

// With three items, "1" gives 1 and "7" gives 3, which `GetRunTimeMember` refuses. Numbers are
// tried first, so an item whose name is itself such a number is not found by that name.
std::optional<int> TContextList::FindRunTimeMember(StringView name) {
  // An index past the end is a member whose reading fails.
  if (const std::optional<int> index = TryStrToInt(name); index >= 0) return std::min(*index, GetCount());
  const int* index = FShape.Lookup == TContextShape::TLookup::AsMember ? FindValue(FIndex, name) : nullptr;
  return index ? std::optional(*index) : std::nullopt;
}

THResult TContextList::GetRunTimeMember(int index, Variant& result) {
  if (index >= GetCount()) return E_FAIL;
  result = FItems[index];
  return S_OK;
}

}  // namespace Norvik::Core
