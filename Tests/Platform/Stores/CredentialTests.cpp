#include "Platform/Kernel/Error.h"
#include "Platform/Rtl/BinaryText.h"
#include "Platform/Stores/CredentialErrors.h"
#include "Platform/Stores/Credentials.h"
#include "Support/ChildProcess.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using enum TCredentialPersistence;

TEST(Credentials, ReachAnotherProcessButNotTheDiskInTheClear) {
  InChildProcess([] { TCredentialManager::WriteCredential({u"App:1", u"me", u"zzzzzzzz", u"note"}, LocalMachine); });
  const std::optional<TCredential> read = TCredentialManager::ReadCredential(u"APP:1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Secret, u"zzzzzzzz");
  EXPECT_EQ(read->ToString(), u"CredentialType: 1, ApplicationName: App:1, UserName: me, Secret: *****, Comment: note");
  EXPECT_FALSE(TCredentialManager::ReadCredential(u"App:1", 2));

  const String stored = FromUtf8(ReadTestFile(u"../user/Corzelle8/Credentials.dat"));
  EXPECT_FALSE(Contains(stored, u"zzzzzzzz"));
  for (const String& field : SplitAt(stored, u':')) {
    EXPECT_LT(std::ranges::count(TryDecodeBase64(field).value_or(""), 'z'), 8);
  }
  EXPECT_EQ(Shell("stat -c %a $XDG_CONFIG_HOME/Corzelle8/*").Output, "600\n600\n");

  // What the store holds but cannot give is no missing credential: the reason is named.
  const String store = FromUtf8(Shell("printf %s \"$XDG_CONFIG_HOME\"").Output) + u"/Corzelle8/";
  const String secret = u"The secret of \"App:1\" in " + store + u"Credentials.dat cannot be ";
  WriteTestFile(u"../user/Corzelle8/Credentials.key", std::string(32, 'k'));
  EXPECT_RAISES(Exception, TCredentialManager::ReadCredential(u"App:1"),
                BeginsWith(secret + u"unsealed with the key " + store + u"Credentials.key: Cipher error: "));
  Shell("rm ../user/Corzelle8/Credentials.key");
  EXPECT_RAISES(Exception, TCredentialManager::ReadCredential(u"App:1"),
                secret + u"read: Cannot open file \"" + store + u"Credentials.key\". No such file or directory");
  EXPECT_FALSE(TCredentialManager::ReadCredential(u"App:2"));
}

TEST(Credentials, AWriteReplacesWhateverThePersistence) {
  const auto secret = [] { return TCredentialManager::ReadCredential(u"App").value_or(TCredential()).Secret; };
  TCredentialManager::WriteCredential({u"App", u"me", u"1"}, Session);
  TCredentialManager::WriteCredential({u"app", u"me", u"2"}, Enterprise);
  EXPECT_EQ(secret(), u"2");
  TCredentialManager::WriteCredential({u"App", u"me", u"3"}, Session);
  EXPECT_EQ(secret(), u"3");
  Shell("rm -r ../run/Corzelle8");
  EXPECT_EQ(secret(), u"");

  TCredentialManager::WriteCredential({u"App", u"me", String(1280, u's')}, Session);
  TCredentialManager::DeleteCredential(u"APP");
  EXPECT_THROW(TCredentialManager::DeleteCredential(u"App"), EOSError);
}

TEST(Credentials, BadOnesAreRefused) {
  const std::pair<TCredential, StringView> cases[] = {
      {{}, u"applicationName is required"},
      {{u"a"}, u"userName is required"},
      {{u"a", u"u"}, u"secret is required"},
      {{u"a", u"u", String(1281, u's')}, u"The secret message has exceeded 2560 bytes."},
      {{u"a", u"u", u"s", String(256, u'c')}, u"The comment message has exceeded 256 characters."},
  };
  for (const auto& row : cases) {
    EXPECT_RAISES(EArgumentException, TCredentialManager::WriteCredential(row.first, LocalMachine), row.second);
  }
  EXPECT_FALSE(TCredentialManager::ReadCredential(u"a"));
}

TEST(Credentials, StatusCodesAreKnownInEveryForm) {
  for (const uint32_t status : {1326u, 0x8007052Eu, 0xC000006Du, 0xD000006Du, 0x8009030Cu, 0x800708C2u}) {
    EXPECT_TRUE(CREDUI_IS_AUTHENTICATION_ERROR(status));
  }
  for (const uint32_t status : {0u, 0x9009030Cu, 1331u}) EXPECT_FALSE(CREDUI_IS_AUTHENTICATION_ERROR(status));
  EXPECT_TRUE(CREDUI_NO_PROMPT_AUTHENTICATION_ERROR(1331));
}

}  // namespace
}  // namespace Norvik::Os
