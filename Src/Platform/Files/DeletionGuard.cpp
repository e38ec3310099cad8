#include "Platform/Files/DeletionGuard.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

constexpr StringView Verbs[] = {u"delete", u"clean", u"move", u"rename", u"copy", u"write"};
constexpr StringView PastVerbs[] = {u"deleted", u"cleaned", u"moved", u"renamed", u"copied", u"written"};

StringView Verb(TGuardedOperation operation) { return Verbs[static_cast<size_t>(operation)]; }
StringView PastVerb(TGuardedOperation operation) { return PastVerbs[static_cast<size_t>(operation)]; }

/// Why a folder is guarded, which the refusal says.
enum class TGuarded { No, System, ProjectsOwn, HoldsProject };

/// Which of the first rule's folders an operation is kept from: one that takes the folder or all that it holds is
/// kept from the project's too, while a search by a mask that descends is kept only from the system's.
enum class TKept { All, System };

/// The folder of a running project and the folders above it, by their identity, the project's own first.
struct TProjectFolder {
  const TProtectedProjectFolder* Owner;
  String Folder;
  std::vector<TFileStatus> Chain;
};

struct TProjectFolders {
  std::mutex Lock;
  std::vector<TProjectFolder> Folders;
};

TProjectFolders& ProjectFolders() {
  static TProjectFolders folders;
  return folders;
}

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

/// The homes that are folders of their own, not "/".
std::vector<String> Homes() {
  std::vector<String> homes;
  for (const String& home : {GetEnvironmentVariable(u"HOME"), PasswdHome()}) {
    if (IsAbsolutePath(home) && ExcludeTrailingPathDelimiter(home) != u"/") homes.push_back(CanonicalPath(home));
  }
  return homes;
}

TGuarded GuardedPlace(StringView place, TKept kept) {
  if (place == u"/" || ExtractFileDir(place) == u"/") return TGuarded::System;
  if (std::ranges::any_of(Homes(), [&](const String& home) { return home == place; })) return TGuarded::System;
  if (kept == TKept::System) return TGuarded::No;
  TProjectFolders& projects = ProjectFolders();
  const std::lock_guard lock(projects.Lock);
  for (const TProjectFolder& project : projects.Folders) {
    if (project.Folder == place) return TGuarded::ProjectsOwn;
    if (project.Folder.starts_with(IncludeTrailingPathDelimiter(place))) return TGuarded::HoldsProject;
  }
  return TGuarded::No;
}

/// The root, the folders directly below it and the homes, each as the entry and as what it leads to, so that a second
/// name for one of them, such as a bind mount, is known by its identity; then the projects' folders.
TGuarded GuardedIdentity(const TFileStatus& status, TKept kept) {
  if (const THandle root = Native::OpenFolderAt(AT_FDCWD, "/", TLinks::Follow)) {
    if (const auto own = Native::StatusAt(root.Get(), {}, TLinks::Follow); own && own->IsSameFile(status))
      return TGuarded::System;
    for (const TBytes& name : Native::ReadNames(root).value_or(std::vector<TBytes>())) {
      for (const TLinks links : {TLinks::Keep, TLinks::Follow}) {
        const std::optional<TFileStatus> child = Native::StatusAt(root.Get(), name, links);
        if (child && child->IsFolder() && child->IsSameFile(status)) return TGuarded::System;
      }
    }
  }
  for (const String& home : Homes()) {
    if (const std::optional<TFileStatus> own = FindFileStatus(home); own && own->IsSameFile(status))
      return TGuarded::System;
  }
  if (kept == TKept::System) return TGuarded::No;
  TProjectFolders& projects = ProjectFolders();
  const std::lock_guard lock(projects.Lock);
  for (const TProjectFolder& project : projects.Folders) {
    const auto same = std::ranges::find_if(project.Chain, [&](const auto& each) { return each.IsSameFile(status); });
    if (same != project.Chain.end())
      return same == project.Chain.begin() ? TGuarded::ProjectsOwn : TGuarded::HoldsProject;
  }
  return TGuarded::No;
}

TGuarded GuardedFolder(StringView path, TLinks links, TKept kept) {
  if (path.empty() || HasWindowsRoot(path)) return TGuarded::No;
  // What the operation acts on: one that keeps links takes "." and ".." at the end by text.
  const String named = links == TLinks::Keep ? EntryOf(path) : String(path);
  const std::optional<TFileStatus> entry = FindFileStatus(named, TLinks::Keep);
  if (!entry || !(entry->IsFolder() || (entry->Kind == TFileKind::Link && DirectoryExists(named)))) return TGuarded::No;
  for (const String& place : PlacesOf(named, links)) {
    if (const TGuarded guarded = GuardedPlace(place, kept); guarded != TGuarded::No) return guarded;
  }
  TGuarded guarded = TGuarded::No;
  if (entry->IsFolder()) guarded = GuardedIdentity(*entry, kept);
  if (guarded != TGuarded::No || links == TLinks::Keep) return guarded;
  const std::optional<TFileStatus> target = FindFileStatus(named);
  return target ? GuardedIdentity(*target, kept) : TGuarded::No;
}

[[noreturn]] void Refuse(TGuarded guarded, StringView verb, StringView path) {
  if (guarded == TGuarded::System) throw EGuardedPath(EPERM, verb, path);
  const StringView why = guarded == TGuarded::ProjectsOwn ? u"it is the project's own folder" : u"it holds the project";
  throw EGuardedPath(EPERM, Format(u"Cannot %s \"%s\": %s. %s", verb, path, why, SysErrorMessage(EPERM)));
}

void RefuseIfGuarded(StringView path, TLinks links, TKept kept, TGuardedOperation operation, StringView shown) {
  if (const TGuarded guarded = GuardedFolder(path, links, kept); guarded != TGuarded::No)
    Refuse(guarded, Verb(operation), shown);
}

