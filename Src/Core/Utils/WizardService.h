#pragma once

// What the wizards of plug-ins may ask of a host that edits projects.

#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

class IWizard : public virtual IInterface {
 public:
  virtual void Execute() = 0;
};

struct TWizardRegistration {
  /// Its objects implement `IWizard`.
  const TClassInfo* WizardClass{nullptr};
  String MenuText;
  // These three are only handed on to the host.
  String Category;
  String Description;
  bool Flag{false};
};

/// A host overrides all of these. As they stand, they are what a host without an editor answers.
class TWizardService : public TWeakReferencedObject {
 public:
  virtual const TClassInfo& GetActionClass(StringView /*actionName*/) { return TPersistent::Class(); }
  /// Returns the number inserted.
  virtual int InsertActionsInCurrentList(std::span<const Ref<TPersistent>> /*actions*/) { return 0; }
  virtual void DefineProjectVariable(StringView /*name*/, StringView /*group*/, const Variant& /*defaultValue*/) {}
  virtual void RegisterWizardClass(const TWizardRegistration& /*wizard*/) {}
  virtual std::vector<Ref<TPersistent>> GetActionsOfType(const TClassInfo& /*actionClass*/) { return {}; }
  virtual void MarkSelectedProjectAsModified() {}
};
using IWizardService = TWizardService;

class TCoreWizardService {
 public:
  /// The host's service, or else one that does nothing.
  static Ref<IWizardService> Get();
  static void Set(Ref<IWizardService> service);
};

}  // namespace Norvik::Core
