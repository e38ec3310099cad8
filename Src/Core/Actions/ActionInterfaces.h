#pragma once

// What an action may implement besides `TCZAction`. Whoever needs one of these asks for it with a cast.

#include "Core/Actions/ActionTypes.h"
#include "Core/Serialization/SerializableObject.h"
#include "Platform/Files/WrittenPath.h"

namespace Norvik::Core {

class TBuildScript;
class TCZOptionsObject;

/// An action that keeps state between the passes of a loop, which must go when the loop or the build starts anew.
class ICZActionNeedsRuntimeReset : public virtual IInterface {
 public:
  virtual void Reset() = 0;
};

/// What Exit Loop looks for among its ancestors.
class ICZIteratorAction : public virtual IInterface {
 public:
  virtual void ExitLoop() = 0;
  virtual bool IsLoopAction() const = 0;
};

/// The action that leaves a loop. The runner does the leaving, through the Finally blocks on the way.
class ICZExitLoopAction : public virtual IInterface {
 public:
  /// The nearest ancestor that is a loop, or null.
  virtual Ref<ICZAction> GetLoopAction() const = 0;
};

/// What the runner hands a failure to.
class ICZCatchAction : public virtual IInterface {
 public:
  /// `trace` is the record of the errors (`ICZAction::GetErrorTrace`).
  virtual void Catch(StringView actionDescription, StringView errors, const Os::TTrace& trace) = 0;
};

/// An action that runs other actions, one of which can stop the whole build.
class INestedRunAction : public virtual IInterface {
 public:
  /// The result with which the last execution stopped the build; nothing when it did not.
  virtual std::optional<bool> GetBuildStoppedResult() const = 0;

  /// An action's run, by its object id and run count.
  struct TActionRun {
    String ActionID;
    int Instance{0};
  };
  /// The action that was running when the last execution failed or was stopped, in the nested run or further in;
  /// nothing when none was, and for an action that runs several at once.
  virtual std::optional<TActionRun> GetFailedAction() const { return std::nullopt; }
};

/// An action that holds texts where a search of its properties does not find them.
class IActionSearchInternals : public virtual IInterface {
 public:
  using TSearchTest = std::function<bool(StringView value)>;
  using TSearchHit = std::function<void(StringView propertyPath, StringView value)>;
  enum class TCase { Match, Ignore };

  virtual void DoInternalSearch(const TSearchTest& matches, const TSearchHit& found) = 0;
  /// Replaces the values under that path which equal `text` as a whole.
  virtual void DoInternalReplace(StringView propertyPath, StringView text, StringView replacement,
                                 TCase letterCase) = 0;
};

/// An action whose last decision an Else reads.
class IDecisionAction : public virtual IInterface {
 public:
  virtual bool TestResult() const = 0;
};

/// An action that can be given a time limit, in minutes.
class ICZTimeoutAction : public virtual IInterface {
 public:
  virtual bool GetEnableTimeout() const = 0;
  virtual void SetEnableTimeout(bool enable) = 0;
  virtual uint32_t GetTimeoutLength() const = 0;
  virtual void SetTimeoutLength(uint32_t minutes) = 0;
  virtual bool GetCanTimeout() const = 0;
};

/// Where the user's code of an action reports what its validation finds.
class ICZActionValidation : public virtual IInterface {
 public:
  virtual void AddValidationErrorMessage(StringView propertyName, StringView message) = 0;
  /// For a problem that the user can put right in `options`; nothing without them.
  virtual void AddOptionsValidationError(StringView message, const TCZOptionsObject* options) = 0;
};

/// An action whose definition adds script events to those that it has of itself.
class ICZCustomActionEvents : public virtual IInterface {
 public:
  virtual Ref<TBuildScript> GetScript(int index) = 0;
  virtual Ref<TBuildScript> GetScriptByName(StringView name) = 0;
  virtual int GetScriptCount() const = 0;
  /// The events of the definition follow this many.
  virtual int GetBaseEventCount() const = 0;
};

/// An action that holds the names of variables where a search of its properties does not find them.
class IActionRenameVariableReferences : public virtual IInterface {
 public:
  /// Each line is "old=new".
  virtual void RenameVariableReference(const TStringList& renamings) = 0;
};

class ICZCustomUnusedVariableSearch : public virtual IInterface {
 public:
  /// Removes from `unused` the names that the action uses.
  virtual void SearchForUnusedVariables(TStringList& unused) = 0;
};

/// The stored type of a custom property, by the type code of a property store.
inline constexpr TCustomPropType ConstToXMLPropType[] = {TCustomPropType::ptString,   TCustomPropType::ptStrings,
                                                         TCustomPropType::ptInteger,  TCustomPropType::ptString,
                                                         TCustomPropType::ptDateTime, TCustomPropType::ptDouble};

}  // namespace Norvik::Core
