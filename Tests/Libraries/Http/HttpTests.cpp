/*
 * Runs the HTTP client against a real server, a Python script started as a child process for each
 * fixture, and checks the URL parser on its own. The child picks its port and prints it, and the
 * client is then built on the resulting address. Tests look at the echoed request in the response,
 * at the error code and text of a failed send, or at the log file that the server keeps in the
 * test folder. Further servers play the foreign host, the proxy and the TLS end.
 */
#include <fcntl.h>
#include <unistd.h>

#include "Libraries/Http/HttpClient.h"
#include "Libraries/Http/UrlEncoding.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Format.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Http {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using Uri::TUriFactory;

/// Server.py, which writes a line for each request into the file "seen".
class TServer {
 public:
  // Returns once the child has printed its port, so a test can send at once. Any argument, such as
  // the certificate file, switches the address to https.
  explicit TServer(std::vector<String> arguments = {}) {
    int input[2], output[2];
    // Close-on-exec keeps these ends out of other child processes. A second server that inherited
    // the write end of the first one's input would keep that input open.
    Assert(pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0);
    FLifeline = Os::THandle(input[1]);
    Os::TFile port(Os::THandle(output[0]), u"port");
    const StringView scheme = arguments.empty() ? u"http" : u"https";
    arguments.insert(arguments.begin(), SourcePath(u"Tests/Libraries/Http/Server.py"));
    {
      // These handles close the parent's copies of the child's ends when the block is left. If the
      // parent kept output[1], the read below would never see the end of the pipe when the child
      // dies early.
      const Os::THandle childInput(input[0]), childOutput(output[1]);
      Os::TChildProcess({.Program = u"python3",
                         .Arguments = arguments,
                         .StartFolder = TestFolder(),
                         .Input = input[0],
                         .Output = output[1]});
    }
    TBytes line;
    // Reads byte by byte and stops at the line break, because the child keeps its output open and
    // waiting for the end would hang.
    for (char c; port.Read({&c, 1}) == 1 && c != '\n';) line += c;
    Url = scheme + u"://127.0.0.1:" + FromUtf8(line);
  }

  String Url;

 private:
  // The write end of the child's input. Closing it together with this object gives the child an
  // end of input.
  Os::THandle FLifeline;
};

class HttpClient : public testing::Test {
 protected:
  HttpClient() {
    // Proxy settings of the surrounding environment would send the requests elsewhere. The removal
    // is repeated until it reports that nothing was left.
    for (const StringView name : {u"http_proxy", u"https_proxy", u"no_proxy"}) {
      while (Os::RemoveEnvironmentVariable(name)) continue;
    }
  }

  Ref<TRequest> Request(StringView resource) { return Client->CreateRequest(resource); }
  Ref<TRequest> Redirect(int status, StringView to) {
    return Request(Format(u"/redirect?status=%d&to=%s", status, UrlEncode(to)));
  }

  /// The code and the message of a send that fails.
  String Failure(TRequest& request, const Os::TCancellationToken* token = nullptr) {
    try {
      Client->Send(request, token);
    } catch (const EHttpClientException& error) {
      return Format(u"%d %s", error.ErrorCode, error.Message());
    }
    // A send that unexpectedly succeeds shows up as a text that matches no expected error.
    return u"(sent)";
  }

  // The server must be declared before the client, whose initialiser reads its address.
  TServer Server;
  Ref<THttpClient> Client{New<THttpClient>(Server.Url)};
};

TEST(Uri, ParsesAndComposes) {
  // Only the first separator counts in each part: the password keeps its colon, the value YQ== its
  // equals signs, and the fragment its second hash.
  const auto full = TUriFactory::Parse(u"https://u:p:q@h:8443/a/b?t=YQ==&n=/a?b&y=#f#g");
  EXPECT_EQ(std::tie(full->Password, full->Host, full->Port, full->Path, full->Fragment),
            std::tuple(u"p:q", u"h", 8443, u"a/b", u"f#g"));
  EXPECT_EQ(full->QueryParams, (std::vector<Uri::TQueryParam>{{u"t", u"YQ=="}, {u"n", u"/a?b"}, {u"y", u""}}));
  EXPECT_EQ(full->ToString(), full->Original);

  // A port is dropped when it is the default of its scheme, as 21 is for ftp, and kept otherwise.
  // Drive and share paths turn into file addresses and back into the same local path.
  const struct {
    StringView Text, Composed, LocalPath;
  } cases[] = {
      {u"HTTP://h:8080", u"http://h:8080", u"/"},
      {u"http://[::1]:81/x", u"http://[::1]:81/x", u"/x"},
      {u"ftp://h:21/x", u"ftp://h/x", u"/x"},
      {u"mailto:a@b?c", u"mailto:a@b?c", u"/a@b?c"},
      {u"file:///srv/a", u"file:///srv/a", u"/srv/a"},
      {u"C:\\a\\b", u"file:///C:/a/b", u"C:\\a\\b"},
      {u"\\\\host\\share\\f", u"file://host/share/f", u"\\\\host\\share\\f"},
  };
  for (const auto& [text, composed, localPath] : cases) {
    EXPECT_EQ(TUriFactory::Parse(text)->ToString(), composed);
    EXPECT_EQ(TUriFactory::Parse(text)->GetLocalPath(), localPath);
  }
  EXPECT_RAISES(Exception, full->SetBaseUriString(u"http://h:/"),
                u"Invalid baseuri : Invalid url, found : but no port");
}

