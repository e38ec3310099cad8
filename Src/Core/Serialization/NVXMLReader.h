#pragma once

#include "Core/Serialization/SerializableObject.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

/// Reads the object XML format, which Docs/ObjectXml.md describes. Unknown properties are skipped, and so are unknown
/// classes unless the registry's not-found procedure asks for an error. A value that cannot be converted raises.
class TNVXMLReader {
 public:
  TNVXMLReader() = default;
  /// Reads the objects under an element of an existing document. Raises when the element is empty.
  TNVXMLReader(Xml::TDocument document, const Xml::TNode& parent);

  /// A document that cannot be read raises with the reason, and leaves the reader with none.
  void LoadFile(StringView fileName);
  /// From the start of the stream.
  void LoadFromStream(TStream& stream);
  void LoadFromXMLString(StringView text);
  void LoadFromXMLDoc(Xml::TDocument document);

  const String& GetFileName() const { return FFileName; }
  const std::optional<Xml::TDocument>& GetXMLDocument() const { return FDocument; }

  /// Reads the first object: into `existing`, which must be of exactly the stored class, or else into a new one.
  /// `root` becomes its root object; without one, it is the root of its children. Null when nothing was read.
  Ref<ISerializable> ReadRootObject(ISerializable* existing = nullptr, ISerializable* root = nullptr);
  /// Reads the object after the one read last; at first, the root object.
  Ref<ISerializable> ReadObject(ISerializable* existing = nullptr, ISerializable* root = nullptr);

 private:
  void Load(const std::function<Xml::TDocument()>& parse);

  std::optional<Xml::TDocument> FDocument;
  Xml::TNode FFirstElement;
  Xml::TNode FCurrentElement;
  bool FHasReadRoot{false};
  String FFileName;
};

}  // namespace Norvik::Core
