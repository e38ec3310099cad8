#pragma once

#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// Holds a file set of the action's project until the end of the scope. It is null when there is none of that name.
class TFileSetHandle : public TAcquired<ICZFileSet> {
 public:
  TFileSetHandle(const TCZAction& action, StringView name)
      : TAcquired(action.GetProjectObjectService(), name, FileSetCategory) {}

  static String NotFound(StringView name) { return Format(u"FileSet \"%s\" not found.", name); }
};

}  // namespace Norvik::FilePackage
