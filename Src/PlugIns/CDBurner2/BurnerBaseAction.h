#pragma once

// What every disc action shares: its run around a recorder, and the lock that keeps two of them from running at once.

#include <atomic>

#include "PlugIns/CDBurner2/Package.h"

namespace Norvik::CDBurner2 {

/// Runs `DoAction`. Actions of a parallel group that take a disc never overlap, whichever recorder they use.
class TCZCDBurnerBaseAction : public TCZAction {
  CZ_CLASS(TCZCDBurnerBaseAction, TCZAction)
 public:
  TCZCDBurnerBaseAction() { SetCanTerminate(true); }

  /// The stored lines of file selections.
  TStringList FileListStr;
  /// The alias of the recorder.
  String CDBurner;
  bool CloseDisc = false;
  bool TestWrite = false;
  bool JolietFS = true;
  bool UDFFS = false;
  bool EjectAfter = false;

  String GetObjectLockID() const override { return u"ZovovIVEdodir"; }

 protected:
  bool Execute() override;
  /// False for an action that writes no disc.
  virtual bool UseDrive() const { return true; }
  /// Whether the action may go on.
  virtual bool InitBurner();
  virtual bool DoAction() = 0;

  /// For the actions that write: the first request logs that the work ends at its next check.
  void RequestAbort();
  bool IsAborting() const { return FAborting; }

  std::atomic<bool> FAborting = false;
};

}  // namespace Norvik::CDBurner2
