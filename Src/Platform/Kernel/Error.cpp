#include "Platform/Kernel/Error.h"

#include <cerrno>
#include <cstring>

#include "Platform/Rtl/Format.h"

namespace Norvik::Os {

String SysErrorMessage(int code) {
  // The system's text does not say which limit it is, and a write past the limit of `ulimit -f` is the likelier.
  if (code == EFBIG)
    return u"File too large: it would pass the size that the file system or the file-size limit (ulimit -f) allows";
  const char* text = strerrordesc_np(code);
  return text ? FromUtf8(text) : Format(u"Unknown error %d", code);
}

EOSError::EOSError(int code, StringView verb, StringView path)
    : EOSError(code, Format(u"Cannot %s \"%s\". %s", verb, path, SysErrorMessage(code))) {}

}  // namespace Norvik::Os
