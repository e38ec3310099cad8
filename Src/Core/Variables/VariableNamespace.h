#pragma once

#include <optional>
#include <vector>

#include "Core/Variables/Expressions/ExpressionObjects.h"
#include "Core/Variables/Variable.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

class IMessageChannel;

/// What `AddVariable` makes a variable from.
struct TVariableDefinition {
  StringView Name;
  StringView GroupName;
  TVariableType Type{TVariableType::btVariant};
  StringView FormatString;
  StringView DefaultValue;
  bool MakeEnv{false};
  bool IsMacro{false};
  bool IsPersistent{false};
  /// The stored object's id, unless empty.
  StringView XMLID;
  StringView Comment;
};

enum class TResetReach { WholeChain, ThisNamespaceOnly };

struct TResetOptions {
  /// Namespaces of these scopes are left alone, as the system scope always is.
  TVariableScopes ExcludedScopes;
  TResetReach Reach{TResetReach::WholeChain};
  TExpandErrors Errors{TExpandErrors::Raise};
};

/// A named set of variables with a scope and a parent. "The chain" is this namespace, its parent and so on; a variable
/// hides one of the same name further up. Names ignore case, and what is not found is null.
///
/// Any thread may use it. It holds its lock only while it reads or changes its own members. Each thread keeps its last
/// few answers of `ResolveVariable`, which hold while no namespace gains or loses a variable, takes another parent or
/// goes.
class TVariableNamespace : public TSerializableObject {
  CZ_CLASS(TVariableNamespace, TSerializableObject)
 public:
  TVariableNamespace();
  TVariableNamespace(StringView name, TVariableScope scope, IVariableNameSpace* parent = nullptr);
  ~TVariableNamespace() override;

  const String& GetID() const { return FID; }
  /// Moves whenever any namespace gains or loses a variable, takes another parent or goes: what was gathered from a
  /// chain holds, for its variables, while it stays.
  static uint64_t MembershipVersion();
  String GetName() const;
  void SetName(StringView name);
  TVariableScope GetNameSpaceScope() const { return FNameSpaceScope; }
  void SetNameSpaceScope(TVariableScope scope) { FNameSpaceScope = scope; }

  /// The parent is held weakly. Setting it also takes over its channel; null clears both.
  Ref<IVariableNameSpace> GetParentNamespace() const;
  void SetParentNamespace(IVariableNameSpace* parent);
  Ref<IVariableNameSpace> GetRootVariableNamespace();
  /// The nearest project of the chain. It is held weakly.
  Ref<IExpressionProject> GetProject() const;
  void SetProject(IExpressionProject* project);
  /// The nearest channel of the chain. It carries a `TCoreVariableChangeMessage` for each change.
  Ref<IMessageChannel> GetMessageChannel() const;
  void SetMessageChannel(Ref<IMessageChannel> channel);

  // The namespace's own variables.

  int GetCount() const;
  Ref<IVariable> GetVariable(StringView name) const;
  bool ContainsVariable(StringView name) const { return GetVariable(name) != nullptr; }
  /// In name order.
  std::vector<Ref<IVariable>> Variables() const;
  /// Each group name once.
  TStringList GetVariableGroupNames() const;
  /// Gives the variable this namespace's scope and expander. It replaces one of the same name.
  void AddVariable(const Ref<IVariable>& variable);
  /// The new variable's value is its default, not expanded.
  Ref<IVariable> AddVariable(const TVariableDefinition& definition);
  void RemoveVariable(StringView name);
  void Clear();

  // The chain.

  Ref<IVariableNameSpace> ResolveNamespace(StringView name);
  Ref<IVariableNameSpace> ResolveNamespace(TVariableScope scope);
  Ref<IVariable> ResolveVariable(StringView name) const;
  /// From the namespace of that name or scope upward.
  Ref<IVariable> ResolveVariable(StringView namespaceName, StringView name);
  Ref<IVariable> ResolveVariable(TVariableScope scope, StringView name);
  bool IsVariableDefined(StringView name) const { return ResolveVariable(name) != nullptr; }
  /// Whether the parent's chain defines the name.
  bool IsVariableOverriding(StringView name) const;
  /// Whether this namespace holds the name, and one on the way here from `innermost` hides it.
  bool IsVariableOverridden(IVariableNameSpace* innermost, StringView name) const;
  /// The variable that the nearest one of the same name hides.
  Ref<IVariable> FindOverridden(const IVariable& variable) const;
  /// The nearest definitions in the namespaces of those scopes, or in all: nearest namespace first, then by name.
  std::vector<Ref<IVariable>> AllVariables(TVariableScopes scopeFilter = {}) const;
  /// The same of every scope in no order, for a caller that reads each of them and needs none. With `wanted`, only
  /// those that it takes, which it is asked first, so that one that it leaves costs no look at the nearer namespaces;
  /// they come in the order in which it took them, less those that a nearer namespace hides.
  std::vector<Ref<IVariable>> VisibleVariables(const std::function<bool(const IVariable&)>& wanted = nullptr) const;
  /// What a log must not show: the text of every password of the chain, hidden ones too, and its expansion when it
  /// holds references. None is empty. It costs next to nothing when there is no password.
  std::vector<String> GetSecrets();

