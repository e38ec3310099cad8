#include "Libraries/Http/Transport.h"

#include <curl/curl.h>

#include <climits>

#include "Platform/Kernel/Environment.h"
#include "Platform/Os/SharedLibrary.h"

namespace Norvik::Http {
namespace {

/// libcurl pulls in some thirty libraries, which a build that sends nothing should not pay for.
struct TCurl {
  TCurl() {
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EHttpClientException(InternalError);
  }

  Os::TSharedLibrary Library{u"libcurl.so.4"};
  CZ_IMPORTED(curl_, global_init);
  CZ_IMPORTED(curl_, easy_init);
  CZ_IMPORTED(curl_, easy_setopt);
  CZ_IMPORTED(curl_, easy_getinfo);
  CZ_IMPORTED(curl_, easy_cleanup);
  CZ_IMPORTED(curl_, multi_init);
  CZ_IMPORTED(curl_, multi_add_handle);
  CZ_IMPORTED(curl_, multi_perform);
  CZ_IMPORTED(curl_, multi_poll);
  CZ_IMPORTED(curl_, multi_info_read);
  CZ_IMPORTED(curl_, multi_cleanup);
  CZ_IMPORTED(curl_, slist_append);
  CZ_IMPORTED(curl_, slist_free_all);
};

const TCurl& Curl() {
  static const TCurl curl;
  return curl;
}

THttpError ErrorOf(CURLcode code) {
  constexpr std::pair<CURLcode, THttpError> errors[] = {
      {CURLE_OPERATION_TIMEDOUT, Timeout},
      {CURLE_URL_MALFORMAT, InvalidUrl},
      {CURLE_UNSUPPORTED_PROTOCOL, InvalidServerResponse},  // the scheme was checked, so it is a reply that is no HTTP
      {CURLE_COULDNT_RESOLVE_HOST, NameNotResolved},
      {CURLE_COULDNT_RESOLVE_PROXY, NameNotResolved},
      {CURLE_COULDNT_CONNECT, CannotConnect},
      {CURLE_SEND_ERROR, ConnectionError},
      {CURLE_RECV_ERROR, ConnectionError},
      {CURLE_PARTIAL_FILE, ConnectionError},
      {CURLE_HTTP2_STREAM, ConnectionError},
      {CURLE_GOT_NOTHING, InvalidServerResponse},
      {CURLE_WEIRD_SERVER_REPLY, InvalidServerResponse},
      {CURLE_AUTH_ERROR, LoginFailure},
      {CURLE_SSL_CONNECT_ERROR, SecureChannelError},
      {CURLE_PEER_FAILED_VERIFICATION, SecureFailure},
      {CURLE_SSL_INVALIDCERTSTATUS, RevocationUnknown},
  };
  for (const auto& [cause, error] : errors) {
    if (cause == code) return error;
  }
  return InternalError;
}

Os::TMilliSeconds Limit(int milliSeconds) { return milliSeconds > 0 ? Os::TMilliSeconds(milliSeconds) : Os::Infinite; }

/// The login schemes that one attempt may use.
struct TSchemes {
  unsigned long Server{CURLAUTH_NONE};
  unsigned long Proxy{CURLAUTH_NONE};
};

/// libcurl tries only the best scheme on offer. After a refusal, this is what is left to try.
unsigned long NextScheme(unsigned long tried, unsigned long offered) {
  const bool triedBasicOnly = tried == CURLAUTH_BASIC;
  if (triedBasicOnly) return offered & (CURLAUTH_NEGOTIATE | CURLAUTH_NTLM);
  return tried & offered & CURLAUTH_NEGOTIATE ? tried & offered & CURLAUTH_NTLM : CURLAUTH_NONE;
}

}  // namespace

/// One run of libcurl.
class TTransport::TTransfer {
 public:
  TTransfer(const TTransport& transport, const TExchange& exchange, TSchemes schemes, THttpResponse& response)
      : FTransport(transport), FClient(transport.FClient), FExchange(exchange), FResponse(response) {
    if (!FEasy || !FMulti) throw EHttpClientException(InternalError);
    SetUpRequest();
    SetUpConnection();
    SetUpProxy();
    SetLogin(CURLOPT_HTTPAUTH, schemes.Server, CURLOPT_USERNAME, FClient.UserName, CURLOPT_PASSWORD, FClient.Password);
    SetLogin(CURLOPT_PROXYAUTH, schemes.Proxy, CURLOPT_PROXYUSERNAME, FClient.ProxyUserName, CURLOPT_PROXYPASSWORD,
             FClient.ProxyPassword);
  }

