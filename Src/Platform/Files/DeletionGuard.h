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
//    leads; below any other folder the path is judged as the same path written out, by rules 1 to 3.
//      with A = "P", cur -> "/" and L -> "/usr" in P
//      "%A%/cur/etc/hosts", "%A%/L/share/doc"          refused: "cur" and "L" on the way
//      "%A%/../cur/etc" with A = "P/build"             refused: "../cur" on the way
//      "%A%/share/doc" with A = "%B%/L", B = "P"       refused: "L" on the way, as in "%B%/L/share/doc"
//      "%A%/cur" handed to a program                   refused (`GuardHandedFolder`); as an entry, it is the link
//      "%A%/scratch/job" with scratch -> "/scratch"    allowed, while "%A%/scratch" cleaned is refused by rule 1
//      "%A%/compat/out" with compat -> "."             allowed, while "%A%/compat" cleaned is refused by rule 1
//      "P/cur/etc/hosts", written out                  the user's choice
//    A bind mount on the way is no link and is not judged so; that is left to the user.
// 5. What was judged is what the work goes through: the lead's folder is opened once, following the links in its
//    value, and judged again by its identity for rule 3; the folders on the way are entered by `EnterOnTheWay`, which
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

/// The folder that a way below a judged folder last reached, which the paths made from one judgment share, so that the
/// many files of one folder, such as those that a copy puts there, do not each enter it again: one descriptor,
/// entered and judged once, serves them all (ReachedPath.h).
struct TEnteredWay {
  std::mutex Lock;
  String Way;
  /// Where on `Way` the folders began that were entered through no link (`TGuardedPath::Found`).
  size_t ListedAt{String::npos};
  std::shared_ptr<const THandle> Folder;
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
  /// The folder that the file layer last reached below the lead, shared by the paths made from one judgment.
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

/// Enters the folder `name` of the open `folder` on the way to `path`, which `operation` was judged for, as the system
/// enters it: a link is followed, and the folder that it reaches is refused with `EGuardedPath`, which names `path`,
/// the link `shown` and where it leads, when it is "/" or one of the system's own folders directly below it, known by
/// identity; below any other, the path is what it is written out. Nothing, with `errno` set, where there is no such
/// folder. Every folder on the way below a lead is entered through this, when it is judged and when it is reached.
THandle EnterOnTheWay(int folder, const TBytes& name, TGuardedOperation operation, StringView path, StringView shown);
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
