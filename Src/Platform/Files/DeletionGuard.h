#pragma once

// The guard, and the one kind of path that the file layer changes: every operation that writes over, renames, moves or
// removes an existing file or folder (FileOperations.h, File.h, FileStream.h, TextBuilders.h, TextRewriter.h and
// `TFileWriter`) takes a `TGuardedPath`, which only the guard's functions make of a user's text, or the program itself
// for its own files under the name `TGuardedPath::Own`. So an action that passes a plain string does not compile; an
// ini file of Platform/Stores is written only when it was opened by one, and one opened by a plain name is a
// `TIniReader`, which reads.
//
// The guard stands before every operation that removes or replaces what a user did not name file by file, every
// destination that receives files that may replace others, every folder handed to a program, and every action that
// hands on what a mask, folder or file gives, to a loop's children or a variable. It refuses, before anything is
// changed or handed on, with `EGuardedPath` ("Operation not permitted") and what to write instead, by these rules,
// which the Guide (Docs/Guide.md, "Deleting") lists in the same order:
//
// 1. A kept folder is not removed, emptied, moved or purged: "/", a folder directly below it, the user's home (`HOME`,
//    and the passwd entry's home), and the folder of a running project or one above it (`TProtectedProjectFolder`),
//    known after "." and ".." are collapsed by text and the links before its last name are followed (with
//    `TLinks::Follow` a link at its end too), and by identity, so that a bind mount of one is kept too.
//      "/usr", "/tmp/../usr", "L/etc" with L -> "/"   refused
//      "P/." in the project's folder P                 refused: "it is the project's own folder"
//      "P/build", "/tmp/x"                             allowed
// 2. A mask that takes every name ("*", "*.*", "**", "?*": only "*", "?" and ".") takes its folder, which rule 1
//    judges; so does a search or walk that descends or purges, which is kept from the system's folders and the homes.
//      "/etc/*.*", "/etc/**"                           refused
//      "/etc/*.conf", "P/**/*.o"                       allowed
// 3. A lead that aims at nothing is refused: the references that the path as the user wrote it starts with, after any
//    separators, blanks and quotes, up to its first other literal character, give nothing of a name, or name "/" by
//    text (once blanks, repeated separators, "." and ".." are taken away and a relative value is put after the
//    current folder) or by identity ("/proc/self/root", a link to "/"), also once quotes are taken away; and whatever
//    follows them, or a separator after references that give nothing, or nothing at all, leaves the path aiming at the
//    root or at nothing. References that give nothing before a relative word leave the relative path that it is,
//    judged after the folder in which the build started; one that starts with "." or ".." climbs, and is refused. The
//    levels are judged one by one: a value that such a reference gave and that was itself written starting with
//    references is judged by its own lead, and a piece that a step cut out of a value by the lead of its place there
//    (TracedText.h keeps the record at a linear cost).
//      with Out = ""
//      "%Out%/usr", "/%Out%/usr"                       refused: they aim at "/usr"
//      "%Out%usr"                                      the relative "usr": refused only in a build started in "/"
//      "%Out%.."                                       refused: it climbs
//      "%A%/usr" with A = "/.", "/..", " /." or LF     refused
//      "%D%/hosts" with D = "%Out%/etc"                refused: D's own lead
//      "%A%/share" with A = "/usr"                     allowed
// 4. A link on the way below a lead is judged as a value that names what it reaches, wherever the way goes: after a
//    ".." that climbs out of the lead's folder, in the text of a lead's own value after its references, after a
//    missing folder that the way climbs again, and as the last name of a folder handed to a program. One that
//    reaches "/" or one of the system's own folders directly below it (`SystemFolders`, known by identity, so that
//    "/bin" on a merged system stands for "/usr/bin" too) refuses every change below it, naming the link and where it
//    leads; below any other folder the path is judged as the same path written out, by rules 1 to 3, so that one
//    file named through a link to a kept folder is what it is named directly, while a refusal of the kept folder
//    itself names the link and the folder that it reaches. Once a link has been followed on the way, every folder that
//    the way then enters (by a "..", or by a name from "/") is judged by identity as a link to it would be: "/" or one
//    of the system's own folders refuses every change below it, naming the link and the ".."; everywhere else the path
//    goes on as the system resolves it. A link in the lead's own value counts too, since a ".." after it climbs out of
//    what the link reached, not out of what the text names.
//      with A = "P", cur -> "/" and L -> "/usr" in P
//      "%A%/cur/etc/hosts", "%A%/L/share/doc"          refused: "cur" and "L" on the way
//      "%A%/../cur/etc" with A = "P/build"             refused: "../cur" on the way
//      "%A%/share/doc" with A = "%B%/L", B = "P"       refused: "L" on the way, as in "%B%/L/share/doc"
//      "%A%/cur" handed to a program                   refused (`GuardHandedFolder`); as an entry, it is the link
//      "%A%/scratch/job" with scratch -> "/scratch"    allowed, while "%A%/scratch" cleaned is refused by rule 1
//      "%A%/compat/out" with compat -> "."             allowed, while "%A%/compat" cleaned is refused by rule 1
//      "%A%/home/f.txt" with home -> the user's home   allowed, as "$HOME/f.txt"; "%A%/home/*" is refused by rule 1
//      "%A%/scratch/../etc/hosts" with scratch -> "/tmp"
//                                                      refused: "scratch/.." climbs into "/" after the link
//      "%A%/scratch/job/../out" with scratch -> "/tmp" allowed: it stays below "/tmp"
//      "P/cur/etc/hosts", written out                  the user's choice
//    A bind mount on the way is no link and is not judged so; that is left to the user.
// 5. What was judged is what the work goes through: the lead's folder is opened once, following the links in its
//    value, and judged again by its identity for rule 3; the folders on the way are entered by a `TWayIn`, which
//    judges rule 4, and the work is done through the deepest folder so opened (`TGuardedPath`, ReachedPath.h), which
//    enters the rest of the way again in the same way; the file layer's own deletes and moves check rule 1 on what
//    they opened. So a link that takes a folder's place between the judgment and the work finds nothing to redirect.
//
// The doors, and the rules that each applies:
//      `GuardPath`, `GuardFileSpec`, `GuardWalk`   a path removed, renamed or moved, or whose folder is emptied: 1-5
//      `GuardDestination`                           a destination that receives files or is written: 3-5, so that
//                                                   "/usr/local/bin" written out stays the user's choice
//      `GuardHandedFolder`                          a folder that a program starts in or writes below: 3-5, its last
//                                                   name entered too
//      `GuardSource`                                what a mask, folder or file gives, handed on: 3 and 4, since
//                                                   "/etc/*.conf" written as it stands is the user's choice
//      `GuardItem`                                  an item handed on, which names no folder yet: 3

