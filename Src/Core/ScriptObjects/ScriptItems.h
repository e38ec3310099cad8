#pragma once

// The objects through which a script reaches constants, classes and variables by their bare names.

#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {

/// A fixed set of names with their values: the constants, or the classes. It never changes, so all scripts share it.
class TConstantsWrapper final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TConstantsWrapper)
 public:
  using TEntry = std::pair<String, Variant>;

  /// `unknownID` is the answer to a read of an id that has no value.
  TConstantsWrapper(const TSortedTextMap<Variant>& values, THResult unknownID);

  /// Sorted by name.
  std::span<const TEntry> Entries() const { return FEntries; }

  /// Anything but a property read is `DISP_E_MEMBERNOTFOUND`.
  THResult Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                  TExcepInfo* exception) override;

 private:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;

  std::vector<TEntry> FEntries;
  TTextMap<int> FPositions;
  THResult FUnknownID;
};

/// The variables of a script host, under ids of its own.
class IUserVariableHost : public virtual IInterface {
 public:
  /// Not negative, or `DISPID_UNKNOWN`.
  virtual TDispID GetUserVarID(StringView name) = 0;
  virtual Variant GetUserVar(TDispID id) = 0;
  virtual THResult SetUserVar(TDispID id, const Variant& value) = 0;
};

/// Shows a host's variables as properties. It does not keep the host alive, and calls fail once that is gone.
Ref<IDispatch> CreateUserVarWrapper(IUserVariableHost& host);

}  // namespace Norvik::Core
