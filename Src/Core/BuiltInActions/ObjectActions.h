#pragma once

// What the actions on file sets, property sets and lists have in common.

#include "Core/Actions/Action.h"
#include "Core/ProjectObjects/GuardedObject.h"

namespace Norvik::Core {

/// Works on a project object that it finds by name, and holds the object meanwhile.
class TProjectObjectAction : public TCZAction {
  CZ_CLASS(TProjectObjectAction, TCZAction)
 public:
  String GetFormattedDescription() const override { return GetActionName() + u" [ " + Subject().Name + u" ]"; }

 protected:
  struct TSubject {
    /// Looked up as it is, without expansion.
    StringView Name;
    StringView Category;
    /// What messages call the object: "File set".
    StringView Noun;
  };
  virtual TSubject Subject() const = 0;

  /// Without holding it. Null when there is none.
  Ref<IProjectObject> FindObject() const;
  /// Runs `work` while the object is held, and answers its result. Without an object it logs why and answers false.
  bool WithObject(const std::function<bool(IProjectObject&)>& work);
};

/// Owns a project object, which a file gives it as a child, and keeps it registered under the action's name.
class TDefineObjectAction : public TCZAction {
  CZ_CLASS(TDefineObjectAction, TCZAction)
 public:
  const String& GetObjectName() const { return FName; }
  /// Ignores empty text. A name that another object has gets "Copy_of_" in front until it is free.
  void SetObjectName(StringView name);

  String GetFormattedDescription() const override { return GetActionName() + u" [ " + FName + u" ]"; }
  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
  void Loaded() override;
  void BeforeDeletion() override;

 protected:
  struct TKind {
    StringView Category;
    StringView BlankNameError;
    StringView NoObjectError;
    StringView SpacesError;
  };
  explicit TDefineObjectAction(const TKind& kind) : FKind(kind) {}

  /// Null when there is none.
  const Ref<TGuardedProjectObject>& GetObject() const { return FObject; }
  void SetObject(Ref<TGuardedProjectObject> object);

  /// The action's work, with the object there and held.
  virtual bool Define() = 0;
  bool Execute() final;
  void BeforeDestruction() override;

 private:
  void Register();

  const TKind& FKind;
  String FName;
  Ref<TGuardedProjectObject> FObject;
};

}  // namespace Norvik::Core
