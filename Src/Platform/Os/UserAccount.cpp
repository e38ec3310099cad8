#include "Platform/Os/UserAccount.h"

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>

#include <cstring>

#include "Platform/Kernel/Error.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Os {
namespace {

/// PAM, with the two libraries that it needs, is loaded when a user first logs on, since most builds log nobody on.
struct TPam {
  TSharedLibrary Library{u"libpam.so.0", TSharedLibrary::TSymbols::Interposable};
  decltype(pam_start)* const Start = CZ_IMPORT(Library, pam_start);
  decltype(pam_authenticate)* const Authenticate = CZ_IMPORT(Library, pam_authenticate);
  decltype(pam_acct_mgmt)* const CheckAccount = CZ_IMPORT(Library, pam_acct_mgmt);
  decltype(pam_end)* const End = CZ_IMPORT(Library, pam_end);
};

const TPam& Pam() {
  static const TPam library;
  return library;
}

std::optional<TUserAccount> FindAccount(StringView name) {
  passwd entry, *found = nullptr;
  std::vector<char> buffer(0x10000);
  getpwnam_r(ToUtf8(name).c_str(), &entry, buffer.data(), buffer.size(), &found);
  if (!found) return std::nullopt;
  TUserAccount account{FromUtf8(entry.pw_name), FromUtf8(entry.pw_dir), entry.pw_uid, entry.pw_gid};
  int count = 0;
  while (getgrouplist(entry.pw_name, entry.pw_gid, account.Groups.data(), &count) < 0) account.Groups.resize(count);
  account.Groups.resize(count);
  return account;
}

/// PAM frees the answers.
int AnswerWithPassword(int count, const pam_message** prompts, pam_response** answers, void* password) {
  *answers = static_cast<pam_response*>(calloc(count, sizeof(pam_response)));
  if (!*answers) return PAM_BUF_ERR;
  for (int index = 0; index < count; ++index) {
    if (prompts[index]->msg_style == PAM_PROMPT_ECHO_OFF) (*answers)[index].resp = strdup(static_cast<char*>(password));
  }
  return PAM_SUCCESS;
}

bool MayLogOn(StringView name, StringView password) {
  const TPam& pam = Pam();
  TBytes secret = ToUtf8(password);
  const Finally wipe([&] { explicit_bzero(secret.data(), secret.size()); });
  const pam_conv conversation{AnswerWithPassword, secret.data()};
  pam_handle_t* session = nullptr;
  int status = pam.Start("corzelle", ToUtf8(name).c_str(), &conversation, &session);
  if (status != PAM_SUCCESS) return false;
  status = pam.Authenticate(session, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = pam.CheckAccount(session, PAM_SILENT);
  pam.End(session, status);
  return status == PAM_SUCCESS;
}

}  // namespace

TUserAccount LogOn(StringView userName, StringView password) {
  std::optional<TUserAccount> account = FindAccount(userName);
  if (!account) account = FindAccount(userName.substr(0, userName.rfind(u'@')));
  if (!account || !MayLogOn(account->Name, password)) throw EOSError(EACCES, u"The user name or password is incorrect");
  return *std::move(account);
}

}  // namespace Norvik::Os
