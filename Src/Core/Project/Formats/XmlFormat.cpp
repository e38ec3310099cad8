#include "Core/Project/Formats/XmlFormat.h"

#include "Core/Project/Formats/StoredValues.h"
#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

using Crypto::TCryptoAlgorithm;
using Xml::TNode;

constexpr StringView RootElementName = u"corzelle";
constexpr StringView InvalidProjectFile = u"Invalid project file";

bool GoesIntoCData(const TStoredValue& value) {
  using enum TStoredValue::TKind;
  switch (value.Kind) {
    case Script:
    case Lines: return true;
    case Text: return value.Text.find_first_of(u" \t\r\n") != StringView::npos;
    case Custom: {
      // A text node of nothing but white space would be dropped by the reader.
      const bool isBlank = !value.Text.empty() && TrimmedView(value.Text).empty();
      return isBlank || value.Text.find(u'\n') < value.Text.size() - 1;
    }
    case Other: break;
  }
  return false;
}

void WriteValue(const TStoredValue& value, const TNode& parent) {
  const String content = AdjustLineBreaks(Xml::EscapeForXML(value.Text), u"\n");
  GoesIntoCData(value) ? parent.AppendElement(value.Name).AppendCData(content)
                       : parent.AppendElement(value.Name, content);
}

void WriteObject(ISerializable& object, const TNode& parent, TCryptoAlgorithm algorithm, int depth) {
  CheckObjectDepth(depth);
  const TObjectStateScope writing(object, TObjectState::osWriting);
  const String typeName = TSerializationRegistry::GetSerializeName(object);
  if (typeName.empty()) throw Exception(u"No SerializeName for " + object.ClassName());

  const TNode element = parent.AppendElement(typeName);
  ForEachStoredValue(object, algorithm, [&](const TStoredValue& value) { WriteValue(value, element); });
  object.GetChildren([&](ISerializable& child) { WriteObject(child, element, algorithm, depth + 1); });
}

Xml::TDocument WriteRootObject(ISerializable& object, TCryptoAlgorithm algorithm) {
  Xml::TDocument document(GetFileEncoding());
  WriteObject(object, document.AppendElement(RootElementName), algorithm, 1);
  return document;
}

String ElementName(const TNode& node) {
  if (!node.IsElement()) throw Exception(InvalidProjectFile + u": expected an element but got " + node.Name());
  return LowerCase(node.Name());
}

class TXMLReader {
 public:
  explicit TXMLReader(ICZProject& project) : FProject(project) {}

  void ReadObject(ISerializable& object, const TNode& element, int depth) {
    CheckObjectDepth(depth);
    if (!element.FirstChild()) return;
    const TObjectStateScope reading(object, TObjectState::osReading);
    TValuesAfterChildren later;
    for (TNode member = element.FirstChild(); member; member = member.NextSibling())
      ReadMember(object, member, depth, later);
    later.Set(FProject.GetCryptoAlgorithm(), Undecipherable);
    object.Loaded();
  }

 private:
  static constexpr TValueTarget::TUndecipherable Undecipherable = TValueTarget::TUndecipherable::KeepPresentValue;

  void ReadMember(ISerializable& object, const TNode& member, int depth, TValuesAfterChildren& later) {
    const String storedName = ElementName(member);
    if (const std::optional<TValueTarget> target = TValueTarget::Find(object, storedName, FNames)) {
      const String text = Xml::UnEscapeForXML(member.FirstChild().Text());
      if (!later.Keep(*target, text)) target->Set(text, FProject.GetCryptoAlgorithm(), Undecipherable);
      return;
    }

    const StringView name = CustomPropertyName(storedName).value_or(storedName);
    if (const Ref<ISerializable> child = CreateStoredObject(name, &object, &FProject, FNames)) {
      ReadObject(*child, member, depth + 1);
      object.AddChildObject(child);
    } else if (Contains(name, u".")) {  // only that tells an unknown class from an unknown property
      TSerializationRegistry::ReportClassNotFound(name);
    }
  }

  ICZProject& FProject;
  TStoredNames FNames;
};

/// The message for the root differs from that for a child.
void ReportRootClassNotFound(StringView name) {
  try {
    TSerializationRegistry::ReportClassNotFound(name);
  } catch (const ESerializableClassNotFound&) {
    throw ESerializableClassNotFound(name, u"class not found for : " + name);
  }
}

Ref<ISerializable> Deserialize(const Xml::TDocument& document, ICZProject* root) {
  if (!SameText(document.Root().Name(), RootElementName)) throw Exception(InvalidProjectFile);
  const TNode element = document.Root().FirstChild();
  const String name = element ? ElementName(element) : String();
  TStoredNames names;
  const Ref<ISerializable> object = CreateStoredObject(name, nullptr, root, names);
  if (element && !object) ReportRootClassNotFound(name);

  const Ref<ICZProject> project = root ? Ref(root) : object.As<ICZProject>();
  if (!object || !project) throw Exception(InvalidProjectFile + u": it holds no project");
  TXMLReader(*project).ReadObject(*object, element, 1);
  return object;
}

}  // namespace

Ref<ICZProject> ReadXmlProject(const Xml::TDocument& document) {
  Ref<ICZProject> project = Deserialize(document, nullptr).As<ICZProject>();
  project->GetActionLists()->EnsureDefaultTarget();
  return project;
}

Xml::TDocument WriteXmlProject(ICZProject& project) { return WriteRootObject(project, project.GetCryptoAlgorithm()); }

Ref<ISerializable> CopyXMLObject(ISerializable& source, ICZProject* root) {
  const ICZProject* project = root ? root : dynamic_cast<ICZProject*>(&source);
  if (!project) throw EArgumentException(u"The root of a copy must be a project");
  return Deserialize(WriteRootObject(source, project->GetCryptoAlgorithm()), root);
}

}  // namespace Norvik::Core
