#pragma once

#include "Core/Options/OptionsObject.h"
#include "Core/Utils/Bitmap.h"

namespace Norvik::Core {

class IStringExpand;
class TPageBuilder;

/// Describes one of the pages that edit an options object.
using TOptionPageClass = std::function<void(TPageBuilder&)>;
using TOptionPages = std::vector<TOptionPageClass>;

/// One registration.
struct TOptionInfo {
  const TClassInfo* OptionClass{nullptr};
  /// "<category>\<name>".
  String Name;
  String Category;
  String IconName;
  String SearchKeyWords;
  TOptionPages Pages;
  /// Only for the options of a custom package: its id, and its icon when that is 16 by 16 pixels.
  String OptionTypeID;
  TBitmap Bitmap;
  TCZOptionType OptionType{TCZOptionType::ktMachine};
};

/// An options class that serves several registrations, and is told which one it is before it loads.
class ICustomOptionsObjectConfigure : public virtual IInterface {
 public:
  virtual void SetOptionTypeID(StringView id) = 0;
  virtual void SetOptionType(TCZOptionType type) = 0;
};

/// An object for each registration, in their order. A look-up that finds nothing gives null.
class TCZOptionsList final : public TWeakReferencedObject {
 public:
  struct TSaveMode {
    /// Tries the machine file even when it seems unwritable, and reports no object that could not be saved.
    bool Force{false};
    bool WriteVersion{false};
  };

  explicit TCZOptionsList(std::span<const TOptionInfo> registrations);

  int GetCount() const { return static_cast<int>(FEntries.size()); }
  Ref<ICZOptionsObject> GetOptionsObjectByIndex(int index) const;
  Ref<ICZOptionsObject> GetOptionsObject(StringView category, StringView name) const;
  /// The first that has this script name, or whose section's name contains the text.
  Ref<ICZOptionsObject> FindOptionsObject(StringView text) const;

  bool IsModified() const;
  void LoadOptions();
  /// Saves all that it can, and then raises with the names of the rest.
  void SaveOptions(TSaveMode mode);
  void SaveOptions() { SaveOptions(TSaveMode()); }

 private:
  struct TEntry {
    String Name;
    Ref<ICZOptionsObject> Object;
  };

  std::vector<Ref<ICZOptionsObject>> ObjectsOf(TCZOptionType type) const;

  std::vector<TEntry> FEntries;
};
using ICZOptionsList = TCZOptionsList;

/// The options classes of the core and the plug-ins. Safe from any thread.
class TOptionsService final : public TWeakReferencedObject {
 public:
  /// The first registration of a name stays. Each one drops the list, so objects that were got before are stale.
  void RegisterOptions(const TClassInfo& optionsClass, StringView iconName = {});
  void RegisterCustomOptions(TOptionInfo info);
  /// Both do nothing for options that are not registered.
  void RegisterOptionPages(const TClassInfo& optionsClass, const TOptionPages& pages);
  void RegisterOptionPagesFor(const ICZOptionsObject& options, const TOptionPages& pages);

  std::vector<TOptionInfo> GetOptionInfos() const;
  std::optional<TOptionInfo> GetOptionInfoFor(const ICZOptionsObject& options) const;

  /// Made and loaded at its first use.
  Ref<ICZOptionsList> GetOptionsList();
  void ResetRegisteredOptionsList();
  Ref<ICZOptionsObject> GetOptionsObject(StringView category, StringView name);
  Ref<ICZOptionsObject> FindOptionsObject(StringView text) { return GetOptionsList()->FindOptionsObject(text); }

  /// Expands values outside any project, with the system's and the environment's variables.
  static Ref<IStringExpand> GetStringExpand();

 private:
  void AddPages(StringView name, const TOptionPages& pages);

  mutable std::recursive_mutex FLock;
  std::vector<TOptionInfo> FRegistrations;
  Ref<ICZOptionsList> FList;
};
using IOptionsService = TOptionsService;

/// The one service of the process.
IOptionsService& OptionsService();
inline Ref<ICZOptionsList> OptionsList() { return OptionsService().GetOptionsList(); }

/// The process-wide object of a class; null while that is not registered.
template <std::derived_from<TCZOptionsObject> T>
Ref<T> GetOptions() {
  const TOptionsClassInfo& info = OptionsInfoOf(T::Class());
  return OptionsService().GetOptionsObject(info.Category, info.Name).template As<T>();
}

/// Lets the container find the service.
void RegisterOptionsServiceTypes();
/// Takes the pass phrases from the section "Keys" of both files, and gives scripts `GetOptionsObject`.
void InitOptionsService();
/// Drops the list and what was read of the files.
void ShutDownOptionsService();

}  // namespace Norvik::Core
