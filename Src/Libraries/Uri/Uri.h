#pragma once

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Uri {

struct TQueryParam {
  String Name;
  String Value;

  bool operator==(const TQueryParam&) const = default;
};

/// A URI in parts. Each is held as it was written: nothing is ever percent-decoded or encoded.
class TUriImpl final : public TWeakReferencedObject {
 public:
  /// The text that was parsed; a Windows path as its "file" URI.
  String Original;
  String Scheme;
  /// Whether "//" follows the scheme. Without it, all the rest is the path.
  bool HasAuthority{false};
  String Username;
  String Password;
  /// An IPv6 address keeps its brackets.
  String Host;
  /// When parsed: the one given, else the scheme's default, else -1.
  int Port{0};
  /// Without its leading "/".
  String Path;
  std::vector<TQueryParam> QueryParams;
  String Fragment;

  /// 80 for "http" and 443 for "https", spelled exactly so; otherwise -1.
  static int GetDefaultPortForScheme(StringView scheme);

  bool IsEmpty() const { return Scheme.empty(); }
  bool IsFile() const { return Scheme == u"file"; }
  bool IsUnc() const { return IsFile() && !Host.empty(); }

  /// The composed forms write a port for HTTP and HTTPS only.
  String GetAbsoluteUri() const;
  String ToString() const { return GetAbsoluteUri(); }
  /// Scheme, host and port.
  String GetBaseUriString() const;
  String GetAbsolutePath() const { return u"/" + Path; }
  String GetQueryString() const;
  /// With the fragment.
  String GetPathAndQuery() const;
  /// A drive or share path has backslashes.
  String GetLocalPath() const;

  void SetQueryString(StringView text);
  /// These two raise, and change nothing, when the text does not parse. The path has no leading "/".
  void SetBaseUriString(StringView text);
  void SetPathAndQuery(StringView text);
};
using IUri = TUriImpl;

struct TUriFactory {
  /// Also takes a Windows drive or share path. Raises on any fault.
  static Ref<IUri> Parse(StringView text);
  /// These two trim the text, and give null on a fault.
  static Ref<IUri> TryParse(StringView text);
  static Ref<IUri> TryParseWithError(StringView text, String& error);
};

}  // namespace Norvik::Uri
