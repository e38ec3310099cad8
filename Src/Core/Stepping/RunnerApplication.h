#pragma once

#include "Core/Messaging/Channel.h"
#include "Core/Project/Project.h"

namespace Norvik::Core {

/// What a run needs of the application instance that loaded its project.
class IRunnerApplication : public IActionApplication {
 public:
  virtual Ref<ICZProject> GetProject() const = 0;
  virtual String GetProjectFileName() const = 0;
  /// Carries the records of RunMessages.h.
  virtual Ref<IMessageChannel> GetActionMessageChannel() const = 0;
  virtual Ref<IMessageChannel> GetVariableMessageChannel() const = 0;
  /// The namespace with the error counters.
  virtual Ref<IVariableNameSpace> GetVariableNamespace() const = 0;
  /// Called on the build thread, with the object id of the target that the build begins with.
  virtual void SetEntryActionListID(StringView id) = 0;
  /// Called on the log receiver's thread, at the start of each build.
  virtual bool GetDisableSaveLogtoArchive() const = 0;
};

}  // namespace Norvik::Core
