#pragma once

#include <cstdint>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Http {

/// The codes that the client raises.
enum THttpError : uint32_t {
  /// Taking the response failed, as when it is too large.
  HandlerFailed = 1,
  InvalidParameter = 87,
  InsufficientBuffer = 122,
  Timeout = 12002,
  InternalError = 12004,
  InvalidUrl = 12005,
  UnrecognizedScheme = 12006,
  NameNotResolved = 12007,
  LoginFailure = 12015,
  OperationCancelled = 12017,
  CannotConnect = 12029,
  ConnectionError = 12030,
  RevocationUnknown = 12057,
  InvalidServerResponse = 12152,
  InvalidHeader = 12153,
  RedirectFailed = 12156,
  SecureChannelError = 12157,
  SecureFailure = 12175,
};

/// A code's text, after `prefix` and ": " unless that is empty.
String ClientErrorToString(StringView prefix, uint32_t code);
/// The reason phrase of an HTTP status.
String HttpResultString(int statusCode);

/// A send that failed. An HTTP error status is no failure.
class EHttpClientException : public Exception {
 public:
  EHttpClientException(StringView message, uint32_t errorCode) : Exception(message), ErrorCode(errorCode) {}
  explicit EHttpClientException(THttpError code) : EHttpClientException(ClientErrorToString({}, code), code) {}

  uint32_t ErrorCode;
};

}  // namespace Norvik::Http
