#pragma once

#include "Core/Serialization/SerializableObject.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// Writes trees of objects in the object XML format, which Docs/ObjectXml.md describes.
class TNVXMLWriter final : private ICustomPropertyWriter {
 public:
  TNVXMLWriter() = default;
  /// Writes objects under an element of an existing document.
  TNVXMLWriter(Xml::TDocument document, Xml::TNode parent);

  /// Whether the three ways of saving indent the document first.
  bool PrettyFormat{false};

  /// Starts a new document. A failure raises with its reason, and leaves no document.
  void WriteRootObject(ISerializable& root);
  /// Adds an object beside those written so far.
  void WriteObject(ISerializable& object);

  const std::optional<Xml::TDocument>& GetXMLDocument() const { return FDocument; }
  const String& GetFileName() const { return FFileName; }

  /// These raise when there is no document, or it cannot be saved; an existing file then stays as it was.
  void SaveFile(const Os::TGuardedPath& fileName);
  void SaveToStream(TStream& stream);
  String SaveAsXMLString();

 private:
  void WriteProperty(StringView name, TCustomPropType type, StringView value) override;
  void WriteProperty(ISerializable& object, const TPropertyInfo& property);
  const Xml::TDocument& FinishedDocument();

  std::optional<Xml::TDocument> FDocument;
  Xml::TNode FCurrentElement;
  String FFileName;
};

}  // namespace Norvik::Core