/// Whether what the references gave has no character of a name.
bool IsBare(StringView value) { return value.find_first_not_of(u"/\\ \t") == StringView::npos; }

/// Whether the references that the path starts with aim at nothing: what they give has no character of a name, or
/// names the root once "." and ".." are taken away and a relative value is put after the current folder, where the
/// path starts from: "/.", "/..", "//.", and "." or ".." where they lead to "/".
bool LeadsNowhere(const TWrittenPath& path) {
  return !path.Lead.empty() && (IsBare(path.LeadValue) || ExpandFileName(path.LeadValue) == u"/");
}

String LeadAndValue(const TWrittenPath& path) {
  if (path.LeadValue.empty()) return Format(u"starts with %s, which is empty", path.Lead);
  if (IsBare(path.LeadValue)) return Format(u"starts with %s, which gives only \"%s\"", path.Lead, path.LeadValue);
  return Format(u"starts with %s, which gives \"%s\", that is \"/\"", path.Lead, path.LeadValue);
}

void GuardLead(const TWrittenPath& path, TGuardedOperation operation) {
  if (!LeadsNowhere(path)) return;
  const String why = Format(u"The path \"%s\" %s, so \"%s\" was not %s.", path.Written, LeadAndValue(path),
                            path.Expanded, PastVerb(operation));
  throw EGuardedPath(EPERM, why + u" " + SysErrorMessage(EPERM));
}

}  // namespace

TProtectedProjectFolder::TProtectedProjectFolder(StringView projectFile) {
  if (projectFile.empty()) return;
  TProjectFolder project{this, CanonicalPath(ExtractFileDir(AbsolutePath(projectFile))), {}};
  for (String folder = project.Folder;; folder = ExtractFileDir(folder)) {
    if (const std::optional<TFileStatus> status = FindFileStatus(folder)) project.Chain.push_back(*status);
    if (folder == u"/" || folder.empty()) break;
  }
  TProjectFolders& projects = ProjectFolders();
  const std::lock_guard lock(projects.Lock);
  projects.Folders.push_back(std::move(project));
}

TProtectedProjectFolder::~TProtectedProjectFolder() {
  TProjectFolders& projects = ProjectFolders();
  const std::lock_guard lock(projects.Lock);
  std::erase_if(projects.Folders, [this](const TProjectFolder& project) { return project.Owner == this; });
}

bool IsGuardedFolder(StringView path, TLinks links) { return GuardedFolder(path, links, TKept::All) != TGuarded::No; }

bool IsGuardedFolder(const THandle& folder) {
  const std::optional<TFileStatus> status = Native::StatusAt(folder.Get(), {}, TLinks::Keep);
  return !status || GuardedIdentity(*status, TKept::All) != TGuarded::No;  // what cannot be known is not deleted
}

bool TakesEveryName(StringView mask) { return mask.find_first_not_of(u"*?.") == StringView::npos; }

TGuardedPath TGuardedPath::Below(StringView way) const {
  // Joined as text, so that a way that starts with a separator stays below too.
  return TGuardedPath(FPath.empty() ? String(way) : IncludeTrailingPathDelimiter(FPath) + String(way));
}

TGuardedPath TGuardedPath::Beside(StringView name) const {
  return TGuardedPath(ExtractFilePath(ExcludeTrailingPathDelimiter(FPath)) + String(name));
}

TGuardedPath TGuardedPath::Absolute() const { return TGuardedPath(AbsolutePath(FPath)); }

TGuardedPath GuardPath(const TWrittenPath& path, TGuardedOperation operation, TLinks links) {
  GuardLead(path, operation);
  RefuseIfGuarded(path.Expanded, links, TKept::All, operation, path.Expanded);
  return TGuardedPath(path.Expanded);
}

TGuardedPath GuardFileSpec(const TWrittenPath& spec, TGuardedOperation operation, TDepth depth) {
  GuardLead(spec, operation);
  const String folder = ExtractFilePath(spec.Expanded);
  const bool cleans = TakesEveryName(ExtractFileName(spec.Expanded));
  if (cleans || depth == TDepth::Tree) {
    RefuseIfGuarded(folder.empty() ? u"." : folder, TLinks::Follow, cleans ? TKept::All : TKept::System, operation,
                    spec.Expanded);
  }
  return TGuardedPath(spec.Expanded);
}

TGuardedPath GuardWalk(const TWrittenPath& folder, std::span<const String> masks, TGuardedOperation operation,
                       TDepth depth) {
  GuardLead(folder, operation);
  const bool cleans = std::ranges::any_of(masks, TakesEveryName);
  if (cleans || depth == TDepth::Tree) {
    RefuseIfGuarded(folder.Expanded, TLinks::Follow, cleans ? TKept::All : TKept::System, operation, folder.Expanded);
  }
  return TGuardedPath(folder.Expanded);
}

TGuardedPath GuardDestination(const TWrittenPath& destination, TGuardedOperation operation) {
  if (!LeadsNowhere(destination)) return TGuardedPath(destination.Expanded);
  const String why = Format(u"The path \"%s\" %s, so nothing was %s to \"%s\".", destination.Written,
                            LeadAndValue(destination), PastVerb(operation), destination.Expanded);
  throw EGuardedPath(EPERM, why + u" " + SysErrorMessage(EPERM));
}

void GuardSource(const TWrittenPath& source) {
  if (!LeadsNowhere(source)) return;
  const String why = Format(u"The path \"%s\" %s, so nothing in \"%s\" was handed on.", source.Written,
                            LeadAndValue(source), source.Expanded);
  throw EGuardedPath(EPERM, why + u" " + SysErrorMessage(EPERM));
}

}  // namespace Norvik::Os
