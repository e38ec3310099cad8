/*
 * Registers the robocopy location as an option and fills it in after loading when none is stored.
 */
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyOptions.h"

#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::FilePackage {

void TCZRobocopyOptions::Describe(TClassBuilder<TCZRobocopyOptions>& self) {
  self.Options({.Category = u"Archivers", .Name = u"Robocopy", .Key = u"Robocopy"});
  CZ_PROPERTY(self, RobocopyPath).With(TOptionKey{u"Location"});
}

void TCZRobocopyOptions::CompleteLoading(ICZOptionsReader&) {
  // A stored path wins, even if it names no existing program; the search is for an empty one.
  if (!RobocopyPath.empty()) return;
  const String usual = Os::CombinePath(Os::TPathUtils::GetSysDirectory(), u"robocopy.exe");
  RobocopyPath = Os::FindProgram(usual, {}).value_or(String());
}

}  // namespace Norvik::FilePackage
