// An action's identity, storage, cloning and validation.

#include "Core/Actions/Action.h"

#include "Core/Actions/ActionHost.h"
#include "Core/Actions/BreakPoint.h"
#include "Core/Actions/OutputMonitor.h"
#include "Core/Serialization/Clone.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

// In milliseconds: 5 * 60 * 60 * 1000 = 18,000,000, so a longer interval is cut to that.
constexpr uint32_t MaxPauseInterval = 5 * 60 * 60 * 1000;

// Walks both trees in step, pairing children by index. Where the counts differ, as in a copy made
// without its children, the pairs would not match, so only the action's own breakpoint is copied.
void CloneBreakPoints(const ICZAction& source, ICZAction& copy) {
  if (source.GetBreakPoint()) copy.CloneBreakPoint(*source.GetBreakPoint());
  if (source.GetChildActionCount() != copy.GetChildActionCount()) return;
  for (int index = 0; index < source.GetChildActionCount(); ++index) {
    CloneBreakPoints(*source.GetChildAction(index), *copy.GetChildAction(index));
  }
}

}  // namespace

TCZAction::TCZAction() = default;

TCZAction::~TCZAction() { RemoveChildren(); }

void TCZAction::BeforeDestruction() { ObjectStates.Include(TObjectState::osDestroying); }

void TCZAction::SetPauseInterval(uint32_t interval) { FPauseInterval = std::min(interval, MaxPauseInterval); }

String TCZAction::GetInstanceID() const { return GetObjectID() + IntToStr(FRunCount); }

String TCZAction::GetParentActionID() const {
  const Ref<ICZAction> parent = GetParent();
  return parent && !parent->GetIsRootAction() ? parent->GetObjectID() : String();
}

String TCZAction::GetParentInstanceID() const {
  const Ref<ICZAction> parent = GetParent();
  return parent && !parent->GetIsRootAction() ? parent->GetInstanceID() : String();
}

void TCZAction::GetChildren(const TSerializeChildProc& visit) {
  for (const Ref<ICZAction>& child : FChildren) visit(*child);
  // The scripts are gathered under the lock but visited after it is released, so `visit` never
  // runs with `FLock` held. The shares taken here keep them alive meanwhile. Scripts without text
  // are left out.
  std::vector<Ref<TBuildScript>> scripts;
  // Most actions hold no script, and then need not take the lock.
  if (FHasScriptObjects) {
    const std::lock_guard guard(FLock);
    for (const TScriptSlot& slot : FScripts) {
      if (slot.Script && slot.Script->HasText()) scripts.push_back(slot.Script);
    }
  }
  for (const Ref<TBuildScript>& script : scripts) visit(*script);
  for (const Ref<TCZActionOutputMonitor>& monitor : OutputMonitors) visit(*monitor);
}

// Sorts a child into the tree, the script slots or the monitors by its type; a child of another
// type is ignored.
void TCZAction::AddChildObject(const Ref<ISerializable>& child) {
  // The table tells an action from the other children at less cost than a cast.
  if (child->ClassType().InheritsFrom(TCZAction::Class())) {
    static_cast<ICZAction&>(*child).SetParent(this);
  } else if (const auto script = child.As<TBuildScript>()) {
    AddChildScript(script);
  } else if (const auto monitor = child.As<TCZActionOutputMonitor>()) {
    OutputMonitors.push_back(monitor);
  }
}

void TCZAction::Loaded() {
  FIsOriginalIDCurrent = true;
  // Only now are the properties known that the automatic texts are made of.
  if (!FDescription.empty() && SameText(FDescription, GetFormattedDescription())) FDescription.clear();
  // This comes after the description is settled, since the title is compared with what
  // `GetDescription` now gives.
  if (!FLogTitle.empty() && FLogTitle == GetDescription()) FLogTitle.clear();
}

void TCZAction::SetObjectID(StringView id) {
  // Until the action is loaded, its original id stays the one that it was made with.
  if (FIsOriginalIDCurrent) SetOriginalActionID(GetObjectID());
  Inherited::SetObjectID(id);
}

