#include "Core/Project/ActionTree.h"

namespace Norvik::Core {

Ref<ICZAction> FindAction(ICZAction& root, const TActionPredicate& matches) {
  if (matches(root)) return Ref(&root);
  // A parent whose children are being visited, and the next of them. Only parents are held: a walk over thousands of
  // actions that changed the count of each would wait for every one of them to come from memory, one after the other.
  struct TFrame {
    Ref<ICZAction> Parent;
    size_t Next{0};
  };
  std::vector<TFrame> frames;
  if (root.GetHasChildActions()) frames.push_back({Ref(&root)});
  while (!frames.empty()) {
    TFrame& frame = frames.back();
    const std::vector<Ref<ICZAction>>& children = frame.Parent->ChildActions();
    if (frame.Next >= children.size()) {
      frames.pop_back();
      continue;
    }
    ICZAction& action = *children[frame.Next++];
    if (matches(action)) return Ref(&action);
    if (action.GetHasChildActions()) frames.push_back({Ref(&action)});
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
