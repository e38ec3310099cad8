#include "Core/Packages/LoaderService.h"

#include "Core/Actions/ActionService.h"
#include "Core/IoC/IoC.h"
#include "Core/Packages/PackagesList.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

Os::TSharedLibrary OpenLibrary(StringView path) {
  try {
    return Os::TSharedLibrary(path);
  } catch (const Os::ELibraryLoadError& error) {
    // The system's text starts with the path, which the message names already.
    const String prefix = path + u": ";
    const String& text = error.Message();
    throw EPackageError(path, text.starts_with(prefix) ? text.substr(prefix.size()) : text);
  }
}

struct TLoaded {
  /// Whether the library had anything to register.
  bool IsRegistered{false};
  /// Its own, when it has one.
  std::optional<String> Description;
};

TLoaded LoadLibrary(StringView path, IPackageLoadContext& context) {
  const Os::TSharedLibrary library = OpenLibrary(path);
  const auto initialize = library.Find<void()>("Initialize");
  if (!initialize) throw EPackageError(path, u"it is no package, since it exports no function Initialize");
  initialize();
  TLoaded loaded;
  if (const char16_t* description = library.Find<const char16_t>(PackageDescriptionName))
    loaded.Description = description;
  ActionService()->SetCurrentPackageName(path);
  const auto registerAll = library.Find<void(IPackageLoadContext&)>("CZRegister");
  if (registerAll) registerAll(context);
  loaded.IsRegistered = registerAll != nullptr;
  return loaded;
}

/// A description that the list gives is the user's, and stays.
void Record(TPackageEntry& entry, TLoaded loaded) {
  entry.IsLoaded = loaded.IsRegistered;
  if (loaded.Description && entry.Description.value_or(String()).empty()) entry.Description = loaded.Description;
}

bool IsLoadedIn(const TPackageList& packages, StringView path) {
  return std::ranges::any_of(packages,
                             [&](const TPackageEntry& entry) { return entry.IsLoaded && entry.Path == path; });
}

}  // namespace

EPackageError::EPackageError(StringView path, StringView reason)
    : Exception(Format(u"Can't load package %s: %s", path, reason)), FReason(reason) {}

void TCorePackageLoaderService::LoadPackages(const TPackageLoadOptions& options) {
  AddKnownPackages(options.Exclusive);
  TStringList tried;
  // By position, since a library may load further ones.
  for (size_t index = 0, count = FKnown.size(); index < count; ++index) {
    if (EndsWithText(FKnown[index].Path, u".bpl")) LoadKnown(index, options, tried);
  }
  if (options.Feedback) options.Feedback({});
  ActionService()->SetCurrentPackageName({});
}

void TCorePackageLoaderService::AddKnownPackages(StringView exclusive) {
  for (const String& entry : SplitAt(exclusive, u';')) {
    const size_t pathEnd = entry.find(u'=');
    FKnown.push_back({.Path = ResolvePackagePath(entry.substr(0, pathEnd))});
    if (pathEnd != String::npos) FKnown.back().Description = entry.substr(pathEnd + 1);
  }
  if (!exclusive.empty()) return;
  TCZPackagesList installed;
  installed.Load();
  for (int index = 0; index < installed.GetCount(); ++index) {
    if (installed.IsEnabled(index)) FKnown.push_back({installed.GetFileName(index), installed.GetDescription(index)});
  }
}

void TCorePackageLoaderService::LoadKnown(size_t index, const TPackageLoadOptions& options, TStringList& tried) {
  const auto [path, description, isLoaded] = FKnown[index];
  const String entry = description ? path + u'=' + *description : path;
  const String& title = description && !description->empty() ? *description : entry;
  const String fileName = Os::ExtractFileName(path);
  const bool isRepeated = isLoaded || tried.Contains(fileName);
  FDescriptions.Add(title);
  tried.Add(fileName);
  if (isRepeated) {
    const String shown = description.value_or(path);
    const String package = Format(u"%s (%s)", path, shown.empty() ? u" - No Description - " : shown);
    if (ErrorCallback) ErrorCallback(TPackageErrorReason::erAlreadyLoaded, package, {});
    return;
  }

  if (options.Feedback)
    options.Feedback(options.Verbose ? Format(u"Loading  : %s", path) : Format(u"Loading  : %s...", title));
  try {
    TPackageLoadContext context(options.Host);
    Record(FKnown[index], LoadLibrary(path, context));
  } catch (const EPackageError& error) {
    if (ErrorCallback) ErrorCallback(TPackageErrorReason::erLoadingError, path, error.Reason());
  } catch (const std::exception& error) {
    if (ErrorCallback) ErrorCallback(TPackageErrorReason::erLoadingError, path, ExceptionMessage(error));
  }
}

bool TCorePackageLoaderService::LoadPackage(StringView packageName, IPackageLoadContext& context) {
  const String path = ResolvePackagePath(packageName);
  if (IsLoadedIn(FKnown, path)) return true;
  const size_t index = FKnown.size();
  FKnown.push_back({path});
  TLoaded loaded = LoadLibrary(path, context);
  if (!loaded.Description) loaded.Description = Os::ExtractFileName(path);
  Record(FKnown[index], std::move(loaded));
  return FKnown[index].IsLoaded;
}

bool TCorePackageLoaderService::IsPackageLoaded(StringView packageName) const {
  const String path = ResolvePackagePath(packageName);
  return IsLoadedIn(FKnown, path) || IsLoadedIn(DynamicallyLoadedPackages, path);
}

void TCorePackageLoaderService::UnloadAll() {
  UnloadList(FKnown);
  UnloadList(DynamicallyLoadedPackages);
}

void TCorePackageLoaderService::UnloadList(TPackageList& packages) {
  for (TPackageEntry& entry : packages) entry.IsLoaded = false;
}

void RegisterPackageLoaderTypes() { TCoreIoCRegister::RegisterType<ICorePackageLoaderService>(TLifetime::Singleton); }

Ref<ICorePackageLoaderService> CorePackageLoaderService() { return TCoreIoC::Resolve<ICorePackageLoaderService>(); }

}  // namespace Norvik::Core
