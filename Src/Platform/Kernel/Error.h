#pragma once

#include "Platform/Rtl/Exception.h"

namespace Norvik::Os {

/// The system's text for an `errno` value, such as "Permission denied".
String SysErrorMessage(int code);

/// A failed system call.
class EOSError : public Exception {
 public:
  /// The message is the system's alone.
  explicit EOSError(int code) : EOSError(code, SysErrorMessage(code)) {}
  EOSError(int code, StringView message) : Exception(message), FCode(code) {}
  /// The message reads: Cannot <verb> "<path>". <the system's message>
  EOSError(int code, StringView verb, StringView path);

  /// The `errno` value.
  int Code() const { return FCode; }
  String SystemMessage() const { return SysErrorMessage(FCode); }

 private:
  int FCode;
};

CZ_EXCEPTION(EFOpenError, EOSError);
CZ_EXCEPTION(EFCreateError, EOSError);

}  // namespace Norvik::Os
