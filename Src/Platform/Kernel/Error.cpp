#include "Platform/Kernel/Error.h"

#include <cstring>

#include "Platform/Rtl/Format.h"

namespace Norvik::Os {

String SysErrorMessage(int code) {
  const char* text = strerrordesc_np(code);
  return text ? FromUtf8(text) : Format(u"Unknown error %d", code);
}

EOSError::EOSError(int code, StringView verb, StringView path)
    : EOSError(code, Format(u"Cannot %s \"%s\". %s", verb, path, SysErrorMessage(code))) {}

}  // namespace Norvik::Os
