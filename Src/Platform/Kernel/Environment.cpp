/*
 * Variables live in an ordered list, and one lock guards the process-wide copy of such a list.
 * That copy starts from a snapshot of `environ` that is taken once and stays as it is, so changes
 * made through the free functions show in `Current` but not in `Inherited`. Lookup, change and
 * removal share one search and so agree on which entry a name means.
 */
#include "Platform/Kernel/Environment.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "Platform/Kernel/Error.h"

namespace Norvik::Os {
namespace {

std::mutex blockLock;

// The caller must hold `blockLock` for as long as it uses the reference.
TEnvironment& Block() {
  static TEnvironment block = TEnvironment::Inherited();
  return block;
}

}  // namespace

std::optional<size_t> TEnvironment::PositionOf(StringView name) const {
  // The exact search covers the whole list before the looser one starts. With "path" ahead of
  // "PATH", the name "PATH" finds the second entry, while "Path" finds the first.
  auto found = std::ranges::find(FEntries, name, &TEntry::Name);
  if (found == FEntries.end()) {
    found = std::ranges::find_if(FEntries, [&](const TEntry& entry) { return SameText(entry.Name, name); });
  }
  return found == FEntries.end() ? std::nullopt : std::optional<size_t>(found - FEntries.begin());
}

std::optional<String> TEnvironment::Find(StringView name) const {
  const std::optional<size_t> position = PositionOf(name);
  return position ? std::optional(FEntries[*position].Value) : std::nullopt;
}

void TEnvironment::Set(StringView name, StringView value) {
  // The length is given because the literal would otherwise end at its null character, and names
  // that contain one would be let through.
  if (name.empty() || name.find_first_of(StringView(u"=\0", 2)) != StringView::npos) {
    throw EOSError(EINVAL, u"set the environment variable", name);
  }
  if (const std::optional<size_t> position = PositionOf(name)) {
    FEntries[*position].Value = value;
  } else {
    FEntries.push_back({String(name), String(value)});
  }
}

void TEnvironment::ApplyValues(std::span<const String> lines) {
  for (const StringView line : lines) {
    const size_t equals = line.find(u'=');
    // "A=b=c" sets A to "b=c", and "A=" sets it to an empty value. A line that starts with "=" is
    // left out here, since `Set` would throw.
    if (equals != StringView::npos && equals > 0) Set(line.substr(0, equals), line.substr(equals + 1));
  }
}

bool TEnvironment::Remove(StringView name) {
  const std::optional<size_t> position = PositionOf(name);
  if (position) FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(*position));
  return position.has_value();
}

const TEnvironment& TEnvironment::Inherited() {
  static const TEnvironment inherited = [] {
    TEnvironment result;
    for (char** entry = environ; entry && *entry; ++entry) {
      const String text = FromUtf8(*entry);
      const size_t equals = text.find(u'=');
      // Entries are added without a search, so names that differ only in case all stay.
      if (equals != 0 && equals != String::npos)
        result.FEntries.push_back({text.substr(0, equals), text.substr(equals + 1)});
    }
    return result;
  }();
  return inherited;
}

TEnvironment TEnvironment::Current() {
  const std::lock_guard guard(blockLock);
  return Block();
}

std::optional<String> FindEnvironmentVariable(StringView name) {
  const std::lock_guard guard(blockLock);
  return Block().Find(name);
}

String GetEnvironmentVariable(StringView name) { return FindEnvironmentVariable(name).value_or(u""); }

void SetEnvironmentVariable(StringView name, StringView value) {
  const std::lock_guard guard(blockLock);
  Block().Set(name, value);
}

bool RemoveEnvironmentVariable(StringView name) {
  const std::lock_guard guard(blockLock);
  return Block().Remove(name);
}

}  // namespace Norvik::Os
