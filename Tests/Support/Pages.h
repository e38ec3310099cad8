#pragma once

#include "Core/Actions/Action.h"
#include "Core/Pages/PageOwner.h"
#include "Core/Project/Project.h"

namespace Norvik::Testing {

/// Starts the core and loads a plug-in beside the test programs as a designer does, so with its pages.
void LoadPlugInWithPages(StringView fileName);
/// A new action of the sample plug-in, whose pages have every kind of control.
Ref<Core::TCZAction> NewSampleAction();

/// The pages of the one action of an outline, as a designer opens them.
class TOpenedPages {
 public:
  /// Loads the plug-in with its pages first.
  Core::TPageOwner& Open(StringView plugIn, StringView outline);
  Core::TCZAction& Action() const { return *FAction; }
  /// A property of the action after OK.
  String Applied(const String& property);

 private:
  Ref<Core::ICZProject> FProject;
  Ref<Core::TCZAction> FAction;
  Ref<Core::TPageOwner> FOwner;
};

/// What files would hold of an object and its children, by the paths of the properties.
using TStoredForm = std::map<String, String>;
TStoredForm StoredFormOf(Core::TPersistent& object);

}  // namespace Norvik::Testing
