#pragma once

// The protocol that Python, PowerShell and .NET speak with us. Docs/Bridge.md describes its messages.

#include <mutex>

#include "Platform/Automation/Dispatch.h"

namespace Norvik::Core {

CZ_EXCEPTION(EBridgeProtocolError, Exception);

/// A verb and its values.
using TBridgeMessage = std::vector<Variant>;

/// Turns messages into lines and back, and serves a peer's calls of our objects. An object that is sent gets a handle,
/// which lives as long as the session and means nothing to any other. Any thread may use it.
class TBridgeSession : public TWeakReferencedObject {
 public:
  /// No other session of the process has it.
  const int64_t Id{NextNumber()};

  /// One line of JSON, without a line break.
  String Write(const TBridgeMessage& message);
  /// The message has a verb. Raises `EBridgeProtocolError` for what is no message, and `EDispatchError` for a handle
  /// that the session does not know.
  TBridgeMessage Read(StringView line) const;

  /// The answer to "get", "put", "call" or "describe". A call that fails is answered too; only another verb raises.
  String Serve(const TBridgeMessage& request);
  /// Its handle means nothing from now on.
  void Forget(const Variant& value);
  /// The line that tells the peer of a failed call.
  String Failure(const std::exception& error) { return Write({u"error", ExceptionMessage(error)}); }

 private:
  class TWriter;
  class TReader;

  /// One count for all sessions, so that a stale handle never names another object.
  static int64_t NextNumber();

  mutable std::mutex FLock;
  std::map<int64_t, Ref<IDispatch>> FObjects;
  std::map<const IDispatch*, int64_t> FHandles;
};

/// The value at `index`, or `EBridgeProtocolError`.
const Variant& FieldOf(const TBridgeMessage& message, size_t index);
inline Variant ListOf(std::vector<Variant> items) { return TVarArray(std::move(items)); }

}  // namespace Norvik::Core
