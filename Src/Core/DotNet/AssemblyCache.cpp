#include "Core/DotNet/AssemblyCache.h"

#include "Core/DotNet/CLROptions.h"
#include "Core/DotNet/FrameWorks.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"

namespace Norvik::Core {

TCZAssemblyCache::TCZAssemblyCache(StringView baseFolder)
    : FAssembliesFolder(Os::CombinePath(baseFolder, u"ActionDefs/Assemblies/")),
      FUseCustomAppDomain(Core::GetUseCustomAppDomain()) {}

Ref<TAppDomain> TCZAssemblyCache::GetDomain() {
  constexpr StringView HostedVersion = u"v4.0";
  const std::lock_guard lock(FLock);
  if (FDomain) return FDomain;
  const Ref<ICZDotNetFrameWork> framework = DotNetFrameWorkInfoService().GetFrameWorkByVersion(HostedVersion);
  if (!framework) throw Exception(u".NET Framework " + HostedVersion + u" not found.");
  FPrivatePath = FAssembliesFolder + framework->CustomActionDirectory;
  return FDomain = FUseCustomAppDomain ? CLRHost().CreateDomain(u"Corzelle8") : CLRHost().GetDefaultDomain();
}

Ref<TManagedAssembly> TCZAssemblyCache::LoadAssembly(StringView name) {
  const String key(Contains(name, u",") ? name : name.substr(0, name.rfind(u'.')));
  const std::lock_guard lock(FLock);
  const Ref<TAppDomain> domain = GetDomain();
  if (const auto found = FAssemblies.find(key); found != FAssemblies.end()) return found->second;
  if (!FieldOf(domain->Call({u"load", key, FPrivatePath}), 0).AsBoolean()) throw NotFound(name, key);
  return FAssemblies[key] = New<TManagedAssembly>(domain, key);
}

ECLRException TCZAssemblyCache::NotFound(StringView name, StringView key) const {
  const ECLRException error(u"File or assembly name " + key + u", or one of its dependencies, was not found.");
  if (!Os::DirectoryExists(FAssembliesFolder)) return error;
  std::vector<String> versions;
  for (const Os::TFolderEntry& folder : Os::ListFolder(FAssembliesFolder)) {
    if (folder.Name != u"1.0" && Os::FileExists(Os::CombinePath(folder.Path, Os::ChangeFileExt(name, u".dll"))))
      versions.push_back(folder.Name);
  }
  if (versions.empty()) return error;
  return error.Clone(u"Assembly " + key + u" is only available under CLR version(s) " + Join(versions, u", ") +
                     u". To change your CLR version, go to Tools->Options->Dot Net Tools->CLR Hosting.");
}

void TCZAssemblyCache::UnloadDomain() {
  std::unique_lock lock(FLock);
  if (!FDomain || !FUseCustomAppDomain) return;
  const Ref<TAppDomain> domain = FDomain;
  const auto listeners = FUnloadNotifyList;
  // Listeners run managed code, and take locks under which they load assemblies.
  lock.unlock();

  std::exception_ptr firstFailure;
  for (const auto& entry : listeners) {
    try {
      if (const Ref<IAppDomainUnloadNotify> listener = entry.Data()) listener->NotifyUnloadPending();
    } catch (const std::exception&) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  Reset();
  domain->Unload();
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void TCZAssemblyCache::BuildFinished() {
  if (const Ref<ICZCLROptions> options = CLROptions(); options && options->UnloadOnBuildEnd) UnloadDomain();
}

void TCZAssemblyCache::Reset() {
  const std::lock_guard lock(FLock);
  FAssemblies.clear();
  FDomain = nullptr;
}

void TCZAssemblyCache::AddUnloadNotify(IAppDomainUnloadNotify& listener) {
  const std::lock_guard lock(FLock);
  std::erase_if(FUnloadNotifyList, [](const auto& entry) { return !entry.IsAlive(); });
  FUnloadNotifyList.emplace_back(&listener);
}

void TCZAssemblyCache::RemoveUnloadNotify(IAppDomainUnloadNotify& listener) {
  const std::lock_guard lock(FLock);
  const auto found =
      std::ranges::find_if(FUnloadNotifyList, [&](const auto& entry) { return entry.Data() == &listener; });
  if (found != FUnloadNotifyList.end()) FUnloadNotifyList.erase(found);
}

IAssemblyCache& CoreAssemblyCache() {
  static auto& cache = *new TCZAssemblyCache(Os::TPathUtils::GetAppPath());
  return cache;
}

}  // namespace Norvik::Core
