/*
 * Checks how Subversion addresses are built, rendered, parsed and encoded, mostly by tables of
 * input and expected text. An address has two texts: the plain one of GetURL, and the connection
 * string, which is escaped or quoted where needed. Escapes in it carry a doubled percent sign, and
 * parsing decodes only those, so a connection string can be parsed and rendered again without
 * change.
 */
#include "PlugIns/Subversion/Common/SubversionUrl.h"
#include "Support/Test.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Testing;

// The parts reach the setters as they are, so the row with " HTTP " and " host " also shows that
// spaces are trimmed and case is lowered.
TSubversionURL Url(StringView protocol, StringView host, uint32_t port, StringView path) {
  TSubversionURL url;
  url.SetAccessProtocol(protocol);
  url.SetHost(host);
  url.SetPort(port);
  url.SetPath(path);
  return url;
}

TEST(SubversionUrl, RendersBothForms) {
  struct TCase {
    TSubversionURL Url;
    StringView Plain, Connection;
  };
  // A port is left out when it is 0 or the protocol's default: 3690 for svn and 22 for svn+ssh,
  // while svn+rsh keeps its 22. A missing host, a port above 65535 and an unsupported protocol
  // give empty text. A space is escaped for https, but makes svn+ssh quote the whole address.
  const TCase cases[] = {
      {Url(u"svn", u"server", 3690, u"repo/trunk"), u"svn://server/repo/trunk", u"svn://server/repo/trunk"},
      {Url(u"svn", u"server", 3691, u"repo/trunk"), u"svn://server:3691/repo/trunk", u"svn://server:3691/repo/trunk"},
      {Url(u"svn+ssh", u"server", 22, u"my repo"), u"svn+ssh://server/my repo", u"\"svn+ssh://server/my repo\""},
      {Url(u"svn+rsh", u"server", 22, u"r"), u"svn+rsh://server:22/r", u"svn+rsh://server:22/r"},
      {Url(u"https", u"host", 0, u"my repo"), u"https://host/my repo", u"https://host/my%%20repo"},
      {Url(u"http", u"host", 0, u""), u"http://host", u"http://host"},
      {Url(u"http", u"", 0, u"r"), u"", u""},
      {Url(u"http", u"host", 65536, u"r"), u"", u""},
      {Url(u"ftp", u"host", 0, u"r"), u"", u""},
      {Url(u"file", u"", 0, u"\\\\server\\share\\repo"), u"file:///\\\\server\\share\\repo",
       u"file://server\\share/repo"},
      {Url(u"file", u"", 0, u"/srv/rep\u00e9 a:b"), u"file:////srv/rep\u00e9 a:b",
       u"file:////srv/rep%%C3%%A9%%20a%%3Ab"},
      {Url(u" HTTP ", u" host ", 0, u"r"), u"http://host/r", u"http://host/r"},
  };
  for (const TCase& row : cases) {
    EXPECT_EQ(row.Url.GetURL(), row.Plain) << ToUtf8(row.Connection);
    EXPECT_EQ(row.Url.GetConnectionString(), row.Connection);
    // A row with an empty plain form is also the one expected to be invalid.
    EXPECT_EQ(row.Url.IsValid(), !row.Plain.empty()) << ToUtf8(row.Plain);
  }
}

TEST(SubversionUrl, ParsesWhatItRenders) {
  struct TCase {
    StringView Text, Protocol, Host;
    uint32_t Port;
    StringView Path;
  };
  // A missing or unreadable port is 0, not the protocol's default. A single %20 stays as it is,
  // and the quoted svn+ssh row keeps even its %%20, in step with rendering, which quotes there
  // instead of escaping. A share named with a backslash after the server goes into the path and
  // leaves the host empty.
  const TCase cases[] = {
      {u"svn://server:8080/repos", u"svn", u"server", 8080, u"repos"},
      {u"svn://server", u"svn", u"server", 0, u""},
      {u"svn://server:x/r", u"svn", u"server", 0, u"r"},
      {u"https://host/my%%20repo", u"https", u"host", 0, u"my repo"},
      {u"https://host/my%20repo", u"https", u"host", 0, u"my%20repo"},
      {u"\"svn+ssh://server/my%%20 repo\"", u"svn+ssh", u"server", 0, u"my%%20 repo"},
      {u"file://server\\share/repo", u"file", u"", 0, u"\\\\server\\share/repo"},
      {u"file:///C:/repo", u"file", u"", 0, u"C:/repo"},
      {u"file:////srv/rep%%C3%%A9", u"file", u"", 0, u"/srv/rep\u00e9"},
      {u"file://localhost/srv/r", u"file", u"localhost", 0, u"srv/r"},
      {u" FILE:///r ", u"file", u"", 0, u"r"},
      {u"server/r", u"", u"server", 0, u"r"},
  };
  for (const TCase& row : cases) {
    TSubversionURL url;
    url.SetURL(row.Text);
    EXPECT_EQ(url.GetAccessProtocol(), row.Protocol) << ToUtf8(row.Text);
    EXPECT_EQ(url.GetHost(), row.Host) << ToUtf8(row.Text);
    EXPECT_EQ(url.GetPort(), row.Port) << ToUtf8(row.Text);
    EXPECT_EQ(url.GetPath(), row.Path) << ToUtf8(row.Text);
  }
  // Parsing a connection string and rendering it again changes nothing.
  for (const StringView text : {u"https://host/my%%20repo", u"\"svn+ssh://server/my repo\"",
                                u"file://server\\share/repo", u"svn://server:3691/a%%25b"}) {
    TSubversionURL url;
    url.SetURL(text);
    EXPECT_EQ(url.GetConnectionString(), text);
  }
}

