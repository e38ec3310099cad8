/*
 * Reads one line of an svn:externals definition into its URL, revision and local path, and makes a
 * relative external URL absolute. ParseLine takes the first pattern of LineForms that matches, so
 * their order decides how a line is read. Resolve is a separate step that needs the URL and the
 * root of the folder holding the definition.
 */
#include "PlugIns/Subversion/Externals/ExternalsLine.h"

#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::SubversionPackage {
namespace {

String ReplaceFirst(StringView text, char16_t what, char16_t with) {
  String replaced(text);
  if (const size_t at = replaced.find(what); at != String::npos) replaced[at] = with;
  return replaced;
}

// Digits that do not convert give -1, which ParseLine treats as no revision.
int RevisionOf(StringView digits) { return TryStrToInt(digits).value_or(-1); }

/// The forms, in the order in which they are tried: a URL with a peg revision and the local path; "-r", the
/// revision, the URL and the path; the URL and the path; and the two old forms, the path first, with or without "-r".
const std::vector<TRegularExpression>& LineForms() {
  static const auto& forms = *[] {
    const String scheme = uR"((https*|file|svn|svn\+ssh)://)";
    const String anyUrl = uR"((?<url>()" + scheme + uR"(|\.\./|\^/|/)[^\s]+))";
    const String absoluteUrl = u"(?<url>" + scheme + uR"([^\s]+))";
    // A leading "folder - " is accepted, but ParseLine does not use it.
    const String prefix = uR"(^((?<repoFolder>[^\s]+)\s+\-\s+)?)";
    const String local = uR"(\s+(?<localpath>.*)$)";
    const RegExOptions options{RegExOption::IgnoreCase, RegExOption::Compiled};
    // The peg form has to come before the plain one, whose URL would also swallow the "@12" of
    // "^/lib@12 vendor". The two old forms accept only a URL with a scheme.
    return new std::vector<TRegularExpression>{
        TRegularExpression(prefix + anyUrl + uR"(@(?<revision>\d+))" + local, options),
        TRegularExpression(prefix + uR"(-r\s*(?<revision>\d+)\s+)" + anyUrl + local, options),
        TRegularExpression(prefix + anyUrl + local, options),
        TRegularExpression(prefix + uR"((?<localpath>.*)\s+-r\s*(?<revision>\d+)\s+)" + absoluteUrl + u"$", options),
        TRegularExpression(prefix + uR"((?<localpath>.*)\s+)" + absoluteUrl + u"$", options),
    };
  }();
  return forms;
}

/// "scheme://host:port" of a URL.
String ServerOf(StringView url) {
  const size_t start = url.find(u"://");
  if (start == StringView::npos) return String(url);
  return String(url.substr(0, std::min(url.find(u'/', start + 3), url.size())));
}

/// "../" steps up from `base` at each step.
String Climb(String base, StringView relative) {
  while (relative.starts_with(u"../")) {
    relative.remove_prefix(3);
    if (const size_t slash = base.rfind(u'/'); slash != String::npos && slash > base.find(u"://") + 2)
      base.resize(slash);
  }
  return base + u"/" + relative;
}

}  // namespace

std::optional<TSVNExternalPropertyEntry> ParseLine(StringView line) {
  for (const TRegularExpression& form : LineForms()) {
    const TMatch match = form.Match(line);
    if (!match.Success) continue;
    TSVNExternalPropertyEntry external{ReplaceFirst(match.Group(u"url")->Value, u'|', u':'), -1,
                                       match.Group(u"localpath")->Value};
    if (const TGroup* revision = match.Group(u"revision"); revision && revision->Success)
      external.Revision = RevisionOf(revision->Value);
    static const TRegularExpression peg(uR"(@(\d+)$)", {RegExOption::Compiled});
    // This serves the old form without "-r", whose URL still carries its peg. In "-r 5 ^/lib@7
    // lib" the revision is 5 and "@7" stays in the URL.
    if (const TMatch pegged = peg.Match(external.Url); external.Revision == -1 && pegged.Success) {
      external.Revision = RevisionOf(pegged.Group(1)->Value);
      external.Url.resize(pegged.Index - 1);
    }
    return external;
  }
  return std::nullopt;
}

String Resolve(StringView url, const TFolderInfo& folder) {
  if (url.starts_with(u"^/")) return folder.Root + url.substr(1);
  if (url.starts_with(u"../")) return Climb(folder.Url, url);
  // This test must precede the one for "/", which "//" would also pass. It keeps only the scheme
  // and its colon from the folder.
  if (url.starts_with(u"//")) return folder.Url.substr(0, folder.Url.find(u"://") + 1) + url;
  if (url.starts_with(u"/")) return ServerOf(folder.Url) + url;
  return String(url);
}

}  // namespace Norvik::SubversionPackage
