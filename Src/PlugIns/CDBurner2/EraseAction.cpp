/*
 * Erases a rewritable disc as an action of the burner family. DoAction lets CheckMedia decide
 * whether to continue, then runs the erase on FRecorder and turns its callbacks into progress
 * messages. Failures on the way end as a failed action with a logged reason.
 */
#include "PlugIns/CDBurner2/BurnerBaseAction.h"

namespace Norvik::CDBurner2 {
namespace {

/// Blanks the rewritable disc in the recorder of an alias. Nothing stops an erase once it has begun.
class TCZCDEraseCDRWAction final : public TCZCDBurnerBaseAction {
  CZ_CLASS(TCZCDEraseCDRWAction, TCZCDBurnerBaseAction)
 public:
  TCZCDEraseCDRWAction() { SetCanTerminate(false); }

  bool QuickErase{true};

 protected:
  void TerminateAction() override {
    // The result of HoldRequest lives until the end of the method, so it covers both the base
    // class call and the message.
    const auto request = HoldRequest();
    TCZCDBurnerBaseAction::TerminateAction();
    SendMessage(u"Waiting to abort...");
  }
  bool DoAction() override;
};

void TCZCDEraseCDRWAction::Describe(TClassBuilder<TCZCDEraseCDRWAction>& self) {
  self.StoredAs(u"action.disc.erase")
      .Action({.Name = u"Erase CD/DVD RW disc", .HelpTopic = 2170, .QuickHelp = u"Plugins\\EraseCDRW.html"});
  self.Section(u"Erase CDRW");
  DescribeAlias(self);
  CZ_PROPERTY(self, QuickErase)
      .Caption(u"Quick Erase")
      .Help(
          u"Quick erase will erase the media quickly i.e., data is still on the media, just the File and Directory "
          u"descriptor information is deleted.");
  CZ_PROPERTY(self, EjectAfter);
}

bool TCZCDEraseCDRWAction::DoAction() {
  // CheckMedia is inside the block too, so an exception from it is also reported as an erase
  // error.
  try {
    if (!CheckMedia()) return false;
    SendMessage(u"Erasing...");
    // The callback returns true at every report, in keeping with an erase that is not to be broken
    // off.
    FRecorder->Erase(QuickErase, Control([this](TWriterAction, int percent) {
                       SendProgress(u"Erasing..", percent);
                       return true;
                     }));
  } catch (const EDiscError& error) {
    return Fail(u"Error erasing : " + GetIMAPIErrorString(error.Code));
  } catch (const std::exception& error) {
    return Fail(u"Error erasing : " + ExceptionMessage(error));
  }
  SendMessage(u"Erasing done.", Success);
  return true;
}

}  // namespace

const TClassInfo& EraseCDRWAction() { return TCZCDEraseCDRWAction::Class(); }

}  // namespace Norvik::CDBurner2