#include <memory>
#include <mutex>
#include <span>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/OwnPath.h"
#include "Platform/Files/WrittenPath.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// What the operation does to the path, which its message names. A destination receives by `Copy`, `Move`, `Rename`
/// or `Write`; what a source gives is handed on (`GuardSource`).
enum class TGuardedOperation { Delete, Clean, Move, Rename, Copy, Write, HandOn };
/// "deleted", "written" and so on, as a refusal says it.
StringView PastVerb(TGuardedOperation operation);
/// Whether an operation stays in its folder or also goes through its subfolders.
enum class TDepth { Folder, Tree };

/// A refusal: `Code()` is `EPERM`, and the message says why and what to write instead, and then "Operation not
/// permitted".
class EGuardedPath final : public EOSError {
 public:
  using EOSError::EOSError;
};

class TReachedPath;

/// A link that a way followed: as the path shows it, and the text that it holds.
struct TFollowedLink {
  String Shown;
  String Target;
};

/// A folder that the file layer holds open on the way to the entries that it reaches, so that the entries that follow
/// on the same way share it, as `cp`, `rm` and `find` hold the folders that they are in.
struct THeldFolder {
  /// Its name in the folder before it.
  TBytes Name;
  std::shared_ptr<const THandle> Folder;
  /// Whether the way followed a link into it. A listing entered no link, so an entry that it found never goes on from
  /// such a folder.
  bool IsThroughLink{false};
  /// The last link that the way followed up to here, after which the way goes on from it as a `TWayIn` goes on.
  std::optional<TFollowedLink> Link;
  /// Whether a link left the way at "/" here, after which only a way that enters each name anew judges it, so that
  /// nothing from here on is held.
  bool IsAtRoot{false};
};

/// The folders from a start to the entry that was reached last, each held open: an entry whose way passes them is
/// reached from the deepest of them on its way, and only the rest of its way is entered, so that no entry costs more
/// than the folders that are new on its way, whatever its depth.
struct THeldWay {
  /// The folder that a listing was given, by the name that the system resolved once; empty below a lead.
  String Start;
  std::shared_ptr<const THandle> StartFolder;
  std::vector<THeldFolder> Folders;
};

