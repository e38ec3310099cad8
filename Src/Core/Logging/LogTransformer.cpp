/*
 * Produces the HTML form of an XML log by running it through an XSLT stylesheet. `Transform`
 * checks the format, picks the stylesheet, parses the log, builds the parameters and writes the
 * result last, so a wrong format or a missing input file is reported before the output is touched.
 * Errors from the XML classes and the file system are rethrown as `ExportIOException`. No state is
 * kept between calls.
 */
#include "Core/Logging/LogTransformer.h"

#include "Core/Options/LogOptions.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Xml/Xslt.h"

namespace Norvik::Core {
namespace {

using enum TCZLogExportOption;

// These names are a contract with the stylesheets. An option that is off is still passed, as "0",
// so a stylesheet can tell it from a parameter that was not given.
constexpr std::pair<StringView, TCZLogExportOption> OptionParameters[] = {
    {u"ErrorsOnly", eoErrorActionsOnly},
    {u"IncludeOutput", eoIncludeActionOutput},
    {u"IncludeActionRunTime", eoIncludeActionRunTime},
    {u"IncludeActionStartTime", eoIncludeActionStartTime},
    {u"IncludeActionEndTime", eoIncludeActionEndTime},
    {u"IncludeActionType", eoIncludeActionType},
    {u"IncludeHeading", eoIncludeHeading},
    {u"IncludeSummary", eoIncludeSummary},
    {u"LineNumbers", eoIncludeLineNumbers},
    {u"IncludeSearch", eoIncludeSearch},
};

void RequireHtml(TExportFormat format) {
  switch (format) {
    case TExportFormat::efHTML: return;
    case TExportFormat::efXML: throw Exception(u"XML is no longer transformed!");
    case TExportFormat::efText: throw Exception(u"Text is no longer transformed!");
  }
  // Reached by a value outside the enumeration, such as one cast from a number; the message then
  // gives that number.
  throw Exception(u"Invalid Export format in TCZLogTransformer.Transform : " + IntToStr(static_cast<int>(format)));
}

String StylesheetOf(TLogExportHTMLStyle style) {
  const String folder = Os::CombinePath(Os::TPathUtils::GetAppPath(), u"Stylesheets");
  const String flat = Os::CombinePath(folder, TCZLogOptions::StockTemplate);
  const String tree = Os::CombinePath(folder, u"ConvertLogToHTMLTree.xsl");
  if (style != TLogExportHTMLStyle::Custom) return style == TLogExportHTMLStyle::Flat ? flat : tree;

  // An empty setting falls back to the tree. The bare name of the stock template, in any case,
  // means the copy in the Stylesheets folder, and anything else is used as a path just as it
  // stands.
  const String custom = LogOptionsOrDefaults()->DefaultHTMLExportTemplate;
  if (custom.empty()) return tree;
  return SameText(custom, TCZLogOptions::StockTemplate) ? flat : custom;
}

Xml::TDocument LoadLog(StringView fileName) {
  if (!Os::FileExists(fileName)) throw ExportIOException(u"XML file not found: " + fileName);
  try {
    return Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument, Xml::TWhiteSpace::Keep);
  } catch (const Xml::EXmlParseError& error) {
    throw ExportIOException(u"Failed to load XML file  : " + error.Reason + LineBreak + u" File : " + fileName);
  }
}

// Names and values are both expanded, so a name may itself come out empty, and its line is then
// dropped. A caller's line named "ErrorsOnly" does not replace the option's own entry: both are in
// the list, the caller's first.
std::vector<Xml::TNameValue> ParametersOf(const IStringExpand* expander, const TStringList& lines,
                                          TCZLogExportOptions options, TLogExportHtmlTheme theme) {
  const auto expand = [&](String text) { return expander ? expander->ExpandString(text, TExpandErrors::Raise) : text; };
  std::vector<Xml::TNameValue> parameters;
  for (int index = 0; index < lines.Count(); ++index) {
    String name = expand(lines.NameAt(index));
    if (!name.empty()) parameters.push_back({std::move(name), expand(lines.ValueAt(index))});
  }
  for (const auto& [name, option] : OptionParameters) {
    parameters.push_back({String(name), options.Contains(option) ? u"1" : u"0"});
  }
  if (theme != TLogExportHtmlTheme::Unset) parameters.push_back({u"Theme", String(EnumName(theme))});
  return parameters;
}

}  // namespace

void TCZLogTransformer::Transform(const IStringExpand* expander, const Os::TGuardedPath& outputFile,
                                  StringView templateFile, const TStringList& parameters, TCZLogExportOptions options,
                                  TLogExportHtmlTheme theme, TLogExportHTMLStyle style, TExportFormat format,
                                  StringView xmlFile) {
  RequireHtml(format);
  const String stylesheetFile = templateFile.empty() ? StylesheetOf(style) : String(templateFile);
  const Xml::TDocument log = LoadLog(xmlFile);
  if (!Os::FileExists(stylesheetFile)) throw ExportIOException(u"Stylesheet not found: " + stylesheetFile);
  try {
    const Xml::TStylesheet stylesheet(stylesheetFile);
    // The transformation is an argument, so it has finished before `ReplaceFile` starts. If it
    // raises, the old output is still there.
    Os::ReplaceFile(outputFile, stylesheet.Transform(log, ParametersOf(expander, parameters, options, theme)));
  } catch (const Xml::EXmlError& error) {
    throw ExportIOException(u"Error in stylesheet " + stylesheetFile + u" : " + error.Message());
  } catch (const Os::EOSError& error) {
    throw ExportIOException(u"Error createing output file : " + error.Message());
  }
}

}  // namespace Norvik::Core
