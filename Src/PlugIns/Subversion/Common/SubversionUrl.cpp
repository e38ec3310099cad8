#include "PlugIns/Subversion/Common/SubversionUrl.h"

#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::SubversionPackage {
namespace {

constexpr StringView SvnSsh = u"svn+ssh";

bool IsTunnel(StringView protocol) { return protocol.starts_with(u"svn+"); }

bool StaysInPath(char16_t c) {
  return IsDigit(c) || IsAsciiLetter(c) || StringView(u"*-./@\\_").find(c) != StringView::npos;
}

void AppendCode(String& encoded, unsigned code) {
  encoded += u"%%";
  encoded += IntToHex(code, 2);
}

int HexDigit(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if ((c | 0x20) >= u'a' && (c | 0x20) <= u'f') return (c | 0x20) - u'a' + 10;
  return -1;
}

/// The byte of a "%%" pair at `at`, if there is one.
std::optional<unsigned char> CodeAt(StringView text, size_t at) {
  if (at + 4 > text.size() || text[at] != u'%' || text[at + 1] != u'%') return std::nullopt;
  const int high = HexDigit(text[at + 2]), low = HexDigit(text[at + 3]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

/// The length of the UTF-8 sequence that `lead` starts, or 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void TSubversionURL::SetAccessProtocol(StringView protocol) { FAccessProtocol = LowerCase(Trim(protocol)); }

void TSubversionURL::SetHost(StringView host) { FHost = Trim(host); }

bool TSubversionURL::IsValid() const {
  const bool protocol = FAccessProtocol == u"http" || FAccessProtocol == u"https" || FAccessProtocol == u"file" ||
                        FAccessProtocol == u"svn" || IsTunnel(FAccessProtocol);
  const bool host = !FHost.empty() || FAccessProtocol == u"file";
  return protocol && host && FPort < 65536;
}

bool TSubversionURL::IsDefaultPort() const {
  if (FPort == 0) return true;
  if (FAccessProtocol == u"http") return FPort == 80;
  if (FAccessProtocol == u"https") return FPort == 443;
  if (FAccessProtocol == u"svn") return FPort == 3690;
  if (FAccessProtocol == SvnSsh) return FPort == 22;
  return false;
}

String TSubversionURL::Compose(StringView path) const {
  if (FAccessProtocol == u"file") return Format(u"file:///%s", String(path));
  if (!IsDefaultPort()) return Format(u"%s://%s:%d/%s", FAccessProtocol, FHost, static_cast<int64_t>(FPort), path);
  if (!path.empty()) return Format(u"%s://%s/%s", FAccessProtocol, FHost, path);
  return Format(u"%s://%s", FAccessProtocol, FHost);
}

String TSubversionURL::GetURL() const { return IsValid() ? Compose(FPath) : String(); }

String TSubversionURL::GetConnectionString() const {
  if (!IsValid()) return {};
  const bool ssh = FAccessProtocol == SvnSsh;
  String text = Compose(ssh ? FPath : HTTPEncode(FPath, true));
  if (ssh && Contains(text, u" ")) text = u"\"" + text + u"\"";
  // A share, \\server\share, has become five slashes after "file:".
  static const TRegularExpression share(u"^file:/{5}(\\w+)/(\\w+)", RegExOptions{RegExOption::IgnoreCase});
  if (const TMatch match = share.Match(text); match.Success) {
    text = u"file://" + match.Groups()[1].Value + u"\\" + match.Groups()[2].Value +
           text.substr(static_cast<size_t>(match.Index - 1 + match.Length));
  }
  return text;
}

void TSubversionURL::SetURL(StringView text) {
  static const TRegularExpression share(u"^file://(\\w+\\\\\\w+/?.*)", RegExOptions{RegExOption::IgnoreCase});
  if (const TMatch match = share.Match(text); match.Success) {
    FAccessProtocol = u"file";
    FHost.clear();
    FPort = 0;
    FPath = u"\\\\" + HTTPDecode(match.Groups()[1].Value);
    return;
  }
  String rest = Trim(text);
  if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"')
    rest = Trim(StringView(rest).substr(1, rest.size() - 2));
  String protocol;
  if (const size_t separator = rest.find(u"://"); separator != String::npos) {
    protocol = rest.substr(0, separator);
    rest.erase(0, separator + 3);
  }
  SetAccessProtocol(protocol);
  String host, path;
  if (SameText(protocol, u"file")) {
    if (rest.starts_with(u"localhost/")) {
      host = u"localhost";
      path = rest.substr(10);
    } else {
      path = rest.starts_with(u'/') ? rest.substr(1) : rest;
    }
  } else {
    const size_t slash = rest.find(u'/');
    host = rest.substr(0, slash);
    if (slash != String::npos) path = rest.substr(slash + 1);
  }
  FPort = 0;
  if (const size_t colon = host.find(u':'); colon != String::npos) {
    FPort = static_cast<uint32_t>(std::max<int64_t>(TryStrToInt64(StringView(host).substr(colon + 1)).value_or(0), 0));
    host.erase(colon);
  }
  SetHost(host);
  FPath = FAccessProtocol == SvnSsh ? path : HTTPDecode(path);
}

String CZSVNBuildConnectionString(TSVNAccessMethod method, bool useSSHTunnel, StringView customTunnel, StringView host,
                                  int64_t port, StringView path) {
  TSubversionURL url;
  switch (method) {
    case TSVNAccessMethod::amFile: url.SetAccessProtocol(u"file"); break;
    case TSVNAccessMethod::amHttp: url.SetAccessProtocol(u"http"); break;
    case TSVNAccessMethod::amHttps: url.SetAccessProtocol(u"https"); break;
    case TSVNAccessMethod::amSvn:
      if (!customTunnel.empty()) {
        url.SetAccessProtocol(u"svn+" + customTunnel);
      } else {
        url.SetAccessProtocol(useSSHTunnel ? SvnSsh : u"svn");
      }
      break;
  }
  url.SetHost(host);
  url.SetPort(static_cast<uint32_t>(std::clamp<int64_t>(port, 0, UINT32_MAX)));
  url.SetPath(path);
  return url.GetConnectionString();
}

String HTTPEncode(StringView text, bool backSlashes) {
  String encoded;
  encoded.reserve(text.size());
  for (size_t index = 0; index < text.size(); ++index) {
    const char16_t c = text[index];
    if (StaysInPath(c)) {
      encoded += backSlashes && c == u'\\' ? u'/' : c;
    } else if (c < 0x80) {
      AppendCode(encoded, c);
    } else {
      const size_t length = c >= 0xD800 && c <= 0xDBFF && index + 1 < text.size() ? 2 : 1;
      for (const char byte : ToValidUtf8(text.substr(index, length)))
        AppendCode(encoded, static_cast<unsigned char>(byte));
      index += length - 1;
    }
  }
  return encoded;
}

String HTTPDecode(StringView text) {
  String decoded;
  decoded.reserve(text.size());
  size_t index = 0;
  while (index < text.size()) {
    const std::optional<unsigned char> lead = CodeAt(text, index);
    if (!lead) {
      decoded += text[index++];
      continue;
    }
    // A lead byte whose continuation bytes follow as pairs is one character.
    if (const size_t length = SequenceLength(*lead); length > 0) {
      TBytes bytes(1, static_cast<char>(*lead));
      for (size_t next = 1; next < length; ++next) {
        const std::optional<unsigned char> byte = CodeAt(text, index + 4 * next);
        if (!byte || (*byte & 0xC0) != 0x80) break;
        bytes += static_cast<char>(*byte);
      }
      if (bytes.size() == length && IsValidUtf8(bytes)) {
        decoded += FromUtf8(bytes);
        index += 4 * length;
        continue;
      }
    }
    decoded += static_cast<char16_t>(*lead);
    index += 4;
  }
  return decoded;
}

bool CZStringContainsVariable(StringView text) {
  static const TRegularExpression variable(u"%[^%]+%", RegExOptions{RegExOption::IgnoreCase});
  return variable.IsMatch(text);
}

bool CZIsValidURL(StringView text) {
  static const TRegularExpression url(u"\\A(https?|ftp|file)://([-a-z0-9+&@#/%?=~_|!:,.;]+[./])+([a-z]+){1}\\Z",
                                      RegExOptions{RegExOption::IgnoreCase});
  return url.IsMatch(text);
}

}  // namespace Norvik::SubversionPackage
