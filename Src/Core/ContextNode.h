#pragma once

// The parts of a CI server's build context. A table of shapes says how each is read from its element and what scripts
// see of it. Once loaded, a part never changes, so any thread may read it.

#include "Platform/Automation/DispatchTable.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

struct TContextShape;
class TContextList;

/// One value of a part.
struct TContextField {
  enum class TKind {
    Text,
    Integer,
    Boolean,
    DateTime,
    Part,
    /// A CDATA section, here or in an element with a third "m".
    Comment,
    /// The child's text, else the part's own.
    PropertyValue,
    /// These three come from the part's own element.
    VersionNumber,
    VariableName,
    VariableValue,
  };

  /// The child that holds it; empty for the part's own element.
  StringView Element;
  /// Empty when scripts do not see it.
  StringView ScriptName;
  TKind Kind{TKind::Text};
  /// Of a `Part`.
  const TContextShape* Shape{nullptr};
  /// The default of an `Integer`; the position of a `VersionNumber`.
  int Number{0};
};

struct TContextShape {
  /// How scripts find an item of a list by the item's name.
  enum class TLookup { None, AsMember, ByMethod };

  /// In the order of reading. For a list, those of an item.
  std::span<const TContextField> Fields;
  /// Not empty for a list.
  StringView ItemElement{};
  TLookup Lookup{TLookup::None};
};

/// A part with named values. Each getter takes the name of the element, and raises for one that the shape lacks.
class TContextNode : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TContextNode)
 public:
  /// With default values and empty parts.
  explicit TContextNode(std::span<const TContextField> fields);

  /// A part whose element is absent stays as it was. After a failure, so does what was not yet read.
  void Load(const Xml::TNode& element);

  const Variant& Value(StringView element) const;
  String Text(StringView element) const { return Value(element).AsString(); }
  Ref<TContextNode> Part(StringView element) const { return Value(element).AsObject().As<TContextNode>(); }
  Ref<TContextList> List(StringView element) const;

 protected:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;

 private:
  const std::span<const TContextField> FFields;
  std::vector<Variant> FValues;
};

/// A part with items, which scripts see as members named "0", "1" and so on.
class TContextList final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TContextList)
 public:
  explicit TContextList(const TContextShape& shape) : FShape(shape) {}

  void Load(const Xml::TNode& element);

  /// In the order of the file.
  const std::vector<Ref<TContextNode>>& Items() const { return FItems; }
  int GetCount() const { return static_cast<int>(FItems.size()); }
  /// For variables and agent properties: the last one of that name, in any case, or null.
  Ref<TContextNode> FindByName(StringView name) const;

  TDispID GetIDOfName(StringView name) override;

 protected:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;

 private:
  const TContextShape& FShape;
  std::vector<Ref<TContextNode>> FItems;
  TTextMap<int> FIndex;
};

}  // namespace Norvik::Core
