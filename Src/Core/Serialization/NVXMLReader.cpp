#include "Core/Serialization/NVXMLReader.h"

#include <algorithm>

#include "Core/Classes/PropertyText.h"
#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

using Xml::TNode;

/// Whether a value that was stored under one type name can be read as the other.
bool IsCompatible(StringView stored, StringView declared) {
  static const TStringList families[] = {
      {u"string", u"UTF8String", u"WideString", u"UnicodeString", u"AnsiString", u"ShortString", u"TStrings",
       u"TVariableName", u"TScriptProperty"},
      {u"Boolean", u"WordBool"},
      {u"Integer", u"Cardinal", u"Int64"},
      {u"Integer", u"TBuildVariableType"},
  };
  const auto holdsBoth = [&](const TStringList& family) {
    return family.Contains(stored) && family.Contains(declared);
  };
  return SameText(stored, declared) || std::ranges::any_of(families, holdsBoth);
}

String ValueOf(const TNode& element) { return Xml::UnEscapeForXML(element.FirstChild().Text()); }

String TextValueOf(const TNode& element) {
  return element.Attribute(u"MultiValue") == u"1" && !element.FirstChild().IsCData() ? String() : ValueOf(element);
}

/// The values of an object that land in a child of it, set once its children are read (`TPropertyInfo::LandsInChild`).
using TDeferredValues = std::vector<std::pair<const TPropertyInfo*, String>>;

void ReadProperty(const TNode& element, ISerializable& object, TDeferredValues& later) {
  const TPropertyInfo* property =
      object.ClassType().FindProperty(object.GetRenamedProperty(element.Attribute(u"name")));
  if (!property || !property->IsStorable()) return;

  String type = element.Attribute(u"type");
  TSerializationRegistry::TTypeConvertor convert;
  if (!IsCompatible(type, property->Type.Name)) {
    convert = TSerializationRegistry::GetTypeConvertor(type, property->Type.Name);
    if (!convert) return;
    type = property->Type.Name;
  }

  const bool isText = SameText(type, u"string");
  const bool isList = SameText(type, u"TStrings");
  if (isList && !element.FirstChild().IsCData()) return;
  String value = isText ? TextValueOf(element) : ValueOf(element);
  if (property->PassPhrase) value = Crypto::DecodeSecret(value, *property->PassPhrase);
  if (convert && !isText && !isList) value = convert(value);
  if (property->LandsInChild) {
    later.emplace_back(property, std::move(value));
  } else {
    SetPropAsString(object, *property, value);
  }
}

void ReadCustomProperty(const TNode& element, ISerializable& object) {
  auto* custom = dynamic_cast<ICustomPropertyObject*>(&object);
  if (!custom) return;
  const std::optional type = FindEnum<TCustomPropType>(element.Attribute(u"type"));
  const bool isText = type == TCustomPropType::ptString || type == TCustomPropType::ptStrings;
  custom->UpdateProperty(element.Attribute(u"name"), isText ? TextValueOf(element) : ValueOf(element));
}

/// Null when the class is unknown and the object is to be skipped.
Ref<ISerializable> CreateObject(const TNode& element, ISerializable* parent) {
  const String className = element.Attribute(u"Class");
  const TClassInfo* type = TSerializationRegistry::FindClassByClassName(className);
  if (type && type->CanCreate() && type->InheritsFrom(ISerializable::Class())) {
    return TSerializationRegistry::CreateObject(*type, parent, className);
  }
  TSerializationRegistry::ReportClassNotFound(className);
  return nullptr;
}

void ReadData(const TNode& element, ISerializable& object, ISerializable* root) {
  object.SetRootObject(root);
  const TObjectStateScope reading(object, TObjectState::osReading);
  TDeferredValues later;
  for (const TNode& item : element.Elements()) {
    const String tag = item.Name();
    if (tag == u"Property") {
      ReadProperty(item, object, later);
    } else if (tag == u"CustomProperty") {
      ReadCustomProperty(item, object);
    } else if (const Ref<ISerializable> child = tag == u"Object" ? CreateObject(item, &object) : nullptr) {
      ReadData(item, *child, root ? root : &object);
      object.AddChildObject(child);
    }
  }
  for (const auto& [property, value] : later) SetPropAsString(object, *property, value);
  if (const std::optional<String> id = element.FindAttribute(u"XMLID")) object.SetObjectID(*id);
  object.Loaded();
}

bool IsObject(const TNode& node) { return node.Name() == u"Object"; }

bool IsOfOtherClass(const TNode& element, const ISerializable* existing) {
  return existing && existing->ClassName() != element.Attribute(u"Class");
}

Ref<ISerializable> ReadTree(const TNode& element, ISerializable* existing, ISerializable* root) {
  const Ref<ISerializable> object = existing ? Ref(existing) : CreateObject(element, nullptr);
  if (object) ReadData(element, *object, root);
  return object;
}

}  // namespace

TNVXMLReader::TNVXMLReader(Xml::TDocument document, const TNode& parent)
    : FDocument(std::move(document)), FFirstElement(parent.Element()), FCurrentElement(FFirstElement) {
  if (!parent.FirstChild()) throw Exception(u"TNVXMLReader.Create - AParentElement has zero child nodes!");
}

void TNVXMLReader::LoadFile(StringView fileName) {
  FFileName = fileName;
  Load([&] { return Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument); });
}

void TNVXMLReader::LoadFromStream(TStream& stream) {
  Load([&] {
    stream.SetPosition(0);
    return Xml::XMLLoadFromStream(stream);
  });
}

void TNVXMLReader::LoadFromXMLString(StringView text) {
  Load([&] { return Xml::TDocument::Parse(text); });
}

void TNVXMLReader::LoadFromXMLDoc(Xml::TDocument document) {
  Load([&] { return document; });
}

void TNVXMLReader::Load(const std::function<Xml::TDocument()>& parse) {
  FDocument.reset();
  FCurrentElement = FFirstElement = TNode();
  FHasReadRoot = false;
  FDocument = parse();
  FCurrentElement = FFirstElement = FDocument->Root().Element();
}

Ref<ISerializable> TNVXMLReader::ReadRootObject(ISerializable* existing, ISerializable* root) {
  FCurrentElement = FFirstElement;
  if (!IsObject(FCurrentElement) || IsOfOtherClass(FCurrentElement, existing)) return nullptr;
  const Ref<ISerializable> object = ReadTree(FCurrentElement, existing, root);
  FHasReadRoot = object != nullptr;
  return object;
}

Ref<ISerializable> TNVXMLReader::ReadObject(ISerializable* existing, ISerializable* root) {
  if (!FHasReadRoot) return ReadRootObject(existing, nullptr);
  do {
    FCurrentElement = FCurrentElement.NextSibling();
  } while (FCurrentElement && !FCurrentElement.IsElement());
  if (!IsObject(FCurrentElement)) return nullptr;
  if (!IsOfOtherClass(FCurrentElement, existing)) return ReadTree(FCurrentElement, existing, root);
  TSerializationRegistry::ReportClassNotFound(FCurrentElement.Attribute(u"Class"));
  return nullptr;
}

}  // namespace Norvik::Core
