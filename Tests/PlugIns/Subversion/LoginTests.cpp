/*
 * Runs checkouts and other commands against a real svnserve that asks for a login, and searches
 * logs, project files and the saved options for the password. The fixture starts the server on a
 * free port, and WithServer puts its URL into the outline as %Server%. The searches look for "p
 * w", the start of the password, so a partly masked one is found as well.
 */
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/OwnPath.h"

namespace Norvik::SubversionPackage {
namespace {

/// svnserve serves the repository on 127.0.0.1 to bob, whose password has a blank and a quote: %Server% is its URL.
class Login : public TSubversionTest {
 protected:
  // The base class creates the repository first, as its conf files are overwritten here. With
  // anon-access set to none, even a checkout needs the login.
  void SetUp() override {
    TSubversionTest::SetUp();
    WriteTestFile(u"repo/conf/svnserve.conf",
                  "[general]\nanon-access = none\nauth-access = write\npassword-db = passwd\n");
    WriteTestFile(u"repo/conf/passwd", "[users]\nbob = p w\"x\n");
    // Once svnserve has gone into the background, it listens. Another process may take the free port first.
    for (int attempt = 0; attempt < 5 && FServer.empty(); ++attempt) {
      // Binding to port 0 lets the system pick a free port, which is released again when python
      // ends. The output closes with a newline, which has to go before the port is used.
      std::string port =
          Sh("python3 -c 'import socket; s = socket.socket(); s.bind((\"127.0.0.1\", 0)); print(s.getsockname()[1])'");
      port.pop_back();
      // The status is examined here, so a port taken in the meantime leads to another attempt.
      // FServer stays empty until one succeeds.
      if (Shell("svnserve -d -r repo --listen-host 127.0.0.1 --listen-port " + port + " --pid-file $PWD/svnserve.pid")
              .Status == 0)
        FServer = u"svn://127.0.0.1:" + FromUtf8(port);
    }
    ASSERT_FALSE(FServer.empty());
  }
  void TearDown() override {
    // The pid file is missing if the server never started, and then there is nothing to stop.
    if (TestPathExists(u"svnserve.pid")) Sh("kill $(cat svnserve.pid)");
  }

  String WithServer(StringView outline) const { return u"var Server = " + FServer + u"\n" + outline; }

  String FServer;
};

// Inside the quoted value a doubled quote stands for one, so the password reads p w"x. NoAuthCache
// keeps svn from storing the login, with which a later command could succeed.
constexpr StringView Bob = uR"(UserName=bob Password="p w""x" NoAuthCache=true)";

TEST_F(Login, BobChecksOutAndHisPasswordIsInNoLogLine) {
  const String checkout = u"svn.checkout Source=%Server% Destination=wc1 WorkFolder=%TestFolder% " + Bob;
  TTestRun run(WithServer(checkout));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Subversion checkout successful"));
  EXPECT_THAT(run.LogText(), Not(HasText(u"p w")));
  // The project holds the password as a property, so both file formats are written out and
  // searched too.
  for (const StringView file : {u"p.czp8", u"p.czx8"}) {
    TProjectWriterFactory::CreateWriter(TestPath(file))->WriteToFile(*run.Project(), OwnPath(TestPath(file)));
    EXPECT_THAT(ReadTestFile(file), Not(testing::HasSubstr("p w")));
  }
  const String generic =
      uR"(svn.generic SubVersionCommand=checkout CommandLine="%Server% wc2 --no-auth-cache --non-interactive" )"
      uR"(WorkFolder=%TestFolder% UserName=bob Password="p w""x")";
  EXPECT_THAT(Succeeds(WithServer(generic)), Not(Contains(HasText(u"p w"))));
  EXPECT_TRUE(TestPathExists(u"wc1/.svn") && TestPathExists(u"wc2/.svn"));

  // Failures log the command line, and Delete its own.
  const String failures[] = {
      u"svn.checkout Source=%Server%/none Destination=wc3 WorkFolder=%TestFolder% " + Bob,
      u"svn.checkout Source=%Server%/none WorkFolder=%TestFolder% ExtraCommandLineArgs=\"--password=p w\"\"x\"",
      uR"(svn.delete Path=%Server%/none Comment=gone WorkFolder=%TestFolder% UserName=bob Password="p w""x")",
  };
  // The second outline passes the password in ExtraCommandLineArgs instead of the Password
  // property, and must be masked all the same. Debug logging may not bring it back.
  for (const bool debugging : {false, true}) {
    SetOption(u"SubversionDebugLogging", debugging);
    for (const String& outline : failures) {
      TTestRun failing(WithServer(outline));
      EXPECT_FALSE(failing.Build());
      EXPECT_THAT(failing.LogText(), HasText(u"--password [suppressed]")) << ToUtf8(outline);
      EXPECT_THAT(failing.LogText(), Not(HasText(u"p w"))) << failing;
    }
  }
}

TEST_F(Login, TheOptionsGiveTheDefaultLoginAndKeepItsPasswordEnciphered) {
  SetOption(u"DefaultUser", u"bob");
  SetOption(u"DefaultPassword", u"p w\"x");
  // The outline names no user, and the server refuses anonymous access, so success shows that the
  // defaults were used.
  EXPECT_THAT(
      Succeeds(WithServer(u"svn.checkout Source=%Server% Destination=wc WorkFolder=%TestFolder% NoAuthCache=true")),
      Contains(u"Subversion checkout successful"));
  // The options have to be saved before the ini file can be read. Finding the DefaultPwd key there
  // proves that the password was written, if not in plain text.
  OptionsList()->SaveOptions();
  EXPECT_THAT(ReadTestFile(Os::GetProductIniFileName()),
              testing::AllOf(testing::HasSubstr("DefaultPwd="), Not(testing::HasSubstr("p w"))));
}

}  // namespace
}  // namespace Norvik::SubversionPackage
