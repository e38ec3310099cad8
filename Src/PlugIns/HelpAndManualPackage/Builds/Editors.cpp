#include "Core/Pages/PropertyEditors.h"
#include "PlugIns/HelpAndManualPackage/Builds/HMAction.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

class THM3BrowserHelpFileNameEdit final : public TSelectDirectoryEditor {
  String GetTitle() const override { return u"Select Output Directory"; }
};

constexpr StringView OutputTitle = u"Select Output File";
constexpr TFileDialogTexts WinHelpTexts{u".hlp", u"WinHelp File (*.hlp)|*.hlp", OutputTitle},
    HTMLHelpTexts{u".chm", u"HTMLHelp File (*.chm)|*.chm", OutputTitle}, MSHelp2Texts{{}, {}, OutputTitle},
    PDFTexts{u".pdf", u"PDF Files (*.pdf)|*.pdf", OutputTitle},
    RTFTexts{u".rtf", u"RTF Files(*.rtf)|*.rtf", OutputTitle},
    MMHelpTexts{u".exe", u"MM Help(.exe)|*.exe", OutputTitle},
    PDFTemplateTexts{u".mnl", u"HM3 Template Files(*.mnl)|*.mnl", u"Select Template"},
    LogTexts{u".log", u"Help & Manual3 Log Files(*.log;*.txt)|*.log;*.txt", u"Select Log File"},
    HM3ProjectTexts{u".hm3", u"Help & Manual 3 Files(*.hm3)|*.hm3", u"Select Project File"},
    HM4ProjectTexts{u".hmx", u"Help & Manual 4 Files(*.hmx)|*.hmx;Help & Manual 5+ Files(*.hmxz,*.hmxp)|*.hmxz;*.hmxp",
                    u"Select Project File"};

using THM3WinHelpFileNameEdit = TFileDialogEdit<WinHelpTexts>;
using THM3HTMLHelpFileNameEdit = TFileDialogEdit<HTMLHelpTexts>;
using THM3MSHelp2FileNameEdit = TFileDialogEdit<MSHelp2Texts>;
using THM3PDFFileNameEdit = TFileDialogEdit<PDFTexts>;
using THM3RTFFileNameEdit = TFileDialogEdit<RTFTexts>;
using THM3MMHelpFileNameEdit = TFileDialogEdit<MMHelpTexts>;
using THM3PDFTemplateFileNameEdit = TFileDialogEdit<PDFTemplateTexts>;
using THM3LogFileNameEdit = TFileDialogEdit<LogTexts>;
using THM3ProjectFileNameEdit = TFileDialogEdit<HM3ProjectTexts>;
using THM4ProjectFileNameEdit = TFileDialogEdit<HM4ProjectTexts>;

}  // namespace

void RegisterEditors() {
  RegisterPropertyEditor<THM3ProjectFileNameEdit>(u"string", &HM3Action(), u"ProjectFile");
  RegisterPropertyEditor<THM4ProjectFileNameEdit>(u"string", &HM4Action(), u"ProjectFile");
  const TClassInfo* both = &TCustomHMAction::Class();
  RegisterPropertyEditor<THM3WinHelpFileNameEdit>(u"string", both, u"WinHelpFile");
  RegisterPropertyEditor<THM3HTMLHelpFileNameEdit>(u"string", both, u"HTMLHelpFile");
  RegisterPropertyEditor<THM3MSHelp2FileNameEdit>(u"string", both, u"MSHelp2File");
  RegisterPropertyEditor<THM3BrowserHelpFileNameEdit>(u"string", both, u"BrowserHelpFile");
  RegisterPropertyEditor<THM3PDFFileNameEdit>(u"string", both, u"PDFFile");
  RegisterPropertyEditor<THM3RTFFileNameEdit>(u"string", both, u"RTFFile");
  RegisterPropertyEditor<THM3MMHelpFileNameEdit>(u"string", both, u"MMHFile");
  RegisterPropertyEditor<THM3PDFTemplateFileNameEdit>(u"string", both, u"PDFTemplateFile");
  RegisterPropertyEditor<THM3LogFileNameEdit>(u"string", both, u"ErrorLogFile");
}

}  // namespace Norvik::HelpAndManualPackage
