// The actions that save a property set to one of the stores of ValueStores.h, and load it from there.

#include "Core/BuiltInActions/PropertySetBaseAction.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/BuiltInActions/ValueStores.h"

namespace Norvik::Core {
namespace {

// What the save actions share. A derived action opens its store and supplies the messages; `Save`
// does the rest.
class TCZPropertySetSaveAction : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetSaveAction, TPropertySetBaseAction)
 protected:
  /// `store` is null when it could not be opened.
  bool Save(IPropertySet& set, std::unique_ptr<TValueStore> store, StringView successText, StringView failureText);
};

void TCZPropertySetSaveAction::Describe(TClassBuilder<TCZPropertySetSaveAction>&) {}

bool TCZPropertySetSaveAction::Save(IPropertySet& set, std::unique_ptr<TValueStore> store, StringView successText,
                                    StringView failureText) {
  if (!store) return false;
  try {
    TValueStore::TValues values;
    // Gathers all the values before anything is written, so an error while reading the set leaves
    // `Write` uncalled. The set's id and name aren't among them.
    for (const String& name : ValueNames(set)) values.emplace_back(name, set.GetPropertyText(name));
    store->Write(values);
  } catch (const std::exception& error) {
    // Handled here rather than in the base class's `Execute`, so that the log shows the heading of
    // this kind of store.
    return Fail({failureText, ExceptionMessage(error)});
  }
  SendMessage(successText, Success);
  return true;
}

// Saves the set to a section of an INI file, which is opened for writing.
class TCZPropertySetSaveToINIAction final : public TCZPropertySetSaveAction {
  CZ_CLASS(TCZPropertySetSaveToINIAction, TCZPropertySetSaveAction)
 public:
  String INIFilename;
  String Section;

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Save To [ " + INIFilename + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    // The store is opened before `Save` runs, so its null check covers a file that couldn't be
    // opened.
    return Save(set, OpenIniStore(*this, INIFilename, Section, TStoreUse::Write), u"PropertySet saved.",
                u"An error occured trying to save the property set : ");
  }
};

void TCZPropertySetSaveToINIAction::Describe(TClassBuilder<TCZPropertySetSaveToINIAction>& self) {
  self.StoredAs(u"action.propertyset.savetoini").Action({.Name = u"PropertySet save to INI file", .HelpTopic = 4700});
  CZ_PROPERTIES(self, INIFilename, Section);
}

// Saves the set below a registry key.
class TCZPropertySetSaveToRegAction final : public TCZPropertySetSaveAction {
  CZ_CLASS(TCZPropertySetSaveToRegAction, TCZPropertySetSaveAction)
 public:
  int64_t RegRoot{0};
  String RegKey;

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Save To [ " + RegKey + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    return Save(set, OpenRegistryStore(*this, RegRoot, RegKey), u"PropertySet saved",
                u"An error occurred trying to save to the registry : ");
  }
};

void TCZPropertySetSaveToRegAction::Describe(TClassBuilder<TCZPropertySetSaveToRegAction>& self) {
  self.StoredAs(u"action.propertyset.savetoregistry")
      .Action({.Name = u"PropertySet save to Registry", .HelpTopic = 4710});
  // Gives the type name in place of the one that would follow from the 64-bit integer field. The
  // load action below describes its root in the same way.
  CZ_PROPERTY(self, RegRoot).TypeName(u"HKEY");
  CZ_PROPERTY(self, RegKey);
}

// Saves the set to the project information. It has no settings of its own, as the store is opened
// with the set's names.
class TCZPropertySetSaveToCZDAction final : public TCZPropertySetSaveAction {
  CZ_CLASS(TCZPropertySetSaveToCZDAction, TCZPropertySetSaveAction)
 public:
  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Save to Proj Info";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    // The expanded name is current here because the base class's `Execute` sets it just before
    // this call. The set's own name goes along as well.
    return Save(set, OpenProjectInfoStore(*this, GetExpandedPropertySetName(), set.GetName()), u"PropertySet saved.",
                u"An error occurred trying to save the property set : ");
  }
};

void TCZPropertySetSaveToCZDAction::Describe(TClassBuilder<TCZPropertySetSaveToCZDAction>& self) {
  self.StoredAs(u"action.propertyset.savetoczd").Action({.Name = u"PropertySet save to proj info", .HelpTopic = 4720});
}

// What the load actions share: they open a store, and `Load` moves its values into the set by the
// rules that they pass. The default values are two lists matched by index, as in `AssignValues`.
class TCZPropertySetLoadAction : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetLoadAction, TPropertySetBaseAction)
 public:
  /// The defaults.
  TStringList ValuesToSet;
  TStringList SetValuesTo;

 protected:
  struct TLoadRules {
    // When set, a missing source fails the action and the defaults aren't applied.
    bool FailIfMissing{false};
    /// Whether the defaults also go below the values of a store that is there.
    bool StartsFromDefaults{false};
    // Whether the log gets a line such as "[Version]" for the names that are loaded.
    bool LogsEachName{false};
  };

  /// `store` is null when it could not be opened.
  bool Load(IPropertySet& set, std::unique_ptr<TValueStore> store, const TLoadRules& rules);

 private:
  bool ApplyDefaults(IPropertySet& set) {
    SendMessage(u"Loading default values");
    return AssignValues(set, ValuesToSet, SetValuesTo);
  }
};

