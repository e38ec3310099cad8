#include "Core/ProjectObjects/GuardedObject.h"

namespace Norvik::Core {

void TGuardedProjectObject::Describe(TClassBuilder<TGuardedProjectObject>& self) {
  GuardedProperty(self, u"Name", &TGuardedProjectObject::FName);
}

}  // namespace Norvik::Core
