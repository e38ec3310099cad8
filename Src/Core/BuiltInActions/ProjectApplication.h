#pragma once

#include "Core/Actions/Action.h"
#include "Core/Logging/LogTransformer.h"
#include "Core/Project/Project.h"

namespace Norvik::Core {

/// What the actions that save the project and export its log need of the application instance.
class IProjectApplication : public virtual IInterface {
 public:
  /// The project that includes this instance's, or null.
  virtual Ref<ICZProject> GetParentProject() const = 0;
  /// The project that the build began with.
  virtual Ref<ICZProject> GetTopProject() const = 0;

  /// The ids are object ids. These raise when the log holds no build.
  virtual bool ExportCurrentLog(const TLogExportRequest& request) = 0;
  virtual bool ExportTargetLog(const TLogExportRequest& request, StringView targetID) = 0;
  virtual bool ExportActionLog(const TLogExportRequest& request, StringView actionID, TChildActions children) = 0;
};

/// That of a running action. Raises when there is none.
inline Ref<IProjectApplication> ProjectApplicationOf(const ICZAction& action) {
  const auto application = action.GetAppInstance().As<IProjectApplication>();
  if (!application) throw Exception(u"Error: Call to GetApplicationInstance failed!");
  return application;
}

}  // namespace Norvik::Core
