#include "Core/Scripting/FileReaderObject.h"

#include "Platform/Files/FileStream.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::Core {

void TFileReaderObject::DescribeMembers(TDispatchBuilder<TFileReaderObject>& self) {
  using T = TFileReaderObject;
  self.Method(u"Open", &T::Open);
  self.Method(u"ReadLine", [](T& file) { return file.Reader().ReadLine(); });
  self.Method(u"ReadAll", &T::ReadAll);
  self.Property(u"AtEnd", [](T& file) { return !file.FReader || file.FReader->EndOfStream(); });
  self.Method(u"Close", [](T& file) { file.FReader.reset(); });
}

void TFileReaderObject::Open(StringView fileName) {
  FReader.reset();
  FReader.reset(new TStreamReader(Os::OpenTextReader(fileName, {.Encoding = TEncoding::Ansi})));  // it cannot be moved
  FFileName = fileName;
  FSize = Os::FindFileStatus(fileName).value_or(Os::TFileStatus{}).Size;
}

String TFileReaderObject::ReadAll() {
  TStreamReader& reader = Reader();
  if (FSize > Os::ReadBounds::TextFile.Bytes) throw Os::EFileTooLarge(FFileName, Os::ReadBounds::TextFile);
  return reader.ReadToEnd();
}

TStreamReader& TFileReaderObject::Reader() {
  if (!FReader) throw EInvalidOperation(u"No file is open");
  return *FReader;
}

}  // namespace Norvik::Core
