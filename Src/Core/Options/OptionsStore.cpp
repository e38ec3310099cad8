#include "Core/Options/OptionsStore.h"

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"

namespace Norvik::Core {
namespace {

constexpr StringView BreakMarker = u"{[CRLF]}";
constexpr uint32_t MachineReadTimeOut = 10'000;
constexpr uint32_t CommitTimeOut = 20'000;

}  // namespace

std::optional<bool> OptionBoolean(StringView text) {
  if (const std::optional<int32_t> number = TryStrToInt(text)) return *number != 0;
  return TryBooleanWord(text);
}

struct TCZOptionsStore::TSharedFile {
  /// The options files are our own.
  explicit TSharedFile(StringView fileName) : Ini(Os::TGuardedPath::Own(Os::ProductFile(fileName)), TEncoding::Utf8) {}

  static std::shared_ptr<TSharedFile> Read(TCZOptionType type) {
    const bool isUsers = type == TCZOptionType::ktUser;
    const String fileName = isUsers ? Os::GetProductUserIniFileName() : Os::GetProductIniFileName();
    Os::TFileMutex mutex;
    if (!isUsers) mutex.TimeOut = MachineReadTimeOut;
    if (Os::FileExists(fileName)) mutex.Acquire(fileName);
    return std::make_shared<TSharedFile>(fileName);
  }

  std::recursive_mutex Lock;
  Os::TMemIniFile Ini;
  TStringList ChangedSections;
};

struct TCZOptionsStore::TSharedFiles {
  static TSharedFiles& Instance() {
    static auto& files = *new TSharedFiles;
    return files;
  }

  std::mutex Lock;
  std::array<std::shared_ptr<TSharedFile>, 2> ByType;
};

TCZOptionsStore::TCZOptionsStore(TCZOptionType type) : FType(type) {
  const std::lock_guard guard(TSharedFiles::Instance().Lock);
  auto& file = TSharedFiles::Instance().ByType.at(static_cast<size_t>(type));
  if (!file) file = TSharedFile::Read(type);
  FFile = file;
}

TCZOptionsStore::~TCZOptionsStore() {
  try {
    if (FModified) Commit();
  } catch (const std::exception&) {
    // Whoever must know calls Commit.
  }
}

void TCZOptionsStore::ForgetFiles() {
  const std::lock_guard guard(TSharedFiles::Instance().Lock);
  TSharedFiles::Instance().ByType = {};
}

String TCZOptionsStore::GetFilename() const { return FFile->Ini.FileName(); }

const String& TCZOptionsStore::Section() const {
  if (FSection.empty()) throw Exception(u"Key Name not set!");
  return FSection;
}

void TCZOptionsStore::SetKey(StringView section, TErase erase) {
  FSection = section;
  if (erase == TErase::No) return;
  const std::lock_guard guard(FFile->Lock);
  FFile->Ini.EraseSection(section);
  FFile->ChangedSections.EnsureInList(section);
}

void TCZOptionsStore::PushKey(StringView name, TErase erase) {
  if (FSection.empty()) return SetKey(name, erase);
  FOuterSections.push_back(FSection);
  SetKey(FSection + u'_' + name, erase);
}

void TCZOptionsStore::PopKey() {
  if (FOuterSections.empty()) return FSection.clear();
  FSection = std::move(FOuterSections.back());
  FOuterSections.pop_back();
}

bool TCZOptionsStore::HasKey(StringView section) const {
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.SectionExists(section);
}

TStringList TCZOptionsStore::GetSectionNames() const {
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.ReadSections();
}

TStringList TCZOptionsStore::ReadCurrentSectionNames() const {
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.ReadSection(Section());
}

bool TCZOptionsStore::ValueExists(StringView name) const {
  if (name.empty()) return false;
  // By the key index: a page asks for each of its options, and a section may hold many.
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.ValueExists(Section(), name);
}

String TCZOptionsStore::ReadString(StringView name, StringView fallback) const {
  const std::lock_guard guard(FFile->Lock);
  return ReplaceText(FFile->Ini.ReadString(Section(), name, fallback), BreakMarker, LineBreak);
}

int32_t TCZOptionsStore::ReadInteger(StringView name, int32_t fallback) const {
  return TryStrToInt(ReadString(name)).value_or(fallback);
}

double TCZOptionsStore::ReadFloat(StringView name, double fallback) const {
  return TryStrToFloat(ReadString(name)).value_or(fallback);
}

TDateTime TCZOptionsStore::ReadDateTime(StringView name, TDateTime fallback) const {
  return TryStrToDateTime(ReadString(name)).value_or(fallback);
}

TDateTime TCZOptionsStore::ReadDate(StringView name, TDateTime fallback) const {
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.ReadDate(Section(), name, fallback);
}

TDateTime TCZOptionsStore::ReadTime(StringView name, TDateTime fallback) const {
  const std::lock_guard guard(FFile->Lock);
  return FFile->Ini.ReadTime(Section(), name, fallback);
}

void TCZOptionsStore::WriteString(StringView name, StringView value) {
  const String& section = Section();
  if (name.empty()) return;
  const std::lock_guard guard(FFile->Lock);
  FFile->Ini.WriteString(section, name, AdjustLineBreaks(value, BreakMarker));
  FFile->ChangedSections.EnsureInList(section);
  FModified = true;
}

void TCZOptionsStore::WriteInteger(StringView name, int32_t value) { WriteString(name, IntToStr(value)); }

void TCZOptionsStore::WriteFloat(StringView name, double value) { WriteString(name, FloatToStr(value)); }

void TCZOptionsStore::AllOrNothing(const std::function<void()>& changes) {
  const std::lock_guard guard(FFile->Lock);
  const TStringList lines = FFile->Ini.GetStrings();
  const TStringList changed = FFile->ChangedSections;
  try {
    changes();
  } catch (...) {
    FFile->Ini.SetStrings(lines);
    FFile->ChangedSections = changed;
    FOuterSections.clear();
    throw;
  }
}

void TCZOptionsStore::Commit() {
  const std::lock_guard guard(FFile->Lock);
  if (!FFile->ChangedSections.IsEmpty()) {
    const String fileName = GetFilename();
    Os::ForceDirectories(Os::TGuardedPath::Own(Os::ProductFile(Os::ExtractFileDir(fileName))));
    Os::TFileMutex mutex;
    mutex.TimeOut = CommitTimeOut;
    mutex.Acquire(fileName);
    Os::TMemIniFile current(Os::TGuardedPath::Own(Os::ProductFile(fileName)), TEncoding::Utf8);
    for (const String& section : FFile->ChangedSections) {
      current.EraseSection(section);
      for (const String& name : FFile->Ini.ReadSection(section))
        current.WriteString(section, name, FFile->Ini.ReadString(section, name));
    }
    current.UpdateFile();
    FFile->ChangedSections.Clear();
  }
  FModified = false;
}

}  // namespace Norvik::Core
