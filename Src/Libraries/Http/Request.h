#pragma once

#include <memory>

#include "Libraries/Http/NameValueList.h"
#include "Libraries/Uri/Uri.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Stream.h"

namespace Norvik::Http {

CZ_ENUM(THttpMethod, GET, POST, PUT, PATCH, DELETE);
inline StringView HttpMethodToString(THttpMethod method) { return EnumName(method); }

/// In milliseconds; 0 is no limit.
struct TTimeouts {
  int Connection{0};
  /// For an upload that makes no progress.
  int Send{0};
  /// For the whole transfer.
  int Response{0};
};

/// What a client is to send. A client makes it; it can be sent more than once, and then reuses the body that it built.
class TRequest final : public TWeakReferencedObject {
 public:
  /// The URI's query becomes the parameters. Its host does not matter: the client's is used.
  TRequest(Ref<Uri::IUri> uri, TTimeouts timeouts);

  THttpMethod HttpMethod{THttpMethod::GET};
  TNameValueList Headers;
  /// They make the body of a request that is no GET and has none; otherwise they go into the query.
  TNameValueList Parameters;
  /// What stands for "{name}" in the path of a GET.
  TNameValueList UrlSegments;
  TTimeouts Timeouts;
  bool FollowRedirects{true};
  /// Whether a redirect may lead from HTTPS to HTTP.
  bool AllowHttpDowngrade{false};
  /// When set, the response's body goes into this file.
  std::optional<Os::TGuardedPath> SaveAsFile;

  String GetResource() const { return FUri->GetAbsolutePath(); }
  /// Without a leading "/".
  void SetResource(StringView path) { FUri->Path = path; }
  String GetContentType() const { return Headers.GetValue(u"Content-Type"); }
  /// Of a text body, such as "utf-8"; otherwise empty.
  String GetCharSet() const { return FEncoding ? LowerCase(FEncoding->Name()) : String(); }

  TRequest& WithHeader(StringView name, StringView value);
  TRequest& WithAccept(StringView value) { return WithHeader(u"Accept", value); }
  TRequest& WithAcceptCharSet(StringView value) { return WithHeader(u"Accept-Charset", value); }
  TRequest& WithAcceptEncoding(StringView value) { return WithHeader(u"Accept-Encoding", value); }
  TRequest& WithAcceptLanguage(StringView value) { return WithHeader(u"Accept-Language", value); }
  TRequest& WithContentType(StringView value, StringView charSet = {});
  TRequest& WithParameter(StringView name, StringView value);
  TRequest& AddUrlSegement(StringView name, StringView value);
  TRequest& WithBody(StringView text, TEncoding encoding = TEncoding::Utf8);
  TRequest& WithBody(std::unique_ptr<TStream> stream, std::optional<TEncoding> encoding = {});
  /// The stream stays the caller's, and must outlive the sends.
  TRequest& WithBody(TStream& stream, std::optional<TEncoding> encoding = {});
  /// The file is read when the body is built. The field's name defaults to the file's.
  TRequest& WithFile(StringView filePath, StringView fieldName = {}, StringView contentType = {});
  /// Sends the parameters as a multipart form even without a file.
  TRequest& ForceFormData(bool value = true);
  TRequest& WillSaveAsFile(const Os::TGuardedPath& fileName);
  TRequest& WillFollowRedirects();
  TRequest& WillNotFollowRedirects();

  /// The body at its start, or null. Building a form sets "Content-Type".
  TStream* GetBody();
  int64_t GetContentLength();
  /// The path and query, as the request line has them.
  String GetTarget() const;

 private:
  struct TFileEntry {
    String FieldName;
    String FilePath;
    String ContentType;
  };

  void BuildForm();

  Ref<Uri::IUri> FUri;
  std::vector<TFileEntry> FFiles;
  bool FForceFormData{false};
  TStream* FContent{nullptr};
  std::unique_ptr<TStream> FOwnedContent;
  bool FHasCallersBody{false};
  std::optional<TEncoding> FEncoding;
};
using IHttpRequest = TRequest;

}  // namespace Norvik::Http
