/*
 * Supplies two ways to work with a project object by name. `TProjectObjectAction` looks up an
 * object that exists elsewhere and can hold it while work runs. `TDefineObjectAction` owns its
 * object and keeps the service's registration in step with its name: changes of name or object end
 * in `Register`, and `SetObject(nullptr)` withdraws the object before the action goes away.
 */
#include "Core/BuiltInActions/ObjectActions.h"

#include "Core/ProjectObjects/ObjectService.h"

namespace Norvik::Core {

void TProjectObjectAction::Describe(TClassBuilder<TProjectObjectAction>&) {}

Ref<IProjectObject> TProjectObjectAction::FindObject() const {
  const TSubject subject = Subject();
  const Ref<IProjectObjectService> service = GetProjectObjectService();
  return service && !subject.Name.empty() ? service->GetRegisteredObject(subject.Name, subject.Category) : nullptr;
}

bool TProjectObjectAction::WithObject(const std::function<bool(IProjectObject&)>& work) {
  const TSubject subject = Subject();
  if (subject.Name.empty()) return Fail(subject.Noun + u" name is not set");
  // The hold lasts as long as this local, that is, until `work` has returned or thrown.
  const TAcquired<IProjectObject> object(GetProjectObjectService(), subject.Name, subject.Category);
  if (!object) return Fail(subject.Noun + u" object not found: " + subject.Name);
  return work(*object);
}

void TDefineObjectAction::Describe(TClassBuilder<TDefineObjectAction>&) {}

void TDefineObjectAction::SetObjectName(StringView name) {
  if (name.empty()) return;
  String unique(name);
  if (const Ref<IProjectObjectService> service = GetProjectObjectService()) {
    // The action's own current name is accepted, since the duplicate found may be its own object.
    // If "Files" and "Copy_of_Files" are both taken, the result is "Copy_of_Copy_of_Files".
    while (!SameText(unique, FName) && service->IsDuplicateObject(unique, FKind.Category))
      unique.insert(0, u"Copy_of_");
  }
  FName = std::move(unique);
  Register();
}

void TDefineObjectAction::SetObject(Ref<TGuardedProjectObject> object) {
  const Ref<IProjectObjectService> service = GetProjectObjectService();
  // The service forgets by name, and the name may be that of another action's object.
  if (service && FObject && service->GetRegisteredObject(FObject->GetName(), FKind.Category).Get() == FObject.Get()) {
    service->UnRegisterObject(*FObject);
  }
  FObject = std::move(object);
  Register();
}

// Does nothing until there is an object, and registers only once there is a name as well. Name and
// object can therefore arrive in either order while a project loads.
void TDefineObjectAction::Register() {
  if (!FObject) return;
  FObject->SetName(FName);
  const Ref<IProjectObjectService> service = GetProjectObjectService();
  if (service && !FName.empty()) service->RegisterObject(*FObject);
}

void TDefineObjectAction::GetChildren(const TSerializeChildProc& visit) {
  Inherited::GetChildren(visit);
  if (FObject) visit(*FObject);
}

void TDefineObjectAction::AddChildObject(const Ref<ISerializable>& child) {
  Inherited::AddChildObject(child);
  const auto object = child.As<TGuardedProjectObject>();
  // Takes just an object of this action's category; other children are left to the base class.
  if (object && object->GetCategory() == FKind.Category) SetObject(object);
}

void TDefineObjectAction::Loaded() {
  Inherited::Loaded();
  Register();
}

void TDefineObjectAction::BeforeDeletion() {
  Inherited::BeforeDeletion();
  // `BeforeDestruction` does the same again. The second call finds `FObject` null, so it
  // unregisters nothing.
  SetObject(nullptr);
}

void TDefineObjectAction::BeforeDestruction() {
  SetObject(nullptr);
  Inherited::BeforeDestruction();
}

bool TDefineObjectAction::Execute() {
  if (FName.empty()) return Fail(FKind.BlankNameError);
  if (!FObject) return Fail(FKind.NoObjectError);
  if (Contains(FName, u" ")) return Fail(FKind.SpacesError);
  // Keeps the object held until `Define` has returned.
  const TAcquired<IProjectObject> hold(GetProjectObjectService(), FName, FKind.Category);
  return Define();
}

}  // namespace Norvik::Core
