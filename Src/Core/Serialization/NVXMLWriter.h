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
  bool PrettyFormat = false;

  /// Starts a new document. False, and there is no document, when `root` is null or anything fails.
  bool WriteRootObject(ISerializable* root);
  /// Adds an object beside those written so far. Unlike the others, it raises its failures.
  void WriteObject(ISerializable& object);

  const std::optional<Xml::TDocument>& GetXMLDocument() const { return FDocument; }
  const String& GetFileName() const { return FFileName; }
  /// Why the last operation that answered false or empty text did so.
  const String& GetErrorString() const { return FErrorString; }

  bool SaveFile(StringView fileName);
  bool SaveToStream(TStream& stream);
  String SaveAsXMLString();

 private:
  void WriteProperty(StringView name, TCustomPropType type, StringView value) override;
  void WriteProperty(ISerializable& object, const TPropertyInfo& property);
  const Xml::TDocument& FinishedDocument();
  bool Attempt(const std::function<void()>& work);

  std::optional<Xml::TDocument> FDocument;
  Xml::TNode FCurrentElement;
  String FFileName;
  String FErrorString;
};

}  // namespace Norvik::Core
