#pragma once

// What every disc action shares: its run around a recorder, and the lock that keeps two of them from running at once.

#include <atomic>

#include "PlugIns/CDBurner2/Recorder/Recorder.h"

namespace Norvik::CDBurner2 {

/// How much of a burned disc is read back: nothing, its first and last megabyte, or all.
CZ_ENUM(TIMAPI2BurnVerificationLevel, None, Quick, Full);
TVerification GetBurnVerificationLevel(TIMAPI2BurnVerificationLevel level);

/// Runs `DoAction`. Actions of a parallel group that take a disc never overlap, whichever recorder they use.
class TCZCDBurnerBaseAction : public TCZAction {
  CZ_CLASS(TCZCDBurnerBaseAction, TCZAction)
 public:
  TCZCDBurnerBaseAction() { SetCanTerminate(true); }

  /// The stored lines of file selections.
  TStringList FileListStr;
  /// The alias of the recorder.
  String CDBurner;
  bool CloseDisc{false};
  bool TestWrite{false};
  bool JolietFS{true};
  bool UDFFS{false};
  bool EjectAfter{false};

  String GetObjectLockID() const override { return u"ZovovIVEdodir"; }
  /// The name and the alias.
  String GetFormattedDescription() const override { return GetActionName() + u" [ " + CDBurner + u" ]"; }

 protected:
  bool Execute() override;
  /// False for an action that writes no disc.
  virtual bool UseDrive() const { return true; }
  /// Whether the action may go on.
  virtual bool InitBurner();
  virtual bool DoAction() = 0;

  /// The `TerminateAction` of the actions that write: the first request of a run logs that the work ends at its next
  /// check. A run that the terminate wakes sees the abort.
  void TerminateAndAbort();
  bool IsAborting() const { return FAborting; }

  /// An action that uses a drive needs the alias of its recorder.
  bool Validate(ICZActionValidationError& error) override;
  /// The row of the alias, first in the table of each action that uses a drive.
  template <class T>
  static void DescribeAlias(TClassBuilder<T>& self,
                            StringView help = u"The alias of the CD/DVD Burner, see the CD/DVD Burner options");
  /// The rows of how a burn writes the disc.
  template <class T>
  static void DescribeWriteRows(TClassBuilder<T>& self);
  /// Logs the media in the recorder, or why it cannot be written.
  bool CheckMedia();
  /// Burns a stream, which the burn actions share, then ejects the disc when asked to.
  bool BurnStream(TImageStream& image, TVerification verification);
  /// Calls the recorder's task, which answers false to cancel it.
  TTaskControl Control(std::function<bool(TWriterAction, int)> update);

  std::atomic<bool> FAborting{false};
  /// Between `InitBurner` and the end of `Execute`.
  std::unique_ptr<TRecorder> FRecorder;
};

/// Reports a missing image file, and answers whether it is given.
bool RequireISOFile(ICZActionValidationError& error, StringView isoFile);

template <class T>
void TCZCDBurnerBaseAction::DescribeAlias(TClassBuilder<T>& self, StringView help) {
  CZ_PROPERTY(self, CDBurner).Caption(u"CD/DVD Burner Alias").Help(help).ShownReadOnly();
}

template <class T>
void TCZCDBurnerBaseAction::DescribeWriteRows(TClassBuilder<T>& self) {
  CZ_PROPERTY(self, CloseDisc)
      .Caption(u"Close Disc")
      .Help(u"Closes the disc after writing - this prevents further session being added");
  CZ_PROPERTY(self, TestWrite)
      .Caption(u"Test Write")
      .Help(u"Simulates the write process - the laser is not turned on to burn to the disc.  Useful for testing.");
  CZ_PROPERTY(self, EjectAfter).Caption(u"Eject After Burn").Help(u"Ejects the CD after writing has finished");
}

}  // namespace Norvik::CDBurner2
