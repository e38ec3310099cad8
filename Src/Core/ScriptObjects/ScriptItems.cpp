#include "Core/ScriptObjects/ScriptItems.h"

namespace Norvik::Core {
namespace {

class TUserVarWrapper final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TUserVarWrapper)
 public:
  explicit TUserVarWrapper(IUserVariableHost& host) : FScripter(&host) {}

 private:
  std::optional<int> FindRunTimeMember(StringView name) override {
    const Ref<IUserVariableHost> host = FScripter.Data();
    const TDispID id = host ? host->GetUserVarID(name) : DISPID_UNKNOWN;
    return id == DISPID_UNKNOWN ? std::nullopt : std::optional(id);
  }

  THResult GetRunTimeMember(int index, Variant& result) override {
    result = Host()->GetUserVar(index);
    return S_OK;
  }

  THResult PutRunTimeMember(int index, const Variant& value) override { return Host()->SetUserVar(index, value); }

  Ref<IUserVariableHost> Host() const {
    Ref<IUserVariableHost> host = FScripter.Data();
    if (!host) throw EInvalidOperation(u"The script has ended");
    return host;
  }

  TWeakReference<IUserVariableHost> FScripter;
};

void TUserVarWrapper::DescribeMembers(TDispatchBuilder<TUserVarWrapper>& self) { self.FirstRunTimeID = 0; }

}  // namespace

void TConstantsWrapper::DescribeMembers(TDispatchBuilder<TConstantsWrapper>& self) { self.FirstRunTimeID = 0; }

TConstantsWrapper::TConstantsWrapper(const TSortedTextMap<Variant>& values, THResult unknownID)
    : FEntries(values.begin(), values.end()), FUnknownID(unknownID) {
  for (int i = 0; i < std::ssize(FEntries); ++i) FPositions.emplace(FEntries[i].first, i);
}

THResult TConstantsWrapper::Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                                   TExcepInfo* exception) {
  if (id < 0 || (flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
  return TInterfacedDispatchWrapper::Invoke(id, flags, arguments, result, exception);
}

std::optional<int> TConstantsWrapper::FindRunTimeMember(StringView name) {
  const int* position = FindValue(FPositions, name);
  return position ? std::optional(*position) : std::nullopt;
}

THResult TConstantsWrapper::GetRunTimeMember(int index, Variant& result) {
  if (index >= std::ssize(FEntries)) return FUnknownID;
  result = FEntries[index].second;
  return S_OK;
}

Ref<IDispatch> CreateUserVarWrapper(IUserVariableHost& host) { return New<TUserVarWrapper>(host); }

}  // namespace Norvik::Core
