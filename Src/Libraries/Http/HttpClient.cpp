#include "Libraries/Http/HttpClient.h"

#include "Libraries/Http/Transport.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Http {
namespace {

using Uri::TUriFactory;

constexpr int MaxRedirects = 10;

template <class Error>
Ref<Uri::IUri> ParseOrRaise(StringView text) {
  String error;
  Ref<Uri::IUri> uri = TUriFactory::TryParseWithError(text, error);
  if (!uri) throw Error(u"Invalid Uri : " + error);
  return uri;
}

bool IsHttp(const Uri::IUri& uri) { return SameText(uri.Scheme, u"http") || SameText(uri.Scheme, u"https"); }

/// Call it once the body is built, which may set the content type.
TNameValueList HeadersToSend(const TRequest& request, StringView userAgent) {
  TNameValueList headers = request.Headers;
  const String contentType = request.GetContentType();
  if (!contentType.empty() && !request.GetCharSet().empty() && !ContainsText(contentType, u"charset=")) {
    headers.SetValue(u"Content-Type", contentType + u"; charset=" + request.GetCharSet());
  }
  const std::pair<StringView, StringView> defaults[] = {
      {u"User-Agent", userAgent}, {u"Cache-Control", u"no-cache"}, {u"Pragma", u"no-cache"}};
  for (const auto& [name, value] : defaults) {
    if (headers.GetValue(name).empty()) headers.SetValue(name, value);
  }
  for (const auto& [name, value] : headers) {
    if ((name + value).find_first_of(LineBreak) != String::npos) throw EHttpClientException(InvalidHeader);
  }
  return headers;
}

/// Turns an exchange into the one that a redirect asks for.
void Redirect(TExchange& exchange, const TAnswer& answer, const TRequest& request) {
  const Ref<Uri::IUri> from = TUriFactory::TryParse(exchange.Url);
  const Ref<Uri::IUri> to = TUriFactory::TryParse(answer.RedirectUrl);
  if (!from || !to || !IsHttp(*to)) throw EHttpClientException(RedirectFailed);
  const bool isDowngrade = SameText(from->Scheme, u"https") && SameText(to->Scheme, u"http");
  if (isDowngrade && !request.AllowHttpDowngrade) throw EHttpClientException(RedirectFailed);

  if (!SameText(from->GetBaseUriString(), to->GetBaseUriString())) {
    exchange.AuthType = THttpAuthType::None;
    for (const StringView name : {u"Authorization", u"Cookie", u"Host"}) exchange.Headers.SetValue(name, {});
  }
  if (answer.Status == 303 || (answer.Status <= 302 && exchange.Method == THttpMethod::POST)) {
    exchange.Method = THttpMethod::GET;
    exchange.Body = nullptr;
    for (const StringView name : {u"Content-Type", u"Content-Length"}) exchange.Headers.SetValue(name, {});
  }
  exchange.Url = answer.RedirectUrl;
}

}  // namespace

THttpClient::THttpClient(StringView baseUri) : THttpClient(ParseOrRaise<EArgumentOutOfRangeException>(baseUri)) {}

Ref<IHttpRequest> THttpClient::CreateRequest(StringView resource) const {
  if (resource.empty()) return CreateRequest(FUri);
  return CreateRequest(
      ParseOrRaise<EArgumentException>(GetBaseUri() + (resource.starts_with(u'/') ? u"" : u"/") + resource));
}

Ref<IHttpResponse> THttpClient::SendAs(THttpMethod method, TRequest& request, TToken token) {
  request.HttpMethod = method;
  return Send(request, token);
}

Ref<IHttpResponse> THttpClient::Send(TRequest& request, TToken token) {
  if (FIsSending.exchange(true)) throw Exception(u"A request is in progress.. winhttp is not reentrant!");
  const Finally release([this] { FIsSending = false; });

  if (!IsHttp(*FUri) || FUri->Host.empty()) {
    const THttpError code = IsHttp(*FUri) ? InvalidUrl : UnrecognizedScheme;
    throw EHttpClientException(ClientErrorToString(u"Error parsing Uri", code), code);
  }
  if (request.Timeouts.Connection < 0 || request.Timeouts.Send < 0 || request.Timeouts.Response < 0) {
    throw EHttpClientException(u"Timeout values must be non-negative", InvalidParameter);
  }

  TExchange exchange{.Url = GetBaseUri() + request.GetTarget(),
                     .Method = request.HttpMethod,
                     .Body = request.GetBody(),
                     .Headers = HeadersToSend(request, UserAgent),
                     .AuthType = AuthType,
                     .FollowsRedirects = request.FollowRedirects};
  const auto response = New<THttpResponse>(request.SaveAsFile, MaxResponseSize);
  TTransport transport(*this, request.Timeouts, token);
  for (int redirects = 0;; ++redirects) {
    const TAnswer answer = transport.Perform(exchange, *response);
    if (answer.RedirectUrl.empty()) {
      response->StatusCode = answer.Status;
      response->SetHeaders(answer.Headers);
      response->FinalizeContent();
      return response;
    }
    if (redirects == MaxRedirects) throw EHttpClientException(RedirectFailed);
    Redirect(exchange, answer, request);
  }
}

void THttpClient::UseSerializer(const Ref<IRestSerializer>&) {
  throw ENotImplemented(u"Serialization not implemented yet");
}

}  // namespace Norvik::Http
