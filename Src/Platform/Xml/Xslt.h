#pragma once

#include "Platform/Xml/Xml.h"

struct _xsltStylesheet;

namespace Norvik::Xml {

CZ_EXCEPTION(EXsltError, EXmlError);

/// A compiled XSLT 1.0 stylesheet. It may import and read local files and call `msxsl:node-set`; it can neither use
/// the network nor write a file.
class TStylesheet {
 public:
  /// Raises `EXmlParseError` for a file that cannot be read as XML, and `EXsltError` for XML that is no stylesheet.
  explicit TStylesheet(StringView fileName);

  /// The output, in the encoding that the stylesheet asks for. Parameters are plain texts, not expressions, and the
  /// last of a name wins. Raises `EXsltError`.
  TBytes Transform(const TDocument& input, std::span<const TNameValue> parameters = {}) const;

 private:
  std::shared_ptr<_xsltStylesheet> FStylesheet;
};

/// Writes `document`, transformed, to `outputFile`. On failure it says why in `errorText`, and writes nothing.
bool TransformXMLtoHTML(const Os::TGuardedPath& outputFile, StringView xsltFile, const TDocument& document,
                        String& errorText);

}  // namespace Norvik::Xml
