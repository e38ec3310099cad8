#include "Platform/Xml/LibXml.h"

#include <libxml/parser.h>

#include <cstdarg>
#include <mutex>

#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Xml {
namespace {

thread_local TLibraryScope* currentScope = nullptr;

}  // namespace

TXmlText::TXmlText(StringView text) : FBytes(ToValidUtf8(StripInvalidXML(text))) {}

String QualifiedName(const xmlNs* space, const xmlChar* localName) {
  return space && space->prefix ? AsString(space->prefix) + u":" + AsString(localName) : AsString(localName);
}

String TextOf(const xmlNode* node) {
  constexpr auto release = [](xmlChar* text) { xmlFree(text); };
  return AsString(std::unique_ptr<xmlChar, decltype(release)>(xmlNodeGetContent(node)).get());
}

std::vector<TNameValue> AttributesOf(const xmlNode& element) {
  std::vector<TNameValue> attributes;
  for (const xmlNs* space = element.nsDef; space; space = space->next) {
    attributes.push_back({space->prefix ? u"xmlns:" + AsString(space->prefix) : u"xmlns", AsString(space->href)});
  }
  for (const xmlAttr* attribute = element.properties; attribute; attribute = attribute->next) {
    attributes.push_back(
        {QualifiedName(attribute->ns, attribute->name), TextOf(reinterpret_cast<const xmlNode*>(attribute))});
  }
  return attributes;
}

TLibraryScope::TLibraryScope() : FOuter(std::exchange(currentScope, this)) {
  static std::once_flag initialised;
  std::call_once(initialised, xmlInitParser);
  xmlSetGenericErrorFunc(nullptr, Collect);  // a setting of each thread
}

TLibraryScope::~TLibraryScope() { currentScope = FOuter; }

void TLibraryScope::Collect(void*, const char* format, ...) {
  if (!currentScope) return;
  char text[1024] = "";
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  currentScope->FMessages += text;
}

}  // namespace Norvik::Xml
