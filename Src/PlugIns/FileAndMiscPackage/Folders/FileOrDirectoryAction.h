#pragma once

#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

/// The stored properties that Create Directory and Delete Directory share.
class TFileOrDirectoryAction : public TCZAction {
  CZ_CLASS(TFileOrDirectoryAction, TCZAction)
 public:
  String FileOrDirectory;
  bool Force{false};
};

inline void TFileOrDirectoryAction::Describe(TClassBuilder<TFileOrDirectoryAction>& self) {
  CZ_PROPERTY(self, FileOrDirectory);
  CZ_PROPERTY(self, Force)
      .Help(u"Use Force Directories to create a directory and all parent directories that do not already exist.");
}

}  // namespace Norvik::FilePackage
