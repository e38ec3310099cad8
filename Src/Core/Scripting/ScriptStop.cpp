#include "Core/Scripting/ScriptStop.h"

#include "Platform/Automation/ScriptBackEnd.h"

namespace Norvik::Core {
namespace {

thread_local TScriptStop* current = nullptr;
/// Guards all links. Pooled engines nest in any order, so a lock for each would have no fixed order.
std::mutex chainLock;

}  // namespace

TScriptStop::TScope::TScope(TScriptStop& stop) : FStop(stop), FOuter(std::exchange(current, &stop)) {
  if (++FStop.FDepth == 1 && FOuter) FOuter->SetInner(&stop);
}

TScriptStop::TScope::~TScope() {
  if (--FStop.FDepth == 0 && FOuter) FOuter->SetInner(nullptr);
  current = FOuter;
}

void TScriptStop::Request() {
  const std::lock_guard lock(chainLock);
  RequestChain();
}

void TScriptStop::RequestChain() {
  for (TScriptStop* stop = this; stop; stop = stop->FInner) {
    stop->FFlag = true;
    stop->FEvent.Set();
  }
}

void TScriptStop::Reset() {
  const std::lock_guard lock(chainLock);
  FFlag = false;
  FEvent.Reset();
}

void TScriptStop::SetInner(TScriptStop* inner) {
  const std::lock_guard lock(chainLock);
  FInner = inner;
  if (FFlag) RequestChain();
}

const Os::TEvent* TScriptStop::CurrentEvent() { return current ? &current->FEvent : nullptr; }

void TScriptStop::Sleep(uint32_t milliseconds) {
  if (Os::WaitForAny({CurrentEvent()}, Os::TMilliSeconds(milliseconds))) throw EScriptInterrupted();
}

}  // namespace Norvik::Core
