#include "Core/Serialization/NVXMLWriter.h"

#include "Core/Classes/PropertyText.h"
#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

enum class TValueForm { Text, List, Other };

void AppendValue(const Xml::TNode& parent, StringView tag, StringView name, StringView type, TValueForm form,
                 StringView value) {
  const String escaped = Xml::EscapeForXML(value);
  const Xml::TNode element = parent.AppendElement(tag);
  // Parsing drops a text node that is only white space.
  bool needsCData = form == TValueForm::List || (!escaped.empty() && TrimmedView(escaped).empty());
  if (form == TValueForm::Text) {
    needsCData |= value.find_first_of(u"\t\n\r ") != StringView::npos;
    element.SetAttribute(u"MultiValue", needsCData ? u"1" : u"0");
  }
  element.SetAttribute(u"name", name);
  element.SetAttribute(u"type", type);
  needsCData ? element.AppendCData(escaped) : element.AppendText(escaped);
}

TValueForm FormOf(TTypeKind kind) {
  return kind == TTypeKind::Text ? TValueForm::Text : kind == TTypeKind::Strings ? TValueForm::List : TValueForm::Other;
}

}  // namespace

TNVXMLWriter::TNVXMLWriter(Xml::TDocument document, Xml::TNode parent)
    : FDocument(std::move(document)), FCurrentElement(std::move(parent)) {}

void TNVXMLWriter::WriteRootObject(ISerializable& root) {
  try {
    FCurrentElement = FDocument.emplace(GetFileEncoding()).AppendElement(u"NVXML");
    WriteObject(root);
  } catch (const std::exception&) {  // half a tree must never be saved over a whole one
    FDocument.reset();
    FCurrentElement = {};
    throw;
  }
}

void TNVXMLWriter::WriteObject(ISerializable& object) {
  const TObjectStateScope writing(object, TObjectState::osWriting);
  const Xml::TNode parent = std::exchange(FCurrentElement, FCurrentElement.AppendElement(u"Object"));
  const Finally leave([&] { FCurrentElement = parent; });

  FCurrentElement.SetAttribute(u"Class", object.ClassName());
  FCurrentElement.SetAttribute(u"XMLID", object.RequireObjectID());
  for (const TPropertyInfo* property : object.ClassType().PropertiesByName()) WriteProperty(object, *property);
  if (auto* custom = dynamic_cast<ICustomPropertyObject*>(&object)) custom->WriteProperties(*this);
  object.GetChildren([this](ISerializable& child) { WriteObject(child); });
}

void TNVXMLWriter::WriteProperty(ISerializable& object, const TPropertyInfo& property) {
  if (!property.IsStored(object)) return;
  const Variant value = property.GetValue(object);
  if (property.IsOmitted(value)) return;

  String text = ValueToString(property.Type, value);
  if (property.Type.Kind == TTypeKind::Boolean) text = LowerCase(text);
  if (property.PassPhrase) text = Crypto::EncodeSecret(text, *property.PassPhrase);
  AppendValue(FCurrentElement, u"Property", property.Name, property.Type.Name, FormOf(property.Type.Kind), text);
}

void TNVXMLWriter::WriteProperty(StringView name, TCustomPropType type, StringView value) {
  const bool isText = type == TCustomPropType::ptString || type == TCustomPropType::ptStrings;
  AppendValue(FCurrentElement, u"CustomProperty", name, EnumName(type), isText ? TValueForm::Text : TValueForm::Other,
              value);
}

void TNVXMLWriter::SaveFile(const Os::TGuardedPath& fileName) {
  FFileName = fileName.Path();
  FinishedDocument().SaveFile(fileName);
}

void TNVXMLWriter::SaveToStream(TStream& stream) { Xml::XMLSaveToStream(FinishedDocument(), stream); }

String TNVXMLWriter::SaveAsXMLString() { return FinishedDocument().ToString(); }

const Xml::TDocument& TNVXMLWriter::FinishedDocument() {
  if (!FDocument) throw EInvalidOperation(u"No object has been written");
  if (PrettyFormat) Xml::PrettyFormatXML(*FDocument);
  return *FDocument;
}

}  // namespace Norvik::Core
