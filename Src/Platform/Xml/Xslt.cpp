/*
 * Runs XSLT stylesheets through a libxslt that is loaded on first use. Constructing a
 * `TStylesheet` configures the library once per process, then reads and compiles the file;
 * `Transform` applies it to a copy of the input and returns the serialised result. Files that a
 * stylesheet refers to come back through `LoadReferenced` to the same parser. Messages from the
 * libraries gather in the `TLibraryScope` open at the time and become the text of the exceptions.
 */
#include "Platform/Xml/Xslt.h"

#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <map>
#include <mutex>

#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Xml/LibXml.h"

namespace Norvik::Xml {
namespace {

/// libxslt is loaded when a stylesheet is first read, since most builds transform nothing.
struct TLibXslt {
  Os::TSharedLibrary Library{u"libxslt.so.1"};
  CZ_IMPORTED(xslt, ApplyStylesheetUser);
  CZ_IMPORTED(xslt, FreeStylesheet);
  CZ_IMPORTED(xslt, FreeTransformContext);
  CZ_IMPORTED(xslt, FunctionNodeSet);
  CZ_IMPORTED(xslt, Init);
  CZ_IMPORTED(xslt, NewSecurityPrefs);
  CZ_IMPORTED(xslt, NewTransformContext);
  CZ_IMPORTED(xslt, ParseStylesheetDoc);
  CZ_IMPORTED(xslt, QuoteOneUserParam);
  CZ_IMPORTED(xslt, RegisterExtModuleFunction);
  CZ_IMPORTED(xslt, SaveResultToString);
  CZ_IMPORTED(xslt, SecurityForbid);
  CZ_IMPORTED(xslt, SetDefaultSecurityPrefs);
  CZ_IMPORTED(xslt, SetGenericErrorFunc);
  CZ_IMPORTED(xslt, SetLoaderFunc);
  CZ_IMPORTED(xslt, SetSecurityPrefs);
};

const TLibXslt& LibXslt() {
  // Initialised by the first call, even with several threads. If loading throws, the next call
  // tries again.
  static const TLibXslt library;
  return library;
}

// Gives `TOwned` a function known at compile time, which a pointer found in a loaded library is
// not.
void FreeTransformContext(xsltTransformContext* context) { LibXslt().FreeTransformContext(context); }

/// Loads what a stylesheet imports or reads with our own parser, which knows only local files.
xmlDoc* LoadReferenced(const xmlChar* reference, xmlDict*, int, void*, xsltLoadType) {
  // The caller is C code, through which no exception may pass. A failure therefore becomes a
  // collected message and a null document.
  try {
    // Parsing also undoes percent escapes, so "my%20style.xsl" leads to "my style.xsl".
    const TOwned<xmlURI, xmlFreeURI> uri(xmlParseURI(AsBytes(reference).data()));
    const bool isLocal = uri && uri->path && (!uri->scheme || TBytesView(uri->scheme) == "file");
    if (!isLocal) throw EXsltError(u"it is not a local file");
    // The caller in libxslt takes ownership, hence the release.
    return LoadForXslt(Os::FromNativePath(uri->path)).release();
  } catch (const std::exception& error) {
    TLibraryScope::Collect(nullptr, "Cannot load %s: %s\n", reference, error.what());
    return nullptr;
  }
}

/// These are settings of the process.
void ConfigureLibrary() {
  LibXslt().Init();
  LibXslt().SetGenericErrorFunc(nullptr, TLibraryScope::Collect);
  LibXslt().SetLoaderFunc(LoadReferenced);
  LibXslt().RegisterExtModuleFunction(BAD_CAST "node-set", BAD_CAST "urn:schemas-microsoft-com:xslt",
                                      LibXslt().FunctionNodeSet);
  // Not freed here, as the library goes on using it as the default. Reading local files is not on
  // the list and stays permitted.
  xsltSecurityPrefs* limits = LibXslt().NewSecurityPrefs();
  for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    LibXslt().SetSecurityPrefs(limits, option, LibXslt().SecurityForbid);
  }
  LibXslt().SetDefaultSecurityPrefs(limits);
}

void SetParameters(xsltTransformContext& context, std::span<const TNameValue> parameters) {
  // If a name is given twice, the last value wins and the library sees each name once. The views
  // borrow from `parameters`, which outlives the map.
  std::map<StringView, StringView> lastValues;
  for (const auto& [name, value] : parameters) lastValues[name] = value;
  // The value is passed as a literal string and not evaluated as XPath, so quotes or slashes in it
  // have no meaning.
  for (const auto& [name, value] : lastValues) LibXslt().QuoteOneUserParam(&context, TXmlText(name), TXmlText(value));
}

/// XPath knows no CDATA: a section is one text with its neighbours.
void MergeCData(xmlNode* node) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) MergeCData(node->children);
    if (node->type == XML_CDATA_SECTION_NODE) {
      xmlNode* text = xmlNewDocText(node->doc, node->content);
      // The replaced section comes back unlinked and belongs to nobody else, so it is freed here.
      xmlFreeNode(xmlReplaceNode(node, text));
      node = text;
    }
    // The merge appends to the earlier node and frees the later one, so the walk continues from
    // the survivor. Text "a", section "b" and text "c" become "ab", then "abc".
    if (xmlNodeIsText(node) && xmlNodeIsText(node->prev)) node = xmlTextMerge(node->prev, node);
  }
}

}  // namespace

