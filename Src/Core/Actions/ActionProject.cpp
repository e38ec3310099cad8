// What an action gets from its project: services, the cipher, and values that last from one build to the next.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionHost.h"
#include "Core/Classes/PropertyText.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

using Crypto::TCryptoUtils;

Crypto::TCryptoAlgorithm AlgorithmOf(const ICZAction& action) {
  const Ref<IActionProject> project = action.GetProject();
  return project ? project->GetCryptoAlgorithm() : Crypto::TCryptoAlgorithm::Blowfish;
}

std::optional<Variant> WrapIfNamed(const Ref<IProjectObject>& object, StringView name) {
  if (!object || !SameText(object->GetName(), name)) return std::nullopt;
  return CoreScriptingService().GetDispatchWrapper(object);
}

}  // namespace

Ref<IActionProject> TCZAction::GetProject() const {
  // A step asks for the project three times, and the cast costs more than the rest of the question. While the project
  // that was found last lives, no other object can have its root's address, so a match needs no cast.
  thread_local const ISerializable* lastRoot = nullptr;
  thread_local TWeakReference<IActionProject> lastProject;
  const Ref<ISerializable> root = GetRootObject();
  if (!root) return nullptr;
  if (root.Get() == lastRoot) {
    if (Ref<IActionProject> project = lastProject.Data()) return project;
  }
  Ref<IActionProject> project = root.As<IActionProject>();
  if (project) {
    lastRoot = root.Get();
    lastProject = project.Get();
  }
  return project;
}

String TCZAction::GetProjectFileName() const {
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetFileName() : String();
}

Ref<IProjectObjectService> TCZAction::GetProjectObjectService() const {
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetProjectObjectService() : nullptr;
}

Ref<IPropertySetService> TCZAction::GetPropertySetService() const {
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetPropertySetService() : nullptr;
}

Ref<IFileSetService> TCZAction::GetFileSetService() const {
  const Ref<IActionProject> project = GetProject();
  return project ? project->GetFileSetService() : nullptr;
}

int TCZAction::GetPropSetID(StringView name) const {
  const Ref<IPropertySetService> service = GetPropertySetService();
  return service ? service->GetPropertySetIndex(name) : -1;
}

int TCZAction::GetFileSetID(StringView name) const {
  const Ref<IFileSetService> service = GetFileSetService();
  return service ? service->GetFileSetIndex(name) : -1;
}

std::optional<Variant> TCZAction::GetPropSetValue(StringView name, int id) const {
  const Ref<IPropertySetService> service = GetPropertySetService();
  return WrapIfNamed(service ? service->GetPropertySetByIndex(id) : nullptr, name);
}

Variant TCZAction::GetFileSetValue(StringView name, int id) const {
  const Ref<IFileSetService> service = GetFileSetService();
  return WrapIfNamed(service ? service->GetFileSetByIndex(id) : nullptr, name).value_or(Variant::Null());
}

Ref<IActionApplication> TCZAction::GetAppInstance() const {
  const Ref<ICZActionContext> context = GetActionContext();
  return context && !FIsValidating ? context->GetApplicationInstance() : FValidatingApplication;
}

void TCZAction::SetProjectModified() {
  const Ref<ICZActionContext> context = GetActionContext();
  if (const auto application = context ? context->GetApplicationInstance() : nullptr) application->SetModified(true);
}

String TCZAction::EncryptStringWithKey(StringView text, StringView key) const {
  return key.empty() ? TCryptoUtils::EncryptString(AlgorithmOf(*this), text)
                     : TCryptoUtils::EncryptStringWithKey(AlgorithmOf(*this), text, key);
}

String TCZAction::DecryptStringWithKey(StringView text, StringView key) const {
  return key.empty() ? TCryptoUtils::DecryptString(AlgorithmOf(*this), text)
                     : TCryptoUtils::DecryptStringWithKey(AlgorithmOf(*this), text, key);
}

bool TCZAction::PersistValue(StringView description, StringView name, StringView value) {
  const Ref<IActionProject> project = GetProject();
  const String id = GetOriginalActionID();
  if (!project || id.empty()) return false;
  if (!description.empty()) project->ProjectInfoActionPersistValue(id, u"Description", description);
  project->ProjectInfoActionPersistValue(id, name, value);
  return true;
}

String TCZAction::RetrieveValue(StringView name, StringView defaultValue) const {
  const Ref<IActionProject> project = GetProject();
  const String value = project ? project->ProjectInfoActionRetrieveValue(GetOriginalActionID(), name) : String();
  return value.empty() ? String(defaultValue) : value;
}

void TCZAction::DeletePersistence() {
  if (const auto project = GetProject()) project->ProjectInfoActionClearPersistValues(GetOriginalActionID());
}

void TCZAction::RegisterDynamicProperty(StringView name) {
  const TPropertyInfo* property = ClassType().FindProperty(name);
  if (!property || !property->IsPublished) {
    throw Exception(u"Cannot register dynamic property " + name + u". Property does not exist.");
  }
  if (std::ranges::count(FDynamicProperties, property) == 0) FDynamicProperties.push_back(property);
}

void TCZAction::UnRegisterDynamicProperty(StringView name) {
  std::erase(FDynamicProperties, ClassType().FindProperty(name));
}

void TCZAction::LoadDynamicProperties() {
  for (const TPropertyInfo* property : FDynamicProperties) {
    const String stored = RetrieveValue(property->Name, {});
    if (!stored.empty()) SetPropAsString(*this, *property, stored);
  }
}

bool TCZAction::SaveDynamicProperties() {
  for (const TPropertyInfo* property : FDynamicProperties) {
    const String description = property == FDynamicProperties.front() ? GetDescription() : String();
    if (!PersistValue(description, property->Name, GetPropAsString(*this, *property))) {
      return Fail(u"Unable to persist property : " + property->Name + u" : ");
    }
  }
  return true;
}

}  // namespace Norvik::Core