/// The folders that the file layer holds for the paths made from one judgment, which they share, so that the many
/// entries of one folder, such as those that a copy puts there or that a listing found there, do not each enter it
/// again: each folder is entered and judged once, and held while the entries that follow share it (ReachedPath.h).
struct TKeptFolders;

struct TEnteredWay {
  /// The last link that the way to the judged folder followed, set before the paths share it: the rest of the way is
  /// entered as the guard entered the way to it.
  std::optional<TFollowedLink> Link;
  std::mutex Lock;
  /// Below the folder that the guard opened.
  THeldWay BelowLead;
  /// Below the folder that a listing was given, for an entry that it found: one outside a lead, or one that a copy
  /// through this judgment reads.
  THeldWay Listed;
  /// The identities of the folders that the first rule keeps by their place, as the first deletion through this
  /// judgment found them, so that the many folders that one move removes do not each read "/" again.
  std::shared_ptr<const TKeptFolders> Kept;
};

/// How a judgment takes the last name of a path: as the entry that the operation acts on, which the file layer reaches
/// through the folder that holds it, or as a folder handed on to a program, which enters it as the system does, so
/// that the guard enters it too, and judges a link there as one on the way.
enum class TLastName { Entry, Folder };

/// A path that the guard judged, or that the program built for its own files. It is what the file layer's changing
/// operations take, and it is made only by the guard's functions and by `Own`.
///
/// A path that starts with a lead also holds the deepest folder on its way that the guard opened, from the lead's
/// folder down, and judged by what it opened, shared by the paths made from it, and the way below it; the file layer
/// reaches the path through that folder and never through the names above it again (`TReachedPath`), so that
/// a link which takes a folder's place after the judgment finds nothing to redirect. `Path` stays the path as the
/// expansion gave it, for messages.
class TGuardedPath {
 public:
  /// A path of the program's own files, which no reference of a user leads: its log archive, settings and stores,
  /// temporary files, drafts and response files. Only the makers of OwnPath.h give one.
  static TGuardedPath Own(const TOwnPath& path) { return TGuardedPath(path.Path()); }

  const String& Path() const { return FPath; }
  operator StringView() const { return FPath; }
  /// The path `way` below this one, such as a file that a judged folder holds or receives: the lead was judged. A way
  /// with a ".." part, which could climb out, is refused.
  TGuardedPath Below(StringView way) const;
  /// An entry that a walk or search of this path found, also one below a folder that the walk was given besides. Only
  /// the file layer's listings make a `TFoundPath`, so no text leads it elsewhere. It is reached as the listing reached
  /// it: below this path's folder as the guard judged it, and through the folders that the listing entered without a
  /// link, none of which may be a link by then; so a folder swapped for a link since the listing leads nowhere.
  TGuardedPath Found(const TFoundPath& entry) const;
  /// The entry `name` in the same folder, such as a new name, a backup or another extension; with no name, the folder.
  /// A name that holds a separator or is "..", which would lead elsewhere, is refused.
  TGuardedPath Beside(StringView name) const;
  /// The same entry, named from the root.
  TGuardedPath Absolute() const;

 private:
  explicit TGuardedPath(StringView path) : FPath(path) {}
  TGuardedPath(String path, std::shared_ptr<const THandle> lead, String way, TGuardedOperation operation,
               std::shared_ptr<TEnteredWay> entered, size_t listedAt = String::npos)
      : FPath(std::move(path)),
        FLead(std::move(lead)),
        FWay(std::move(way)),
        FOperation(operation),
        FEntered(std::move(entered)),
        FListedAt(listedAt) {}
  friend class TReachedPath;
  friend TGuardedPath JudgedAsOpened(const TWrittenPath&, const std::optional<TLeadLevel>&, TGuardedOperation,
                                     StringView, TLastName);
  friend TGuardedPath GuardPath(const TWrittenPath&, TGuardedOperation, TLinks);
  friend TGuardedPath GuardFileSpec(const TWrittenPath&, TGuardedOperation, TDepth);
  friend TGuardedPath GuardWalk(const TWrittenPath&, std::span<const String>, TGuardedOperation, TDepth);
  friend TGuardedPath GuardDestination(const TWrittenPath&, TGuardedOperation, TLastName);

