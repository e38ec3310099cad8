#pragma once

// The one walk over a tree of actions: depth first, a parent before its children, the root included. A visit may
// change the action that it is given and the children of that action, but not the list that holds the action.

#include "Core/Actions/Action.h"

namespace Norvik::Core {

using TActionPredicate = std::function<bool(ICZAction& action)>;
using TActionVisitor = std::function<void(ICZAction& action)>;

/// The first action that matches, or null.
Ref<ICZAction> FindAction(ICZAction& root, const TActionPredicate& matches);
void ForEachAction(ICZAction& root, const TActionVisitor& visit);

}  // namespace Norvik::Core
