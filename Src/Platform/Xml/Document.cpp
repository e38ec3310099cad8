#include "Platform/Files/File.h"
#include "Platform/Xml/LibXml.h"

namespace Norvik::Xml {
namespace {

std::shared_ptr<TDocumentData> NewDocument() {
  const TLibraryScope library;
  auto data = std::make_shared<TDocumentData>();
  data->Document.reset(xmlNewDoc(nullptr));
  return data;
}

}  // namespace

TOutputFormat TOutputFormat::Declaring(StringView encoding) {
  return {.Declaration = u"version=\"1.0\" encoding=\"" + encoding + u"\"",
          .Encoding = String(encoding),
          .HasMark = StartsWithText(encoding, u"UTF-16")};
}

TDocument::TDocument(const std::shared_ptr<TDocumentData>& data)
    : TNode(data, reinterpret_cast<xmlNode*>(data->Document.get())) {}

TDocument::TDocument() : TDocument(NewDocument()) {}

TDocument::TDocument(StringView encoding) : TDocument() { OutputFormat() = TOutputFormat::Declaring(encoding); }

void TDocument::SetSelectionNamespaces(std::vector<TNameValue> namespaces) const {
  FDocument->SelectionNamespaces = std::move(namespaces);
}

TOutputFormat& TDocument::OutputFormat() const { return FDocument->Format; }

void TDocument::SaveFile(const Os::TGuardedPath& fileName) const { Os::ReplaceFile(fileName, ToBytes()); }

}  // namespace Norvik::Xml
