#pragma once

#include <functional>
#include <optional>

#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

/// What a file holds for a Boolean: an integer, true unless 0, or the words "true" and "false" of a file that someone
/// wrote by hand. Nothing for any other text.
std::optional<bool> OptionBoolean(StringView text);

/// The user's options file, or the machine's.
CZ_ENUM(TCZOptionType, ktUser, ktMachine);

/// Reads and writes one of the two options files, a section at a time. All stores of a file share one copy of it, which
/// is read at its first use, and each may be on a thread of its own. Values need a current section, or raise.
class TCZOptionsStore {
 public:
  enum class TErase { No, Yes };

  explicit TCZOptionsStore(TCZOptionType type);
  TCZOptionsStore(const TCZOptionsStore&) = delete;
  TCZOptionsStore& operator=(const TCZOptionsStore&) = delete;
  /// Commits values that were written since the last commit, and ignores a failure.
  ~TCZOptionsStore();

  TCZOptionType GetOptionType() const { return FType; }
  String GetFilename() const;

  void SetKey(StringView section, TErase erase = TErase::No);
  /// Enters the section "<current>_<name>".
  void PushKey(StringView name, TErase erase = TErase::No);
  void PopKey();
  bool HasKey(StringView section) const;
  TStringList GetSectionNames() const;
  TStringList ReadCurrentSectionNames() const;
  bool ValueExists(StringView name) const;

  String ReadString(StringView name, StringView fallback = {}) const;
  int32_t ReadInteger(StringView name, int32_t fallback) const;
  bool ReadBool(StringView name, bool fallback) const { return OptionBoolean(ReadString(name)).value_or(fallback); }
  double ReadFloat(StringView name, double fallback) const;
  TDateTime ReadDateTime(StringView name, TDateTime fallback) const;
  TDateTime ReadDate(StringView name, TDateTime fallback) const;
  TDateTime ReadTime(StringView name, TDateTime fallback) const;

  /// A write without a name does nothing. Every kind of line break reads back as CR LF.
  void WriteString(StringView name, StringView value);
  void WriteInteger(StringView name, int32_t value);
  void WriteBool(StringView name, bool value) { WriteInteger(name, value); }
  void WriteFloat(StringView name, double value);
  void WriteDateTime(StringView name, TDateTime value) { WriteString(name, DateTimeToStr(value)); }
  void WriteDate(StringView name, TDateTime value) { WriteString(name, DateToStr(value)); }
  void WriteTime(StringView name, TDateTime value) { WriteString(name, TimeToStr(value)); }

  /// Undoes what `changes` wrote and erased if it raises.
  void AllOrNothing(const std::function<void()>& changes);
  /// Saves the sections that this process has changed, and leaves the others as they now are on the disk.
  void Commit();

  /// Makes later stores read the files anew.
  static void ForgetFiles();

 private:
  struct TSharedFile;
  struct TSharedFiles;

  const String& Section() const;

  const TCZOptionType FType;
  std::shared_ptr<TSharedFile> FFile;
  String FSection;
  std::vector<String> FOuterSections;
  bool FModified{false};
};
using ICZOptionStore = TCZOptionsStore;
using ICZOptionsReader = TCZOptionsStore;
using ICZOptionsWriter = TCZOptionsStore;

}  // namespace Norvik::Core
