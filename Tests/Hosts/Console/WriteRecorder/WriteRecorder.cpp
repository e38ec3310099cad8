// Preloaded into a program (LD_PRELOAD), it passes every call on and appends to the file named by
// CZ_RECORD_LOG what the program did to the files below the folder CZ_RECORD_FOLDER: each write with its offset and
// bytes, each flush, truncation, rename and removal, in the order that the calls returned. A test then plays the log
// back as a disk would after a power loss: what was flushed stays, and what was not may be lost or torn.
//
// A record is a kind letter, then "path" (and for a rename "target") as a 32-bit length and the bytes, then for a
// write a 64-bit offset, a 32-bit length and the bytes, and for a truncation a 64-bit size.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex Lock;

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/// The recorded folder with a trailing "/", or empty when nothing is recorded.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* value = getenv("CZ_RECORD_FOLDER");
    char real[PATH_MAX];
    return value && realpath(value, real) ? std::string(real) + "/" : std::string();
  }();
  return folder;
}

int LogFile() {
  static const int file = [] {
    const char* name = getenv("CZ_RECORD_LOG");
    return name ? static_cast<int>(syscall(SYS_openat, AT_FDCWD, name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
                : -1;
  }();
  return file;
}

/// A file made with O_TMPFILE has no name until it is linked, and is left out.
bool IsRecorded(const std::string& path) {
  return !Folder().empty() && path.starts_with(Folder()) && !path.ends_with(" (deleted)");
}

/// The real path of an open descriptor, or empty.
std::string PathOf(int descriptor) {
  char link[64], target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  const ssize_t length = readlink(link, target, sizeof target);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

/// A name as the system resolves it from `folder`: its folder is made real, its last part stays, since it may be a
/// link or gone.
std::string PathAt(int folder, const char* name) {
  std::string path = name;
  if (!path.starts_with('/')) {
    char current[PATH_MAX];
    path = (folder != AT_FDCWD ? PathOf(folder) : getcwd(current, sizeof current) ? current : "") + "/" + path;
  }
  const size_t slash = path.rfind('/');
  char real[PATH_MAX];
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  if (!realpath(parent.c_str(), real)) return path;
  return std::string(real) + (std::string_view(real) == "/" ? "" : "/") + path.substr(slash + 1);
}

void Append(std::string& record, const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  record.append(reinterpret_cast<const char*>(&length), sizeof length).append(text);
}

template <class Number>
void AppendNumber(std::string& record, Number number) {
  record.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void Write(const std::string& record) {
  const std::lock_guard guard(Lock);
  for (size_t done = 0; done < record.size();) {
    const long count = syscall(SYS_write, LogFile(), record.data() + done, record.size() - done);
    if (count <= 0) abort();  // a log with a hole would play back a different disk
    done += static_cast<size_t>(count);
  }
}

void RecordPath(char kind, const std::string& path, const std::string& target = {}) {
  if (!IsRecorded(path) && !IsRecorded(target)) return;
  std::string record(1, kind);
  Append(record, path);
  if (kind == 'R') Append(record, target);
  Write(record);
}

void RecordWrite(int descriptor, int64_t offset, const void* bytes, size_t count) {
  const std::string path = PathOf(descriptor);
  if (!IsRecorded(path) || count == 0) return;
  std::string record(1, 'W');
  Append(record, path);
  AppendNumber(record, offset);
  Append(record, std::string(static_cast<const char*>(bytes), count));
  Write(record);
}

void RecordTruncate(const std::string& path, int64_t size) {
  if (!IsRecorded(path)) return;
  std::string record(1, 'T');
  Append(record, path);
  AppendNumber(record, size);
  Write(record);
}

/// Where a plain write lands: at the end of a file opened to append, else at the descriptor's position.
int64_t PositionOf(int descriptor) {
  if (fcntl(descriptor, F_GETFL) & O_APPEND) return -1;
  return lseek(descriptor, 0, SEEK_CUR);
}

int Opened(int descriptor, int flags) {
  if (descriptor >= 0 && (flags & O_CREAT)) RecordPath('C', PathOf(descriptor));
  if (descriptor >= 0 && (flags & O_TRUNC)) RecordTruncate(PathOf(descriptor), 0);
  return descriptor;
}

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

#define CZ_OPEN(name)                                                                    \
  int name(const char* path, int flags, ...) {                                           \
    va_list arguments;                                                                   \
    va_start(arguments, flags);                                                          \
    const mode_t mode = ModeOf(flags, arguments);                                        \
    va_end(arguments);                                                                   \
    return Opened(Next<int(const char*, int, mode_t)>(#name)(path, flags, mode), flags); \
  }
#define CZ_OPENAT(name)                                                                               \
  int name(int folder, const char* path, int flags, ...) {                                            \
    va_list arguments;                                                                                \
    va_start(arguments, flags);                                                                       \
    const mode_t mode = ModeOf(flags, arguments);                                                     \
    va_end(arguments);                                                                                \
    return Opened(Next<int(int, const char*, int, mode_t)>(#name)(folder, path, flags, mode), flags); \
  }
CZ_OPEN(open)
CZ_OPEN(open64)
CZ_OPENAT(openat)
CZ_OPENAT(openat64)

ssize_t write(int descriptor, const void* bytes, size_t count) {
  const int64_t position = PositionOf(descriptor);
  const ssize_t written = Next<ssize_t(int, const void*, size_t)>("write")(descriptor, bytes, count);
  if (written > 0) {
    RecordWrite(descriptor, position < 0 ? lseek(descriptor, 0, SEEK_CUR) - written : position, bytes,
                static_cast<size_t>(written));
  }
  return written;
}

#define CZ_PWRITE(name)                                                                                              \
  ssize_t name(int descriptor, const void* bytes, size_t count, off_t offset) {                                      \
    const ssize_t written = Next<ssize_t(int, const void*, size_t, off_t)>(#name)(descriptor, bytes, count, offset); \
    if (written > 0) RecordWrite(descriptor, offset, bytes, static_cast<size_t>(written));                           \
    return written;                                                                                                  \
  }
CZ_PWRITE(pwrite)
CZ_PWRITE(pwrite64)

ssize_t writev(int descriptor, const iovec* parts, int count) {
  const int64_t position = PositionOf(descriptor);
  const ssize_t written = Next<ssize_t(int, const iovec*, int)>("writev")(descriptor, parts, count);
  if (written <= 0) return written;
  int64_t at = position < 0 ? lseek(descriptor, 0, SEEK_CUR) - written : position;
  for (ssize_t left = written; left > 0; ++parts) {
    const size_t part = std::min(parts->iov_len, static_cast<size_t>(left));
    RecordWrite(descriptor, at, parts->iov_base, part);
    at += static_cast<int64_t>(part);
    left -= static_cast<ssize_t>(part);
  }
  return written;
}

#define CZ_SYNC(name)                                     \
  int name(int descriptor) {                              \
    const int result = Next<int(int)>(#name)(descriptor); \
    if (result == 0) RecordPath('S', PathOf(descriptor)); \
    return result;                                        \
  }
CZ_SYNC(fsync)
CZ_SYNC(fdatasync)

#define CZ_FTRUNCATE(name)                                             \
  int name(int descriptor, off_t size) {                               \
    const int result = Next<int(int, off_t)>(#name)(descriptor, size); \
    if (result == 0) RecordTruncate(PathOf(descriptor), size);         \
    return result;                                                     \
  }
CZ_FTRUNCATE(ftruncate)
CZ_FTRUNCATE(ftruncate64)

int rename(const char* from, const char* to) { return renameat(AT_FDCWD, from, AT_FDCWD, to); }

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  return renameat2(fromFolder, from, toFolder, to, 0);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  const std::string source = PathAt(fromFolder, from), target = PathAt(toFolder, to);
  const int result =
      Next<int(int, const char*, int, const char*, unsigned int)>("renameat2")(fromFolder, from, toFolder, to, flags);
  if (result == 0) RecordPath('R', source, target);
  return result;
}

int unlink(const char* path) { return unlinkat(AT_FDCWD, path, 0); }

int unlinkat(int folder, const char* name, int flags) {
  const std::string path = PathAt(folder, name);
  const int result = Next<int(int, const char*, int)>("unlinkat")(folder, name, flags);
  if (result == 0) RecordPath('U', path);
  return result;
}

}  // extern "C"
