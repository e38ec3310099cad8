#pragma once

#include "Core/Classes/LogTypes.h"
#include "Core/Variables/Expressions/StringExpand.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

/// An exported log could not be turned into HTML.
CZ_EXCEPTION(ExportIOException, Exception);

/// How to export the log of the present build.
struct TLogExportRequest {
  Os::TGuardedPath OutputFile;
  TExportFormat Format{TExportFormat::efText};
  TCZLogExportOptions Options;
  /// The id under which the caller has posted a `TCoreBuildExportLogMessage`. The export waits until the log has
  /// reached that message; without an id it does not wait.
  String WaitID;

  // For HTML only.
  TLogExportHTMLStyle Style{TLogExportHTMLStyle::Tree};
  TLogExportHtmlTheme Theme{TLogExportHtmlTheme::Unset};
  String TemplateFile;
  /// "name=value" lines, and what expands them; it may be null.
  TStringList StylesheetParameters;
  IStringExpand* Expander{nullptr};
};

struct TCZLogTransformer {
  /// Turns a log that was exported as XML into HTML, with `templateFile` or else the stylesheet of the style. The
  /// stylesheet gets `parameters`, and then the options and the theme. A failure raises and leaves the output file.
  static void Transform(const IStringExpand* expander, const Os::TGuardedPath& outputFile, StringView templateFile,
                        const TStringList& parameters, TCZLogExportOptions options, TLogExportHtmlTheme theme,
                        TLogExportHTMLStyle style, TExportFormat format, StringView xmlFile);
};

}  // namespace Norvik::Core