  /// `btVariant` for an unknown variable.
  TVariableType GetVariableType(StringView name) const;
  bool CanConvertToString(StringView name) const;
  /// Empty text for an unknown variable, and for Empty and Null.
  Variant GetVariableValue(StringView name) const;
  /// Both do nothing for an unknown variable.
  void SetVariableValue(StringView name, const Variant& value);
  /// For a value that an expansion made, with its record (`IVariable::SetAsExpanded`). Answers the variable set.
  Ref<IVariable> SetVariableValue(StringView name, const Variant& value, Os::TTrace trace);
  /// With the value's record, as `IVariable::Append` keeps it.
  void AppendToVariable(StringView name, StringView separator, const Os::TTracedText& value);

  /// Adds to the chain's namespace of the system scope.
  void AddSystemVariable(StringView name, StringView defaultValue, StringView comment);
  void AddSystemVariable(StringView name, StringView groupName, TVariableType type, StringView defaultValue,
                         StringView comment);

  /// Adds a proxy to the chain's namespace of `overrideScope`. Returns the variable of that name that this namespace
  /// gave up for it, if any.
  Ref<IVariable> InsertProxyOf(IVariable& variable, TVariableScope overrideScope);
  void RemoveProxies();

  /// Resets from the root of the chain down, and in each namespace a variable after those that its default refers to.
  /// Without an `expander`, each namespace uses its own.
  void ResetVariables(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                      const TResetOptions& options = {});
  void ResetVariables(const TResetOptions& options = {});
  void ResetNonProxyVariables(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                              const TResetOptions& options = {});
  /// Expands in this namespace and its project. It holds the namespace weakly, and raises once that is gone.
  TVariableExpanderFunc ExpandExpressionFunc();

  /// A copy with clones of the variables.
  virtual Ref<IVariableNameSpace> ThreadSafeClone() const;
  /// A copy with the same variable objects, which belong to the copy from then on.
  Ref<IVariableNameSpace> Copy() const;
  /// Takes the name, scope, channel and variable objects of `source`.
  void Assign(const IVariableNameSpace& source);

  /// Holds the namespace's lock, to make several calls one step.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(FLock); }

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 private:
  enum class TProxies { Reset, LeaveAlone };

  /// The macros and passwords among the own variables, so that a set or a log line need not search for them.
  struct TSpecialVariables {
    /// The `KindsVersion` that the lists are true for.
    std::optional<uint64_t> Version;
    std::vector<Ref<IVariable>> Macros;
    std::vector<Ref<IVariable>> Passwords;
  };
  using TSpecialList = std::vector<Ref<IVariable>> TSpecialVariables::*;

  template <class Find>
  auto FindInChain(Find find) const;
  const TSpecialVariables& SpecialVariables() const;
  std::vector<Ref<IVariable>> AllInChain(TSpecialList list) const;
  void NoteMembershipChange(const IVariable* variable);
  Ref<TVariableNamespace> EmptyCopy() const;
  void ResetChain(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard, const TResetOptions& options,
                  TProxies proxies);
  void ValueChanged(const IVariable& variable, const Variant& value) const;

  const String FID;
  mutable std::recursive_mutex FLock;
  String FName;
  std::atomic<TVariableScope> FNameSpaceScope;
  TWeakReference<IVariableNameSpace> FParentNamespace;
  TWeakReference<IExpressionProject> FProject;
  Ref<IMessageChannel> FMessageChannel;
  TTextMap<Ref<IVariable>> FVariables;
  /// `FVariables` in the order of their names, kept until one is added or removed.
  mutable std::optional<std::vector<Ref<IVariable>>> FInOrder;
  mutable TSpecialVariables FSpecialVariables;
};

/// Registers variables and namespaces as stored classes, and with the container. A second call changes nothing.
void RegisterVariableTypes();

}  // namespace Norvik::Core
