#pragma once

#include "Platform/Os/Spawn.h"

namespace Norvik::Os {

/// Looks at a running program from outside. What cannot be found out counts as nothing to see, and never raises.
class IProcessProbe {
 public:
  struct TDialog {
    uint32_t Window;
    String Text;
  };

  virtual ~IProcessProbe() = default;

  /// Whether the program has ended.
  virtual bool WaitForExit(const TDeadline& deadline) = 0;
  /// Whether it has neither computed nor read or written since the last call, and waits for no disk.
  virtual bool IsIdle() = 0;
  virtual std::optional<TDialog> FindDialog() = 0;
  virtual void CloseDialog(const TDialog& dialog) = 0;
  virtual void Quit() = 0;
  virtual void Kill() = 0;
};

/// Sees the dialogs on the X11 display of the process-wide environment. It may outlive `child`.
std::unique_ptr<IProcessProbe> NewProcessProbe(const TChildProcess& child);

}  // namespace Norvik::Os
