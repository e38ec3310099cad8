#pragma once

// What the files of this folder share about libxml2. No other folder includes it.

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "Platform/Xml/Xml.h"

namespace Norvik::Xml {

template <auto Free>
struct TFreedBy {
  void operator()(auto* object) const { Free(object); }
};
template <class T, auto Free>
using TOwned = std::unique_ptr<T, TFreedBy<Free>>;
using TOwnedDocument = TOwned<xmlDoc, xmlFreeDoc>;

struct TDocumentData {
  TOwnedDocument Document;
  /// Nodes that were taken out of the tree. Handles may still point at them, so they go with the document.
  std::vector<TOwned<xmlNode, xmlFreeNode>> Removed;
  std::vector<TNameValue> SelectionNamespaces;
  TOutputFormat Format;
};

/// A text as libxml2 takes it, without the characters that XML cannot hold.
class TXmlText {
 public:
  explicit TXmlText(StringView text);
  operator const xmlChar*() const { return reinterpret_cast<const xmlChar*>(FBytes.c_str()); }
  int Size() const { return static_cast<int>(FBytes.size()); }

 private:
  TBytes FBytes;
};

inline TBytesView AsBytes(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
inline String AsString(const xmlChar* text) { return FromUtf8(AsBytes(text)); }
String QualifiedName(const xmlNs* space, const xmlChar* localName);
String TextOf(const xmlNode* node);
/// An element's namespace declarations, then its attributes.
std::vector<TNameValue> AttributesOf(const xmlNode& element);

/// Readies the library, and keeps the messages that it would print while this lives on its thread.
class TLibraryScope {
 public:
  TLibraryScope();
  TLibraryScope(const TLibraryScope&) = delete;
  TLibraryScope& operator=(const TLibraryScope&) = delete;
  ~TLibraryScope();

  String Messages() const { return Trim(FromUtf8(FMessages)); }
  /// The libraries' error callback.
  static void Collect(void* context, const char* format, ...);

 private:
  TLibraryScope* FOuter;
  TBytes FMessages;
};

/// Parses a file as XSLT wants it: with its white space, CDATA as text, and its place for relative references.
TOwnedDocument LoadForXslt(StringView fileName);

}  // namespace Norvik::Xml
