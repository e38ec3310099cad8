#include "Platform/Os/UserAccount.h"

#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>

#include <cstring>

#include "Platform/Os/Error.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Os {
namespace {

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

/// Linked, not loaded: a library that stands in for PAM, as a test's does, must be able to take its place.
bool MayLogOn(StringView name, StringView password) {
  TBytes secret = ToUtf8(password);
  const Finally wipe([&] { explicit_bzero(secret.data(), secret.size()); });
  const pam_conv conversation{AnswerWithPassword, secret.data()};
  pam_handle_t* session = nullptr;
  int status = pam_start("corzelle", ToUtf8(name).c_str(), &conversation, &session);
  if (status != PAM_SUCCESS) return false;
  status = pam_authenticate(session, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(session, PAM_SILENT);
  pam_end(session, status);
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
