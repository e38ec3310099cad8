#include "Platform/Files/DeletionGuard.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <mutex>
#include <unordered_map>

#include "Platform/Files/Native.h"
#include "Platform/Files/NestedValues.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PlacesOfKind.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

constexpr StringView Verbs[] = {u"delete", u"clean", u"move", u"rename", u"copy", u"write", u"hand on"};
constexpr StringView PastVerbs[] = {u"deleted", u"cleaned", u"moved", u"renamed", u"copied", u"written", u"handed on"};

StringView Verb(TGuardedOperation operation) { return Verbs[static_cast<size_t>(operation)]; }

/// Why a folder is guarded, which the refusal says.
enum class TGuarded { No, System, Home, ProjectsOwn, HoldsProject };

/// Which of the first rule's folders an operation is kept from: one that takes the folder or all that it holds is
/// kept from the project's too, while a search by a mask that descends is kept only from the system's and the homes.
enum class TKept { All, System };

/// The system's own folders directly below the root, which no link on the way of a path led by a reference may reach.
constexpr const char* SystemFolders[] = {"bin",  "boot", "dev", "etc",  "lib", "lib32", "lib64", "libx32",
                                         "proc", "root", "run", "sbin", "sys", "usr",   "var"};

/// Whether an open folder is "/" or one of `SystemFolders`, by its identity, so that "/bin", a link to "usr/bin" on
/// a merged system, stands for "/usr/bin" too, and a bind mount of one is known as it. What cannot be known counts.
bool IsTheSystems(const TFileStatus& status) {
  const THandle root = Native::OpenFolderAt(AT_FDCWD, "/", TLinks::Follow);
  const std::optional<TFileStatus> own = root ? Native::StatusAt(root.Get(), {}, TLinks::Follow) : std::nullopt;
  if (!own || own->IsSameFile(status)) return true;
  return std::ranges::any_of(SystemFolders, [&](const char* name) {
    const std::optional<TFileStatus> folder = Native::StatusAt(root.Get(), name, TLinks::Follow);
    return folder && folder->IsFolder() && folder->IsSameFile(status);
  });
}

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
  if (std::ranges::any_of(Homes(), [&](const String& home) { return home == place; })) return TGuarded::Home;
  if (kept == TKept::System) return TGuarded::No;
  TProjectFolders& projects = ProjectFolders();
  const std::lock_guard lock(projects.Lock);
  for (const TProjectFolder& project : projects.Folders) {
    if (project.Folder == place) return TGuarded::ProjectsOwn;
    if (project.Folder.starts_with(IncludeTrailingPathDelimiter(place))) return TGuarded::HoldsProject;
  }
  return TGuarded::No;
}

}  // namespace

/// The root, the folders directly below it and the homes, each as the entry and as what it leads to, so that a second
/// name for one of them, such as a bind mount, is known by its identity, with what each is.
struct TKeptFolders {
  std::vector<std::pair<TFileStatus, TGuarded>> Identities;

  TKeptFolders() {
    if (const THandle root = Native::OpenFolderAt(AT_FDCWD, "/", TLinks::Follow)) {
      if (const auto own = Native::StatusAt(root.Get(), {}, TLinks::Follow))
        Identities.emplace_back(*own, TGuarded::System);
      for (const TBytes& name : Native::ReadNames(root).value_or(std::vector<TBytes>())) {
        for (const TLinks links : {TLinks::Keep, TLinks::Follow}) {
          const std::optional<TFileStatus> child = Native::StatusAt(root.Get(), name, links);
          if (child && child->IsFolder()) Identities.emplace_back(*child, TGuarded::System);
        }
      }
    }
    for (const String& home : Homes()) {
      if (const std::optional<TFileStatus> own = FindFileStatus(home)) Identities.emplace_back(*own, TGuarded::Home);
    }
  }
};