TStylesheet::TStylesheet(StringView fileName) {
  const TLibraryScope library;
  static std::once_flag configured;
  // Should the configuration throw, the flag stays unset and the next stylesheet repeats it.
  std::call_once(configured, ConfigureLibrary);

  TOwnedDocument source = LoadForXslt(fileName);
  xsltStylesheet* stylesheet = LibXslt().ParseStylesheetDoc(source.get());
  // Up to this point `source` still owns the tree and frees it if compiling failed.
  if (!stylesheet) throw EXsltError(library.Messages());
  source.release();  // the stylesheet has taken it over
  FStylesheet.reset(stylesheet, LibXslt().FreeStylesheet);
  // A stylesheet can be returned despite errors in it. `FStylesheet` already owns it, so throwing
  // frees it.
  if (stylesheet->errors) throw EXsltError(library.Messages());
}

TBytes TStylesheet::Transform(const TDocument& input, std::span<const TNameValue> parameters) const {
  const TLibraryScope library;
  const TOwnedDocument source(xmlCopyDoc(input.FNode->doc, 1));  // a transformation changes its input
  // Has to precede the transformation, so that the stylesheet sees the merged text.
  MergeCData(source->children);
  const TOwned<xsltTransformContext, FreeTransformContext> context(
      LibXslt().NewTransformContext(FStylesheet.get(), source.get()));
  if (!context) throw EXsltError(library.Messages());
  SetParameters(*context, parameters);
  const TOwnedDocument result(
      LibXslt().ApplyStylesheetUser(FStylesheet.get(), source.get(), nullptr, nullptr, nullptr, context.get()));

  xmlChar* text = nullptr;
  int size = 0;
  // A result tree may exist even though the transformation failed or was stopped, so the state is
  // checked as well.
  if (!result || context->state != XSLT_STATE_OK ||
      LibXslt().SaveResultToString(&text, &size, result.get(), FStylesheet.get()) != 0) {
    throw EXsltError(library.Messages());
  }
  // Copied because the library allocated the text, which `xmlFree` must release.
  TBytes output(text, text + size);
  xmlFree(text);
  return output;
}

bool TransformXMLtoHTML(const Os::TGuardedPath& outputFile, StringView xsltFile, const TDocument& document,
                        String& errorText) {
  errorText.clear();
  // Names the stage that failed, for the message below.
  StringView step = u"Error assigning stylesheet";
  try {
    const TStylesheet stylesheet(xsltFile);
    step = u"Error transforming xml";
    // The transformation finishes before `ReplaceFile` is called, so if it fails, the existing
    // output stays untouched.
    Os::ReplaceFile(outputFile, stylesheet.Transform(document));
    return true;
  } catch (const EXmlParseError& error) {
    errorText = u"Error parsing xslt file - reason: " + error.Reason + u", source text: " + error.SourceText +
                LineBreak + u"XSLT file: " + xsltFile;
  } catch (const Exception& error) {
    errorText = error.Message().empty() ? String(step) : step + u" : " + error.Message();
  }
  return false;
}

}  // namespace Norvik::Xml
