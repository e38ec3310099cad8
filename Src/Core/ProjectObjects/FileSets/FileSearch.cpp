#include "Core/ProjectObjects/FileSets/FileSearch.h"

#include <unordered_set>

#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Mask.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"

namespace Norvik::Core {
namespace {

// A "place" is the path of a folder below the base, with a separator at both ends: "/" or "/src/gen/".

struct TSplitPattern {
  /// At most one of these two places is set: the anchored one, and the one that may occur at any depth.
  String Root;
  String SubDirectory;
  String Mask;

  explicit TSplitPattern(StringView pattern) {
    String text = Trim(pattern);
    std::ranges::replace(text, u'\\', u'/');
    const size_t maskStart = text.rfind(u'/') + 1;
    Mask = text.substr(maskStart);
    if (maskStart <= 1) return;
    text.resize(maskStart);
    if (text.starts_with(u'/')) {
      Root = text;
    } else {
      SubDirectory = u'/' + text;
    }
  }
};

class TExclusions {
 public:
  explicit TExclusions(std::span<const Ref<ICZFileSetPattern>> patterns) {
    for (const Ref<ICZFileSetPattern>& pattern : patterns) {
      const TSplitPattern split(pattern->GetExpandedItem().value_or(String()));
      const bool isName = split.Mask.find_first_of(u"*?[") == String::npos;
      if (isName && !split.Mask.empty() && split.Root.empty() && split.SubDirectory.empty()) {
        FNames.insert(AnsiUpperCase(split.Mask));
      } else if (!split.Mask.empty()) {
        FFiles.push_back({split, Os::TMask(split.Mask)});
      } else if (!split.Root.empty() || !split.SubDirectory.empty()) {
        FFolders.push_back(split);
      }
    }
  }

  bool HasFolder(StringView place) const {
    return std::ranges::any_of(FFolders, [&](const TSplitPattern& each) {
      return each.Root.empty() ? EndsWithText(place, each.SubDirectory) : SameText(place, each.Root);
    });
  }

  bool HasFile(StringView place, StringView name) const {
    if (!FNames.empty() && FNames.contains(AnsiUpperCase(name))) return true;
    return std::ranges::any_of(FFiles, [&](const TFileExclusion& each) {
      return (each.Where.Root.empty() || SameText(place, each.Where.Root)) &&
             (each.Where.SubDirectory.empty() || ContainsText(place, each.Where.SubDirectory)) &&
             each.Mask.Matches(name);
    });
  }

 private:
  struct TFileExclusion {
    TSplitPattern Where;
    Os::TMask Mask;
  };

  std::vector<TSplitPattern> FFolders;
  std::vector<TFileExclusion> FFiles;
  /// The plain names that exclude a file in any folder, upper-cased as a mask compares them: a list of many thousand
  /// costs each file one look-up.
  std::unordered_set<String> FNames;
};

struct TInclusion : TSplitPattern {
  bool Recurse;
  TIncludedAttributes Kinds;

  explicit TInclusion(const ICZFileSetPattern& pattern)
      : TSplitPattern(*pattern.GetExpandedItem()), Recurse(pattern.Recurse), Kinds(pattern.IncludedAttributes) {
    if (Mask.empty()) Mask = u"*.*";
  }

  bool Descends() const { return Recurse || !SubDirectory.empty(); }

  bool TakesFrom(StringView place) const {
    return SubDirectory.empty() || (Recurse ? ContainsText(place, SubDirectory) : EndsWithText(place, SubDirectory));
  }

  /// A link counts as what it leads to, and one that leads nowhere as a file.
  bool Takes(const Os::TFileStatus& status) const {
    return Kinds != (status.IsFolder() ? TIncludedAttributes::FilesOnly : TIncludedAttributes::DirectoriesOnly);
  }
};

class TWalker {
 public:
  explicit TWalker(const TFileSearch& search) : FSearch(search), FExclusions(search.Excludes) {}

  std::vector<TFileRec> Run() && {
    for (const Ref<ICZFileSetPattern>& pattern : FSearch.Includes) {
      if (!pattern->GetExpandedItem()) continue;
      const TInclusion inclusion(*pattern);
      const String& place = inclusion.Root.empty() ? u"/" : inclusion.Root;
      // The base and a pattern's anchored folder are entered as the system resolves their names, and the folders below
      // through the one that listed them, never through a link.
      std::optional<Os::TListedFolder> start;
      try {
        start.emplace(Os::IncludeTrailingPathDelimiter(FSearch.BaseDirectory) + place.substr(1));
      } catch (const Os::EOSError&) {
        continue;
      }
      Walk(inclusion, *start, place);
    }
    return std::move(FFound);
  }

