/*
 * Runs the operation of a derived action on the set found by `WithObject`, and turns any standard
 * exception, including the one for an object of another type, into a failed action.
 */
#include "Core/BuiltInActions/FileSetBaseAction.h"

namespace Norvik::Core {

void TFileSetBaseAction::Describe(TClassBuilder<TFileSetBaseAction>& self) {
  self.Action({.QuickHelp = u"FileSets.html"});
  CZ_PROPERTY(self, FileSetName);
}

bool TFileSetBaseAction::Execute() {
  return WithObject([this](IProjectObject& object) {
    try {
      SendMessage(u"Using FileSet: " + FileSetName);
      return DoFileSetOperation(dynamic_cast<ICZFileSet&>(object));
    } catch (const std::exception& error) {
      return Fail({u"File set operation failed:", ExceptionMessage(error)});
    }
  });
}

}  // namespace Norvik::Core
