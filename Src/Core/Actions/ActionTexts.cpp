// What an action says about itself to hosts and in the log.

#include <mutex>
#include <unordered_map>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Actions/ActionService.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using TKind = TPropertyText::TKind;

/// Those of the ancestors come first.
std::vector<const TPropertyText*> TextsOf(const TClassInfo& type) {
  // Recursion puts the base class's rows in front, so a derived class's rows follow those it
  // inherits. The methods that build lists from this keep that order.
  std::vector<const TPropertyText*> texts = type.Base() ? TextsOf(*type.Base()) : std::vector<const TPropertyText*>();
  std::ranges::copy(type.OwnRows().Attachments.All<TPropertyText>(), std::back_inserter(texts));
  return texts;
}

void AddMarked(const TClassInfo& type, TKind mark, TStringList& names) {
  for (const TPropertyText* text : TextsOf(type)) {
    if (text->Kind == mark) names.Add(text->Property);
  }
}

}  // namespace

// The result is built on the first request for a class and then kept for the rest of the process.
// The returned span points into the map's vector. That holds after the lock is released, because
// an unordered_map doesn't move its elements on a rehash and the vector isn't changed once it is
// filled.
std::span<const TPropertyInfo* const> WrittenProperties(const TClassInfo& actionClass) {
  static std::mutex lock;
  static std::unordered_map<const TClassInfo*, std::vector<const TPropertyInfo*>> known;
  // Held while the entry is filled too, so a second thread asking for the same class waits and
  // doesn't see a half-built list.
  const std::lock_guard guard(lock);
  const auto [place, isNew] = known.try_emplace(&actionClass);
  if (isNew) {
    for (const TPropertyText* text : TextsOf(actionClass)) {
      if (text->Kind != TKind::Writes) continue;
      const TPropertyInfo& row = actionClass.GetProperty(text->Property);
      // A base and a derived class may both mark the same property. Both names resolve to one row
      // of `actionClass`, which is listed once.
      if (std::ranges::find(place->second, &row) == place->second.end()) place->second.push_back(&row);
    }
  }
  return place->second;
}

String TCZAction::GetActionPackage() const {
  const Ref<TCoreActionService> service = FindActionService();
  return service ? service->GetActionPackageByName(GetActionName()) : String();
}

String TCZAction::GetCopyRight() const { return u"Copyright (c) Norvik " + IntToStr(DecodeDateTime(Now()).Year); }

// The service is looked up only if the action has no index of its own, since ImageIndexIn wouldn't
// use it otherwise.
int TCZAction::GetImageIndex() const { return ImageIndexIn(FImageIndex ? nullptr : FindActionService().Get()); }

// An index set on the action wins, even without a service. With neither, the answer is -1. A type
// ID, if there is one, goes before the class.
int TCZAction::ImageIndexIn(const TCoreActionService* service) const {
  if (FImageIndex) return *FImageIndex;
  if (!service) return -1;
  return FActionTypeID.empty() ? service->GetImageIndex(ClassType()) : service->GetImageIndexByTypeID(FActionTypeID);
}

// An empty FDescription stands for the automatic text, which is generated anew on each call and so
// follows the properties.
String TCZAction::GetDescription() const { return FDescription.empty() ? GetFormattedDescription() : FDescription; }

// A text that matches the generated one is kept as empty, so the description goes on following the
// properties. While the action is being read, the text is taken as it comes.
void TCZAction::SetDescription(StringView description) {
  const bool isAutomatic = !IsReading() && SameText(description, GetFormattedDescription());
  FDescription = isAutomatic ? StringView() : description;
}

// The comparison is needed besides the test for empty, because reading can leave a text in
// FDescription that equals the generated one.
bool TCZAction::IsDescriptionStored() const {
  return !FDescription.empty() && FDescription != GetFormattedDescription();
}

String TCZAction::GetActionLogTitle() const {
  // The guard lives as long as the if statement, so GetDescription below runs with FLock released.
  if (const std::lock_guard guard(FLock); !FLogTitle.empty()) return FLogTitle;
  return GetDescription();
}

String TCZAction::GetOwnLogTitle() const {
  const std::lock_guard guard(FLock);
  return FLogTitle;
}