 private:
  void Walk(const TInclusion& inclusion, const Os::TListedFolder& listed, const String& place) {
    if (FSearch.IsStopRequested()) return;
    // The folder as the paths of its entries begin.
    const String folder = Os::IncludeTrailingPathDelimiter(Os::NormalizeSeparators(listed.Path()));
    const bool takesPart = inclusion.TakesFrom(place);
    const auto isCandidate = [&](StringView name) {
      return takesPart && Os::MatchesSearchMask(name, inclusion.Mask) && !TrimmedView(name).empty() &&
             !FExclusions.HasFile(place, name) && !FListed.contains(folder + name);
    };

    std::vector<Os::TFolderEntry> entries;
    try {
      // A pattern that names one file of one folder asks for that file alone, so that a list of many thousand names
      // in a folder of as many files costs each name one look-up.
      if (!inclusion.Descends() && !Os::HasWildcards(inclusion.Mask)) {
        entries = listed.List(inclusion.Mask);
      } else {
        entries = listed.List([&](StringView name, bool mayBeFolder) {
          return (mayBeFolder && inclusion.Descends()) || isCandidate(name);
        });
      }
    } catch (const Os::EOSError&) {
      return;
    }

    for (const Os::TFolderEntry& entry : entries) {
      if (FSearch.IsStopRequested()) return;
      if (inclusion.Takes(entry.Status) && isCandidate(entry.Name)) Offer(entry);
    }
    for (const Os::TFolderEntry& entry : entries) {
      if (!inclusion.Descends() || !MayEnter(entry)) continue;
      const String inner = place + entry.Name + u"/";
      if (FExclusions.HasFolder(inner)) continue;
      // A folder that cannot be listed, or that is no real folder now, gives nothing.
      std::optional<Os::TListedFolder> below;
      try {
        below.emplace(listed.Enter(entry));
      } catch (const Os::EOSError&) {
        continue;
      }
      Walk(inclusion, *below, inner);
    }
  }

  bool MayEnter(const Os::TFolderEntry& entry) const {
    constexpr Os::TFileAttributes hiddenOrSystem{Os::TFileAttribute::Hidden, Os::TFileAttribute::System};
    return entry.IsRealFolder() &&
           (FSearch.RecurseHiddenSystem || Os::GetFileAttributes(entry, hiddenOrSystem).IsEmpty());
  }

  void Offer(const Os::TFolderEntry& entry) {
    if (!std::ranges::all_of(FSearch.Filters, [&](const auto& filter) { return filter->TestMatch(entry); })) return;
    // A set's entries are copied as a tree's, so a link is listed as the link that it is, with its own time and size.
    std::optional<Os::TFileStatus> own;
    if (Os::CopiesAsLink(entry, Os::TCopyScope::Tree)) {
      try {
        own = Os::FindFileStatus(entry.Found, Os::TLinks::Keep);
      } catch (const Os::EOSError&) {
        return;  // a folder on its way is a link since it was listed
      }
    }
    const Os::TFileStatus& status = own ? *own : entry.Status;
    FFound.push_back({entry.Found, {status.Modified.Seconds}, status.Size});
    if (FSearch.Includes.size() > 1) FListed.insert(entry.Path);
  }

  const TFileSearch& FSearch;
  const TExclusions FExclusions;
  std::vector<TFileRec> FFound;
  std::unordered_set<String> FListed;
};

}  // namespace

Os::TGuardedPath TFileSearch::Guard(const Os::TWrittenPath& base, Os::TGuardedOperation operation,
                                    Os::TDepth depth) const {
  using enum Os::TDepth;
  // A pattern with an anchored folder walks that folder alone; the others walk the base.
  std::vector<String> masks;
  bool descends = depth == Tree;
  for (const Ref<ICZFileSetPattern>& pattern : Includes) {
    if (!pattern->GetExpandedItem()) continue;
    const TInclusion inclusion(*pattern);
    const Os::TDepth own = depth == Tree || inclusion.Descends() ? Tree : Folder;
    if (inclusion.Root.empty()) {
      masks.push_back(inclusion.Mask);
      descends = descends || own == Tree;
    } else {
      // The anchored folder lies below the base, and is led by what the base was written with.
      const String written = Os::IncludeTrailingPathDelimiter(base.Written()) + inclusion.Root.substr(1);
      const String below = base.Expanded().empty() || Os::EndsWithPathDelimiter(base.Expanded())
                               ? inclusion.Root.substr(1)
                               : inclusion.Root;
      Os::GuardWalk(TCZFileSetObject::Below(base, written, below), std::span(&inclusion.Mask, 1), operation, own);
    }
  }
  return Os::GuardWalk(base, masks, operation, descends ? Tree : Folder);
}

std::vector<TFileRec> TFileSearch::Run() const {
  return BaseDirectory.empty() ? std::vector<TFileRec>() : TWalker(*this).Run();
}

}  // namespace Norvik::Core