  void Run() {
    Curl().multi_add_handle(FMulti.get(), FEasy.get());
    for (int running = 1; running > 0;) {
      if (FTransport.FToken && FTransport.FToken->IsCancelled()) {
        throw EHttpClientException(u"Request cancelled", OperationCancelled);
      }
      if (FTransport.FDeadline.HasPassed())
        throw EHttpClientException(ClientErrorToString(u"Timed out", Timeout), Timeout);
      if (Curl().multi_perform(FMulti.get(), &running) != CURLM_OK) throw EHttpClientException(InternalError);
      if (running > 0) Wait();
    }
    if (FFailure) throw EHttpClientException(*FFailure, HandlerFailed);

    int queued = 0;
    const CURLMsg* done = Curl().multi_info_read(FMulti.get(), &queued);
    const CURLcode result = done ? done->data.result : CURLE_FAILED_INIT;
    if (result != CURLE_OK && !IsProxyRefusal()) throw EHttpClientException(ErrorOf(result));
  }

  long Info(CURLINFO what) const {
    long value = 0;
    Curl().easy_getinfo(FEasy.get(), what, &value);
    return value;
  }

  bool IsProxyRefusal() const { return Status() == 407 || Info(CURLINFO_HTTP_CONNECTCODE) == 407; }
  bool IsServerRefusal() const { return Status() == 401 && FExchange.AuthType != THttpAuthType::None; }

  TAnswer Answer() const {
    TAnswer answer{Status(), FromUtf8(FHeaders)};
    if (!IsRedirect()) return answer;
    const char* url = nullptr;
    Curl().easy_getinfo(FEasy.get(), CURLINFO_REDIRECT_URL, &url);
    if (!url) throw EHttpClientException(RedirectFailed);
    answer.RedirectUrl = FromUtf8(url);
    return answer;
  }

 private:
  template <class Value>
  void Set(CURLoption option, Value value) {
    if (Curl().easy_setopt(FEasy.get(), option, value) != CURLE_OK) throw EHttpClientException(InternalError);
  }
  void Set(CURLoption option, bool value) { Set(option, static_cast<long>(value)); }
  void Set(CURLoption option, const String& value) { Set(option, ToUtf8(value).c_str()); }

  /// Lets libcurl call a method. An exception must not cross its frames, so it becomes the transfer's failure.
  template <size_t (TTransfer::*Method)(std::span<char>), size_t Abort>
  void SetCallback(CURLoption function, CURLoption data) {
    Set(data, this);
    Set(
        function, +[](char* bytes, size_t size, size_t count, void* self) {
          TTransfer& transfer = *static_cast<TTransfer*>(self);
          try {
            return (transfer.*Method)({bytes, size * count});
          } catch (const std::exception& error) {
            transfer.FFailure = ExceptionMessage(error);
            return Abort;
          }
        });
  }

