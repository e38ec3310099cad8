#pragma once

// What the user's code of an action is handed. A context serves one call: once that is over, its members raise.

#include "Core/CustomActions/ActionInfo.h"

namespace Norvik::Core {

class ICustomActionContext : public TInterfacedDispatchWrapper {
 public:
  /// An action whose type a package defines gets a `TCZUserActionInfo`, any other a `TCZActionInfo`.
  ICustomActionContext(TCZAction& action, Ref<IPropertyStore> properties);

  Ref<TCZAction> Action() const;
  Ref<IPropertyStore> Properties() const;
  /// What the context's members forward to.
  Ref<TActionInfoBase> ActionInfo() const;
  void Close() { FIsClosed = true; }

 private:
  const TWeakReference<TCZAction> FAction;
  const Ref<IPropertyStore> FProperties;
  const Ref<TActionInfoBase> FActionInfo;
  std::atomic<bool> FIsClosed{false};
};

class ICustomActionDesignTimeContext final : public ICustomActionContext {
  CZ_SCRIPT_OBJECT(ICustomActionDesignTimeContext)
 public:
  using ICustomActionContext::ICustomActionContext;
};

class ICustomActionExecuteContext final : public ICustomActionContext {
  CZ_SCRIPT_OBJECT(ICustomActionExecuteContext)
 public:
  using ICustomActionContext::ICustomActionContext;
};

/// Goes with the mail that an action sends or asks for.
class ICustomActionMailboxContext final : public ICustomActionContext {
  CZ_SCRIPT_OBJECT(ICustomActionMailboxContext)
 public:
  using ICustomActionContext::ICustomActionContext;
};

class ICustomActionValidateContext final : public ICustomActionContext {
  CZ_SCRIPT_OBJECT(ICustomActionValidateContext)
 public:
  ICustomActionValidateContext(TCZAction& action, Ref<IPropertyStore> properties, ICZActionValidationError& errors);

  void SendValidationErrorMessage(StringView caption, StringView message);
  /// For a problem that the user can put right in the options of the action's package.
  void SendOptionsValidationError(StringView message);
};

/// Makes a context, and closes it at the end of the scope.
template <class Context>
class TContextScope {
 public:
  template <class... Arguments>
  explicit TContextScope(Arguments&&... arguments) : FContext(New<Context>(std::forward<Arguments>(arguments)...)) {}
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;
  ~TContextScope() { FContext->Close(); }

  Context& operator*() const { return *FContext; }

 private:
  const Ref<Context> FContext;
};

}  // namespace Norvik::Core
