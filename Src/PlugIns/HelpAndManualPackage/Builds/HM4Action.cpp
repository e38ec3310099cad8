#include "PlugIns/HelpAndManualPackage/Builds/HMAction.h"
#include "PlugIns/HelpAndManualPackage/Package.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using A = TCustomHMAction;
using enum TVersions;

/// Each format's include options are a list of codes, and the help formats have skins.
constexpr THMFormat Formats[] = {
    {&A::CompileWinHelp, u"HLP", &A::WinHelpFile, u"WinHelpOpt", nullptr, {}, Before7},
    {&A::CompileMobiHelp, u"MOBI", &A::MobiHelpFile, u"MobiHelpOpt", nullptr, {}, From7},
    {&A::CompileDocxHelp, u"DOCX", &A::DocxHelpFile, u"DocxHelpOpt", &A::DocxTemplateFile, {}, From7},
    {&A::CompileHTMLHelp, u"CHM", &A::HTMLHelpFile, u"HTMLHelpOpt", nullptr, u"SkinFileName", All, true},
    {&A::CompileMSHelp2, u"HXS", &A::MSHelp2File, u"MSHelp2Opt", nullptr, u"VSSkinFileName", All, true},
    {&A::CompileBrowserhlp, u"HTML", &A::BrowserHelpFile, u"BrowserhlpOpt", nullptr, u"WebSkinFileName", All, true},
    {&A::CompilePDF, u"PDF", &A::PDFFile, u"PDFOpt", &A::PDFTemplateFile},
    {&A::CompileRTF, u"RTF", &A::RTFFile, u"RTFOpt", nullptr, {}, Before7},
    {&A::CompileMMH, u"EBOOK", &A::MMHFile, u"MMHOpt", nullptr, u"MMSkinFileName"},
    {&A::CompileEPub, u"EPUB", &A::EPubFile, u"EPubOpt"},
};

/// Builds the projects of Help & Manual 4 to 10.
class TCZHM4Action final : public TCustomHMAction {
  CZ_CLASS(TCZHM4Action, TCustomHMAction)
 public:
  TCZHM4Action() { HMVersion = THelpAndManualVersion::hm4; }

  String DocxHelpOpt{u"DOCX"};
  String MobiHelpOpt{u"EBOOK"};
  String WinHelpOpt{u"HLP"};
  String HTMLHelpOpt{u"CHM"};
  String MSHelp2Opt{u"HXS"};
  String BrowserhlpOpt{u"HTML"};
  String PDFOpt{u"PDF"};
  String RTFOpt{u"RTF"};
  String MMHOpt{u"EBOOK"};
  String EPubOpt{u"EPUB"};
  String WebSkinFileName, VSSkinFileName, MMSkinFileName;

 protected:
  const THMTable& Table() const override {
    // Help & Manual 7 cannot be kept open.
    static const THMTable table{Formats, THelpAndManualVersion::hm7};
    return table;
  }
};

void TCZHM4Action::Describe(TClassBuilder<TCZHM4Action>& self) {
  using T = TCZHM4Action;
  self.StoredAs(u"action.helpmanual.build").Action({.Name = u"Help and Manual 4+"});
  CZ_PROPERTY(self, DocxHelpOpt).Hidden();
  CZ_PROPERTY(self, MobiHelpOpt).Hidden();
  DescribeSharedIncludeOptions(self, &T::WinHelpOpt, &T::HTMLHelpOpt, &T::MSHelp2Opt, &T::BrowserhlpOpt, &T::PDFOpt,
                               &T::RTFOpt, &T::MMHOpt);
  CZ_PROPERTY(self, EPubOpt).Hidden();
  CZ_PROPERTIES(self, WebSkinFileName, VSSkinFileName, MMSkinFileName);
}

}  // namespace

const TClassInfo& HM4Action() { return TCZHM4Action::Class(); }

}  // namespace Norvik::HelpAndManualPackage
