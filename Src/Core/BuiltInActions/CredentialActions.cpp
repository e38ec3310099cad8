// The actions that write, read and delete an entry of the user's credential store. None of them logs a secret.

#include "Core/Actions/Action.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Secrets.h"
#include "Platform/Stores/Credentials.h"

namespace Norvik::Core {

// The store counts both from 1.
CZ_ENUM(TWinCredentialType, Generic, DomainPassword);
CZ_ENUM(TWinCredentialPersistence, Session, LocalMachine, Enterprise);

namespace {

using Os::TCredentialManager;

class TCredentialAction : public TCZAction {
  CZ_CLASS(TCredentialAction, TCZAction)
 public:
  String Application;
  TWinCredentialType CredentialType{TWinCredentialType::Generic};

 protected:
  /// Any exception is logged, and fails the action.
  virtual bool UseStore(const String& application, Os::TCredentialType type) = 0;
  /// The text properties that must not be empty.
  virtual std::vector<StringView> RequiredProperties() const { return {u"Application"}; }

  bool Validate(ICZActionValidationError& error) final {
    for (const StringView name : RequiredProperties()) {
      if (ClassType().GetProperty(name).GetValue(*this).Text().empty()) error.AddError(name, name + u" is required");
    }
    return error.GetErrors().IsEmpty();
  }

  bool Execute() final {
    const std::optional<String> application = TryExpandExpression(u"ApplicationName", Application);
    try {
      return application && UseStore(*application, static_cast<Os::TCredentialType>(CredentialType) + 1);
    } catch (const Exception& error) {
      return Fail(error.Message());
    }
  }
};

void TCredentialAction::Describe(TClassBuilder<TCredentialAction>& self) {
  CZ_PROPERTIES(self, Application, CredentialType);
}

class TWindowsCredentialWriteAction final : public TCredentialAction {
  CZ_CLASS(TWindowsCredentialWriteAction, TCredentialAction)
 public:
  String UserName;
  String Secret;
  TWinCredentialPersistence Persistence{TWinCredentialPersistence::LocalMachine};

 protected:
  std::vector<StringView> RequiredProperties() const override { return {u"Application", u"UserName", u"Secret"}; }
  bool UseStore(const String& application, Os::TCredentialType type) override;

 private:
  String ExpandSecret() const;
};

void TWindowsCredentialWriteAction::Describe(TClassBuilder<TWindowsCredentialWriteAction>& self) {
  self.StoredAs(u"action.windows.cred.write")
      .Action({.Name = u"Windows Cred Manager Write", .HelpTopic = 50100, .Keywords = u"credentials read windows"});
  CZ_PROPERTY(self, UserName);
  CZ_PROPERTY(self, Secret).With(TMaskedInLog());
  CZ_PROPERTY(self, Persistence);
}

String TWindowsCredentialWriteAction::ExpandSecret() const {
  try {
    return ExpandExpression(Secret);
  } catch (const Exception&) {
    // The reason may quote any part of the text.
    throw Exception(u"Error expanding Secret : " + PasswordMask);
  }
}

bool TWindowsCredentialWriteAction::UseStore(const String& application, Os::TCredentialType type) {
  const std::optional<String> userName = TryExpandExpression(u"UserName", UserName);
  if (!userName) return false;
  const String secret = ExpandSecret();
  if (secret.empty()) return Fail(u"Secret is empty");
  TCredentialManager::WriteCredential(
      {.ApplicationName = application, .UserName = *userName, .Secret = secret, .CredentialType = type},
      static_cast<Os::TCredentialPersistence>(static_cast<int>(Persistence) + 1));
  SendMessage(u"Wrote credentials for [" + application + u"] to credential manager", Success);
  return true;
}

class TWindowsCredentialReadAction final : public TCredentialAction {
  CZ_CLASS(TWindowsCredentialReadAction, TCredentialAction)
 public:
  String UserNameVariable;
  String SecretVariable;

 protected:
  std::vector<StringView> RequiredProperties() const override {
    return {u"Application", u"UserNameVariable", u"SecretVariable"};
  }
  bool UseStore(const String& application, Os::TCredentialType type) override;
};

void TWindowsCredentialReadAction::Describe(TClassBuilder<TWindowsCredentialReadAction>& self) {
  self.StoredAs(u"action.windows.cred.read")
      .Action({.Name = u"Windows Cred Manager Read", .HelpTopic = 50101, .Keywords = u"redentials read windows"});
  CZ_PROPERTY(self, UserNameVariable).NamesVariable();
  CZ_PROPERTY(self, SecretVariable).NamesVariable();
}

bool TWindowsCredentialReadAction::UseStore(const String& application, Os::TCredentialType type) {
  const std::optional<String> forUser = TryExpandExpression(u"UserNameVariable", UserNameVariable);
  const std::optional<String> forSecret = forUser ? TryExpandExpression(u"SecretVariable", SecretVariable) : forUser;
  if (!forSecret) return false;
  for (const String& name : {*forUser, *forSecret}) {
    if (!IsVariableDefined(name)) return Fail(u"Variable not defined : " + name);
  }
  const std::optional<Os::TCredential> credential = TCredentialManager::ReadCredential(application, type);
  if (!credential) return Fail(u"The credential store holds no credential for " + application);
  SetVariableToText(*forUser, credential->UserName);
  try {
    SetVariableToText(*forSecret, credential->Secret);
  } catch (const Exception& error) {
    // A variable of another type quotes what it cannot convert, as it was stored.
    return Fail(WithoutSecrets(error.Message(), {credential->Secret, EscapeReferences(credential->Secret)}));
  }
  SendMessage(u"Credential retrevied : " + application, Success);
  return true;
}

class TWindowsCredentialDeleteAction final : public TCredentialAction {
  CZ_CLASS(TWindowsCredentialDeleteAction, TCredentialAction)
 protected:
  bool UseStore(const String& application, Os::TCredentialType type) override {
    TCredentialManager::DeleteCredential(application, type);
    SendMessage(u"Deleted credentials for [" + application + u"] from credential manager", Success);
    return true;
  }
};

void TWindowsCredentialDeleteAction::Describe(TClassBuilder<TWindowsCredentialDeleteAction>& self) {
  self.StoredAs(u"action.windows.cred.delete")
      .Action({.Name = u"Windows Cred Manager Delete", .HelpTopic = 50102, .Keywords = u"credentials delete windows"});
}

}  // namespace

const TClassInfo& CredentialReadAction() { return TWindowsCredentialReadAction::Class(); }
const TClassInfo& CredentialWriteAction() { return TWindowsCredentialWriteAction::Class(); }
const TClassInfo& CredentialDeleteAction() { return TWindowsCredentialDeleteAction::Class(); }

}  // namespace Norvik::Core
