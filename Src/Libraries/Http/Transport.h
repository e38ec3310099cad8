#pragma once

#include "Libraries/Http/HttpClient.h"

namespace Norvik::Http {

/// One request to one URL.
struct TExchange {
  String Url;
  THttpMethod Method;
  TStream* Body;
  TNameValueList Headers;
  THttpAuthType AuthType;
  bool FollowsRedirects;
};

struct TAnswer {
  int Status{0};
  String Headers;
  /// Set when the answer is a redirect that is to be followed.
  String RedirectUrl;
};

/// The wire under one send, over libcurl, which the first one loads. The response time-out runs from its construction.
class TTransport {
 public:
  TTransport(const THttpClient& client, TTimeouts timeouts, const Os::TCancellationToken* token);

  /// Answers the challenges of server and proxy. `response` gets the body, unless the answer is a redirect to follow.
  TAnswer Perform(const TExchange& exchange, THttpResponse& response) const;

 private:
  class TTransfer;

  const THttpClient& FClient;
  TTimeouts FTimeouts;
  const Os::TCancellationToken* FToken;
  Os::TDeadline FDeadline;
};

}  // namespace Norvik::Http