// Unlike `SetObjectID`, this records the present id every time. With id A, setting B and then C
// leaves A as the original, but a reset after that makes it C.
void TCZAction::ResetID() {
  SetOriginalActionID(GetObjectID());
  Inherited::ResetID();
}

void TCZAction::ResetAllIDs() {
  Inherited::ResetAllIDs();
  FIsOriginalIDCurrent = true;
}

void TCZAction::RestoreID() {
  // `SetObjectID` leaves the original id alone here, because the flag is already false.
  if (!FIsOriginalIDCurrent) SetObjectID(FOriginalActionID);
  Inherited::RestoreID();
}

Ref<ICZAction> TCZAction::CloneAction(TChildActions children, ISerializable* newRoot, TCloneIDs ids) {
  const Ref<ISerializable> root = newRoot ? Ref(newRoot) : GetRootObject();
  Ref<ICZAction> copy = CopyNVXMLObject(*this, root).As<ICZAction>();
  if (ids == TCloneIDs::New) copy->ResetID();
  while (children == TChildActions::Exclude && copy->GetHasChildActions()) copy->FChildren.back()->SetParent(nullptr);
  // This must follow `ResetID`: each cloned breakpoint takes the id that its new action has at
  // this moment.
  CloneBreakPoints(*this, *copy);
  return copy;
}

void TCZAction::Clear() {
  BeforeDeletion();
  // A child's `Clear` empties only the child's own list, so this list stays intact until
  // `RemoveChildren`.
  for (const Ref<ICZAction>& child : FChildren) child->Clear();
  RemoveChildren();
}

bool TCZAction::CanBeLeftToTheSystem() const {
  const std::lock_guard guard(FLock);
  return FreesOnlyMemory() && FChildren.empty() && OutputMonitors.empty() && !FMirror && !FRun &&
         std::ranges::none_of(FScripts, [](const TScriptSlot& slot) { return slot.Script != nullptr; });
}

bool TCZAction::InternalValidate(IActionApplication* application, ICZActionValidateErrorList& errors,
                                 TChildActions children) {
  FValidatingApplication = Ref(application);
  FIsValidating = true;
  // Runs on every way out, so the application is not held after validation even when something
  // below raises.
  const Finally endValidation([&] {
    FValidatingApplication = nullptr;
    FIsValidating = false;
  });

  bool isValid = false;
  {
    // Most actions are valid, and their record is not kept: only one that is kept is worth describing. It goes before
    // the children check, so that they may reuse it.
    const Ref<ICZActionValidationError> record = errors.Draft();
    // An exception counts as a validation error: `isValid` is still false, so the record with its
    // message is kept.
    try {
      isValid = Validate(*record);
    } catch (const std::exception& error) {
      record->AddError({}, ExceptionMessage(error));
    }
    if (!isValid) errors.Keep(record, GetObjectID(), GetDescription(), GetImageIndex());
  }

  if (children == TChildActions::Exclude) return isValid;
  for (const Ref<ICZAction>& child : FChildren) {
    // The child is validated even when `isValid` is already false, so one pass collects the
    // problems of all enabled children. A failing child makes this result false without adding a
    // record for this action.
    if (child->Enabled && !child->InternalValidate(application, errors, children)) isValid = false;
  }
  return isValid;
}

TActionBreakPoint& TCZAction::CreateBreakPoint() {
  // Replaces an existing breakpoint, so a reference from an earlier call may no longer be valid.
  FBreakPoint = New<TActionBreakPoint>();
  FBreakPoint->ActionID = GetObjectID();
  return *FBreakPoint;
}

void TCZAction::CloneBreakPoint(const TActionBreakPoint& source) {
  FBreakPoint = source.Clone();
  // The clone comes from another action's breakpoint, so it must be tied to this action's id.
  FBreakPoint->ActionID = GetObjectID();
}

}  // namespace Norvik::Core
