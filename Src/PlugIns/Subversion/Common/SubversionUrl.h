#pragma once

// Repository URLs in two forms: the plain URL, and the connection string that actions and options store, whose path
// has each character that a URL cannot hold as "%%" and two hex digits, so that expanding the text gives svn one
// percent-encoded target.

#include "PlugIns/Subversion/Common/Repository.h"

namespace Norvik::SubversionPackage {

/// Protocol, host, port and path of a repository. Port 0 is the protocol's own.
class TSubversionURL {
 public:
  /// Empty when the URL is not valid.
  String GetURL() const;
  String GetConnectionString() const;
  /// Reads a plain URL or a connection string; the path of any protocol but "svn+ssh" is decoded.
  void SetURL(StringView text);

  const String& GetAccessProtocol() const { return FAccessProtocol; }
  /// Trimmed and lower-cased.
  void SetAccessProtocol(StringView protocol);
  const String& GetHost() const { return FHost; }
  /// Trimmed.
  void SetHost(StringView host);
  uint32_t GetPort() const { return FPort; }
  void SetPort(uint32_t port) { FPort = port; }
  const String& GetPath() const { return FPath; }
  void SetPath(StringView path) { FPath = path; }

  /// Protocol, host and port are valid: a "file" URL needs no host, and a tunnel is any "svn+" protocol.
  bool IsValid() const;

 private:
  bool IsDefaultPort() const;
  String Compose(StringView path) const;

  String FAccessProtocol;
  String FHost;
  uint32_t FPort{0};
  String FPath;
};
using ICZSubversionURL = TSubversionURL;

inline TSubversionURL CreateCZSubversionURL() { return {}; }

/// The connection string of the repository parts of the options. A custom tunnel wins over the SSH tunnel.
String CZSVNBuildConnectionString(TSVNAccessMethod method, bool useSSHTunnel, StringView customTunnel, StringView host,
                                  int64_t port, StringView path);

/// Every character but letters, digits and "*-./@\_" becomes "%%" and two hex digits, a non-ASCII one byte by byte of
/// its UTF-8 form. With `backSlashes`, "\" becomes "/".
String HTTPEncode(StringView text, bool backSlashes);
/// Reads back what `HTTPEncode` wrote. A "%%" pair that is no part of valid UTF-8 is the character of its code.
String HTTPDecode(StringView text);

/// Whether the text refers to a variable, as "%name%" does.
bool CZStringContainsVariable(StringView text);
/// Whether the whole text is a web or file URL.
bool CZIsValidURL(StringView text);

}  // namespace Norvik::SubversionPackage
