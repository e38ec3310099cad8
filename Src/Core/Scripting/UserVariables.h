#pragma once

#include <deque>

#include "Core/Actions/Action.h"
#include "Core/ScriptObjects/ScriptItems.h"

namespace Norvik::Core {

/// The bare names of one run: the var parameters that were added, then the action's property sets and file sets, and
/// then the variables.
class TUserVariables final : public TWeakReferencedObject, public IUserVariableHost {
 public:
  /// Either may be null.
  TUserVariables(Ref<ICZAction> action, Ref<TVariableNamespace> variables)
      : FAction(std::move(action)), FVariables(std::move(variables)) {}

  /// For a language without references. `value` must outlive the run.
  void AddVarParam(StringView name, Variant& value);

  TDispID GetUserVarID(StringView name) override;
  Variant GetUserVar(TDispID id) override;
  THResult SetUserVar(TDispID id, const Variant& value) override;

 private:
  struct TEntry {
    std::function<Variant()> Read;
    std::function<void(const Variant&)> Write;
  };

  std::optional<TEntry> Find(const String& name) const;
  TDispID Add(StringView name, TEntry entry);

  const Ref<ICZAction> FAction;
  const Ref<TVariableNamespace> FVariables;
  /// A deque, since reading one entry may add another.
  std::deque<TEntry> FEntries;
  TTextMap<TDispID> FIDs;
};

}  // namespace Norvik::Core
