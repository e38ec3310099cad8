#pragma once

#include <memory>

#include "Libraries/Http/NameValueList.h"
#include "Platform/Files/File.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/Stream.h"

namespace Norvik::Http {

/// A "Content-Disposition" header.
struct TContentDisposition {
  explicit TContentDisposition(StringView headerValue);

  String DispositionType;
  /// As the server sent it, so it may be any path.
  String FileName;
};
using IContentDisposition = TContentDisposition;

/// A server's last answer, with its body in memory or in a file.
class THttpResponse final : public TWeakReferencedObject {
 public:
  /// With a file name, the body goes there; the file changes only at `FinalizeContent`.
  explicit THttpResponse(const std::optional<Os::TGuardedPath>& fileName = {}, int64_t maxSize = 0);

  int StatusCode{0};
  TNameValueList Headers;

  bool IsSuccess() const { return StatusCode >= 200 && StatusCode <= 299; }
  /// The reason phrase; empty on success.
  String GetErrorMessage() const;
  String GetContentType() const { return Headers.GetValue(u"Content-Type"); }
  std::optional<TContentDisposition> GetContentDisposition() const;
  /// The file that the body went to, else the name that the server suggests.
  String GetFileName() const { return FFileName.empty() ? SuggestedFileName() : FFileName; }
  /// False when the server suggests a file name.
  bool IsStringResponse() const { return SuggestedFileName().empty(); }

  /// These three give nothing for a body that went to a file.
  TStream* GetResponseStream() { return FFileName.empty() ? &FStream : nullptr; }
  int64_t GetContentLength() const { return FStream.GetSize(); }
  /// The body of a string response, read as UTF-8.
  String GetResponse() const { return IsStringResponse() ? FromUtf8(FStream.Bytes()) : String(); }

  /// Without a name, it takes the last part of the one that the server suggests.
  void SaveTo(const Os::TGuardedPath& folder, StringView fileName = {});

  /// How the client fills the response. `SetHeaders` appends the "name: value" lines of a text.
  void SetHeaders(StringView text);
  void WriteBuffer(TBytesView bytes);
  void FinalizeContent();

 private:
  String SuggestedFileName() const;

  String FFileName;
  std::unique_ptr<Os::TFileReplacement> FFile;
  TMemoryStream FStream;
  int64_t FMaxResponseSize;
  int64_t FTotalBytesReceived{0};
};
using IHttpResponse = THttpResponse;

}  // namespace Norvik::Http
