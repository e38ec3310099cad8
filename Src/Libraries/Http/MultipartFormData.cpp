#include "Libraries/Http/MultipartFormData.h"

#include "Libraries/Http/MediaTypes.h"
#include "Platform/Files/FileStream.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Http {
namespace {

String NewBoundary() {
  String digits = NewGUIDString();
  std::erase_if(digits, [](char16_t c) { return c == u'{' || c == u'}' || c == u'-'; });
  const String dashes(11, u'-');
  return dashes + digits + dashes;
}

/// A quote or a line break in a name must not be able to end its header.
String QuotedName(StringView name) {
  return u"\"" + ReplaceAll(ReplaceAll(ReplaceAll(name, u"\"", u"%22"), u"\r", u"%0D"), u"\n", u"%0A") + u"\"";
}

}  // namespace

TMultipartFormData::TMultipartFormData() : FBoundary(NewBoundary()) {}

void TMultipartFormData::AddField(StringView name, StringView value) {
  StartPart(name, {});
  WriteLine();
  WriteLine(value);
}

void TMultipartFormData::AddFile(StringView fieldName, StringView filePath, StringView contentType) {
  if (!Os::FileExists(filePath)) throw EArgumentException(u"File not found: " + filePath);
  Os::TFileStream file(filePath, Os::TOpenMode::Read);
  AddStream(fieldName, file, contentType, Os::ExtractFileName(filePath));
}

void TMultipartFormData::AddStream(StringView fieldName, TStream& stream, StringView contentType, StringView fileName) {
  if (contentType.find_first_of(LineBreak) != StringView::npos) {
    throw EArgumentException(u"A content type cannot hold a line break");
  }
  StartPart(fieldName, fileName);
  WriteLine(u"Content-Type: " + (contentType.empty() ? GetMimeType(fileName) : String(contentType)));
  WriteLine();
  stream.SetPosition(0);
  FDataStream->CopyFrom(stream);
  WriteLine();
}

std::unique_ptr<TStream> TMultipartFormData::Generate() && {
  WriteLine(u"--" + FBoundary + u"--");
  FDataStream->SetPosition(0);
  return std::move(FDataStream);
}

void TMultipartFormData::StartPart(StringView name, StringView fileName) {
  WriteLine(u"--" + FBoundary);
  WriteLine(u"Content-Disposition: form-data; name=" + QuotedName(name) +
            (fileName.empty() ? u"" : u"; filename=" + QuotedName(fileName)));
}

void TMultipartFormData::WriteLine(StringView text) { FDataStream->Write(ToUtf8(text + LineBreak)); }

}  // namespace Norvik::Http
