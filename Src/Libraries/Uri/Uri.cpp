#include "Libraries/Uri/Uri.h"

#include <algorithm>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Uri {
namespace {

/// What stands before and after the first `separator`. Without one, all of the text stands before.
std::pair<StringView, StringView> Cut(StringView text, char16_t separator) {
  const size_t position = text.find(separator);
  if (position == StringView::npos) return {text, {}};
  return {text.substr(0, position), text.substr(position + 1)};
}

bool StartsWithDrive(StringView text, char16_t separator) {
  return text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == u':' && text[2] == separator;
}

String PortSuffix(const TUriImpl& uri) {
  const int defaultPort = TUriImpl::GetDefaultPortForScheme(LowerCase(uri.Scheme));
  return defaultPort > 0 && uri.Port > 0 && uri.Port != defaultPort ? u":" + IntToStr(uri.Port) : String();
}

String QueryAndFragment(const TUriImpl& uri) {
  return (uri.QueryParams.empty() ? u"" : u"?" + uri.GetQueryString()) +
         (uri.Fragment.empty() ? u"" : u"#" + uri.Fragment);
}

StringView SchemeOf(StringView text) {
  if (text.empty()) throw EArgumentException(u"Empty uri string");
  if (!IsAsciiLetter(text.front())) throw EArgumentException(u"Uri must start with alpha character [a..z,A..Z]");
  const auto end = std::ranges::find_if_not(
      text, [](char16_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'+' || c == u'-' || c == u'.'; });
  if (end == text.end()) throw EArgumentException(u"Invalid Uri : " + text);
  if (*end != u':') throw EArgumentException(u"Non scheme characters found in scheme.");
  return {text.begin(), end};
}

void ParseAuthority(StringView authority, TUriImpl& uri) {
  if (Contains(authority, u"@")) {
    const auto [user, rest] = Cut(authority, u'@');
    std::tie(uri.Username, uri.Password) = Cut(user, u':');
    authority = rest;
  }
  if (authority.starts_with(u'[')) {
    const size_t end = authority.rfind(u']');
    if (end == StringView::npos) throw Exception(u"Missing closing ] for ipv6 address");
    uri.Host = authority.substr(0, end + 1);
    authority.remove_prefix(end + 1);
  }
  String rest(authority);
  if (const size_t colon = rest.rfind(u':'); colon != String::npos) {
    const size_t digits = std::find_if_not(rest.begin() + colon + 1, rest.end(), IsDigit) - rest.begin() - colon - 1;
    if (digits == 0) throw Exception(u"Invalid url, found : but no port");
    uri.Port = TryStrToInt(rest.substr(colon + 1, digits)).value_or(-1);
    rest.erase(colon, digits + 1);
  }
  if (uri.Host.empty()) uri.Host = rest;
  if (uri.Host.empty()) throw Exception(u"No host segment found");
}

Ref<IUri> ParseForSetter(StringView text) {
  String error;
  Ref<IUri> uri = TUriFactory::TryParseWithError(text, error);
  if (!uri) throw EArgumentOutOfRangeException(u"Invalid baseuri : " + error);
  return uri;
}

}  // namespace

int TUriImpl::GetDefaultPortForScheme(StringView scheme) {
  return scheme == u"http" ? 80 : scheme == u"https" ? 443 : -1;
}

String TUriImpl::GetAbsoluteUri() const {
  String text;
  if (!IsEmpty()) text = HasAuthority ? LowerCase(Scheme) + u"://" : Scheme + u":";
  if (!Username.empty()) text += Username + (Password.empty() ? u"" : u":" + Password) + u"@";
  text += Host + PortSuffix(*this);
  if (!Path.empty()) text += HasAuthority ? GetAbsolutePath() : Path;
  return text + QueryAndFragment(*this);
}

String TUriImpl::GetBaseUriString() const { return Scheme + u"://" + Host + PortSuffix(*this); }

String TUriImpl::GetQueryString() const {
  std::vector<String> pairs;
  for (const auto& [name, value] : QueryParams) pairs.push_back(name + u"=" + value);
  return Join(pairs, u"&");
}

String TUriImpl::GetPathAndQuery() const { return GetAbsolutePath() + QueryAndFragment(*this); }

String TUriImpl::GetLocalPath() const {
  if (IsUnc()) return ReplaceAll(u"//" + Host + u"/" + Path, u"/", u"\\");
  return IsFile() && StartsWithDrive(Path, u'/') ? ReplaceAll(Path, u"/", u"\\") : GetAbsolutePath();
}

void TUriImpl::SetQueryString(StringView text) {
  std::vector<TQueryParam> params;
  while (!text.empty()) {
    const auto [piece, rest] = Cut(text, u'&');
    const auto [name, value] = Cut(piece, u'=');
    params.push_back({String(name), String(value)});
    text = rest;
  }
  QueryParams = std::move(params);
}

void TUriImpl::SetBaseUriString(StringView text) {
  const Ref<IUri> parsed = ParseForSetter(text);
  std::tie(Scheme, Host, Port) = std::tie(parsed->Scheme, parsed->Host, parsed->Port);
}

void TUriImpl::SetPathAndQuery(StringView text) {
  const Ref<IUri> parsed = ParseForSetter(GetBaseUriString() + (text.empty() ? u"" : u"/") + text);
  std::tie(Scheme, Host, Port) = std::tie(parsed->Scheme, parsed->Host, parsed->Port);
  std::tie(Path, QueryParams, Fragment) = std::tie(parsed->Path, parsed->QueryParams, parsed->Fragment);
}

Ref<IUri> TUriFactory::Parse(StringView text) {
  if (text.starts_with(u"\\\\")) return Parse(u"file:" + ReplaceAll(text, u"\\", u"/"));
  if (StartsWithDrive(text, u'\\')) return Parse(u"file:///" + ReplaceAll(text, u"\\", u"/"));

  const auto uri = New<TUriImpl>();
  uri->Original = text;
  uri->Scheme = SchemeOf(text);
  uri->Port = -1;
  text.remove_prefix(uri->Scheme.size() + 1);
  uri->HasAuthority = text.starts_with(u"//");
  if (!uri->HasAuthority || (uri->IsFile() && text.starts_with(u"///"))) {
    uri->Path = text.substr(uri->HasAuthority ? 3 : 0);
    return uri;
  }

  const auto [beforeFragment, fragment] = Cut(text.substr(2), u'#');
  const auto [beforeQuery, query] = Cut(beforeFragment, u'?');
  const auto [authority, path] = Cut(beforeQuery, u'/');
  if (!authority.empty()) ParseAuthority(authority, *uri);
  if (uri->Port == -1) uri->Port = TUriImpl::GetDefaultPortForScheme(uri->Scheme);
  uri->Path = path;
  uri->SetQueryString(query);
  uri->Fragment = fragment;
  return uri;
}

Ref<IUri> TUriFactory::TryParse(StringView text) {
  String error;
  return TryParseWithError(text, error);
}

Ref<IUri> TUriFactory::TryParseWithError(StringView text, String& error) {
  try {
    return Parse(TrimmedView(text));
  } catch (const Exception& fault) {
    error = fault.Message();
    return nullptr;
  }
}

}  // namespace Norvik::Uri