  String FPath;
  /// The deepest folder of the way that the guard opened, or none for a path written out.
  std::shared_ptr<const THandle> FLead;
  /// The way from that folder to the entry, with "." and ".." taken away by text; empty for the folder itself.
  String FWay;
  /// What was judged, which decides the folders that a link on the rest of the way may not reach.
  TGuardedOperation FOperation{TGuardedOperation::Write};
  /// The folders that the file layer holds for the paths made from one judgment, which they share.
  std::shared_ptr<TEnteredWay> FEntered;
  /// For an entry that a listing found: where in `FWay`, or in `FPath` without a lead, the folders begin that the
  /// listing entered through no link, and that are entered so again (`TFoundPath::ListedAt`).
  size_t FListedAt{String::npos};
};

/// Adds the folder of a project file, and so every folder above it, to those that the first rule keeps, while it
/// lives. The core holds one for each running build, since the file layer knows nothing of projects.
class TProtectedProjectFolder {
 public:
  explicit TProtectedProjectFolder(StringView projectFile);
  ~TProtectedProjectFolder();
  TProtectedProjectFolder(const TProtectedProjectFolder&) = delete;
  TProtectedProjectFolder& operator=(const TProtectedProjectFolder&) = delete;
};

/// Whether the path is guarded by the first rule. Only a folder, or a link that leads to one, can be; `links` says
/// whether a link at the end is followed.
bool IsGuardedFolder(StringView path, TLinks links = TLinks::Keep);
/// The same for an open folder, known by its identity alone: a deletion checks what it opened, since the path may lead
/// elsewhere by then.
bool IsGuardedFolder(const THandle& folder);
/// The same for a folder whose status was read through the folder that holds it, as a deletion reached it. The folders
/// that the rule keeps by their place are asked once for all the deletions of one judgment, when there is one.
bool IsGuardedFolder(const TFileStatus& folder, TEnteredWay* judgment);
/// Whether an open folder is "/" or one of the system's own folders directly below it, by its identity, as the fourth
/// rule knows them; what cannot be known counts.
bool IsSystemFolder(const THandle& folder);
/// Whether a mask takes every name of its folder: it is empty, or has only "*", "?" and ".".
bool TakesEveryName(StringView mask);

/// Refuses the operation on the folder or entry `path`, by the first and third rules.
TGuardedPath GuardPath(const TWrittenPath& path, TGuardedOperation operation, TLinks links = TLinks::Keep);
/// Refuses a search of the folder of `spec` for its mask, such as "build/*.o", by all three rules. The folder is
/// guarded when the mask takes every name or the search goes through the subfolders. It answers the file spec.
TGuardedPath GuardFileSpec(const TWrittenPath& spec, TGuardedOperation operation, TDepth depth);
/// The same for a walk of `folder` with `masks`, such as that of a file set below its base folder. Since the walk
/// enters the folder, a link at its end is judged as one on the way, as a handed folder's is.
TGuardedPath GuardWalk(const TWrittenPath& folder, std::span<const String> masks, TGuardedOperation operation,
                       TDepth depth);
/// Refuses a destination that would receive files, or a file, by the third rule alone.
TGuardedPath GuardDestination(const TWrittenPath& destination, TGuardedOperation operation,
                              TLastName last = TLastName::Entry);

/// A folder that an action hands on to a program, to start in or to write below, as `GuardHandedFolder` judged it.
class THandedFolder {
 public:
  /// A folder of the program's own, as `TGuardedPath::Own` makes one.
  static THandedFolder Own(const TOwnPath& path) { return THandedFolder(TGuardedPath::Own(path)); }

  const TGuardedPath& Path() const { return FPath; }

 private:
  explicit THandedFolder(TGuardedPath path) : FPath(std::move(path)) {}
  friend THandedFolder GuardHandedFolder(const TWrittenPath&, TGuardedOperation);

  TGuardedPath FPath;
};

/// Refuses a folder handed on to a program as a destination is refused, its last name entered as one on the way: with
/// "cur" a link to "/etc", "%A%/cur" is refused as "%A%/cur/ssl" is. Every folder that a program starts in or is
/// given to write below comes through this.
THandedFolder GuardHandedFolder(const TWrittenPath& folder, TGuardedOperation operation = TGuardedOperation::Write);

/// Where a name that a way enters stands: in the text of the lead's own value, whose links are the value's (a lead
/// that names "/bin" names it), or on the way below the lead, where a link is judged by what it reaches.
enum class TPart { Lead, Way };