namespace {

/// What `status` is to the first rule, by its identity among `known`, then among the projects' folders.
TGuarded GuardedIdentity(const TFileStatus& status, TKept kept, const TKeptFolders& known) {
  for (const auto& [identity, guarded] : known.Identities) {
    if (identity.IsSameFile(status)) return guarded;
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

TGuarded GuardedIdentity(const TFileStatus& status, TKept kept) {
  return GuardedIdentity(status, kept, TKeptFolders());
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
  if (guarded == TGuarded::System || guarded == TGuarded::Home) throw EGuardedPath(EPERM, verb, path);
  const StringView why = guarded == TGuarded::ProjectsOwn ? u"it is the project's own folder" : u"it holds the project";
  throw EGuardedPath(EPERM, Format(u"Cannot %s \"%s\": %s. %s", verb, path, why, SysErrorMessage(EPERM)));
}

StringView WhatItIs(TGuarded guarded) {
  switch (guarded) {
    case TGuarded::System: return u"the root or a folder directly below it";
    case TGuarded::Home: return u"a home";
    case TGuarded::ProjectsOwn: return u"the project's own folder";
    default: return u"a folder that holds the project";
  }
}

/// The last link that the system follows on the way to `path`, one name at a time, with the link at its end only
/// with `TLinks::Follow`; none where there is none.
std::optional<TFollowedLink> LastLinkOn(StringView path, TLinks links) {
  const String absolute = AbsolutePath(ExcludeTrailingPathDelimiter(path));
  std::optional<TFollowedLink> found;
  for (size_t stop = 1; stop <= absolute.size(); ++stop) {
    if (stop < absolute.size() && absolute[stop] != u'/') continue;
    if (stop == absolute.size() && links == TLinks::Keep) break;
    const TBytes prefix = ToNativePath(StringView(absolute).substr(0, stop));
    const std::optional<TFileStatus> entry = Native::StatusAt(AT_FDCWD, prefix, TLinks::Keep);
    if (!entry || entry->Kind != TFileKind::Link) continue;
    std::array<char, 4096> text{};
    const ssize_t size = readlink(prefix.c_str(), text.data(), text.size() - 1);
    found = TFollowedLink{absolute.substr(0, stop), size > 0 ? FromNativePath(TBytes(text.data(), size)) : String()};
  }
  return found;
}

/// Refuses a kept folder by the first rule. Below a lead, where a link on the way led to the folder and was judged as
/// the same path written out, the refusal names the link and the folder that it reached.
void RefuseIfGuarded(StringView path, TLinks links, TKept kept, TGuardedOperation operation, StringView shown,
                     const std::optional<TLeadLevel>& lead) {
  const TGuarded guarded = GuardedFolder(path, links, kept);
  if (guarded == TGuarded::No) return;
  const std::optional<TFollowedLink> link = lead ? LastLinkOn(path, links) : std::nullopt;
  const String entry = EntryOf(path);
  const String reached = links == TLinks::Follow
                             ? CanonicalPath(path)
                             : CombinePath(CanonicalPath(ExtractFileDir(entry)), ExtractFileName(entry));
  // Where the text names the kept folder itself, and the link leads elsewhere, the link is not what led there.
  const TGuarded reachedKept = link ? GuardedFolder(reached, links, kept) : TGuarded::No;
  if (reachedKept == TGuarded::No) Refuse(guarded, Verb(operation), shown);
  throw EGuardedPath(EPERM,
                     Format(u"Cannot %s \"%s\": \"%s\" on its way is a link to \"%s\", which reaches \"%s\", %s, "
                            u"which is kept. %s",
                            Verb(operation), shown, link->Shown, link->Target, reached, WhatItIs(reachedKept),
                            SysErrorMessage(EPERM)));
}

/// Whether what the references gave has no character of a name.
bool IsBare(StringView value) { return std::ranges::all_of(value, IsFiller); }

}  // namespace

/// What the system answered of identities for one judgment, or for the items of one list judged together: whether a
/// tidied value names "/", what "/" is, and whether the build started there.
struct TKnownIdentities {
  /// Whether a tidied value, by the bytes that the system reads, names "/", if it was asked.
  std::optional<bool> NamesRoot(TBytesView value) const {
    if (FFirst && FFirst->first == value) return FFirst->second;
    if (FOthers.empty()) return std::nullopt;
    const auto known = FOthers.find(TBytes(value));
    return known != FOthers.end() ? std::optional(known->second) : std::nullopt;
  }
  void KeepNamesRoot(TBytesView value, bool namesRoot) {
    if (!FFirst) {
      FFirst.emplace(TBytes(value), namesRoot);
    } else {
      FOthers.emplace(TBytes(value), namesRoot);
    }
  }

  std::optional<TFileStatus> Root;
  std::optional<bool> StartsAtRoot;

 private:
  // Most judgments ask of one value, which is then not hashed, at whatever length.
  std::optional<std::pair<TBytes, bool>> FFirst;
  std::unordered_map<TBytes, bool> FOthers;
};

namespace {

bool IsNamedAt(StringView text, size_t at) { return !IsFiller(text[at]); }
bool IsNamingAt(StringView text, size_t at) { return IsNaming(text[at]); }
bool IsUpAt(StringView text, size_t at) { return text[at] == u'.' && at + 1 < text.size() && text[at + 1] == u'.'; }
bool IsQuoteAt(StringView text, size_t at) { return text[at] == u'"' || text[at] == u'\''; }

/// The values that start where a level of a lead does, without their quotes, and where each place of the text stands
/// then (`Ends`). It stands outside the judge: clang takes a nested type with member initializers as not yet
/// default-constructible within the class that holds it, so `emplace()` would not compile there.
struct TUnquoted {
  size_t From{0}, End{0};
  String Text;
  std::vector<uint32_t> Ends;
  std::optional<TNestedValues> Values;
};

/// One judgment of the lead of a path, level by level. The levels of a chain of values each written from the last
/// cover nested parts of the one text, so it finds where the next character of a name, ".." and quote stand once for
/// all of them, and tidies the longest value that the levels share a start with once for all the shorter ones
/// (NestedValues.h): such a chain, "%V%/d/.." and so on, costs a look at each level and at most one `statx` of a
/// path shorter than PATH_MAX, and a chain that adds only "." parts, "%V0%/." and so on, one question in all.
class TLeadJudge {
 public:
  TLeadJudge(StringView text, TKnownIdentities& known)
      : FText(text), FNamed(text), FNaming(text), FUp(text), FQuotes(text), FKnown(known) {}

  /// Whether what the text holds from `start` to `end` has no character of a name.
  bool IsBare(size_t start, size_t end) { return !FNamed.IsIn(start, end); }

  /// Whether the references of a lead aim at nothing: what they give, which the text holds from its `Start` to its
  /// `End`, has no character of a name, or names the root by text, once tidied, or by identity ("/proc/self/root", a
  /// link to "/"), also once the quotes that a command line or a step that unquotes would take away are gone. The
  /// whole value is judged, at any length.
  bool AimsNowhere(const TLeadLevel& lead) {
    const size_t start = lead.Start, end = lead.End;
    if (IsBare(start, end)) return true;
    // A level that is the one judged before without a tail of separators and "." parts names the same place.
    if (start == FLast.Start && end <= FLast.End && EndsAtPart(end) && IsOnlyDots(FText.substr(end, FLast.End - end))) {
      FLast.End = end;
      return FLast.AimsNowhere;
    }
    const bool aimsNowhere = Judge(start, end, lead.IsOneName);
    FLast = {start, end, aimsNowhere};
    return aimsNowhere;
  }

  /// Whether the folder in which the build started, after which a relative path goes, is "/".
  bool StartsAtRoot() {
    if (!FKnown.StartsAtRoot) {
      TNestedValues here(u".", 0, 1);
      FKnown.StartsAtRoot = NamesRoot(here, 1, true, true);
    }
    return *FKnown.StartsAtRoot;
  }

 private:
  bool Judge(size_t start, size_t end, bool isOneName) {
    // A value with a name in it and no ".." cannot come to "/" by text; one name with no "." has neither ".." nor a
    // quote, so that only its identity is left to ask.
    const bool mayClimb = !isOneName && (!FNaming.IsIn(start, end) || (end > 0 && FUp.IsIn(start, end - 1)));
    // What the system makes of the value matters only where the path goes through it: where a name of the text
    // goes on after it, as "aaa" of "aaaa/etc", the path names another entry.
    const bool endsPart = EndsAtPart(end) || IsPathDelimiter(FText[end - 1]);
    if (NamesRoot(ValuesFrom(start, end, isOneName ? TValue::OneName : TValue::Any), end, mayClimb, endsPart))
      return true;
    if (isOneName || !FQuotes.IsIn(start, end)) return false;
    TUnquoted& unquoted = UnquotedFrom(start, end);
    return NamesRoot(*unquoted.Values, unquoted.Ends[end - start], true, true);
  }

  /// The values that start where a level does, without their quotes, as a command line or a step that unquotes
  /// would take them away: the quotes of the longest are taken away once for the levels that share its start.
  TUnquoted& UnquotedFrom(size_t start, size_t end) {
    if (FUnquoted && FUnquoted->From == start && end <= FUnquoted->End) return *FUnquoted;
    TUnquoted& unquoted = FUnquoted.emplace();
    unquoted.From = start;
    unquoted.End = end;
    unquoted.Ends.reserve(end - start + 1);
    for (size_t at = start; at < end; ++at) {
      unquoted.Ends.push_back(static_cast<uint32_t>(unquoted.Text.size()));
      if (FText[at] != u'"' && FText[at] != u'\'') unquoted.Text += FText[at];
    }
    unquoted.Ends.push_back(static_cast<uint32_t>(unquoted.Text.size()));
    unquoted.Values.emplace(unquoted.Text, 0, unquoted.Text.size(), TValue::Any, TEnds::Anywhere);
    return unquoted;
  }

  /// The values that start where a level does, which the levels of a chain below it share: each is the start of the
  /// one above, so that one scan of the first serves them all.
  TNestedValues& ValuesFrom(size_t start, size_t end, TValue value) {
    if (!FValues || FValues->From() != start || end > FValues->End()) FValues.emplace(FText, start, end, value);
    return *FValues;
  }

  /// Whether the value of `values` up to `end` names "/": by text where it may climb, and by identity where the path
  /// goes through it. The longest is asked of once for the items of a list judged together.
  bool NamesRoot(TNestedValues& values, size_t end, bool mayClimb, bool endsPart) {
    if (mayClimb && values.IsRootByText(end)) return true;
    if (!endsPart) return false;
    const std::optional<TBytesView> key = end == values.End() ? values.Native() : std::nullopt;
    if (key) {
      if (const std::optional<bool> known = FKnown.NamesRoot(*key)) return *known;
    }
    if (!FKnown.Root) FKnown.Root = FindFileStatus(u"/");
    const bool isRoot = FKnown.Root && values.Names(end, *FKnown.Root);
    // A path of PATH_MAX bytes or more costs no question, so it is not kept.
    if (key && key->size() < PATH_MAX) FKnown.KeepNamesRoot(*key, isRoot);
    return isRoot;
  }

  /// Whether the text, past blanks and quotes, ends or goes on from a separator at `end`.
  bool EndsAtPart(size_t end) const {
    while (end < FText.size() && IsFillerInPart(FText[end])) ++end;
    return end == FText.size() || IsPathDelimiter(FText[end]);
  }

  /// Whether a tail adds only separators and "." parts.
  static bool IsOnlyDots(StringView tail) {
    for (size_t i = 0; i < tail.size(); ++i) {
      if (tail[i] == u'.' && (i + 1 == tail.size() || IsPathDelimiter(tail[i + 1])) && i > 0 &&
          IsPathDelimiter(tail[i - 1]))
        continue;
      if (!IsPathDelimiter(tail[i])) return false;
    }
    return true;
  }

  StringView FText;
  TPlacesOfKind<IsNamedAt> FNamed;
  TPlacesOfKind<IsNamingAt> FNaming;
  TPlacesOfKind<IsUpAt> FUp;
  TPlacesOfKind<IsQuoteAt> FQuotes;
  std::optional<TNestedValues> FValues;
  std::optional<TUnquoted> FUnquoted;
  /// The level judged last.
  struct {
    size_t Start{String::npos}, End{0};
    bool AimsNowhere{false};
  } FLast;
  TKnownIdentities& FKnown;
};

/// What follows a lead in the text, without the blanks and quotes before it.
StringView After(const TWrittenPath& path, const TLeadLevel& lead) {
  StringView rest = StringView(path.Expanded()).substr(lead.End);
  while (!rest.empty() && IsFillerInPart(rest.front())) rest.remove_prefix(1);
  return rest;
}

StringView ValueOf(const TWrittenPath& path, const TLeadLevel& lead) {
  return StringView(path.Expanded()).substr(lead.Start, lead.End - lead.Start);
}

/// Where the lead is judged: where a path is made, or where a piece is handed on, which a path may be made of later.
enum class TAt { Path, HandOff };

/// What a lead that aims at nothing leaves of the text after it: a path aiming at the root, at nothing, at the folder
/// above the current one, or a relative path that names something below the root only where the build started
/// elsewhere; or a relative word, or a whole item, which goes on.
enum class TLeft { Rooted, Nothing, Climbing, FromRoot, Relative };

/// The one rule for a lead that aims at nothing. Its references name the root and anything follows them, or they give
/// nothing of a name and the text goes on from a separator: it aims at the root. They give nothing and nothing
/// follows: a path aims at nothing, while a piece handed on stays an empty item, as one that is only "/" does. They
/// give nothing and a relative word follows, as "out" of "%Sub%out": it is the relative path it is, judged as any is,
/// by the current folder. One that starts with "." or "..", as "%Out%..", climbs from it. The filler of the levels
/// around it counts as its own: "/%D%" with D = "%Out%x" aims at "/x", while a name before it leads the path itself.
TLeft LeftOf(const TWrittenPath& path, const TLeadLevel& lead, TLeadJudge& judge, TAt at) {
  const StringView rest = After(path, lead);
  const bool isBare = judge.IsBare(lead.Start, lead.End);
  if (rest.empty()) return at == TAt::HandOff ? TLeft::Relative : isBare ? TLeft::Nothing : TLeft::Rooted;
  if (!isBare) return TLeft::Rooted;
  if (!judge.IsBare(0, lead.End)) return TLeft::Relative;
  if (std::ranges::any_of(StringView(path.Expanded()).substr(0, lead.End), IsPathDelimiter) ||
      IsPathDelimiter(rest.front()))
    return TLeft::Rooted;
  const StringView part = rest.substr(0, std::min(rest.find_first_of(PathDelimiters), rest.size()));
  if (part == u"." || part == u"..") return TLeft::Climbing;
  return judge.StartsAtRoot() ? TLeft::FromRoot : TLeft::Relative;
}

/// What one look at the levels of a path's lead finds: the first level that aims at nothing and leaves the path
/// aiming wrong, if any, and how; and the path's own lead, the first level, when the path starts with one: it gives
/// the path's start up to its `End`.
struct TLeads {
  std::optional<TLeadLevel> Nowhere;
  TLeft Left{TLeft::Relative};
  std::optional<TLeadLevel> Own;
  /// The deepest level that still gives the path's start, from which its way goes: what a value written after its own
  /// references holds, such as "L" of A = "%B%/L", is on the way as what the path holds after A.
  std::optional<TLeadLevel> Way;
};

TLeads JudgedLeads(const TWrittenPath& path, TAt at = TAt::Path, TKnownIdentities* shared = nullptr) {
  TKnownIdentities own;
  TLeadJudge judge(path.Expanded(), shared ? *shared : own);
  TLeads leads;
  bool isFirst = true;
  leads.Nowhere = FindLead(
      path.Traced(),
      [&](const TLeadLevel& lead) {
        if (std::exchange(isFirst, false) && lead.IsOwn && lead.Start == 0) leads.Way = leads.Own = lead;
        if (leads.Way && lead.End < leads.Way->End && judge.IsBare(0, lead.Start) &&
            !judge.IsBare(lead.Start, lead.End))
          leads.Way = lead;
        if (!judge.AimsNowhere(lead)) return false;
        leads.Left = LeftOf(path, lead, judge, at);
        return leads.Left != TLeft::Relative;
      },
      TLevelsBelow::ThatMayDiffer);
  return leads;
}

String LeadAndValue(const TWrittenPath& path, const TLeadLevel& lead, TLeft left) {
  const String& source = lead.Record->Written();
  String start;
  if (lead.IsOwn || source.empty()) {
    start = Format(u"starts with %s", lead.Written);
  } else if (lead.AtValueStart) {
    start = Format(u"starts with a value written as \"%s\", which starts with %s", source, lead.Written);
  } else {
    start =
        Format(u"starts with a piece of a value written as \"%s\", a piece that starts with %s", source, lead.Written);
  }
  const StringView value = ValueOf(path, lead);
  // A relative path goes after the folder in which the build started.
  const String where = left == TLeft::FromRoot ? Format(u", and the build started in \"/\", where it names \"%s\"",
                                                        ExpandFileName(After(path, lead)))
                                               : String();
  if (value.empty()) return Format(u"%s, which is empty%s", start, where);
  if (IsBare(value)) return Format(u"%s, which gives only \"%s\"%s", start, value, where);
  return Format(u"%s, which gives \"%s\", that is \"/\"", start, value);
}

/// What to write instead, fitted to the cause: a value for the references, or a build started in the project's folder;
/// or the path written out, where that is what is meant.
String WhatToWrite(const TWrittenPath& path, const TLeadLevel& lead, TLeft left) {
  StringView references = lead.Written;
  while (!references.empty() && IsFiller(references.front())) references.remove_prefix(1);
  String instead;
  String meant;
  if (left == TLeft::FromRoot) {
    instead = u"Start the build in the project's folder or begin the path with a variable that names that folder";
    meant = ExpandFileName(After(path, lead));
  } else {
    instead = ValueOf(path, lead).empty() ? Format(u"Give %s a value", references)
                                          : Format(u"Set %s to the folder meant", references);
    // Written out, the path needs none of the blanks, line breaks or quotes that the references left before it.
    StringView text = path.Expanded();
    while (!text.empty() && (text.front() <= u' ' || text.front() == u'"' || text.front() == u'\''))
      text.remove_prefix(1);
    meant = text;
  }
  if (IsBare(meant)) return instead + u".";
  return Format(u"%s, or write \"%s\" where that path is meant.", instead, meant);
}

[[noreturn]] void RefuseLead(const TWrittenPath& path, const TLeadLevel& lead, TLeft left, StringView consequence) {
  const String why = Format(u"The path \"%s\" %s, so %s.", path.Written(), LeadAndValue(path, lead, left), consequence);
  throw EGuardedPath(EPERM, why + u" " + WhatToWrite(path, lead, left) + u" " + SysErrorMessage(EPERM));
}

String NotDone(const TWrittenPath& path, TGuardedOperation operation) {
  return Format(u"\"%s\" was not %s", path.Expanded(), PastVerb(operation));
}

/// Refuses a lead that aims at nothing, and answers the path's own lead.
std::optional<TLeadLevel> GuardLead(const TWrittenPath& path, TGuardedOperation operation) {
  TLeads leads = JudgedLeads(path);
  if (leads.Nowhere) RefuseLead(path, *leads.Nowhere, leads.Left, NotDone(path, operation));
  return std::move(leads.Way);
}

[[noreturn]] void RefuseClimb(StringView name, StringView path) {
  throw EGuardedPath(EPERM, Format(u"The name \"%s\" leads out of \"%s\", so it was not used. %s", name, path,
                                   SysErrorMessage(EPERM)));
}

/// The names of a way, with "." and ".." taken away by text; nothing when it climbs out of where it starts.
std::optional<String> TidyWay(StringView way) {
  std::vector<StringView> names;
  for (size_t start = 0; start <= way.size();) {
    size_t end = start;
    while (end < way.size() && !IsPathDelimiter(way[end])) ++end;
    const StringView name = way.substr(start, end - start);
    if (name == u"..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
    } else if (!name.empty() && name != u".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  String tidy;
  for (const StringView name : names) tidy += (tidy.empty() ? u"" : u"/") + String(name);
  return tidy;
}

/// The folder of a lead's value: the value itself where a separator or the end of the path follows it, else the
/// folder that holds its last name, as "build/pre" of "build/prealpha" is "build/".
size_t LeadFolderEnd(StringView path, StringView value) {
  if (value.size() == path.size() || IsPathDelimiter(path[value.size()]) || EndsWithPathDelimiter(value))
    return value.size();
  return value.find_last_of(PathDelimiters) + 1;  // 0 when it holds no separator: the current folder
}

/// A folder of the way as it was entered, or the nearest folder above it that exists, with the names below it that are
/// missing: once they are made, the system enters them there.
struct TNearestFolder {
  TWayIn Way;
  std::vector<String> Missing;

  /// Adds the name that is missing below the others, or takes the last one away for a "..", by text, as the system
  /// will climb out of it once it is made. There is one to take away.
  void AddMissing(StringView name) {
    if (name == u"..") {
      Missing.pop_back();
    } else if (name != u"." && !name.empty()) {
      Missing.emplace_back(name);
    }
  }
};

/// Opens `folder`, the lead's folder of `path`, as the system resolves it: at once where no link is on its way, else
/// one name at a time from the root through a `TWayIn`, which knows the links that its own names follow and judges
/// what the names after one enter; so also where it is missing, so that no length of the path costs more than one
/// look at each of its names. A "." or ".." after a missing name is taken by text, and where that climbs back to a
/// folder that exists, the names after it are entered from there. Nothing where it cannot be opened at all, or where it
/// holds a character 0, as no name does.
std::optional<TNearestFolder> OpenNearest(StringView folder, TGuardedOperation operation, StringView path) {
  const String absolute = AbsolutePath(folder);
  const TBytes native = ToNativeText(absolute);
  if (native.find('\0') != TBytes::npos) return std::nullopt;
  // With no link on its way, the folder is the one that its text names.
  if (THandle whole = Native::OpenFolderWithoutLinks(AT_FDCWD, native))
    return TNearestFolder{TWayIn(std::move(whole), operation, path), {}};
  THandle at = Native::OpenFolderAt(AT_FDCWD, "/", TLinks::Follow);
  if (!at) return std::nullopt;
  // Each name is entered in the folder before it up to the first that is missing, which starts the names below. The
  // bytes hold a "/" where the text does, so the k-th name of one is that of the other, and where each character took
  // one byte, at the same place.
  const bool isByteEach = native.size() == absolute.size();
  TNearestFolder nearest{TWayIn(std::move(at), operation, path), {}};
  for (size_t start = 0, stop, byte = 0, byteStop; start < absolute.size(); start = stop + 1, byte = byteStop + 1) {
    byteStop = std::min(native.find('/', byte), native.size());
    stop = isByteEach ? byteStop : std::min(FindCharacter(absolute, u'/', start), absolute.size());
    const StringView name = StringView(absolute).substr(start, stop - start);
    if (name.empty() || (nearest.Missing.empty() && name == u".")) continue;
    if (nearest.Missing.empty()) {
      if (nearest.Way.Enter(native.substr(byte, byteStop - byte), StringView(absolute).substr(0, stop), TPart::Lead))
        continue;
      if (name == u"..") return std::nullopt;
    }
    nearest.AddMissing(name);
  }
  return nearest;
}

/// The names of a way, without empty ones and ".", each with where it ends in `way`.
std::vector<std::pair<StringView, size_t>> NamesOf(StringView way) {
  std::vector<std::pair<StringView, size_t>> names;
  for (size_t start = 0; start <= way.size();) {
    size_t end = start;
    while (end < way.size() && !IsPathDelimiter(way[end])) ++end;
    if (const StringView name = way.substr(start, end - start); !name.empty() && name != u".")
      names.emplace_back(name, end);
    start = end + 1;
  }
  return names;
}

/// Where an open folder is, for a refusal.
String PlaceOf(const THandle& folder) {
  return CanonicalPath(FromNativePath("/proc/self/fd/" + std::to_string(folder.Get())));
}

}  // namespace

TWayIn::TWayIn(THandle folder, TGuardedOperation operation, StringView path, std::optional<TFollowedLink> link)
    : FStart(AT_FDCWD), FHeld(std::move(folder)), FOperation(operation), FPath(path), FLink(std::move(link)) {}

TWayIn::TWayIn(int folder, TGuardedOperation operation, StringView path, std::optional<TFollowedLink> link)
    : FStart(folder), FOperation(operation), FPath(path), FLink(std::move(link)) {}

bool TWayIn::Enter(const TBytes& name, StringView shown, TPart part) {
  const int folder = Folder();
  if (name == "..") {
    THandle up = Native::OpenFolderAt(folder, name, TLinks::Keep);
    if (!up) return false;
    if (FLink) JudgeAfterLink(up, shown, u"climbs");
    FHeld = std::move(up);
    FIsAtRoot = false;  // one that reached the root was refused
    FEnteredLink = false;
    return true;
  }
  THandle entered = Native::OpenFolderAt(folder, name, TLinks::Keep);
  if (!entered) {
    if (errno != ELOOP && errno != ENOTDIR) return false;
    const int code = errno;
    const std::optional<TFileStatus> entry = Native::StatusAt(folder, name, TLinks::Keep);
    if (!entry || entry->Kind != TFileKind::Link) {
      errno = code;
      return false;
    }
    if (!(entered = Native::OpenFolderAt(folder, name, TLinks::Follow))) return false;
    std::array<char, 4096> text{};
    const ssize_t size = readlinkat(folder, name.c_str(), text.data(), text.size() - 1);
    TFollowedLink link{String(shown), size > 0 ? FromNativePath(TBytes(text.data(), size)) : String()};
    const std::optional<TFileStatus> reached = Native::StatusAt(entered.Get(), {}, TLinks::Follow);
    // Below any other folder the path is judged as the same path written out, by what it names.
    if (part == TPart::Way && (!reached || IsTheSystems(*reached))) {
      const String place = PlaceOf(entered);
      throw EGuardedPath(
          EPERM,
          Format(u"Cannot %s \"%s\": \"%s\" on its way is a link to \"%s\", which reaches \"%s\", the root or one of "
                 u"the system's own folders directly below it, which a path that starts with a reference does not "
                 u"reach through a link. Write \"%s\" in the path where it is meant. %s",
                 Verb(FOperation), FPath, shown, link.Target, place, place, SysErrorMessage(EPERM)));
    }
    // A link in the lead's own value may reach the root, from which the next name is judged.
    const std::optional<TFileStatus> root = FindFileStatus(u"/");
    FLink = std::move(link);
    FHeld = std::move(entered);
    FIsAtRoot = !reached || !root || reached->IsSameFile(*root);
    FEnteredLink = true;
    return true;
  }
  if (FLink && FIsAtRoot) JudgeAfterLink(entered, shown, u"goes on from \"/\"");
  FHeld = std::move(entered);
  FIsAtRoot = false;
  FEnteredLink = false;
  return true;
}

void TWayIn::JudgeAfterLink(const THandle& reached, StringView shown, StringView how) const {
  if (const std::optional<TFileStatus> status = Native::StatusAt(reached.Get(), {}, TLinks::Follow);
      status && !IsTheSystems(*status))
    return;
  // What the system makes of the whole path is what to write where it is meant.
  throw EGuardedPath(
      EPERM, Format(u"Cannot %s \"%s\": \"%s\" on its way %s, after \"%s\", a link to \"%s\", into \"%s\", the root or "
                    u"one of the system's own folders directly below it, which a path that starts with a reference "
                    u"reaches through a link only where its own text names it. Write \"%s\" where that path is "
                    u"meant. %s",
                    Verb(FOperation), FPath, shown, how, FLink->Shown, FLink->Target, PlaceOf(reached),
                    CanonicalPath(FPath), SysErrorMessage(EPERM)));
}

/// Opens the lead's folder and enters the way below it as the system enters it, through a `TWayIn`, which judges each
/// link on it, also after a ".." that climbs out of the lead's folder, and each ".." after a link; a handed folder's
/// last name too. It answers the guarded path, which holds the deepest folder entered and the names below it.
TGuardedPath JudgedAsOpened(const TWrittenPath& path, const std::optional<TLeadLevel>& lead,
                            TGuardedOperation operation, StringView consequence, TLastName last) {
  const String& expanded = path.Expanded();
  // A path written out is reached by its name, and what a listing found below it through the folders that it holds.
  const auto written = [&] { return TGuardedPath(expanded, nullptr, {}, operation, std::make_shared<TEnteredWay>()); };
  if (!lead || HasWindowsRoot(expanded)) return written();
  const StringView value = StringView(expanded).substr(0, lead->End);
  const size_t end = LeadFolderEnd(expanded, value);
  std::optional<TNearestFolder> opened =
      OpenNearest(end == 0 ? u"." : StringView(expanded).substr(0, end), operation, expanded);
  if (!opened) return written();
  // What was opened is what the work goes through, so its identity is judged, whatever the name leads to later.
  if (opened->Missing.empty() && end == value.size()) {
    const std::optional<TFileStatus> status = Native::StatusAt(opened->Way.Folder(), {}, TLinks::Follow);
    const std::optional<TFileStatus> root = FindFileStatus(u"/");
    if (!status || !root || status->IsSameFile(*root)) RefuseLead(path, *lead, TLeft::Rooted, consequence);
  }
  // The folders on the way that exist are entered now, as the system enters them, and judged where a link leads; a
  // ".." climbs from what was entered, as the system climbs. What is missing goes on by its names.
  const StringView way = StringView(expanded).substr(end);
  const std::vector<std::pair<StringView, size_t>> names = NamesOf(way);
  size_t shownStart = 0;
  while (shownStart < way.size() && IsPathDelimiter(way[shownStart])) ++shownStart;
  for (size_t i = 0; i < names.size(); ++i) {
    const auto [name, nameEnd] = names[i];
    if (!opened->Missing.empty() || (i + 1 == names.size() && last == TLastName::Entry && name != u"..")) {
      opened->AddMissing(name);
      continue;
    }
    if (opened->Way.Enter(ToNativeText(name), way.substr(shownStart, nameEnd - shownStart))) continue;
    if (name == u"..") throw EOSError(errno, Verb(operation), expanded);
    opened->AddMissing(name);
  }
  String below;
  for (const String& name : opened->Missing) below += (below.empty() ? u"" : u"/") + name;
  auto entered = std::make_shared<TEnteredWay>();
  entered->Link = opened->Way.Link();
  return TGuardedPath(expanded, std::make_shared<const THandle>(opened->Way.Take()), std::move(below), operation,
                      std::move(entered));
}

StringView PastVerb(TGuardedOperation operation) { return PastVerbs[static_cast<size_t>(operation)]; }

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
  return !status || IsGuardedFolder(*status, nullptr);  // what cannot be known is not deleted
}

bool IsGuardedFolder(const TFileStatus& folder, TEnteredWay* judgment) {
  if (!judgment) return GuardedIdentity(folder, TKept::All) != TGuarded::No;
  std::shared_ptr<const TKeptFolders> known;
  {
    const std::lock_guard lock(judgment->Lock);
    if (!judgment->Kept) judgment->Kept = std::make_shared<const TKeptFolders>();
    known = judgment->Kept;
  }
  return GuardedIdentity(folder, TKept::All, *known) != TGuarded::No;
}

bool IsSystemFolder(const THandle& folder) {
  const std::optional<TFileStatus> status = Native::StatusAt(folder.Get(), {}, TLinks::Follow);
  return !status || IsTheSystems(*status);
}

bool TakesEveryName(StringView mask) { return mask.find_first_not_of(u"*?.") == StringView::npos; }

TGuardedPath TGuardedPath::Below(StringView way) const {
  if (HasParentPart(way)) RefuseClimb(way, FPath);
  // Joined as text, so that a way that starts with a separator stays below too.
  String path = FPath.empty() ? String(way) : IncludeTrailingPathDelimiter(FPath) + String(way);
  if (!FLead) return {std::move(path), nullptr, {}, FOperation, FEntered, FListedAt};
  const String below = TidyWay(way).value_or(String());
  return {std::move(path), FLead,    FWay.empty() ? below : below.empty() ? FWay : FWay + u"/" + below,
          FOperation,      FEntered, FListedAt};
}

TGuardedPath TGuardedPath::Beside(StringView name) const {
  if (name == u".." || std::ranges::any_of(name, IsPathDelimiter)) RefuseClimb(name, FPath);
  String path = ExtractFilePath(ExcludeTrailingPathDelimiter(FPath)) + String(name);
  // The listed folders above the entry are those above what stands beside it.
  const auto listedAt = [&](StringView folder) { return FListedAt <= folder.size() ? FListedAt : String::npos; };
  // Beside the lead's folder itself is outside it, where only the name leads.
  if (!FLead) return {path, nullptr, {}, FOperation, FEntered, listedAt(ExtractFilePath(path))};
  if (FWay.empty()) return TGuardedPath(path);
  const String folder = ExtractFilePath(FWay);
  const std::optional<String> way = TidyWay(folder + String(name));
  return {std::move(path), FLead, way.value_or(String()), FOperation, FEntered, listedAt(folder)};
}

TGuardedPath TGuardedPath::Absolute() const {
  String path = AbsolutePath(FPath);
  size_t listedAt = FLead ? FListedAt : String::npos;
  if (!FLead && FListedAt != String::npos && StringView(path).ends_with(StringView(FPath).substr(FListedAt)))
    listedAt = path.size() - (FPath.size() - FListedAt);
  return {std::move(path), FLead, FWay, FOperation, FEntered, listedAt};
}

TGuardedPath TGuardedPath::Found(const TFoundPath& entry) const {
  const String& path = entry.Path();
  if (FLead) {
    // Below this path's folder: the folder of a walk itself, or that of a file spec's mask. The way there was judged.
    const String folder = IncludeTrailingPathDelimiter(NormalizeSeparators(FPath));
    const String specFolder = NormalizeSeparators(ExtractFilePath(FPath));
    std::optional<String> wayFolder;
    size_t start = 0;
    if (!FPath.empty() && path.starts_with(folder)) {
      wayFolder = FWay;
      start = folder.size();
    } else if (!FWay.empty() && !specFolder.empty() && path.starts_with(specFolder)) {
      const size_t slash = FWay.rfind(u'/');
      wayFolder = slash == String::npos ? String() : FWay.substr(0, slash);
      start = specFolder.size();
    }
    const StringView rest = StringView(path).substr(start);
    if (wayFolder && entry.ListedAt() >= start && TidyWay(rest) == rest) {
      String way = wayFolder->empty() ? String(rest) : *wayFolder + u"/" + String(rest);
      const size_t listedAt = way.size() - (path.size() - entry.ListedAt());
      return {path, FLead, std::move(way), FOperation, FEntered, listedAt};
    }
  }
  // Elsewhere it is reached by its name, as the listing reached the folder that it was given.
  return {path, nullptr, {}, FOperation, FEntered, entry.ListedAt()};
}

TGuardedPath GuardPath(const TWrittenPath& path, TGuardedOperation operation, TLinks links) {
  const std::optional<TLeadLevel> own = GuardLead(path, operation);
  RefuseIfGuarded(path.Expanded(), links, TKept::All, operation, path.Expanded(), own);
  return JudgedAsOpened(path, own, operation, NotDone(path, operation), TLastName::Entry);
}

TGuardedPath GuardFileSpec(const TWrittenPath& spec, TGuardedOperation operation, TDepth depth) {
  const std::optional<TLeadLevel> own = GuardLead(spec, operation);
  const String folder = ExtractFilePath(spec.Expanded());
  const bool cleans = TakesEveryName(ExtractFileName(spec.Expanded()));
  if (cleans || depth == TDepth::Tree) {
    RefuseIfGuarded(folder.empty() ? u"." : folder, TLinks::Follow, cleans ? TKept::All : TKept::System, operation,
                    spec.Expanded(), own);
  }
  return JudgedAsOpened(spec, own, operation, NotDone(spec, operation), TLastName::Entry);
}

TGuardedPath GuardWalk(const TWrittenPath& folder, std::span<const String> masks, TGuardedOperation operation,
                       TDepth depth) {
  const std::optional<TLeadLevel> own = GuardLead(folder, operation);
  const bool cleans = std::ranges::any_of(masks, TakesEveryName);
  if (cleans || depth == TDepth::Tree) {
    RefuseIfGuarded(folder.Expanded(), TLinks::Follow, cleans ? TKept::All : TKept::System, operation,
                    folder.Expanded(), own);
  }
  return JudgedAsOpened(folder, own, operation, NotDone(folder, operation), TLastName::Folder);
}

TGuardedPath GuardDestination(const TWrittenPath& destination, TGuardedOperation operation, TLastName last) {
  const String consequence = Format(u"nothing was %s to \"%s\"", PastVerb(operation), destination.Expanded());
  const TLeads leads = JudgedLeads(destination);
  if (leads.Nowhere) RefuseLead(destination, *leads.Nowhere, leads.Left, consequence);
  return JudgedAsOpened(destination, leads.Way, operation, consequence, last);
}

THandedFolder GuardHandedFolder(const TWrittenPath& folder, TGuardedOperation operation) {
  return THandedFolder(GuardDestination(folder, operation, TLastName::Folder));
}

TJudgedSource GuardSource(const TWrittenPath& source) {
  const String consequence = Format(u"nothing in \"%s\" was handed on", source.Expanded());
  const TLeads leads = JudgedLeads(source);
  if (leads.Nowhere) RefuseLead(source, *leads.Nowhere, leads.Left, consequence);
  // What is found below a link on the way that reaches the system's folders is never handed on, since a child would
  // change it by a path that holds no reference.
  JudgedAsOpened(source, leads.Way, TGuardedOperation::HandOn, consequence, TLastName::Folder);
  return TJudgedSource(source.Expanded());
}

TJudgedSource GuardItem(const TWrittenPath& item) { return TItemsJudgment().Guard(item); }

TItemsJudgment::TItemsJudgment() : FKnown(std::make_unique<TKnownIdentities>()) {}

TItemsJudgment::~TItemsJudgment() = default;

TJudgedSource TItemsJudgment::Guard(const TWrittenPath& item) {
  if (const TLeads leads = JudgedLeads(item, TAt::HandOff, FKnown.get()); leads.Nowhere)
    RefuseLead(item, *leads.Nowhere, leads.Left, Format(u"nothing in \"%s\" was handed on", item.Expanded()));
  return TJudgedSource(item.Expanded());
}

}  // namespace Norvik::Os
