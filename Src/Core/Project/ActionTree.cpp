#include "Core/Project/ActionTree.h"

namespace Norvik::Core {

Ref<ICZAction> FindAction(ICZAction& root, const TActionPredicate& matches) {
  std::vector<Ref<ICZAction>> pending{&root};
  while (!pending.empty()) {
    Ref<ICZAction> action = std::move(pending.back());
    pending.pop_back();
    if (matches(*action)) return action;
    pending.insert(pending.end(), action->ChildActions().rbegin(), action->ChildActions().rend());
  }
  return nullptr;
}

void ForEachAction(ICZAction& root, const TActionVisitor& visit) {
  FindAction(root, [&](ICZAction& action) {
    visit(action);
    return false;
  });
}

}  // namespace Norvik::Core
