#include "Platform/Files/DeletionGuard.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

constexpr StringView Verbs[] = {u"delete", u"clean", u"move", u"rename"};
constexpr StringView PastVerbs[] = {u"deleted", u"cleaned", u"moved", u"renamed"};

StringView Verb(TGuardedOperation operation) { return Verbs[static_cast<size_t>(operation)]; }

/// The folder with the links before its last name followed, by its text and by what the system makes of it, since a
/// link before ".." leads the system elsewhere than the text does; with `TLinks::Follow` also where a last link leads.
std::vector<String> PlacesOf(StringView path, TLinks links) {
  std::vector<String> places;
  const auto add = [&](StringView folder) {
    const String entry = ExcludeTrailingPathDelimiter(folder);
    const String name = ExtractFileName(entry);
    const String place = name.empty() ? entry : CombinePath(CanonicalPath(ExtractFileDir(entry)), name);
    places.push_back(place);
    if (links == TLinks::Follow) places.push_back(CanonicalPath(place));
  };
  add(ExpandFileName(path));
  add(AbsolutePath(path));
  return places;
}

String PasswdHome() {
  passwd entry;
  passwd* found = nullptr;
  std::array<char, 4096> buffer;
  getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
  return found ? FromNativePath(found->pw_dir) : String();
}

bool IsGuardedPlace(StringView place) {
  if (place == u"/" || ExtractFileDir(place) == u"/") return true;
  const auto isHome = [&](StringView home) {
    return IsAbsolutePath(home) && ExcludeTrailingPathDelimiter(home) != u"/" && CanonicalPath(home) == place;
  };
  return isHome(GetEnvironmentVariable(u"HOME")) || isHome(PasswdHome());
}

/// The root and the folders directly below it, each as the entry and as what it leads to, so that a second name for
/// one of them, such as a bind mount, is known by its identity.
bool IsGuardedIdentity(const TFileStatus& status) {
  const THandle root = Native::OpenFolderAt(AT_FDCWD, "/", TLinks::Follow);
  if (!root) return false;
  if (const auto own = Native::StatusAt(root.Get(), {}, TLinks::Follow); own && own->IsSameFile(status)) return true;
  for (const TBytes& name : Native::ReadNames(root).value_or(std::vector<TBytes>())) {
    for (const TLinks links : {TLinks::Keep, TLinks::Follow}) {
      const std::optional<TFileStatus> child = Native::StatusAt(root.Get(), name, links);
      if (child && child->IsFolder() && child->IsSameFile(status)) return true;
    }
  }
  return false;
}

[[noreturn]] void Refuse(StringView path, TGuardedOperation operation) {
  throw EGuardedPath(EPERM, Verb(operation), path);
}

void GuardEmptyLead(const TWrittenPath& path, TGuardedOperation operation) {
  if (path.EmptyLead.empty()) return;
  const String why = Format(u"The path \"%s\" starts with %s, which is empty, so \"%s\" was not %s.", path.Written,
                            path.EmptyLead, path.Expanded, PastVerbs[static_cast<size_t>(operation)]);
  throw EGuardedPath(EPERM, why + u" " + SysErrorMessage(EPERM));
}

}  // namespace

bool IsGuardedFolder(StringView path, TLinks links) {
  if (path.empty() || HasWindowsRoot(path)) return false;
  // What the operation acts on: one that keeps links takes "." and ".." at the end by text.
  const String named = links == TLinks::Keep ? EntryOf(path) : String(path);
  const std::optional<TFileStatus> entry = FindFileStatus(named, TLinks::Keep);
  if (!entry || !(entry->IsFolder() || (entry->Kind == TFileKind::Link && DirectoryExists(named)))) return false;
  if (std::ranges::any_of(PlacesOf(named, links), IsGuardedPlace)) return true;
  const std::optional<TFileStatus> target = links == TLinks::Follow ? FindFileStatus(named) : std::nullopt;
  return (entry->IsFolder() && IsGuardedIdentity(*entry)) || (target && IsGuardedIdentity(*target));
}

bool IsGuardedFolder(const THandle& folder) {
  const std::optional<TFileStatus> status = Native::StatusAt(folder.Get(), {}, TLinks::Keep);
  if (!status) return true;  // what cannot be known is not deleted
  const auto isHome = [&](StringView home) {
    const std::optional<TFileStatus> found = IsAbsolutePath(home) ? FindFileStatus(home) : std::nullopt;
    return found && found->IsSameFile(*status);
  };
  return IsGuardedIdentity(*status) || isHome(GetEnvironmentVariable(u"HOME")) || isHome(PasswdHome());
}

bool TakesEveryName(StringView mask) { return mask.find_first_not_of(u"*?.") == StringView::npos; }

void GuardPath(const TWrittenPath& path, TGuardedOperation operation, TLinks links) {
  GuardEmptyLead(path, operation);
  if (IsGuardedFolder(path.Expanded, links)) Refuse(path.Expanded, operation);
}

void GuardFileSpec(const TWrittenPath& spec, TGuardedOperation operation, TDepth depth) {
  GuardEmptyLead(spec, operation);
  const String folder = ExtractFilePath(spec.Expanded);
  const bool takesAll = depth == TDepth::Tree || TakesEveryName(ExtractFileName(spec.Expanded));
  if (takesAll && IsGuardedFolder(folder.empty() ? u"." : folder, TLinks::Follow)) Refuse(spec.Expanded, operation);
}

void GuardWalk(const TWrittenPath& folder, std::span<const String> masks, TGuardedOperation operation, TDepth depth) {
  GuardEmptyLead(folder, operation);
  const bool takesAll = depth == TDepth::Tree || std::ranges::any_of(masks, TakesEveryName);
  if (takesAll && IsGuardedFolder(folder.Expanded, TLinks::Follow)) Refuse(folder.Expanded, operation);
}

}  // namespace Norvik::Os
