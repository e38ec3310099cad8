#pragma once

#include "Core/Options/OptionsService.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// Machine settings that say where a tool's programs are. A derived class names its category, name, key and values in
/// its table; a value left empty is looked for by `Search`.
class TCZToolLocationOptions : public TCZOptionsObject {
  CZ_CLASS(TCZToolLocationOptions, TCZOptionsObject)
 public:
  /// The stored value `name`, or when that is empty what `Search` finds for it. Empty when neither has one.
  String Location(StringView name) const;

 protected:
  /// Where this machine has the program of the value `name`; empty when it has none. Nothing is searched by default.
  virtual String Search(StringView /*name*/) const { return {}; }
};

}  // namespace Norvik::DotNetFrameWork
