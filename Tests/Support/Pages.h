#pragma once

#include "Core/Actions/Action.h"
#include "Core/Pages/PageOwner.h"

namespace Norvik::Testing {

/// Starts the core and loads a plug-in beside the test programs as a designer does, so with its pages.
void LoadPlugInWithPages(StringView fileName);
/// A new action of the sample plug-in, whose pages have every kind of control.
Ref<Core::TCZAction> NewSampleAction();

/// What files would hold of an object and its children, by the paths of the properties.
using TStoredForm = std::map<String, String>;
TStoredForm StoredFormOf(Core::TPersistent& object);

}  // namespace Norvik::Testing
