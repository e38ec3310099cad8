#include "Core/Project/SideFile.h"

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {

void TSideFile::SetProjectFilename(StringView projectFileName) {
  FPath = projectFileName.empty() ? String() : Os::ChangeFileExt(projectFileName, FKind.Extension);
}

std::optional<Xml::TNode> TSideFile::Load() const {
  if (FPath.empty() || !Os::FileExists(FPath)) return std::nullopt;
  const Os::TFileMutex lock(FPath);
  try {
    return Xml::TDocument::LoadFile(FPath, Os::ReadBounds::ProjectSideFile).Element(u"project");
  } catch (const Xml::EXmlParseError& error) {
    throw Exception(FKind.LoadError + FPath + u"): " + error.Reason);
  }
}

bool TSideFile::Save(const std::function<void(const Xml::TNode&)>& fill) const {
  if (FPath.empty()) return false;
  try {
    const Xml::TDocument document = Xml::GetEmptyXMLDoc();
    fill(document.AppendElement(u"project"));
    Xml::PrettyFormatXML(document.Root());
    const Os::TFileMutex lock(FPath);
    document.SaveFile(Os::TGuardedPath::Own(Os::ProjectOwnFile(FPath, {})));  // beside the project, named after it
    return true;
  } catch (const std::exception& error) {
    throw Exception(FKind.SaveError + FPath + LineBreak + ExceptionMessage(error));
  }
}

}  // namespace Norvik::Core