void TCZPropertySetLoadAction::Describe(TClassBuilder<TCZPropertySetLoadAction>& self) {
  CZ_PROPERTIES(self, ValuesToSet, SetValuesTo);
}

// There are three ways through: no store fails at once, a missing source fails or falls back on
// the defaults, and a source that is there is read into the set.
bool TCZPropertySetLoadAction::Load(IPropertySet& set, std::unique_ptr<TValueStore> store, const TLoadRules& rules) {
  if (!store) return false;
  if (const std::optional<String> missing = store->FindMissing()) {
    // Logged as an error even when the defaults then let the action succeed.
    SendMessage(*missing, Error);
    // With `FailIfMissing` off, the result is that of the defaults, so a default that can't be
    // expanded or set still fails the action.
    return !rules.FailIfMissing && ApplyDefaults(set);
  }
  // Must come before the values are applied, so that the store wins. With a default of "80" and a
  // stored "8080" the property ends as "8080"; a property that the store lacks keeps its default.
  if (rules.StartsFromDefaults) ApplyDefaults(set);
  ApplyValues(set, store->Read(), [&](const String& name) {
    if (rules.LogsEachName) SendMessage(u"[" + name + u"]");
  });
  SendMessage(u"PropertySet loaded", Success);
  return true;
}

// Loads the set from a section of an INI file. Of the three load actions, this is the one that
// lays the defaults below the stored values and logs the names.
class TCZPropertySetLoadFromINIAction final : public TCZPropertySetLoadAction {
  CZ_CLASS(TCZPropertySetLoadFromINIAction, TCZPropertySetLoadAction)
 public:
  bool FailIfFileMissing{true};
  String INIFilename;
  String Section;

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Load From [ " + INIFilename + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    return Load(set, OpenIniStore(*this, INIFilename, Section, TStoreUse::Read),
                {.FailIfMissing = FailIfFileMissing, .StartsFromDefaults = true, .LogsEachName = true});
  }
};

void TCZPropertySetLoadFromINIAction::Describe(TClassBuilder<TCZPropertySetLoadFromINIAction>& self) {
  self.StoredAs(u"action.propertyset.loadfromini")
      .Action({.Name = u"PropertySet load from INI file", .HelpTopic = 4730});
  CZ_PROPERTIES(self, FailIfFileMissing, INIFilename, Section);
}

// Loads the set from a registry key.
class TCZPropertySetLoadFromRegAction final : public TCZPropertySetLoadAction {
  CZ_CLASS(TCZPropertySetLoadFromRegAction, TCZPropertySetLoadAction)
 public:
  int64_t RegRoot{0};
  String RegKey;
  bool FailIfRegKeyMissing{true};

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Load From [ " + RegKey + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    // `StartsFromDefaults` stays false, so the defaults count only when the key is missing and
    // `FailIfRegKeyMissing` is off. A key that is there but lacks a value doesn't bring in that
    // value's default.
    return Load(set, OpenRegistryStore(*this, RegRoot, RegKey), {.FailIfMissing = FailIfRegKeyMissing});
  }
};

void TCZPropertySetLoadFromRegAction::Describe(TClassBuilder<TCZPropertySetLoadFromRegAction>& self) {
  self.StoredAs(u"action.propertyset.loadfromreg")
      .Action({.Name = u"PropertySet load from registry", .HelpTopic = 4740});
  CZ_PROPERTY(self, RegRoot).TypeName(u"HKEY");
  CZ_PROPERTIES(self, RegKey, FailIfRegKeyMissing);
}

// Loads the set from the project information, and uses the defaults only when that is missing.
class TCZPropertySetLoadFromCZDAction final : public TCZPropertySetLoadAction {
  CZ_CLASS(TCZPropertySetLoadFromCZDAction, TCZPropertySetLoadAction)
 public:
  // Off at first, unlike the matching settings of the INI and registry actions: missing
  // information leads to the defaults unless the project says otherwise.
  bool FailIfFileMissing{false};

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] Load From Proj Info";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    // Opened with the same two names as in the save action, so that both address the same
    // information. A change to one call needs the same change in the other.
    return Load(set, OpenProjectInfoStore(*this, GetExpandedPropertySetName(), set.GetName()),
                {.FailIfMissing = FailIfFileMissing});
  }
};

void TCZPropertySetLoadFromCZDAction::Describe(TClassBuilder<TCZPropertySetLoadFromCZDAction>& self) {
  self.StoredAs(u"action.propertyset.loadfromczd")
      .Action({.Name = u"PropertySet load from proj info", .HelpTopic = 4750});
  CZ_PROPERTY(self, FailIfFileMissing);
}

}  // namespace

// The way for other files to reach the classes above, which are local to this one. The two shared
// base classes have no such function.
const TClassInfo& PropertySetLoadFromIniAction() { return TCZPropertySetLoadFromINIAction::Class(); }
const TClassInfo& PropertySetLoadFromRegistryAction() { return TCZPropertySetLoadFromRegAction::Class(); }
const TClassInfo& PropertySetLoadFromCZDAction() { return TCZPropertySetLoadFromCZDAction::Class(); }
const TClassInfo& PropertySetSaveToIniAction() { return TCZPropertySetSaveToINIAction::Class(); }
const TClassInfo& PropertySetSaveToRegistryAction() { return TCZPropertySetSaveToRegAction::Class(); }
const TClassInfo& PropertySetSaveToCZDAction() { return TCZPropertySetSaveToCZDAction::Class(); }

}  // namespace Norvik::Core
