#pragma once

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The categories of project objects that expressions can reach.
inline constexpr StringView FileSetCategory = u"FileSetObject";
inline constexpr StringView PropertySetCategory = u"PropertySetObject";

/// A named object that actions make while a build runs: a file set, a property set, a list.
class IProjectObject : public virtual IInterface {
 public:
  virtual String GetCategory() const = 0;
  virtual String GetName() const = 0;
  virtual void SetName(StringView name) = 0;
  virtual void Reset() = 0;
};

}  // namespace Norvik::Core
