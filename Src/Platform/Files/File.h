#pragma once

// The bytes of files. Failures raise `EOSError`. A read-only file is refused for writing, also to root. What writes a
// file that may exist takes a `TGuardedPath` (DeletionGuard.h).

#include <cstdint>
#include <span>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

enum class TOpenMode {
  /// A regular file. A FIFO, socket or device is refused at once with `ENotRegularFile`, for it could keep the reader
  /// waiting for ever: what a build reads is never one.
  Read,
  /// Also a FIFO or device, whose reader may wait for a writer: for one that is handed a pipe on purpose.
  ReadAnyKind,
};

/// How a file is opened to be written: always by a path that the guard judged, or the program's own.
enum class TWriteMode {
  Create,         ///< empties a file that exists; to save a whole file, use `ReplaceFile`
  Append,         ///< creates a missing file
  CreatePrivate,  ///< a new file of mode 0600; fails with `EEXIST` on any entry, a link too
};

/// What `TOpenMode::Read` raises for a FIFO, socket or device, without waiting for it.
class ENotRegularFile final : public EFOpenError {
 public:
  ENotRegularFile(StringView path, StringView kind);

  /// "FIFO", "socket", "character device" or "block device".
  const String Kind;
};

/// The most that a reader which holds a whole file takes of one kind of file: far above any real file of that kind,
/// so that a huge file, or a device that never ends such as `/dev/zero`, is refused before it costs the machine its
/// memory. The bounds of the kinds are in `ReadBounds.h`.
struct TReadBound {
  int64_t Bytes;
  /// What the file is read as, for the message: "an ini file".
  StringView Kind;
};

/// What a read raises for a file beyond its bound: a regular file by its size before anything is read, and a pipe or
/// device once it has given more than the bound.
class EFileTooLarge final : public EFOpenError {
 public:
  EFileTooLarge(StringView path, TReadBound bound);

  const int64_t Bound;
};

/// An open file, without a buffer. Programs that we start do not inherit it.
class TFile {
 public:
  /// Raises `EFOpenError` or `EFCreateError`.
  TFile(StringView path, TOpenMode mode);
  TFile(const TGuardedPath& path, TWriteMode mode);
  /// `path` is for messages.
  TFile(THandle handle, StringView path) : FHandle(std::move(handle)), FPath(path) {}

  const String& Path() const { return FPath; }
  int Descriptor() const { return FHandle.Get(); }
  /// A name that opens this file anew for a library that opens files itself, while this one is open: it reaches no
  /// other that took its place since.
  String NameForLibraries() const;

  /// The number of bytes read, which is 0 only at the end.
  size_t Read(std::span<char> buffer);
  /// From the position to the end; raises `EFileTooLarge` for more than `bound`, having read no more than that.
  TBytes ReadToEnd(TReadBound bound);
  /// Writes all of them.
  void Write(TBytesView bytes);

  int64_t GetPosition() const;
  void SetPosition(int64_t position);
  int64_t GetSize() const;
  void SetSize(int64_t size);

  /// Waits until the data is on the disk.
  void Sync();
  /// Has the system begin to write what it holds of the file, without waiting, so that a large file that is written
  /// piece by piece is mostly on the disk when `Sync` comes.
  void StartWriteback();
  /// Unlike the destructor, reports a write that fails only now.
  void Close();

 private:
  /// Returns a system call's result unless it is a failure.
  int64_t Checked(int64_t result, StringView verb) const;

  THandle FHandle;
  String FPath;
};

/// The one way to hold a whole file: `mode` is `Read` or `ReadAnyKind`, and a file beyond `bound` raises
/// `EFileTooLarge`.
TBytes ReadFileBytes(StringView path, TReadBound bound, TOpenMode mode = TOpenMode::Read);

enum class TFileAccess {
  Usual,    ///< a link is followed; an old file's mode, attributes and, where permitted, owner stay
  Private,  ///< mode 0600, and a link in the file's place is itself replaced
};

/// New contents for a file, which need not exist. They are written beside it and take its place at `Commit`, so nobody
/// sees half a file, and without `Commit` nothing changes. `Commit` flushes them to the disk first, so that after a
/// power loss the file holds the old contents or the new ones. A pipe or device is written in place. The draft is
/// locked until it has its place or is gone, so that `RemoveStaleDrafts` can tell the draft of a killed writer.
class TFileReplacement {
 public:
  /// Raises `EFCreateError`.
  explicit TFileReplacement(const TGuardedPath& path, TFileAccess access = TFileAccess::Usual);
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;
  ~TFileReplacement();

  TFile& File() { return FFile; }
  void Commit();

 private:
  THandle Open(const TGuardedPath& path, TFileAccess access);

  /// The folder that holds the target and the draft, when it was reached below a lead; else both are whole paths.
  THandle FFolder;
  TBytes FTarget;
  TBytes FTemporary;  // empty when there is none
  /// Keeps the draft's lock after `FFile` is closed.
  THandle FLock;
  TFile FFile;
};

/// Removes from `folder` the drafts of replacements whose writer was killed. One that a live process writes stays, and
/// so does any other file. Never raises: what cannot be removed is left.
void RemoveStaleDrafts(StringView folder);

/// Saves a whole file through `TFileReplacement`.
void ReplaceFile(const TGuardedPath& path, TBytesView bytes, TFileAccess access = TFileAccess::Usual);

}  // namespace Norvik::Os
