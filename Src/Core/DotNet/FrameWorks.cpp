/*
 * Finds the .NET frameworks on this machine and the paths of their tools. The registry, or the
 * program's own folder when Mono stands in, gives the root, and the configuration file names the
 * entries below it. Refresh builds and links a new list privately, then stores it under the lock;
 * the getters work on copies of that list, so no reader sees one in the making. Tool paths come
 * from the entries themselves, which turn to their backup frameworks when a file is missing.
 */
#include "Core/DotNet/FrameWorks.h"

#include "Core/DotNet/Mono.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {
namespace {

using enum TCZDotNetArchitectureVer;
using TFrameWorks = std::vector<Ref<ICZDotNetFrameWork>>;

String ReadMachineValue(StringView key, StringView name) {
  const std::optional<Os::TRegistryValue> value = Os::TRegistry(Os::TRootKey::LocalMachine).Find(key, name);
  return value ? value->Text : String();
}

Xml::TDocument LoadConfiguration(StringView fileName) {
  constexpr StringView Advice = u"You may need to reinstall Corzelle";
  if (!Os::FileExists(fileName)) throw Exception(u".NET Configuration File " + fileName + u" not found. " + Advice);
  try {
    return Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument);
  } catch (const Xml::EXmlParseError& error) {
    throw Exception(u"Error loading .NET configuration file " + fileName + u": " + error.Reason + LineBreak + Advice);
  }
}

/// The first folder that exists, else the last that is named, else `fallback`.
String FindSDK(const Xml::TNode& framework, TCZDotNetArchitectureVer architecture, StringView fallback) {
  // Every place tried overwrites this. If none exists on disk, the last place alone decides: its
  // registry value even though the folder is missing, or the fallback if that value is empty.
  String folder;
  for (const Xml::TNode& place : framework.Elements(u"SDKInstallPath")) {
    const Xml::TNode key = place.Element(u"Key");
    const Xml::TNode value = place.Element(u"Value");
    // The 64-bit lookup reads another key, made by appending the text of this attribute to the
    // key's name.
    const String suffix = architecture == ta64 ? key.Attribute(u"x64") : String();
    folder = key && value ? ReadMachineValue(key.Text() + suffix, value.Text()) : String();
    if (Os::DirectoryExists(folder)) break;
  }
  if (folder.empty()) return String(fallback);
  const String programs = Os::CombinePath(folder, u"Bin/");
  return Os::DirectoryExists(programs) ? programs : folder;
}

Ref<ICZDotNetFrameWork> ReadFrameWork(const Xml::TNode& element, const String& folder, StringView defaultSDK) {
  const Ref<ICZDotNetFrameWork> entry = New<TCZDotNetFrameWork>();
  const Xml::TNode clrVersion = element.Element(u"CLRVersion");
  entry->FrameWorkVersion = element.Attribute(u"version");
  entry->FrameWorkVersionBigInt = StrToInt(element.Attribute(u"integer"));
  // Without a CLRVersion element the folder's own name serves, such as "v4.0.30319".
  entry->CLRVersion = clrVersion ? clrVersion.Text() : Os::ExtractFileName(folder);
  entry->FrameWorkLocation = folder;
  entry->SDKLocation = FindSDK(element, ta32, defaultSDK);
  entry->SDK64Location = FindSDK(element, ta64, defaultSDK);
  entry->CustomActionDirectory = element.Element(u"CustomActionDirectory").Text();
  return entry;
}

Ref<ICZDotNetFrameWork> FindVersion(const TFrameWorks& frameworks, StringView version) {
  for (const Ref<ICZDotNetFrameWork>& entry : frameworks) {
    if (CompareAsciiText(entry->FrameWorkVersion, version) == 0) return entry;
  }
  return nullptr;
}

}  // namespace

String TCZDotNetFrameWork::GetToolPath(StringView tool, TCZDotNetToolType type,
                                       TCZDotNetArchitectureVer architecture) const {
  if (type == TCZDotNetToolType::ttSDK)
    return Os::IncludeTrailingPathDelimiter(architecture == ta32 ? SDKLocation : SDK64Location) + tool;
  if (type != TCZDotNetToolType::ttFramework) return {};

  String path = Os::IncludeTrailingPathDelimiter(FrameWorkLocation) + tool;
  // Stops backups that name each other. If A backs up to B and B to A, A and B are tried once, A
  // is then refused, and the path in B is returned though no file is there.
  std::unordered_set<const TCZDotNetFrameWork*> asked{this};
  Ref<ICZDotNetFrameWork> backup = BackupFramework.Data();
  while (!Os::FileExists(path) && backup && asked.insert(backup).second) {
    path = Os::IncludeTrailingPathDelimiter(backup->FrameWorkLocation) + tool;
    backup = backup->BackupFramework.Data();
  }
  return path;
}

