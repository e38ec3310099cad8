#include "PlugIns/HelpAndManualPackage/Builds/HMAction.h"
#include "PlugIns/HelpAndManualPackage/Package.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using A = TCustomHMAction;

/// Each format's include options are a mask of bits.
constexpr THMFormat Formats[] = {
    {&A::CompileWinHelp, u"hlp", &A::WinHelpFile, u"WinHelpOpt"},
    {&A::CompileHTMLHelp, u"chm", &A::HTMLHelpFile, u"HTMLHelpOpt"},
    {&A::CompileMSHelp2, u"hxs", &A::MSHelp2File, u"MSHelp2Opt"},
    {&A::CompileBrowserhlp, u"htm", &A::BrowserHelpFile, u"BrowserhlpOpt"},
    {&A::CompilePDF, u"pdf", &A::PDFFile, u"PDFOpt", &A::PDFTemplateFile},
    {&A::CompileRTF, u"rtf", &A::RTFFile, u"RTFOpt"},
    {&A::CompileMMH, u"mmh", &A::MMHFile, u"MMHOpt"},
};

/// Builds Help & Manual 3 projects.
class THM3Action final : public TCustomHMAction {
  CZ_CLASS(THM3Action, TCustomHMAction)
 public:
  int WinHelpOpt{8};
  int HTMLHelpOpt{4};
  int MSHelp2Opt{2};
  int BrowserhlpOpt{16};
  int PDFOpt{64};
  int RTFOpt{32};
  int MMHOpt{128};

 protected:
  const THMTable& Table() const override {
    static const THMTable table{Formats};
    return table;
  }
};

void THM3Action::Describe(TClassBuilder<THM3Action>& self) {
  using T = THM3Action;
  self.StoredAs(u"action.helpmanual3.build").Action({.Name = u"Help and Manual 3"});
  DescribeSharedIncludeOptions(self, &T::WinHelpOpt, &T::HTMLHelpOpt, &T::MSHelp2Opt, &T::BrowserhlpOpt, &T::PDFOpt,
                               &T::RTFOpt, &T::MMHOpt);
}

}  // namespace

const TClassInfo& HM3Action() { return THM3Action::Class(); }

}  // namespace Norvik::HelpAndManualPackage
