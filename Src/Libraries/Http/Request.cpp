#include "Libraries/Http/Request.h"

#include "Libraries/Http/MultipartFormData.h"
#include "Libraries/Http/UrlEncoding.h"
#include "Platform/Files/Path.h"

namespace Norvik::Http {

TRequest::TRequest(Ref<Uri::IUri> uri, TTimeouts timeouts) : Timeouts(timeouts), FUri(std::move(uri)) {
  for (const auto& [name, value] : FUri->QueryParams) WithParameter(UrlDecode(name), UrlDecode(value));
}

TRequest& TRequest::WithHeader(StringView name, StringView value) {
  Headers.SetValue(name, value);
  return *this;
}

TRequest& TRequest::WithContentType(StringView value, StringView charSet) {
  return WithHeader(u"Content-Type", value + (charSet.empty() ? u"" : u"; charset=" + charSet));
}

TRequest& TRequest::WithParameter(StringView name, StringView value) {
  Parameters.SetValue(name, value);
  return *this;
}

TRequest& TRequest::AddUrlSegement(StringView name, StringView value) {
  UrlSegments.SetValue(name, value);
  return *this;
}

TRequest& TRequest::WithBody(StringView text, TEncoding encoding) {
  return WithBody(std::make_unique<TStringStream>(text, encoding), encoding);
}

TRequest& TRequest::WithBody(std::unique_ptr<TStream> stream, std::optional<TEncoding> encoding) {
  FOwnedContent = std::move(stream);
  FContent = FOwnedContent.get();
  FHasCallersBody = FContent != nullptr;
  FEncoding = encoding;
  return *this;
}

TRequest& TRequest::WithBody(TStream& stream, std::optional<TEncoding> encoding) {
  FContent = &stream;
  FHasCallersBody = true;
  FEncoding = encoding;
  return *this;
}

TRequest& TRequest::WithFile(StringView filePath, StringView fieldName, StringView contentType) {
  FFiles.push_back(
      {fieldName.empty() ? Os::ExtractFileName(filePath) : String(fieldName), String(filePath), String(contentType)});
  return *this;
}

TRequest& TRequest::ForceFormData(bool value) {
  FForceFormData = value;
  return *this;
}

TRequest& TRequest::WillSaveAsFile(const Os::TGuardedPath& fileName) {
  SaveAsFile = fileName;
  return *this;
}

TRequest& TRequest::WillFollowRedirects() {
  FollowRedirects = true;
  return *this;
}

TRequest& TRequest::WillNotFollowRedirects() {
  FollowRedirects = false;
  return *this;
}

TStream* TRequest::GetBody() {
  if (HttpMethod == THttpMethod::GET) return nullptr;
  if (!FContent) BuildForm();
  if (FContent) FContent->SetPosition(0);
  return FContent;
}

int64_t TRequest::GetContentLength() {
  const TStream* body = GetBody();
  return body ? body->GetSize() : 0;
}

void TRequest::BuildForm() {
  if (FForceFormData || !FFiles.empty()) {
    TMultipartFormData form;
    for (const auto& [name, value] : Parameters) form.AddField(name, value);
    for (const TFileEntry& file : FFiles) form.AddFile(file.FieldName, file.FilePath, file.ContentType);
    WithContentType(form.GetContentType());
    WithBody(std::move(form).Generate());
  } else if (!Parameters.IsEmpty()) {
    WithContentType(u"application/x-www-form-urlencoded").WithBody(UrlEncode(Parameters));
  }
  FHasCallersBody = false;
}

String TRequest::GetTarget() const {
  const bool isGet = HttpMethod == THttpMethod::GET;
  String path = GetResource();
  for (const auto& [name, value] : isGet ? UrlSegments : TNameValueList()) {
    path = ReplaceText(path, u"{" + name + u"}", ReplaceAll(UrlEncode(value), u"+", u"%20"));
  }
  const bool hasQuery = (isGet || FHasCallersBody) && !Parameters.IsEmpty();
  return EscapePath(path) + (hasQuery ? u"?" + UrlEncode(Parameters) : u"");
}

}  // namespace Norvik::Http
