#pragma once

// Lets a script's function handle an event of an object. A class publishes an event as a row of its table:
//
//     self.Row(PublishedEvent(u"OnKeyPress", u"TKeyPressEvent", &TEditor::OnKeyPress));

#include "Core/Classes/Persistent.h"
#include "Platform/Automation/Dispatch.h"

namespace Norvik::Core {

/// Takes the arguments that follow the sender, and may change those that the event's type passes by reference.
using TEventHandler = std::function<void(TScriptMethodArgs arguments)>;

struct TPublishedEvent {
  StringView Name;
  StringView TypeName;
  std::function<TEventHandler&(TPersistent&)> HandlerOf;
};

template <class T>
TPublishedEvent PublishedEvent(StringView name, StringView typeName, TEventHandler T::*handler) {
  return {name, typeName,
          [handler](TPersistent& object) -> TEventHandler& { return static_cast<T&>(object).*handler; }};
}

/// Whether the handler that an event had is called after the script's.
enum class TExistingHandler { Skip, Call };

/// While it is hooked, it passes an event on to `script`, with the sender as the first argument.
class TEventWrapper {
 public:
  /// Raises for an event that is not published, or of an unknown type.
  TEventWrapper(TPersistent& component, StringView eventName, TExistingHandler existing, TEventHandler script);
  TEventWrapper(const TEventWrapper&) = delete;
  TEventWrapper& operator=(const TEventWrapper&) = delete;
  ~TEventWrapper() { UnHook(); }

  void Hook();
  void UnHook();

 private:
  struct TEventType;
  static const TEventType& FindType(StringView name);

  void TheEvent(TScriptMethodArgs arguments);

  const TWeakReference<TPersistent> FInstance;
  const TPublishedEvent& FEvent;
  const TEventType& FType;
  const TExistingHandler FExisting;
  const TEventHandler FScript;
  /// Has a value while the event is hooked.
  std::optional<TEventHandler> FPrevious;
};

}  // namespace Norvik::Core