void TCZAction::SetActionLogTitle(StringView title) {
  // Compared before FLock is taken, for the same reason of keeping GetDescription outside that
  // lock.
  const bool isAutomatic = !IsReading() && title == GetDescription();
  {
    const std::lock_guard guard(FLock);
    FLogTitle = isAutomatic ? StringView() : title;
  }
  // Sends the title in effect, not the one passed in: after a clear, the context gets the
  // description.
  if (const auto context = GetActionContext()) context->SendSetActionLogTitleMessage(*this, GetActionLogTitle());
}

bool TCZAction::IsLogTitleStored() const {
  const std::lock_guard guard(FLock);
  return !FLogTitle.empty() && FLogTitle != GetDescription();
}

String TCZAction::GetErrorActionDescription() { return ExpandExpression(GetDescription(), TExpandErrors::Ignore); }

String TCZAction::GetStatusText() const {
  switch (GetActionStatus()) {
    case bsBreak: return u"Paused";
    case bsRunning: return u"Running";
    case bsSkipped:
    case bsCompletedSkipped: return u"Skipped";
    // The count shows from the second run on: 1 gives "Completed", 3 gives "Completed x 3".
    // TCZLoopingAction tests for the leading "Completed" to put its own count there, so keep the
    // word first.
    case bsCompleted: return FRunCount < 2 ? u"Completed" : u"Completed x " + IntToStr(FRunCount);
    case bsError: return u"Error";
    case bsErrorIgnored: return u"Error Ignored";
    default: return {};
  }
}

// Looks one level up and no further: a flag on the grandparent alone doesn't hide this action.
bool TCZAction::IsHiddenFromLog() const {
  const Ref<ICZAction> parent = GetParent();
  return HideActionFromLog || (parent && parent->HideActionFromLog);
}

// Replaces what `lines` held, whereas GetPropertyHelp appends. A section becomes "[Text]", or the
// internal action name in brackets if it has no text. A caption becomes "Property=Text", or the
// bare property name.
void TCZAction::GetPropertyAlias(TStringList& lines) const {
  lines.Clear();
  for (const TPropertyText* text : TextsOf(ClassType())) {
    if (text->Kind == TKind::Section) {
      lines.Add(u"[" + (text->Text.empty() ? InternalGetActionName() : String(text->Text)) + u"]");
    } else if (text->Kind == TKind::Caption) {
      lines.Add(text->Text.empty() ? String(text->Property) : text->Property + u"=" + text->Text);
    }
  }
}

void TCZAction::GetPropertyHelp(TStringList& lines) const {
  for (const TPropertyText* text : TextsOf(ClassType())) {
    if (text->Kind == TKind::Help) lines.Add(text->Property + u"=" + text->Text);
  }
}

// Appends to `names`. Names that depend on what the action can do are added between the fixed
// ones, and those marked hidden in the class descriptions come last.
void TCZAction::GetHiddenProperties(TStringList& names) const {
  names.AddStrings({u"ActionTypeID", u"NodeCollapsed", u"ChildActionCount", u"IsAction", u"ActionTextColor"});
  if (!GetCanIgnoreFailure()) names.Add(u"IgnoreFailure");
  names.Add(u"ImpersonateToken");
  if (!CanImpersonateUser()) {
    names.AddStrings(
        {u"ImpersonateUser", u"ImpersonateUsername", u"ImpersonatePassword", u"ImpersonateUseNetCredOnly"});
  }
  names.AddStrings({u"ActionDescription", u"InstanceID", u"OutputMonitors", u"Password"});
  AddMarked(ClassType(), TKind::Hidden, names);
}

void TCZAction::GetReadOnlyProperties(TStringList& names) const { AddMarked(ClassType(), TKind::ReadOnly, names); }

void TCZAction::GetNonSearchProperties(TStringList& names) const { AddMarked(ClassType(), TKind::NonSearch, names); }

bool TCZAction::ShowInCodeComplete(const TPropertyInfo& property) const {
  // Class descriptions are compared by address, so this matches a property declared as
  // TBuildScript itself and not one of a derived class.
  if (property.Type.Class && &property.Type.Class() == &TBuildScript::Class()) return false;
  if (TStringList{u"NodeCollapsed", u"ActionTypeID", u"IsAction", u"Enabled"}.Contains(property.Name)) return false;
  return ShowInCodeCompleteEx(property.Type.Name, property.Name);
}

}  // namespace Norvik::Core