TEST(SubversionUrl, EncodingRoundTripsEveryCharacter) {
  // The flag decides whether a backslash becomes a slash; with false it stays.
  EXPECT_EQ(HTTPEncode(u"a b:\\c", false), u"a%%20b%%3A\\c");
  EXPECT_EQ(HTTPEncode(u"a\\c", true), u"a/c");
  // Escapes stand for UTF-8 bytes: 2, 3 and 4 for these characters, so 9 in all. The surrogate
  // pair has to be encoded as one character.
  EXPECT_EQ(HTTPEncode(u"\u00e9\u20ac\U0001F600", false), u"%%C3%%A9%%E2%%82%%AC%%F0%%9F%%98%%80");
  String every;
  // Covers the characters of one and two UTF-8 bytes except zero; the line after the loop adds one
  // of three bytes and one of four.
  for (char16_t c = 1; c < 0x800; ++c) every += c;
  every += u"\u20ac\U0001F600";
  EXPECT_EQ(HTTPDecode(HTTPEncode(every, false)), every);
  // Pairs that form no UTF-8 are the characters of their codes, and anything else stays.
  EXPECT_EQ(HTTPDecode(u"%%E9x%%C3%%%41%%zz%20"), u"\u00e9x\u00c3%A%%zz%20");
}

TEST(SubversionUrl, BuildsTheConnectionStringOfTheOptions) {
  // With the flag set, an empty tunnel name means ssh, and another name takes its place after
  // "svn+".
  EXPECT_EQ(CZSVNBuildConnectionString(TSVNAccessMethod::amSvn, false, u"", u"server", 0, u"repos"),
            u"svn://server/repos");
  EXPECT_EQ(CZSVNBuildConnectionString(TSVNAccessMethod::amSvn, true, u"", u"server", 22, u"repos"),
            u"svn+ssh://server/repos");
  EXPECT_EQ(CZSVNBuildConnectionString(TSVNAccessMethod::amSvn, true, u"rsh", u"server", 0, u"r"),
            u"svn+rsh://server/r");
  EXPECT_EQ(CZSVNBuildConnectionString(TSVNAccessMethod::amHttp, true, u"rsh", u"", 0, u"r"), u"");
  EXPECT_EQ(CZSVNBuildConnectionString(TSVNAccessMethod::amFile, false, u"", u"", 0, u"/srv/my repo"),
            u"file:////srv/my%%20repo");
}

TEST(SubversionUrl, TellsVariablesAndUrls) {
  // A variable needs a name between two percent signs, so neither an escape nor a single sign
  // counts as one.
  EXPECT_TRUE(CZStringContainsVariable(u"a%Work%b"));
  EXPECT_FALSE(CZStringContainsVariable(u"https://h/my%%20repo"));
  EXPECT_FALSE(CZStringContainsVariable(u"100%"));
  EXPECT_TRUE(CZIsValidURL(u"HTTPS://host.example/repo/trunk"));
  EXPECT_TRUE(CZIsValidURL(u"file:///srv/repo"));
  // This check is narrower than TSubversionURL::IsValid, which accepts svn.
  EXPECT_FALSE(CZIsValidURL(u"svn://host/repo"));
  EXPECT_FALSE(CZIsValidURL(u"https://host/repo/trunk1"));
  EXPECT_FALSE(CZIsValidURL(u"https://host/a b/c"));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
