#include "Core/Scripting/FileReaderObject.h"

#include "Platform/Files/FileStream.h"

namespace Norvik::Core {

void TFileReaderObject::DescribeMembers(TDispatchBuilder<TFileReaderObject>& self) {
  using T = TFileReaderObject;
  self.Method(u"Open", &T::Open);
  self.Method(u"ReadLine", [](T& file) { return file.Reader().ReadLine(); });
  self.Method(u"ReadAll", [](T& file) { return file.Reader().ReadToEnd(); });
  self.Property(u"AtEnd", [](T& file) { return !file.FReader || file.FReader->EndOfStream(); });
  self.Method(u"Close", [](T& file) { file.FReader.reset(); });
}

void TFileReaderObject::Open(StringView fileName) {
  FReader.reset();
  FReader.reset(new TStreamReader(Os::OpenTextReader(fileName, {.Encoding = TEncoding::Ansi})));  // it cannot be moved
}

TStreamReader& TFileReaderObject::Reader() {
  if (!FReader) throw EInvalidOperation(u"No file is open");
  return *FReader;
}

}  // namespace Norvik::Core
