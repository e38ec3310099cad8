#include "Libraries/Http/Response.h"

#include "Libraries/Http/Errors.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

namespace Norvik::Http {
namespace {

/// The pieces between ";" and white space, which do not count between quotes. The quotes are dropped.
std::vector<String> ItemsOf(StringView text) {
  std::vector<String> items(1);
  bool quoted = false;
  for (const char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (quoted || (c != u';' && c > u' ')) {
      items.back() += c;
    } else if (!items.back().empty()) {
      items.emplace_back();
    }
  }
  return items;
}

/// A server must not be able to choose the folder.
String LastPartOf(StringView name) {
  name.remove_prefix(name.find_last_of(u"/\\") + 1);
  return name == u"." || name == u".." ? String() : String(name);
}

}  // namespace

TContentDisposition::TContentDisposition(StringView headerValue) {
  constexpr StringView key = u"filename=";
  const std::vector<String> items = ItemsOf(headerValue);
  DispositionType = items.front();
  const auto item = std::ranges::find_if(items, [&](StringView each) { return StartsWithText(each, key); });
  if (item != items.end()) FileName = item->substr(key.size());
}

THttpResponse::THttpResponse(const std::optional<Os::TGuardedPath>& fileName, int64_t maxSize)
    : FFileName(fileName ? fileName->Path() : String()), FMaxResponseSize(maxSize) {
  if (FFileName.empty()) return;
  if (const Os::TGuardedPath folder = fileName->Beside({}); !folder.Path().empty()) Os::ForceDirectories(folder);
  FFile = std::make_unique<Os::TFileReplacement>(*fileName);
}

String THttpResponse::GetErrorMessage() const { return IsSuccess() ? String() : HttpResultString(StatusCode); }

std::optional<TContentDisposition> THttpResponse::GetContentDisposition() const {
  const String header = Headers.GetValue(u"Content-Disposition");
  return header.empty() ? std::nullopt : std::optional(TContentDisposition(header));
}

String THttpResponse::SuggestedFileName() const {
  const std::optional<TContentDisposition> disposition = GetContentDisposition();
  return disposition ? disposition->FileName : String();
}

void THttpResponse::SaveTo(const Os::TGuardedPath& folder, StringView fileName) {
  const String name = fileName.empty() ? LastPartOf(SuggestedFileName()) : String(fileName);
  if (name.empty()) {
    throw EArgumentException(u"Filename parameter is empty and content-disposition header did not provide a filename");
  }
  Os::ForceDirectories(folder);
  const Os::TGuardedPath target = folder.Below(name);
  if (FFileName.empty()) {
    Os::ReplaceFile(target, FStream.Bytes());
  } else if (!Os::IsSameFile(FFileName, target)) {
    Os::CopyFile(FFileName, target);
  }
}

void THttpResponse::SetHeaders(StringView text) {
  for (const String& line : SplitLines(text)) {
    const size_t colon = line.find(u':');
    if (colon == String::npos || line.starts_with(u"HTTP/")) continue;
    Headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
}

void THttpResponse::WriteBuffer(TBytesView bytes) {
  if (FMaxResponseSize > 0 && FTotalBytesReceived + std::ssize(bytes) > FMaxResponseSize) {
    throw EHttpClientException(u"Response size exceeds maximum allowed size", InsufficientBuffer);
  }
  FFile ? FFile->File().Write(bytes) : FStream.Write(bytes);
  FTotalBytesReceived += std::ssize(bytes);
}

void THttpResponse::FinalizeContent() {
  if (FFile) std::exchange(FFile, nullptr)->Commit();
  FStream.SetPosition(0);
}

}  // namespace Norvik::Http
