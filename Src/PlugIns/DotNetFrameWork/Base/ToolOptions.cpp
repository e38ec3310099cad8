#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

void TCZToolLocationOptions::Describe(TClassBuilder<TCZToolLocationOptions>&) {}

String TCZToolLocationOptions::Location(StringView name) const {
  // The table reads through a plain reference; this only reads.
  auto& self = const_cast<TCZToolLocationOptions&>(*this);
  String stored = ClassType().GetProperty(name).GetValue(self).AsString();
  return stored.empty() ? Search(name) : stored;
}

}  // namespace Norvik::DotNetFrameWork
