#pragma once

#include <functional>

#include "Core/Actions/ActionImages.h"
#include "Core/Actions/ActionTypes.h"
#include "Core/Classes/ClassInfo.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

class TPageBuilder;

/// Describes one of the pages that edit an action. See Core/Pages/PageBuilder.h.
using TPropertyPageClass = std::function<void(TPageBuilder&)>;

/// A row of the table from which a library registers its actions.
struct TActionRow {
  /// The heading in a toolbox and in the reference of actions.
  StringView Category;
  const TClassInfo& (*Class)();
  StringView Icon;
  /// In the order of their tabs.
  std::vector<TPropertyPageClass> Pages{};
};

/// Whether a registration includes the pages: only a host that shows them wants them.
enum class TWithPages { No, Yes };

/// One registered type of action.
struct TCZActionTypeData {
  const TClassInfo* ActionClass{nullptr};
  String Name;
  String Category;
  String Package;
  /// Empty unless it is a custom type.
  String ActionTypeID;
  String Keywords;
  /// Of the registering library's icon; empty for a custom type.
  String IconName;
  int ImageIndex{-1};
};
using IBuildActionInfo = std::shared_ptr<const TCZActionTypeData>;

struct TBuildActionCategory {
  /// As it was first written.
  String Name;
  /// In the order of registration.
  std::vector<IBuildActionInfo> Actions;
};
using IBuildActionCategory = TBuildActionCategory;

/// A type of action that a custom package defines.
struct TCustomActionRegoRec {
  String Name;
  String Category;
  String Package;
  const TClassInfo* ActionClass{nullptr};
  TActionImage Bitmap;
  String CustomActionID;
  /// The stored type name.
  String SerializeAs;
  String SearchKeyWords;
};

/// A host's palette of actions. Every change comes between `BeginUpdate` and `EndUpdate`.
class IActionRegistrationNotifier : public virtual IInterface {
 public:
  virtual void BeginCustomActionsUpdate() = 0;
  virtual void BeginUpdate() = 0;
  virtual void ActionRegistered(const TCZActionTypeData& type) = 0;
  virtual void ActionUnregistered(StringView actionTypeID) = 0;
  virtual void EndUpdate() = 0;
  virtual void EndCustomActionsUpdate() = 0;
};

/// The types of action that the process knows, with their icons and pages. Names and ids ignore case, and a look-up
/// that finds nothing gives null, empty text or -1. It takes no lock: nothing may register while a build runs.
class TCoreActionService final : public TWeakReferencedObject {
 public:
  enum class TReplay { No, Yes };

  /// Also lets project files find the class. A second registration is ignored. Icons are loaded only in the IDE.
  template <std::derived_from<TCZAction> T>
  void RegisterAction(StringView category, StringView iconName = {}) {
    RegisterAction(category, T::Class(), iconName);
  }
  void RegisterAction(StringView category, const TClassInfo& actionClass, StringView iconName);
  /// Each row in turn, so that within a category the toolbox keeps the table's order.
  void RegisterActions(std::span<const TActionRow> rows, TWithPages pages);
  /// The icons of the current package, which gives them before it registers its actions.
  void SetPackageIcons(std::span<const TIconResource> icons) { FIcons[FCurrentPackageName] = icons; }
  void RegisterPropertyPages(const TClassInfo& actionClass, std::vector<TPropertyPageClass> pages);
  /// What the registrations from now on are credited to.
  const String& GetCurrentPackageName() const { return FCurrentPackageName; }
  void SetCurrentPackageName(StringView name) { FCurrentPackageName = name; }

  void BeginCustomActionsUpdate();
  void RegisterCustomAction(const TCustomActionRegoRec& custom);
  /// Finds the type by its id, or by its name when the id is empty.
  void UnregisterCustomAction(StringView name, StringView category, StringView customActionID);
  void EndCustomActionsUpdate();

  /// With `Yes`, the notifier first hears of all that is registered.
  void AddNotifier(Ref<IActionRegistrationNotifier> notifier, TReplay replay);
  void RemoveNotifier(const IActionRegistrationNotifier* notifier);

  /// In the order of their names, with case.
  std::vector<TBuildActionCategory> GetCategories() const { return FCategories; }
  /// Of two types with one display name, these find the later.
  const TClassInfo* GetActionClass(StringView actionName) const { return Find(FByName, actionName).ActionClass; }
  String GetActionPackageByName(StringView actionName) const { return Find(FByName, actionName).Package; }
  /// The id of a type that is no custom one is its class name.
  String GetActionPackageByTypeID(StringView id) const { return Find(FByTypeID, id).Package; }
  String GetActionNameByTypeID(StringView id) const { return Find(FByTypeID, id).Name; }
  std::vector<TPropertyPageClass> GetPropertyPages(const TClassInfo& actionClass) const;

  int GetImageIndexByTypeID(StringView id) const { return Find(FByTypeID, id).ImageIndex; }
  int GetImageIndexByClassName(StringView className) const { return GetImageIndexByTypeID(className); }
  int GetImageIndex(const TClassInfo& actionClass) const { return GetImageIndexByTypeID(actionClass.ClassName()); }
  void UpdateActionImageIndex(ICZAction& action) const;
  const TActionImageList& GetImageList() const { return FImages; }
  static int GetStockImageIndex(TCZImageType image) { return static_cast<int>(image); }

 private:
  using TIndex = TTextMap<IBuildActionInfo>;

  static const TCZActionTypeData& Find(const TIndex& index, StringView key);
  TBuildActionCategory& FindOrCreateCategory(StringView name);
  void Add(TCZActionTypeData type);

  std::vector<Ref<IActionRegistrationNotifier>> FNotifiers;
  std::vector<TBuildActionCategory> FCategories;
  TIndex FByName;
  TIndex FByTypeID;
  std::unordered_map<const TClassInfo*, std::vector<TPropertyPageClass>> FPages;
  TActionImageList FImages;
  String FCurrentPackageName{u"Core"};
  TTextMap<std::span<const TIconResource>> FIcons{{FCurrentPackageName, CoreIcons()}};
};
using ICoreActionService = TCoreActionService;

/// The container's singleton. The second form answers null while none is registered.
Ref<ICoreActionService> ActionService();
Ref<ICoreActionService> FindActionService();

/// Registers the service, and the stored classes that any tree of actions is made of. A second call does nothing.
void RegisterActionServiceTypes();

}  // namespace Norvik::Core
