#include "PlugIns/Subversion/Common/XPPath.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::SubversionPackage {
namespace {

using TParts = std::vector<String>;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

/// A leading separator, or a drive and ":\", which leads nowhere here but is a root of its own.
bool IsRooted(StringView path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && IsSeparator(path[2]);
}

String WithoutTrailingSeparator(StringView path) {
  while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  return String(path);
}

TParts Split(StringView path) {
  TParts parts(1);
  for (const char16_t c : path) {
    if (IsSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

/// Without "." and "..", and without empty parts but the root's. Nothing when ".." climbs above the start.
std::optional<TParts> Normalise(const TParts& parts) {
  TParts result;
  for (size_t index = 0; index < parts.size(); ++index) {
    const String& part = parts[index];
    if (part == u"..") {
      const bool onlyRoot = result.size() == 1 && (result[0].empty() || IsRooted(result[0] + u"/"));
      if (result.empty() || onlyRoot) return std::nullopt;
      result.pop_back();
    } else if (part != u"." && (index == 0 || !part.empty())) {
      result.push_back(part);
    }
  }
  return result;
}

String JoinParts(const TParts& parts) {
  if (parts.size() == 1 && parts[0].empty()) return u"/";
  return Join(std::span(parts), u"/");
}

}  // namespace

void TXPPath::SetBasePath(StringView folder) {
  const String base = WithoutTrailingSeparator(Trim(folder));
  if (base.empty()) {
    FBase = {String()};
    return;
  }
  if (!IsRooted(base + u"/") && !StartsWithMeta(base)) {
    throw EXPPath(Format(u"TXPPath.SetBasePath(%s): non-root path", String(folder)));
  }
  std::optional<TParts> parts = Normalise(Split(base));
  if (!parts) throw EXPPath(Format(u"TXPPath.SetBasePath(%s): invalid argument", String(folder)));
  FBase = std::move(*parts);
}

String TXPPath::GetBasePath() const {
  const String base = JoinParts(FBase);
  return base.ends_with(u'/') ? base : base + u"/";
}

std::optional<String> TXPPath::AbsolutePath(StringView path) const {
  if (path.empty()) return JoinParts(FBase);
  TParts parts = Split(path);
  if (!IsRooted(path)) parts.insert(parts.begin(), FBase.begin(), FBase.end());
  const std::optional<TParts> normal = Normalise(parts);
  if (!normal) return std::nullopt;
  return JoinParts(*normal);
}

std::optional<String> TXPPath::RelativePath(StringView path) const {
  const String trimmed = Trim(path);
  if (!IsRooted(trimmed) && !StartsWithMeta(trimmed)) return std::nullopt;
  const std::optional<TParts> parts = Normalise(Split(WithoutTrailingSeparator(trimmed)));
  if (!parts) return std::nullopt;
  size_t matched = 0;
  while (matched < FBase.size() && matched < parts->size() && FBase[matched] == (*parts)[matched]) ++matched;
  if (matched == 0) return JoinParts(*parts);
  TParts result(FBase.size() - matched, u"..");
  result.insert(result.end(), parts->begin() + static_cast<ptrdiff_t>(matched), parts->end());
  return Join(std::span(result), u"/");
}

}  // namespace Norvik::SubversionPackage