TEST(HttpLibrary, DoesNotLoadCurlBeforeASend) {
  // ldd lists what the loader brings in at start, so a library opened later at run time does not
  // appear.
  EXPECT_THAT(Shell("ldd '" + ToUtf8(BinaryPath(u"czcmd")) + "'").Output,
              AllOf(HasSubstr("libNorvik.Core"), Not(HasSubstr("libcurl"))));
}

TEST_F(HttpClient, PutsParametersIntoTheTargetOrTheBody) {
  // The placeholder matches in either case. A slash inside the value becomes %2F so that it cannot
  // split the path, a blank becomes %20 in the path but + in the query, and /../ is sent as it
  // stands.
  EXPECT_THAT(Client->Get(Request(u"/i/{ID}/../é?q=a%20b%FF")->AddUrlSegement(u"id", u"a/b c"))->GetResponse(),
              AllOf(BeginsWith(u"GET /i/a%2Fb%20c/../%C3%A9?q=a+b%FF\n"), HasText(u"User-Agent: Norvik.HttpClient"),
                    Not(HasText(u"Accept"))));
  // A POST without a body moves its query into a form body. With a body of its own, as below, the
  // query stays in the target.
  EXPECT_THAT(Client->Post(*Request(u"/p?v=1"))->GetResponse(),
              AllOf(BeginsWith(u"POST /p\n"), HasText(u"application/x-www-form-urlencoded; charset=utf-8"),
                    HasText(u"\n\nv=1")));
  EXPECT_THAT(Client->Post(Request(u"/p?v=1")->WithBody(u"text"))->GetResponse(), BeginsWith(u"POST /p?v=1\n"));

  // A file turns the request into a multipart form that carries the query parameter as a field.
  // The quote in its name is escaped, and the type follows from the extension in either case.
  const auto upload = Request(u"form?a\"=1");
  upload->WithFile(WriteTestFile(u"X.PNG", std::string("\0\xFF", 2)));
  EXPECT_EQ(Client->Post(*upload)->GetResponse(),
            uR"((54, [('a%22', None, b'1'), ('X.PNG', 'image/png', b'\x00\xff')]))");
}

TEST_F(HttpClient, RefusesAForgedHeaderBeforeSending) {
  EXPECT_EQ(Failure(Request(u"/")->WithHeader(u"X", u"a\r\nEvil: 1")), u"12153 Invalid header");
  EXPECT_FALSE(TestPathExists(u"seen"));
}

TEST_F(HttpClient, LogsInOnlyWhenChallengedAndOnlyAtItsOwnHost) {
  EXPECT_EQ(Client->Get(*Request(u"/login"))->GetErrorMessage(), u"Unauthorized");
  Client->AuthType = THttpAuthType::Basic;
  Client->UserName = u"user";
  Client->Password = u"secret";
  // Empties the log, so that it holds only the two sends of the next call: one without credentials
  // and, after the challenge, one with them. The body has to be sent both times.
  WriteTestFile(u"seen");
  EXPECT_THAT(Client->Put(Request(u"/login")->WithBody(u"text"))->GetResponse(), BeginsWith(u"PUT /login"));
  EXPECT_EQ(ReadTestFile(u"seen"), "PUT /login - text\nPUT /login Basic dXNlcjpzZWNyZXQ= text\n");

  // The other server differs from the first only in its port, and still the redirected request
  // must arrive there without the credentials.
  const TServer other;
  EXPECT_EQ(Client->Get(*Redirect(302, other.Url + u"/login"))->StatusCode, 401);
  Client->Password = u"wrong";
  EXPECT_EQ(Failure(*Request(u"/login")), u"12015 Login failure.");
}

