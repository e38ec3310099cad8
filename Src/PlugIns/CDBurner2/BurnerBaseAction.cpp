#include "PlugIns/CDBurner2/BurnerBaseAction.h"

namespace Norvik::CDBurner2 {

void TCZCDBurnerBaseAction::Describe(TClassBuilder<TCZCDBurnerBaseAction>&) {}

bool TCZCDBurnerBaseAction::Execute() {
  if (!InitBurner()) return false;
  return DoAction();
}

bool TCZCDBurnerBaseAction::InitBurner() { return !UseDrive(); }

void TCZCDBurnerBaseAction::RequestAbort() {
  if (FAborting.exchange(true)) return;
  SendMessage(u"Waiting to abort...");
}

}  // namespace Norvik::CDBurner2
