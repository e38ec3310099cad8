#pragma once

#include <memory>

#include "Platform/Rtl/Stream.h"

namespace Norvik::Http {

/// Builds one multipart/form-data body in memory.
class TMultipartFormData {
 public:
  TMultipartFormData();

  const String& GetBoundary() const { return FBoundary; }
  String GetContentType() const { return u"multipart/form-data; boundary=" + FBoundary; }

  void AddField(StringView name, StringView value);
  /// An empty content type is found from the file name.
  void AddFile(StringView fieldName, StringView filePath, StringView contentType = {});
  /// Takes the whole stream, from its start.
  void AddStream(StringView fieldName, TStream& stream, StringView contentType, StringView fileName);
  /// Closes the body and hands it over.
  std::unique_ptr<TStream> Generate() &&;

 private:
  void StartPart(StringView name, StringView fileName);
  void WriteLine(StringView text = {});

  String FBoundary;
  std::unique_ptr<TMemoryStream> FDataStream{std::make_unique<TMemoryStream>()};
};
using IMultipartFormDataGenerator = TMultipartFormData;

}  // namespace Norvik::Http
