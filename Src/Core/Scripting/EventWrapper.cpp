#include "Core/Scripting/EventWrapper.h"

#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

const TPublishedEvent& FindEvent(const TClassInfo& componentClass, StringView name) {
  for (const TClassInfo* type = &componentClass; type; type = type->Base()) {
    for (const TPublishedEvent* event : type->OwnRows().Attachments.All<TPublishedEvent>()) {
      if (SameText(event->Name, name)) return *event;
    }
  }
  throw Exception(u"Event " + name + u" is not published, there is no typeinfo for it!");
}

Variant ToCharacter(const Variant& value) { return String(1, value.AsString()[0]); }
Variant ToInteger(const Variant& value) { return value.AsInteger(); }
Variant ToBoolean(const Variant& value) { return value.AsBoolean(); }

}  // namespace

struct TEventWrapper::TEventType {
  StringView Name;
  /// Without the sender.
  size_t ArgumentCount;
  /// The one argument that is passed by reference, if any, and what it is made into when it comes back.
  size_t WrittenBack{0};
  Variant (*Convert)(const Variant&) = nullptr;
};

const TEventWrapper::TEventType& TEventWrapper::FindType(StringView name) {
  static constexpr TEventType types[] = {
      {u"TNotifyEvent", 0},
      {u"TKeyPressEvent", 1, 0, ToCharacter},     // Key
      {u"TKeyEvent", 2, 0, ToInteger},            // Key, Shift
      {u"TStateChangeEvent", 2},                  // Index, NewState
      {u"TStateChangingEvent", 3, 2, ToBoolean},  // Index, NewState, AllowChange
      {u"TMouseEvent", 4},                        // Button, Shift, X, Y
      {u"TMouseMoveEvent", 3},                    // Shift, X, Y
      {u"TMouseActivateEvent", 6, 5, ToInteger},  // Button, Shift, X, Y, HitTest, MouseActivate
  };
  const TEventType* found = std::ranges::find(types, name, &TEventType::Name);
  if (found == std::end(types)) throw Exception(u"No Wrapper class registered for : " + name);
  return *found;
}

TEventWrapper::TEventWrapper(TPersistent& component, StringView eventName, TExistingHandler existing,
                             TEventHandler script)
    : FInstance(&component),
      FEvent(FindEvent(component.ClassType(), eventName)),
      FType(FindType(FEvent.TypeName)),
      FExisting(existing),
      FScript(std::move(script)) {}

void TEventWrapper::Hook() {
  const Ref<TPersistent> component = FInstance.Data();
  if (!component || FPrevious) return;
  FPrevious = std::exchange(FEvent.HandlerOf(*component), [this](TScriptMethodArgs arguments) { TheEvent(arguments); });
}

void TEventWrapper::UnHook() {
  const Ref<TPersistent> component = FInstance.Data();
  if (component && FPrevious) FEvent.HandlerOf(*component) = std::move(*FPrevious);
  FPrevious.reset();
}

void TEventWrapper::TheEvent(TScriptMethodArgs arguments) {
  Assert(arguments.size() == FType.ArgumentCount, u"The arguments do not suit a " + FType.Name);
  std::vector<Variant> passed{CoreScriptingService().GetDispatchWrapper(FInstance.Data())};
  passed.insert(passed.end(), arguments.begin(), arguments.end());
  if (FType.Convert) passed[1 + FType.WrittenBack] = Variant::ReferenceTo(arguments[FType.WrittenBack]);

  FScript(passed);
  if (FType.Convert) arguments[FType.WrittenBack] = FType.Convert(arguments[FType.WrittenBack]);
  if (FExisting == TExistingHandler::Call && FPrevious && *FPrevious) (*FPrevious)(arguments);
}

}  // namespace Norvik::Core
