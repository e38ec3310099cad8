/*
 * Builds the output pages of the Help & Manual actions from one table, a row per format.
 * `OutputFrames` picks the rows that suit an action class and wraps each in a callable, which
 * later runs `OutputFrame` to lay out the page. What the page shows is decided then, by the type
 * of the options property in its subject: a text gives a list of codes and may bring a skin edit,
 * any other type leaves the list as a mask.
 */
#include "PlugIns/HelpAndManualPackage/Builds/IncludeOptions.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

/// One output page: where its format goes, its include options and, on some, a template or the skins.
struct TOutputPage {
  StringView Name, DefaultExt, Filter, Output, Options;
  /// The skins of the second action, shown in the template edit; they also bring the skin options to the list.
  StringView Skins{};
  /// The template, on the pages that have one.
  StringView Template{};
  bool SecondActionOnly{false};
};

// The fields are positional, so a row with a template but no skins has to hold the place with
// `{}`, as the PDF row does; otherwise the template's property would be taken for skins.
constexpr TOutputPage OutputPages[] = {
    {u"WinHelp Options", u".hlp", u"WinHelp File (*.hlp)|*.hlp", u"WinHelpFile", u"WinHelpOpt"},
    {u"HTMLHelp Options", u".chm", u"HTMLHelp File (*.chm)|*.chm", u"HTMLHelpFile", u"HTMLHelpOpt", u"SkinFileName"},
    {u"Browser Help Options", u"*.html", u"HTML Files(*.htm;*.html)|*.htm;*.html", u"BrowserHelpFile", u"BrowserhlpOpt",
     u"WebSkinFileName"},
    {u"PDF Options", u".pdf", u"PDF Files (*.pdf)|*.pdf", u"PDFFile", u"PDFOpt", {}, u"PDFTemplateFile"},
    {u"MS Help 2.0/3.0 Options", {}, u"MS Help 2 File (*.hxs)|*.hxs", u"MSHelp2File", u"MSHelp2Opt", u"VSSkinFileName"},
    {u"RTF Manual Options", u".rtf", u"RTF Files(*.rtf)|*.rtf", u"RTFFile", u"RTFOpt"},
    {u"eWriter Exe Options", u".exe", u"MM Help(.exe)|*.exe", u"MMHFile", u"MMHOpt", u"MMSkinFileName"},
    {u"eWriter eBook Options", u".epub", u"ePub Files (.epub)|*.epub", u"EPubFile", u"EPubOpt", {}, {}, true},
    {u"Mobi Help Options", u".mobi", u"Mobi Files (.mobi)|*.mobi", u"MobiHelpFile", u"MobiHelpOpt", {}, {}, true},
    {u"Docx Help Options",
     u".docx",
     u"Docx Files (.docx)|*.docx",
     u"DocxHelpFile",
     u"DocxHelpOpt",
     {},
     u"DocxTemplateFile",
     true},
};

void OutputFrame(TPageBuilder& page, const TOutputPage& row) {
  // The second action lists codes, and has skins.
  const bool listsCodes = page.Subject().ClassType().GetProperty(row.Options).Type.Kind == TTypeKind::Text;
  page.Name(row.Name);
  page.File(u"Output file :", row.Output,
            {.Title = u"Select Output File",
             .Filter = row.Filter,
             .DefaultExt = row.DefaultExt,
             .Kind = Ui::TFileDialog::TKind::Save});
  THMOptionsFrame& list = IncludeOptions(page, u"Include options : ", row.Options);
  if (listsCodes) list.SetMode(row.Skins.empty() ? TListMode::Codes : TListMode::CodesAndSkins);

  // Skins go with lists of codes. With a mask, the HTMLHelp row falls back on its empty
  // `Template`, and the page ends after its options.
  const StringView shown = listsCodes && !row.Skins.empty() ? row.Skins : row.Template;
  if (shown.empty()) return;
  const bool isSkin = shown == row.Skins;
  page.File(isSkin ? u"Skin File" : u"Template file :", shown,
            {.Title = u"Select Template",
             .Filter = isSkin ? u"Help & Manual Skins(*.hmskin)|*.hmskin" : u"Template Files(*.mnl)|*.mnl"});
}

}  // namespace

std::vector<TPropertyPageClass> OutputFrames(const TClassInfo& actionClass) {
  // This property tells the action classes apart: with it there are ten pages, without it seven,
  // as the ePub, Mobi and Docx rows drop out.
  const bool isSecond = actionClass.FindProperty(u"WebSkinFileName") != nullptr;
  std::vector<TPropertyPageClass> pages;
  for (const TOutputPage& row : OutputPages) {
    // The callable keeps a reference to the row, which is valid for later calls because the table
    // is static.
    if (!row.SecondActionOnly || isSecond) pages.push_back([&row](TPageBuilder& page) { OutputFrame(page, row); });
  }
  return pages;
}

}  // namespace Norvik::HelpAndManualPackage
