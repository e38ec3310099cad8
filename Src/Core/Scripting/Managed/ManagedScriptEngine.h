#pragma once

#include "Core/Bridge/Session.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"
#include "Platform/Kernel/Event.h"

namespace Norvik::Core {

/// Runs one script in a child process, which reaches our objects through the bridge protocol.
class TCZManagedScriptEngine final : public TCZScriptEngine {
 public:
  /// Raises when the language's program is not installed.
  TCZManagedScriptEngine(const TCZScriptEngineClass& engineClass, const TManagedLanguageRow& row);

  bool Evaluate(StringView scriptName) override;
  bool EvaluateScript(StringView name, StringView expression, StringView language) override;
  bool ExecuteScript(StringView scriptName, Variant& result, StringView globalScript, String& errorMessage) override;
  bool ExecuteScript(IScriptDefinition& script, Variant& result, TScriptFailure onFailure, StringView actionScript,
                     StringView packageScript) override;
  std::optional<TScriptError> CheckScriptSyntax(StringView) override { return std::nullopt; }
  void AddItem(StringView name, const Ref<IDispatch>& item, TItemScope scope) override;

  bool IsRunning() const override { return FIsRunning; }
  /// Also holds for a script that has not started yet.
  void InterruptScript() override { FTerminateEvent.Set(); }

 private:
  using TParameters = std::vector<TScriptParam>;
  /// A piece of the text of a run, and the name that the host gives its lines. The author's own has none.
  struct TTextPart {
    StringView Label;
    StringView Text;
  };

  /// Only a run that succeeds changes the var parameters. Empty parts are left out.
  bool InternalExecute(std::span<const TTextPart> parts, std::span<TScriptParam> parameters);
  /// The host's last message.
  TBridgeMessage Converse(TBridgeSession& session, const TBridgeMessage& request);
  TBridgeMessage RunMessage(std::span<const TTextPart> parts, std::span<const TScriptParam> parameters) const;
  /// False for a message that is no output.
  bool TakeOutput(const TBridgeMessage& message);

  const TManagedLanguageRow& FRow;
  String FProgram;
  Os::TEvent FTerminateEvent;
  std::atomic<bool> FIsRunning{false};
  bool FHasRun{false};
  bool FErrorOccurred{false};
};

}  // namespace Norvik::Core