  void SetUpRequest() {
    Set(CURLOPT_URL, FExchange.Url);
    Set(CURLOPT_PATH_AS_IS, true);
    Set(CURLOPT_CUSTOMREQUEST, String(HttpMethodToString(FExchange.Method)));
    SetCallback<&TTransfer::TakeHeader, 0>(CURLOPT_HEADERFUNCTION, CURLOPT_HEADERDATA);
    SetCallback<&TTransfer::TakeBody, 0>(CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA);

    for (const auto& [name, value] : FExchange.Headers) AddHeader(name + u": " + value);
    // A name without a value keeps libcurl from adding that header itself.
    for (const StringView name : {u"Accept", u"Expect"}) {
      if (FExchange.Headers.GetValue(name).empty()) AddHeader(name + u":");
    }
    Set(CURLOPT_HTTPHEADER, FHeaderList.get());

    if (!FExchange.Body && (FExchange.Method == THttpMethod::GET || FExchange.Method == THttpMethod::DELETE)) return;
    Set(CURLOPT_UPLOAD, true);
    Set(CURLOPT_INFILESIZE_LARGE, curl_off_t{FExchange.Body ? FExchange.Body->GetSize() : 0});
    SetCallback<&TTransfer::GiveBody, CURL_READFUNC_ABORT>(CURLOPT_READFUNCTION, CURLOPT_READDATA);
    Set(CURLOPT_SEEKDATA, this);
    Set(
        CURLOPT_SEEKFUNCTION, +[](void* self, curl_off_t position, int) {
          static_cast<TTransfer*>(self)->FBodyPosition = position;
          return CURL_SEEKFUNC_OK;
        });
  }

  void AddHeader(const String& line) {
    curl_slist* list = Curl().slist_append(FHeaderList.get(), ToUtf8(line).c_str());
    if (!list) throw EHttpClientException(InternalError);
    if (!FHeaderList) FHeaderList.reset(list);
  }

  void SetUpConnection() {
    const int connectionTimeout = FTransport.FTimeouts.Connection;
    Set(CURLOPT_NOSIGNAL, true);
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_CONNECTTIMEOUT_MS, long{connectionTimeout > 0 ? connectionTimeout : INT_MAX});
    Set(CURLOPT_BUFFERSIZE, 512L * 1024);
    Set(CURLOPT_HTTP_VERSION, long{FClient.UseHttp2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1});
    const long newestTls = FClient.EnableTLS1_3 ? CURL_SSLVERSION_MAX_TLSv1_3 : CURL_SSLVERSION_MAX_TLSv1_2;
    Set(CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2 | newestTls);
    Set(CURLOPT_SSL_VERIFYPEER, !FClient.AllowSelfSignedCertificates);
    Set(CURLOPT_SSL_VERIFYHOST, FClient.AllowSelfSignedCertificates ? 0L : 2L);
    Set(CURLOPT_SSL_VERIFYSTATUS, FClient.EnableCertificateRevocationCheck);
  }

  /// Both options are always set: otherwise libcurl would read the C library's environment, which is not ours.
  void SetUpProxy() {
    if (!FClient.ProxyUrl.empty()) {
      Set(CURLOPT_PROXY, FClient.ProxyUrl);
      Set(CURLOPT_NOPROXY, ReplaceAll(ReplaceAll(FClient.ProxyBypass, u";", u","), u"*.", u"."));
    } else {
      Set(CURLOPT_PROXY,
          Os::GetEnvironmentVariable(StartsWithText(FExchange.Url, u"https") ? u"https_proxy" : u"http_proxy"));
      Set(CURLOPT_NOPROXY, Os::GetEnvironmentVariable(u"no_proxy"));
    }
  }

  void SetLogin(CURLoption schemesOption, unsigned long schemes, CURLoption userOption, const String& user,
                CURLoption passwordOption, const String& password) {
    if (schemes == CURLAUTH_NONE || user.empty()) return;
    Set(schemesOption, schemes);
    Set(userOption, user);
    Set(passwordOption, password);
  }