TEST_F(HttpClient, UsesANamedProxyUnlessItIsBypassed) {
  const TServer proxy;
  Client->ProxyUrl = proxy.Url;
  Client->ProxyUserName = u"user";
  Client->ProxyPassword = u"secret";
  // A request line with the full address shows that the proxy received it; a direct request, as
  // after the bypass, names only the path.
  EXPECT_THAT(Client->Get(*Request(u"/x"))->GetResponse(),
              AllOf(BeginsWith(u"GET " + Server.Url + u"/x"), HasText(u"Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=")));
  Client->ProxyBypass = u"elsewhere;127.0.0.1";
  EXPECT_THAT(Client->Get(*Request(u"/x"))->GetResponse(), BeginsWith(u"GET /x"));
}

TEST_F(HttpClient, FollowsRedirects) {
  // PUT keeps its method and body for both codes, whereas a POST answered with 302 goes on as a
  // GET without its body.
  for (const int status : {302, 307}) {
    EXPECT_THAT(Client->Put(Redirect(status, u"/to")->WithBody(u"text"))->GetResponse(),
                AllOf(BeginsWith(u"PUT /to"), HasText(u"\n\ntext")));
  }
  EXPECT_THAT(Client->Post(Redirect(302, u"/to")->WithBody(u"text"))->GetResponse(),
              AllOf(BeginsWith(u"GET /to"), Not(HasText(u"text"))));
  EXPECT_EQ(Client->Get(Redirect(302, u"/to")->WillNotFollowRedirects())->GetResponse(), u"moved");
  EXPECT_EQ(Failure(*Redirect(302, u"file:///etc/hostname")), u"12156 Redirect failed.");
  EXPECT_EQ(Failure(*Request(u"/redirect?status=302")), u"12156 Redirect failed.");
}

TEST_F(HttpClient, TrustsACertificateAndADowngradeOnlyWhenAllowed) {
  // Makes a self-signed certificate and joins key and certificate in one file for the server.
  Shell(
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=test -keyout k -out c; cat k c "
      ">pem");
  const TServer secure({u"pem"});
  Client->SetBaseUri(secure.Url);
  // The same request is sent three times, and each permission lifts one refusal: first the
  // certificate, then the step from https to http.
  const auto request = Redirect(302, Server.Url + u"/plain");
  EXPECT_THAT(Failure(*request), BeginsWith(u"12175"));
  Client->AllowSelfSignedCertificates = true;
  EXPECT_THAT(Failure(*request), BeginsWith(u"12156"));
  request->AllowHttpDowngrade = true;
  EXPECT_THAT(Client->Send(*request)->GetResponse(), BeginsWith(u"GET /plain"));
}

TEST_F(HttpClient, AFailedSendKeepsTheEarlierFileAndTheClient) {
  const String file = WriteTestFile(u"out/file", "earlier");
  const auto drip = Request(u"/drip");
  drip->WillSaveAsFile(OwnPath(file));

  const auto token = New<Os::TCancellationToken>();
  std::jthread interrupter([&] {
    // A log with content proves that the first send has reached the server. Only then is the
    // second send certain to meet a busy client, and the token is cancelled after that check so
    // that the first send is still running.
    Shell("until [ -s seen ]; do sleep 0.01; done");
    EXPECT_RAISES(Exception, Client->Send(*drip), u"A request is in progress.. winhttp is not reentrant!");
    token->Cancel();
  });
  EXPECT_EQ(Failure(*drip, token), u"12017 Request cancelled");
  drip->Timeouts.Response = 100;
  EXPECT_EQ(Failure(*drip), u"12002 Timed out: Timeout.");
  // The file holds the four bytes of data, so a limit of 3 refuses it and the limit of 4 below
  // just admits it.
  Client->MaxResponseSize = 3;
  EXPECT_THAT(Failure(Request(u"/file")->WillSaveAsFile(OwnPath(file))), BeginsWith(u"1 Response size"));
  // The failed sends must leave the earlier content in place and no partial file beside it.
  EXPECT_EQ(Shell("ls -A out; cat out/file").Output, "file\nearlier");

  Client->MaxResponseSize = 4;
  const auto response = Client->Get(Request(u"/file")->WillSaveAsFile(OwnPath(file)));
  response->SaveTo(OwnPath(u"copy"));
  EXPECT_EQ(ReadTestFile(u"copy/x y.txt"), "data");
  EXPECT_EQ(response->Headers.GetValue(u"delete-marker"), u"1");

  // The client is still usable after its failures, and a port without a listener gives a
  // connection error.
  Client->SetBaseUri(u"http://127.0.0.1:1");
  EXPECT_EQ(Failure(*Request(u"/")), u"12029 Cannot connect.");
}

}  // namespace
}  // namespace Norvik::Http
