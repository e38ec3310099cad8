#pragma once

#include "Core/ContextNode.h"

namespace Norvik::Core {

class TCZTriggerFiles;

/// What the Tolvane CI server says about the build that it started. It is empty until the host loads the server's file,
/// which it must do before a build starts. TolvaneContext.cpp lists the elements.
class TCZTolvaneContext final : public TContextNode {
  CZ_SCRIPT_OBJECT(TCZTolvaneContext)
 public:
  TCZTolvaneContext();

  /// False for a file that is missing or no context. A version that is refused answers true, and leaves its reason in
  /// `GetErrors`. Both raise for a missing date, a comment without CDATA and a variable without a name, and this one
  /// for a file that cannot be read, as one beyond `Os::ReadBounds::Context`.
  bool LoadFromFile(StringView fileName);
  /// False for no element, and for a version that is refused.
  bool LoadFromElement(const Xml::TNode& element);

  /// Whether the last file that was loaded was accepted.
  bool GetIsRunningUnderTolvane() const { return !FFileName.empty(); }
  const String& GetErrors() const { return FErrors; }
  /// Whether the host is to set the project's variables from `GetVariables`.
  bool GetAutoLoadVariables() const { return FAutoLoadVariables; }

  Ref<TContextNode> GetBuild() const { return Part(u"build"); }
  Ref<TContextList> GetRepos() const { return List(u"build-repositories"); }
  Ref<TContextList> GetAgentProperties() const { return List(u"agent-properties"); }
  /// Each has a "name" and a "value".
  Ref<TContextList> GetVariables() const { return List(u"variables"); }

 private:
  bool Refuse(String reason);

  String FFileName;
  String FErrors;
  bool FAutoLoadVariables{false};
};
using ITolvaneContext = TCZTolvaneContext;

/// The process-wide context.
Ref<ITolvaneContext> TolvaneContext();
/// Releases it, so that the next call makes an empty one.
void ShutDownTolvaneContext();
/// Shows it to scripts as "Tolvane".
void RegisterTolvaneContext();

/// Replaces the items of `triggers` by the files of the build's change sets.
void LoadFromTolvaneContext(TCZTriggerFiles& triggers, const ITolvaneContext& context);

}  // namespace Norvik::Core