Ref<ICZDotNetFrameWork> TDotNetFrameWorkInfoService::GetFrameWork(int index) const {
  // The index is checked against the same copy that is read, so a Refresh in between cannot shift
  // it.
  const TFrameWorks frameworks = FrameWorks();
  return frameworks[CheckedIndex(index, frameworks.size())];
}

Ref<ICZDotNetFrameWork> TDotNetFrameWorkInfoService::GetFrameWorkByVersion(StringView version) const {
  return FindVersion(FrameWorks(), version);
}

Ref<ICZDotNetFrameWork> TDotNetFrameWorkInfoService::GetHighestFramework() const {
  Ref<ICZDotNetFrameWork> highest;
  for (const Ref<ICZDotNetFrameWork>& entry : FrameWorks()) {
    // With equal numbers the earlier entry stays. An entry whose number is 0 or less is not
    // chosen, so the result can be null although the list has entries.
    if (entry->FrameWorkVersionBigInt > (highest ? highest->FrameWorkVersionBigInt : 0)) highest = entry;
  }
  return highest;
}

void TDotNetFrameWorkInfoService::Refresh() { Refresh(Os::TPathUtils::GetAppPath() + u"DotNetConfig.xml"); }

void TDotNetFrameWorkInfoService::Refresh(StringView configurationFile) {
  TFrameWorks found;
  std::vector<String> backups;
  // Runs on each way out. The early return below thus publishes an empty list, and an exception
  // publishes what was read before it. Backups are linked only here because an entry may name one
  // that comes later in the file; an unknown name leaves the entry without a backup.
  const Finally publish([&] {
    for (size_t i = 0; i < found.size(); ++i) {
      if (!backups[i].empty()) found[i]->BackupFramework = FindVersion(found, backups[i]);
    }
    const std::lock_guard lock(FLock);
    FFrameWorkList = found;
  });

  String root = ReadMachineValue(u"Software\\Microsoft\\.NETFramework", u"InstallRoot");
  // A registered InstallRoot wins; Mono is looked for only when there is none.
  const bool isOurs = root.empty() && Mono::IsInstalled();
  if (isOurs) root = Os::TPathUtils::GetAppPath() + u"DotNet";
  // Leaves before the configuration file is opened, so without a root a missing file raises
  // nothing.
  if (Os::ExcludeTrailingPathDelimiter(root).empty()) return;

  for (const Xml::TNode& element : LoadConfiguration(configurationFile).SelectNodes(u"//Framework")) {
    const String folder = Os::IncludeTrailingPathDelimiter(root) + element.Element(u"Directory").Text();
    if (!element.HasAttribute(u"version") || !element.HasAttribute(u"integer") || !Os::DirectoryExists(folder))
      continue;
    // Only under our own root does the framework's folder double as its SDK folder.
    found.push_back(ReadFrameWork(element, folder, isOurs ? folder : String()));
    backups.push_back(element.Element(u"BackupFramework").Text());
  }
}

TFrameWorks TDotNetFrameWorkInfoService::FrameWorks() const {
  const std::lock_guard lock(FLock);
  return FFrameWorkList;
}

IDotNetFrameWorkInfoService& DotNetFrameWorkInfoService() {
  // Never destroyed, so it still works while other static objects are torn down.
  static auto& service = *new TDotNetFrameWorkInfoService;
  static std::mutex firstUse;
  static bool wasAsked = false;
  const std::lock_guard lock(firstUse);
  // The flag is set before the reading starts. If that raises, later calls do not try again but
  // return the service with what it holds. Threads that arrive meanwhile wait on the mutex.
  if (!std::exchange(wasAsked, true)) service.Refresh();
  return service;
}

int VersionToBigInt(StringView version) {
  const auto isWordCharacter = [](char16_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'_'; };
  // For "v4.0.30319" this stops at index 2; the neighbours '4' and '0' make "40". A text without
  // such a dot is converted whole: "35" gives 35, while "v4" fails and gives 0.
  const size_t dot = std::ranges::find_if_not(version, isWordCharacter) - version.begin();
  const bool isDotted = dot > 0 && dot + 1 < version.size() && version[dot] == u'.' && IsDigit(version[dot - 1]) &&
                        IsDigit(version[dot + 1]);
  return TryStrToInt(isDotted ? String{version[dot - 1], version[dot + 1]} : String(version)).value_or(0);
}

}  // namespace Norvik::Core
