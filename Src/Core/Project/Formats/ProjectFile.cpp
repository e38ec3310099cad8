#include "Core/Project/Formats/ProjectFile.h"

#include "Core/Project/Formats/OlderFormats.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/Formats/XmlFormat.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Xml/XmlUtils.h"
#include "Platform/Zip/Archive.h"

namespace Norvik::Core {
namespace {

using enum TProjectFileVersion;
using enum TProjectFileType;

constexpr StringView InvalidFormat = u"Invalid project file format";
constexpr StringView XmlExtension = u".czx8";

constexpr std::pair<StringView, TProjectFileKind> Extensions[] = {
    {u".czp8", {cz8, dsl}},
    {XmlExtension, {cz8, xml}},
    {u".czz8", {.Version = cz8, .Type = dsl, .IsCompressed = true}},
    {u".czp", {cz1, nvxml}},
    {u".czz", {.Version = cz1, .Type = nvxml, .IsCompressed = true}},
    {u".nvxml", {pfInvalid, nvxml}},
};

String EntryName(TProjectFileVersion version) {
  return u"project.czp" + (version == cz1 ? String() : IntToStr(static_cast<int>(version)));
}

String ContainerPassword() { return Crypto::GetPassPhrase(Crypto::TPassPhrase::ProjectContainer); }

TBytes TextOf(ICZProject& project, TEncoding encoding) {
  return EncodeText(WriteTextProject(project), {encoding, TByteOrderMark::Present});
}

Xml::TDocument WriteNVXML(ICZProject& project) {
  TNVXMLWriter writer;
  writer.WriteRootObject(project);
  return *writer.GetXMLDocument();
}

/// Hands the bytes of the document to `save`.
void WriteXml(ICZProject& project, TProjectFileType type, TXmlLayout layout,
              const std::function<void(TBytesView)>& save) {
  const Xml::TDocument document = type == xml ? WriteXmlProject(project) : WriteNVXML(project);
  if (layout == TXmlLayout::Pretty) Xml::PrettyFormatXML(document.Root());
  save(document.ToBytes());
}

}  // namespace

TProjectFileKind GetProjectFileKind(StringView fileName) {
  const String extension = LowerCase(Os::ExtractFileExt(fileName));
  for (const auto& [known, kind] : Extensions) {
    if (extension == known) return kind;
  }
  // For versions 2 to 7 only two places count: the "z" and the digit of ".czz5".
  if (extension.size() < 5 || extension[4] < u'2' || extension[4] > u'7') return {};
  return {static_cast<TProjectFileVersion>(extension[4] - u'0'), nvxml, extension[3] == u'z'};
}

TEncoding DefaultProjectEncoding() {
  return SameText(GetFileEncoding(), u"UTF-8") ? TEncoding::Utf8 : TEncoding::Unicode;
}

TProjectReader::TProjectReader(TProjectFileKind kind) : FKind(kind) {
  if (kind.Version == pfInvalid) throw Exception(InvalidFormat);
}

Ref<ICZProject> TProjectReader::LoadFromFile(StringView fileName) const {
  const TBytes bytes = Os::ReadFileBytes(fileName, Os::ReadBounds::Project);
  if (!FKind.IsCompressed) return Load(bytes, fileName);
  try {
    return Load(Zip::UnpackEntry(bytes, EntryName(FKind.Version), ContainerPassword()).value_or(TBytes()), fileName);
  } catch (const Zip::EZipTooLarge& error) {
    throw Zip::EZipTooLarge(String(fileName) + u" is refused: " + error.Message());
  }
}

Ref<ICZProject> TProjectReader::LoadFromStream(TStream& stream) const {
  if (FKind.Type != dsl) stream.SetPosition(0);
  return Load(stream.ReadToEnd());
}

Ref<ICZProject> TProjectReader::Load(TBytesView bytes, StringView fileName) const {
  if (FKind.Type == dsl) return ReadTextProject(DecodeText(bytes).Text, fileName);
  if (FKind.Type == xml) return ReadXmlProject(Xml::TDocument::ParseBytes(bytes));
  return ReadOlderProject(bytes, FKind.Version);
}

void TProjectWriter::WriteToFile(ICZProject& project, const Os::TGuardedPath& fileName, TEncoding encoding) const {
  const TProjectFileKind named = GetProjectFileKind(fileName);
  const Os::TGuardedPath path = FKind.Type == xml && named.Type != xml
                                    ? fileName.Beside(Os::ChangeFileExt(Os::ExtractFileName(fileName), XmlExtension))
                                    : fileName;
  if (GetProjectFileKind(path).IsOlder()) throw Exception(InvalidFormat);

  const auto save = [&](TBytesView bytes) { Os::ReplaceFile(path, bytes); };
  if (FKind.Type != dsl) return WriteXml(project, FKind.Type, TXmlLayout::Pretty, save);

  const TBytes text = TextOf(project, encoding);
  if (FKind.IsCompressed) {
    save(Zip::PackEntry(EntryName(cz8), text, project.HasEditPassword() ? ContainerPassword() : String()));
  } else {
    save(text);
  }
}

void TProjectWriter::WriteToStream(ICZProject& project, TStream& stream, TEncoding encoding, TXmlLayout layout) const {
  if (FKind.Type == dsl) return stream.Write(TextOf(project, encoding));
  WriteXml(project, FKind.Type, layout, [&](TBytesView bytes) {
    stream.SetSize(0);
    stream.Write(bytes);
  });
}

Ref<IProjectReader> TProjectReaderFactory::CreateReader(StringView fileName) {
  return New<TProjectReader>(GetProjectFileKind(fileName));
}

Ref<IProjectWriter> TProjectWriterFactory::CreateWriter(StringView fileName) {
  const TProjectFileKind kind = GetProjectFileKind(fileName);
  return New<TProjectWriter>(kind.IsOlder() ? TProjectFileKind() : kind);
}

}  // namespace Norvik::Core
