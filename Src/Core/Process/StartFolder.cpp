#include "Core/Process/StartFolder.h"

#include "Platform/Files/Path.h"

namespace Norvik::Core {

TStartFolder TStartFolder::OfFile(const Os::TGuardedPath& file) {
  // Double quotes that a tool takes away are no part of the name, and count for nothing in a lead; single ones do.
  String name = Trim(file.Path());
  if (name.size() > 2 && name.front() == u'"' && name.back() == u'"') name = name.substr(1, name.size() - 2);
  return name.empty() ? TStartFolder() : TStartFolder(Os::ExtractFilePath(Os::AbsolutePath(name)));
}

TStartFolder TStartFolder::OfProgram(StringView executable) { return TStartFolder(Os::ExtractFilePath(executable)); }

}  // namespace Norvik::Core
