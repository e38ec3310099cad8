#pragma once

// What an action needs of its project and of the application, which lie above it.

#include "Core/Classes/ProjectObject.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

class TVariableNamespace;

/// Finds project objects by name and category, both without regard to case.
class IProjectObjectService : public virtual IInterface {
 public:
  virtual void RegisterObject(IProjectObject& object) = 0;
  virtual void UnRegisterObject(IProjectObject& object) = 0;
  virtual Ref<IProjectObject> GetRegisteredObject(StringView name, StringView category) = 0;
  virtual bool IsDuplicateObject(StringView name, StringView category) = 0;
  /// Waits until the calling thread holds the object, which it must release. Null when there is none.
  virtual Ref<IProjectObject> AquireProjectObject(StringView name, StringView category) = 0;
  virtual void ReleaseObject(IProjectObject& object) = 0;
};

class IPropertySetService : public virtual IInterface {
 public:
  virtual int GetPropertySetIndex(StringView name) = 0;
  /// Null when there is none.
  virtual Ref<IProjectObject> GetPropertySetByIndex(int index) = 0;
};

class IFileSetService : public virtual IInterface {
 public:
  virtual int GetFileSetIndex(StringView name) = 0;
  /// Null when there is none.
  virtual Ref<IProjectObject> GetFileSetByIndex(int index) = 0;
};

/// The root object of an action that belongs to a project.
class IActionProject : public virtual IExpressionProject {
 public:
  virtual String GetFileName() const = 0;
  virtual Ref<TVariableNamespace> GetVariables() const = 0;

  /// Null for a project without such objects.
  virtual Ref<IProjectObjectService> GetProjectObjectService() { return nullptr; }
  virtual Ref<IPropertySetService> GetPropertySetService() { return nullptr; }
  virtual Ref<IFileSetService> GetFileSetService() { return nullptr; }

  /// Values that an action keeps between builds. One that was never stored is empty.
  virtual void ProjectInfoActionPersistValue(StringView actionID, StringView name, StringView value) = 0;
  virtual String ProjectInfoActionRetrieveValue(StringView actionID, StringView name) = 0;
  virtual void ProjectInfoActionClearPersistValues(StringView actionID) = 0;
};

/// The application instance that loaded the project.
class IActionApplication : public virtual IInterface {
 public:
  virtual void SetModified(bool modified) = 0;
};

}  // namespace Norvik::Core
