#pragma once

// Calling script objects as a script would.

#include <ostream>

#include "Platform/Automation/Dispatch.h"
#include "Support/Test.h"

namespace Norvik::Testing {

inline Ref<IDispatch> AsDispatch(const Variant& value) { return value.AsObject().As<IDispatch>(); }

/// The result code of a call by name.
inline THResult ResultOf(IDispatch& object, StringView name, std::vector<Variant> arguments = {},
                         TDispatchFlags flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                         TExcepInfo* exception = nullptr) {
  Variant result;
  return object.InvokeByName(name, flags, arguments, result, exception);
}

}  // namespace Norvik::Testing

namespace Norvik {

inline void PrintTo(THResult result, std::ostream* out) { *out << ToUtf8(HResultMessage(result)); }

}  // namespace Norvik