/// A way to `path`, which `operation` is judged for, entered folder by folder from an open folder as the system enters
/// it, and judged by the fourth rule as it goes. A link is followed; on the way, the folder that it reaches is refused
/// when it is "/" or one of the system's own folders directly below it, known by identity, while below any other the
/// path is what it is written out. Once a link has been followed, each folder that a ".." climbs into, or that a name
/// enters from "/" (where a link in the lead's own value led), is judged by its identity in the same way, since the
/// way goes on from what the link reached. A refusal is `EGuardedPath`, which names `path`, the link and where it
/// leads, and the ".." or the name. Every folder on the way below a lead is entered through this, when it is judged
/// and when it is reached (ReachedPath.h), so that the judgment and the work agree.
class TWayIn {
 public:
  /// From the open `folder`, which the way reached after `link`, the last link that it followed, if any.
  TWayIn(THandle folder, TGuardedOperation operation, StringView path, std::optional<TFollowedLink> link = {});
  /// The same from a folder that another holds open.
  TWayIn(int folder, TGuardedOperation operation, StringView path, std::optional<TFollowedLink> link = {});

  /// Enters `name`, a folder's name or "..", which the path shows as the way `shown`. False, with `errno` set, where
  /// there is no such folder, and the way stays where it was.
  bool Enter(const TBytes& name, StringView shown, TPart part = TPart::Way);
  /// The folder that the way reached.
  int Folder() const { return FHeld ? FHeld.Get() : FStart; }
  /// The folder that the way reached, once it entered one; the way ends.
  THandle Take() { return std::move(FHeld); }
  const std::optional<TFollowedLink>& Link() const { return FLink; }
  /// Whether the last `Enter` followed a link.
  bool EnteredThroughLink() const { return FEnteredLink; }
  /// Whether the last link left the way at "/", from which the next name is judged.
  bool IsAtRoot() const { return FIsAtRoot; }

 private:
  /// Refuses `reached`, which the way entered after its link as `how` says, when it is "/" or a system folder.
  void JudgeAfterLink(const THandle& reached, StringView shown, StringView how) const;

  int FStart;
  THandle FHeld;
  TGuardedOperation FOperation;
  StringView FPath;
  std::optional<TFollowedLink> FLink;
  /// Whether the last link reached "/", where the way now is.
  bool FIsAtRoot{false};
  bool FEnteredLink{false};
};

/// A mask, folder or file whose paths or lines an action may hand on, as `GuardSource` judged it.
class TJudgedSource {
 public:
  const String& Path() const { return FPath; }

 private:
  explicit TJudgedSource(StringView path) : FPath(path) {}
  friend TJudgedSource GuardSource(const TWrittenPath&);
  friend class TItemsJudgment;

  String FPath;
};

/// Refuses a mask, folder or file whose paths or lines an action would hand on, to a loop's children or a variable, by
/// the third and fourth rules: what such references find is never handed on, so that no child deletes "/etc/a.conf"
/// that came from "%Out%/etc/*.conf", nor what "%A%/cur/etc/*.conf" finds through cur -> "/". It answers the text to
/// search or read.
TJudgedSource GuardSource(const TWrittenPath& source);
/// The same for an item that a step hands on, such as a line of a list that a loop gives its children, by the one rule
/// that every path meets: it is refused where a lead that aims at nothing leaves it aiming at the root
/// ("%Out%/etc/hosts", "/%Out%x", "%Root%etc") or climbing ("%Out%.."); a relative word such as "%Pre%alpha" goes on,
/// as the relative path it is, and is judged again where a path is made of it. A level whose references are the
/// whole of the item gives its value plainly: an empty "%Extra%" of a list stays an empty item.
TJudgedSource GuardItem(const TWrittenPath& item);

struct TKnownIdentities;

/// The items of one list judged together, each as `GuardItem` judges it, with nothing done between them: what the
/// system says of "/", of the folder in which the build started and of each tidied value is asked once for them all.
class TItemsJudgment {
 public:
  TItemsJudgment();
  ~TItemsJudgment();
  TItemsJudgment(const TItemsJudgment&) = delete;
  TItemsJudgment& operator=(const TItemsJudgment&) = delete;

  TJudgedSource Guard(const TWrittenPath& item);

 private:
  std::unique_ptr<TKnownIdentities> FKnown;
};

}  // namespace Norvik::Os
