#pragma once

// An options class is its data and its table, which drives loading, saving, the modified flag and script access:
//
//     void TToolOptions::Describe(TClassBuilder<TToolOptions>& self) {
//       self.Options({.Category = u"Tools", .Name = u"Tool", .Key = u"Tools\\Tool"});
//       CZ_PROPERTY(self, Location);
//       CZ_PROPERTY(self, Verbose).With(TOptionKey{u"Chatty"}).With(TIfMissing{true});
//     }
//
// A missing key gives the value that a new object has, unless the row says otherwise. `NotStored` keeps a row out of
// the file, `Unpublished` away from scripts, and `Encrypted` stores it enciphered.

#include "Core/Classes/Persistent.h"
#include "Core/Options/OptionsStore.h"

namespace Norvik::Core {

class TCZActionValidationError;

struct TOptionsClassInfo {
  StringView Category;
  StringView Name;
  /// The section, and the one that an older version used.
  StringView Key;
  StringView OldKey;
  TCZOptionType Type{TCZOptionType::ktMachine};
  StringView SearchKeyWords;
};
const TOptionsClassInfo& OptionsInfoOf(const TClassInfo& optionsClass);

/// The key of a row that is not stored under its own name.
struct TOptionKey {
  StringView Name;
};
struct TIfMissing {
  Variant Value;
};
/// The order of the values in the section, where it is not that of the table. Keys that it leaves out come last.
struct TSaveOrder {
  std::vector<StringView> Keys;
};

class TOptionsBuilder : public TClassBuilderBase {
 public:
  using TClassBuilderBase::TClassBuilderBase;
  void Options(const TOptionsClassInfo& info) { With(info); }
};

/// The base of every group of settings. Any thread may read one, while none changes it.
class TCZOptionsObject : public TPersistent {
  CZ_CLASS(TCZOptionsObject, TPersistent)
 public:
  using TBuilderBase = TOptionsBuilder;

  /// The values came from the old section, which the next save removes.
  bool WasUpgraded{false};

  virtual String GetOptionsName() const { return String(OptionsInfoOf(ClassType()).Name); }
  virtual String GetOptionsCategory() const { return String(OptionsInfoOf(ClassType()).Category); }
  /// Every name that scripts may use, each between bars.
  virtual String GetScriptOptionsName() const { return u"|" + GetOptionsName() + u"|"; }
  virtual String GetOptionKey() const { return String(OptionsInfoOf(ClassType()).Key); }
  virtual String GetOldVersionOptionKey() const { return String(OptionsInfoOf(ClassType()).OldKey); }
  virtual TCZOptionType GetOptionType() const { return OptionsInfoOf(ClassType()).Type; }
  String GetSearchKeyWords() const { return String(OptionsInfoOf(ClassType()).SearchKeyWords); }

  /// The object's section is the store's current one.
  virtual void LoadOptions(ICZOptionsReader& reader);
  virtual void SaveOptions(ICZOptionsWriter& writer);
  /// Whether a value is not what was last loaded or saved.
  virtual bool IsModified() const { return Values() != FUnmodifiedValues; }

  /// With the default algorithm and its built-in pass phrase.
  static String EncryptString(StringView text);
  static String DecryptString(StringView text);

 protected:
  void Create() override { ClearModified(); }
  /// Loads what the table cannot say, after the table.
  virtual void CompleteLoading(ICZOptionsReader& /*reader*/) {}
  /// Sets a value that is not to count as a modification.
  void SetUnnoticed(StringView property, const Variant& value);

 private:
  using TValues = std::map<StringView, String>;

  TValues Values() const;
  void ClearModified() { FUnmodifiedValues = Values(); }

  TValues FUnmodifiedValues;
};
using ICZOptionsObject = TCZOptionsObject;

/// Adds a problem that the user can put right in `options`, which may be null.
void AddOptionsError(TCZActionValidationError& error, StringView propertyName, StringView message,
                     const ICZOptionsObject* options);
/// The same, under the options' name, which ends in " Options" unless it holds that word.
void AddOptionsValidationError(TCZActionValidationError& error, StringView message, const ICZOptionsObject& options);

}  // namespace Norvik::Core
