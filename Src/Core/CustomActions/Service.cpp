#include "Core/CustomActions/Service.h"

#include "Core/Actions/ActionService.h"
#include "Core/CustomActions/PackageFile.h"
#include "Core/CustomActions/UserOptions.h"
#include "Core/Packages/PackagesList.h"
#include "Core/ProjectObjects/PropertySets/CustomPropertySet.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Utils/Bitmap.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

using enum TPackageErrorReason;

bool IsPackageFile(StringView name) { return EndsWithText(name, u".czap") || EndsWithText(name, u".czapx"); }

TActionImage DecodeIcon(StringView text) try {
  TBitmap bitmap;
  TBitmapUtils::SetBitmapFromString(text, bitmap);
  return {bitmap.Bytes(), bitmap.Width(), bitmap.Height()};
} catch (const EInvalidGraphic&) {
  return {{}, TActionImageList::Size, TActionImageList::Size};
}

void RegisterPropertySets(const TCZUserActionPackageDef& package) {
  for (const TCZUserPropertySetDef& set : package.PropertySets) {
    TCustomPropertySetKind kind{set.Name, {}};
    for (const auto& property : set.Properties)
      kind.Properties.push_back({property.Name, property.PropertyType, property.DefaultValue});
    TPropertySetServices::TypeRegistry()->RegisterCustomPropertySetType(kind);
  }
}

}  // namespace

TCZCustomActionServices& CustomActionServices() {
  static TCZCustomActionServices services;
  return services;
}

void TCZCustomActionServices::Report(TPackageErrorReason reason, StringView package, StringView text) const {
  if (ErrorCallback) ErrorCallback(reason, package, text);
}

/// False when the file is missing, and the host has been told that it is forgotten.
bool TCZCustomActionServices::LoadListed(StringView path, StringView description, const TPackageLoadOptions& options) {
  if (!IsPackageFile(path) && !EndsWithText(path, u".pkg")) return true;
  if (!Os::FileExists(path)) {
    Report(erCustomErrorMessage, path,
           u"WARNING : Package file " + path + u" not found. This package has been removed from the Package Manager.");
    return !ErrorCallback;
  }
  if (options.Feedback) options.Feedback(u"Loading : " + (options.Verbose ? String(path) : description + u"..."));
  LoadPackageFile(path, options.Host, description);
  return true;
}

void TCZCustomActionServices::LoadPackages(StringView folder, const TPackageLoadOptions& options) {
  ActionService()->BeginCustomActionsUpdate();
  const Finally end([] { ActionService()->EndCustomActionsUpdate(); });
  if (!options.Exclusive.empty()) {
    for (const String& path : SplitAt(options.Exclusive, u';')) LoadListed(path, path, options);
    return;
  }

  TCZPackagesList installed;
  installed.Load();
  bool isChanged = false;
  for (int index = 0; index < installed.GetCount(); ++index) {
    const String path = ResolvePackagePath(installed.GetFileName(index));
    if (!installed.IsEnabled(index) || LoadListed(path, installed.GetDescription(index), options)) continue;
    installed.Delete(index--);
    isChanged = true;
  }
  for (const auto& file : Os::DirectoryExists(folder) ? Os::ListFolder(folder) : std::vector<Os::TFolderEntry>()) {
    if (file.Status.IsFolder() || !IsPackageFile(file.Name)) continue;
    if (installed.IsKnown(file.Path) || installed.IsRemovedActionDefPackage(file.Path)) continue;
    if (options.Feedback) options.Feedback(u"Loading new package from " + file.Path + u"...");
    if (const TLoadedPackage package = LoadPackageFile(file.Path, options.Host)) {
      installed.Add(file.Path, package->Name);
      isChanged = true;
    }
  }
  try {
    if (isChanged) installed.Save();
  } catch (const Exception&) {
    // The next start finds the same files again.
  }
}

TLoadedPackage TCZCustomActionServices::LoadPackageFile(StringView fileName, TPackageLoadContext::THost host,
                                                        StringView description) try {
  TCZUserActionPackageDef package;
  LoadFromFile(package, fileName);
  return RegisterPackage(std::move(package), host, description);
} catch (const Exception& error) {
  Report(erLoadingError, fileName, error.Message());
  return nullptr;
}

TLoadedPackage TCZCustomActionServices::LoadFromBytes(TBytesView xml, StringView fileName,
                                                      TPackageLoadContext::THost host) {
  TCZUserActionPackageDef package;
  try {
    Core::LoadFromBytes(package, xml, {});
  } catch (const EActionPackageError&) {
    return nullptr;
  }
  package.FileName = fileName;
  return RegisterPackage(std::move(package), host, {});
}

TLoadedPackage TCZCustomActionServices::LoadFromEncryptedBytes(TBytesView bytes, StringView fileName,
                                                               TPackageLoadContext::THost host) {
  return LoadFromBytes(DecipherPackage(bytes), fileName, host);
}

bool TCZCustomActionServices::LoadAssociatedLibrary(const TCZUserActionPackageDef& package,
                                                    TPackageLoadContext::THost host) try {
  TPackageLoadContext context(host);
  if (package.AssociatedBPL.empty() || CorePackageLoaderService()->LoadPackage(package.AssociatedBPL, context))
    return true;
  throw Exception(u"An unknown error occured.");
} catch (const Exception& error) {
  Report(erLoadingError, package.FileName, u"Package associated BPL could not be loaded: " + error.Message());
  return false;
}

