#pragma once

#include <atomic>

#include "Libraries/Http/Errors.h"
#include "Libraries/Http/Request.h"
#include "Libraries/Http/Response.h"
#include "Platform/Os/CancellationToken.h"

namespace Norvik::Http {

CZ_EXCEPTION(ENotImplemented, Exception);

enum class THttpAuthType { None, Basic, NegotiateOrNtlm };

class IRestSerializer;
using TUseSerializerFunc = std::function<Ref<IRestSerializer>()>;

/// Sends requests to the host of its base URI, one at a time, on the calling thread. The settings must not change
/// during a send. A failed send raises `EHttpClientException` and leaves the client usable.
class THttpClient final : public TWeakReferencedObject {
 public:
  static constexpr TTimeouts DefaultTimeouts{60'000, 60'000, 60'000};

  explicit THttpClient(Ref<Uri::IUri> baseUri) : FUri(std::move(baseUri)) {}
  /// Raises `EArgumentOutOfRangeException` for text that is no URI.
  explicit THttpClient(StringView baseUri);

  String UserAgent{u"Norvik.HttpClient"};
  /// Copied into each new request.
  TTimeouts Timeouts{DefaultTimeouts};
  /// In bytes; 0 is no limit.
  int64_t MaxResponseSize{0};

  bool UseHttp2{false};
  bool EnableTLS1_3{false};
  /// Demands a stapled OCSP answer.
  bool EnableCertificateRevocationCheck{false};
  /// Accepts any certificate.
  bool AllowSelfSignedCertificates{false};

  /// The credentials go out only after a challenge, and never to another host.
  THttpAuthType AuthType{THttpAuthType::None};
  String UserName;
  String Password;

  /// When empty, `http_proxy`, `https_proxy` and `no_proxy` of the environment decide.
  String ProxyUrl;
  /// Hosts, with ";" between them.
  String ProxyBypass;
  String ProxyUserName;
  String ProxyPassword;

  const Ref<Uri::IUri>& GetUri() const { return FUri; }
  String GetBaseUri() const { return FUri->GetBaseUriString(); }
  void SetBaseUri(StringView text) { FUri->SetBaseUriString(text); }

  /// With an empty resource the request shares the client's own URI.
  Ref<IHttpRequest> CreateRequest(StringView resource) const;
  Ref<IHttpRequest> CreateRequest(const Ref<Uri::IUri>& uri) const { return New<TRequest>(uri, Timeouts); }

  using TToken = const Os::TCancellationToken*;
  Ref<IHttpResponse> Send(TRequest& request, TToken token = nullptr);
  Ref<IHttpResponse> Get(TRequest& request, TToken token = nullptr) { return SendAs(THttpMethod::GET, request, token); }
  Ref<IHttpResponse> Post(TRequest& request, TToken token = nullptr) {
    return SendAs(THttpMethod::POST, request, token);
  }
  Ref<IHttpResponse> Put(TRequest& request, TToken token = nullptr) { return SendAs(THttpMethod::PUT, request, token); }
  Ref<IHttpResponse> Patch(TRequest& request, TToken token = nullptr) {
    return SendAs(THttpMethod::PATCH, request, token);
  }
  Ref<IHttpResponse> Delete(TRequest& request, TToken token = nullptr) {
    return SendAs(THttpMethod::DELETE, request, token);
  }

  /// Both raise `ENotImplemented`.
  [[noreturn]] void UseSerializer(const Ref<IRestSerializer>& serializer);
  [[noreturn]] void UseSerializer(const TUseSerializerFunc&) { UseSerializer(Ref<IRestSerializer>()); }

 private:
  Ref<IHttpResponse> SendAs(THttpMethod method, TRequest& request, TToken token);

  Ref<Uri::IUri> FUri;
  std::atomic<bool> FIsSending{false};
};
using IHttpClient = THttpClient;

}  // namespace Norvik::Http