  void Wait() {
    if (FUploadStall.HasPassed()) throw EHttpClientException(Timeout);
    curl_waitfd cancel{.fd = FTransport.FToken ? FTransport.FToken->GetHandle() : -1, .events = CURL_WAIT_POLLIN};
    const auto patience = std::min(FTransport.FDeadline.BlockingTime(), FUploadStall.BlockingTime());
    Curl().multi_poll(FMulti.get(), &cancel, FTransport.FToken ? 1 : 0, static_cast<int>(patience.count()), nullptr);
  }

  int Status() const { return static_cast<int>(Info(CURLINFO_RESPONSE_CODE)); }

  bool IsRedirect() const {
    const int status = Status();
    return FExchange.FollowsRedirects && FHasLocation &&
           ((status >= 301 && status <= 303) || status == 307 || status == 308);
  }

  size_t TakeHeader(std::span<char> bytes) {
    const TBytesView line(bytes.data(), bytes.size());
    if (line.starts_with("HTTP/")) {
      FHeaders.clear();
      FHasLocation = false;
      FUploadStall = Os::Infinite;
    }
    FHasLocation |= StartsWithText(FromUtf8(line), u"Location:");
    FHeaders += line;
    return line.size();
  }

  size_t TakeBody(std::span<char> bytes) {
    if (!IsRedirect() && !IsServerRefusal() && !IsProxyRefusal()) FResponse.WriteBuffer({bytes.data(), bytes.size()});
    return bytes.size();
  }

  size_t GiveBody(std::span<char> buffer) {
    if (!FExchange.Body) return 0;
    FExchange.Body->SetPosition(FBodyPosition);
    const size_t count = FExchange.Body->Read(buffer);
    FBodyPosition += static_cast<int64_t>(count);
    FUploadStall = FBodyPosition < FExchange.Body->GetSize() ? Limit(FTransport.FTimeouts.Send) : Os::Infinite;
    return count;
  }

  const TTransport& FTransport;
  const THttpClient& FClient;
  const TExchange& FExchange;
  THttpResponse& FResponse;

  int64_t FBodyPosition{0};
  Os::TDeadline FUploadStall{Os::Infinite};
  TBytes FHeaders;
  bool FHasLocation{false};
  std::optional<String> FFailure;

  // The easy handle goes first, and takes itself out of the multi handle.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> FHeaderList{nullptr, Curl().slist_free_all};
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> FMulti{Curl().multi_init(), Curl().multi_cleanup};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> FEasy{Curl().easy_init(), Curl().easy_cleanup};
};

TTransport::TTransport(const THttpClient& client, TTimeouts timeouts, const Os::TCancellationToken* token)
    : FClient(client), FTimeouts(timeouts), FToken(token), FDeadline(Limit(timeouts.Response)) {}

TAnswer TTransport::Perform(const TExchange& exchange, THttpResponse& response) const {
  // CURLAUTH_ONLY waits for the challenge even when there is only one scheme to choose from.
  constexpr unsigned long windowsLogins = CURLAUTH_NEGOTIATE | CURLAUTH_NTLM;
  TSchemes schemes{.Proxy = FClient.ProxyUrl.empty() ? windowsLogins | CURLAUTH_BASIC : CURLAUTH_BASIC};
  if (exchange.AuthType == THttpAuthType::Basic) schemes.Server = CURLAUTH_BASIC | CURLAUTH_ONLY;
  if (exchange.AuthType == THttpAuthType::NegotiateOrNtlm) schemes.Server = windowsLogins;

  while (true) {
    TTransfer transfer(*this, exchange, schemes, response);
    transfer.Run();
    const bool byProxy = transfer.IsProxyRefusal();
    if (!byProxy && !transfer.IsServerRefusal()) return transfer.Answer();

    unsigned long& refused = byProxy ? schemes.Proxy : schemes.Server;
    refused = NextScheme(refused, transfer.Info(byProxy ? CURLINFO_PROXYAUTH_AVAIL : CURLINFO_HTTPAUTH_AVAIL));
    if (refused == CURLAUTH_NONE) throw EHttpClientException(LoginFailure);
  }
}

}  // namespace Norvik::Http