TLoadedPackage TCZCustomActionServices::RegisterPackage(TCZUserActionPackageDef definition,
                                                        TPackageLoadContext::THost host, StringView description) {
  const auto package = std::make_shared<const TCZUserActionPackageDef>(std::move(definition));
  FPackages.push_back(package);
  if (!LoadAssociatedLibrary(*package, host)) return nullptr;
  RegisterPropertySets(*package);
  bool hasActions = false;
  for (const TCZUserActionDef& action : package->Actions) {
    if (!FActionIndex.try_emplace(action.ActionID, package).second) {
      Report(erCustomErrorMessage, {},
             u"WARNING : " + package->FileName + (description.empty() ? String() : u" (" + description + u")") +
                 u" contains actions which are already loaded. The duplicate actions will not be loaded. To rectify, "
                 u"go to Tools -> Package Manager and check for duplicate files.");
      return nullptr;
    }
    const auto actionClass = CustomActionClasses.find(action.ActionImplType);
    if (actionClass == CustomActionClasses.end()) continue;
    // Another package's action gives way; a built-in or a plug-in's action does not.
    const TClassInfo* holder = TSerializationRegistry::FindClass(action.SerializeAs).ClassType;
    if (holder && !holder->InheritsFrom(*actionClass->second->Base())) {
      Report(erCustomErrorMessage, {},
             u"WARNING : " + package->FileName + u": the action " + action.Name + u" is stored as " +
                 action.SerializeAs + u", which another action has already; projects that name it get that action.");
    }
    ActionService()->RegisterCustomAction({action.Name, action.Category, package->FileName, actionClass->second,
                                           DecodeIcon(action.IconString), action.ActionID, action.SerializeAs,
                                           action.SearchKeyWords});
    hasActions = true;
  }
  const TCZUserOptionsDef& options = package->Options;
  if (hasActions && (!options.Properties.empty() || !options.OptionPages.empty())) {
    FOptionIndex.insert_or_assign(options.OptionGUID, package);
    RegisterUserOptions(options);
  }
  return package;
}

bool TCZCustomActionServices::UnloadPackage(StringView fileName) {
  const auto found = std::ranges::find(FPackages, fileName, &TCZUserActionPackageDef::FileName);
  if (found == FPackages.end()) return false;
  for (const TCZUserActionDef& action : (*found)->Actions) {
    if (FindActionPackage(action.ActionID) != *found) continue;  // a duplicate that was refused
    ActionService()->UnregisterCustomAction(action.Name, action.Category, action.ActionID);
    FActionIndex.erase(action.ActionID);
  }
  if (FindOptionsPackage((*found)->Options.OptionGUID) == *found) FOptionIndex.erase((*found)->Options.OptionGUID);
  FPackages.erase(found);
  return true;
}

bool TCZCustomActionServices::RefreshPackage(const String& fileName) {
  const auto found = std::ranges::find(FPackages, fileName, &TCZUserActionPackageDef::FileName);
  if (found == FPackages.end()) throw Exception(u"Package file not loaded : " + fileName);
  const TLoadedPackage old = *found;
  const auto file = Os::FindFileStatus(fileName);
  if (file && old->LastLoaded >= file->Modified.ToLocal()) return true;
  UnloadPackage(fileName);
  if (!file) throw Exception(u"Package file not found : " + fileName);
  return LoadPackageFile(fileName, TPackageLoadContext::THost::IDE) != nullptr;
}

void TCZCustomActionServices::ReloadAll() {
  ActionService()->BeginCustomActionsUpdate();
  const Finally end([] { ActionService()->EndCustomActionsUpdate(); });
  String failures;
  for (const TLoadedPackage& package : std::vector(FPackages.rbegin(), FPackages.rend())) {
    if (Os::ExtractFilePath(package->FileName).empty()) continue;  // it came from no file
    try {
      if (!RefreshPackage(package->FileName)) failures += LineBreak + package->FileName;
    } catch (const Exception& error) {
      failures += LineBreak + package->FileName + u": " + error.Message();
    }
  }
  if (!failures.empty()) throw Exception(u"The following packages failed to reload:" + failures);
}

TLoadedPackage TCZCustomActionServices::FindActionPackage(StringView actionID) const {
  const auto found = FActionIndex.find(actionID);
  return found == FActionIndex.end() ? nullptr : found->second;
}

TLoadedPackage TCZCustomActionServices::FindOptionsPackage(StringView optionTypeID) const {
  const auto found = FOptionIndex.find(optionTypeID);
  return found == FOptionIndex.end() ? nullptr : found->second;
}

void TCZCustomActionServices::ClearPackages() {
  FPackages.clear();
  FActionIndex.clear();
  FOptionIndex.clear();
  ErrorCallback = nullptr;
}

std::shared_ptr<const TCZUserActionDef> TCZCustomActionServices::FindActionDef(StringView actionID) const {
  const TLoadedPackage package = FindActionPackage(actionID);
  if (!package) return nullptr;
  return {package, package->FindActionByID(actionID)};
}

}  // namespace Norvik::Core
