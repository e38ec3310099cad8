/*
 * Creates the red notice and the body that the compiler action's pages share, and switches between
 * them as the source of the settings changes.
 */
#include "PlugIns/DelphiPackage/Pages/EditFrame.h"

namespace Norvik::DelphiPackage {

void TCZDelphiEditFrame::SettingsSourceChanged(TCZUseProjectSettings settings) {
  const bool disabled = !(settings & Kind).IsEmpty();
  Body->Enabled = !disabled;
  Notice->Visible = disabled;
  // Runs after the body is enabled, so handlers see its new state.
  if (!disabled) DoUpdateState();
}

TCZDelphiEditFrame& DelphiEditFrame(TPageBuilder& page, TCZUseProjectSettings kind,
                                    const std::function<void()>& describe) {
  TCZDelphiEditFrame& frame = page.State<TCZDelphiEditFrame>();
  frame.Kind = kind;
  frame.Notice = &page.Label(DisabledNotice);
  frame.Notice->Color = Ui::Red;
  frame.Notice->Bold = true;
  frame.Notice->Visible = false;
  frame.Body = &page.Group({}, describe);
  return frame;
}

}  // namespace Norvik::DelphiPackage
