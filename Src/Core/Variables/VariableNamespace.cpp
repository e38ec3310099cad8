#include "Core/Variables/VariableNamespace.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "Core/IoC/IoC.h"
#include "Core/Messaging/Channel.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/GlobalNamespaceManager.h"
#include "Core/Variables/ResetOrder.h"
#include "Core/Variables/VariableChangeMessage.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {
namespace {

using enum TVariableScope;

/// Posts the changes of a namespace, when anybody listens.
class TChangeNotices {
 public:
  enum class TCause { Set, Reset };

  TChangeNotices(Ref<IMessageChannel> channel, TCause cause) : FCause(cause) {
    if (channel && channel->GetEnabled() && channel->HasSubscribers()) FChannel = std::move(channel);
  }

  bool AreHeard() const { return FChannel != nullptr; }

  void Post(const IVariable& variable, const Variant& value) const {
    if (!AreHeard()) return;
    FChannel->Send(TCoreVariableChangeMessage(variable.GetName(), value, variable.GetVariableScope(),
                                              FCause == TCause::Reset, FChannel->GetOwnerID()));
  }

 private:
  Ref<IMessageChannel> FChannel;
  TCause FCause;
};

/// Reads a variable anew, for a notice.
Variant ValueToShow(IVariable& variable) {
  try {
    const Variant value = variable.GetAsVariant();
    return variable.GetIsPassword() ? Variant(ShortPasswordMask) : value;
  } catch (const std::exception& error) {
    return u"Error : " + ExceptionMessage(error);
  }
}

/// Moves whenever a namespace gains or loses a variable, changes its parent or goes, so that an answer of
/// `ResolveVariable` holds for as long as it stays.
std::atomic<uint64_t> ChainsVersion = 0;

/// After the change, so that whoever reads the version before looking sees the change too.
void NoteChainChange() { ChainsVersion.fetch_add(1, std::memory_order_release); }

/// One of the last answers of `ResolveVariable` on a thread. A step looks for the same few names several times.
struct TRecentLookup {
  const TVariableNamespace* Start{nullptr};
  uint64_t Version{0};
  String Name;
  TWeakReference<IVariable> Variable;
};

thread_local std::array<TRecentLookup, 4> RecentLookups;
thread_local size_t NextRecentLookup = 0;

}  // namespace

TVariableNamespace::TVariableNamespace() : TVariableNamespace(u"No name", vtLocal) {}

TVariableNamespace::TVariableNamespace(StringView name, TVariableScope scope, IVariableNameSpace* parent)
    : FID(NewGUIDString()), FName(name), FNameSpaceScope(scope) {
  SetParentNamespace(parent);
}

uint64_t TVariableNamespace::MembershipVersion() { return ChainsVersion.load(std::memory_order_acquire); }

// Its address may be taken by another namespace.
TVariableNamespace::~TVariableNamespace() { NoteChainChange(); }

void TVariableNamespace::Describe(TClassBuilder<TVariableNamespace>& self) {
  self.StoredAs(u"variables");
  self.OldClassName(u"TCZVariablesCollection");
  self.Property(u"Name", &TVariableNamespace::GetName, &TVariableNamespace::SetName);
}

/// The first answer of `find` that is not null. It is called for each namespace of the chain, under that one's lock.
template <class Find>
auto TVariableNamespace::FindInChain(Find find) const {
  Ref<const TVariableNamespace> held;
  for (const TVariableNamespace* space = this;; space = held) {
    std::unique_lock lock(space->FLock);
    auto found = find(*space);
    Ref<const TVariableNamespace> parent = found ? nullptr : space->FParentNamespace.Data();
    lock.unlock();
    if (!parent) return found;
    held = std::move(parent);
  }
}

String TVariableNamespace::GetName() const {
  const auto lock = Lock();
  return FName;
}

void TVariableNamespace::SetName(StringView name) {
  const auto lock = Lock();
  FName = name;
}

Ref<IVariableNameSpace> TVariableNamespace::GetParentNamespace() const {
  const auto lock = Lock();
  return FParentNamespace.Data();
}

void TVariableNamespace::SetParentNamespace(IVariableNameSpace* parent) {
  // A longer circle would make every look-up endless, too.
  const bool isCircle = parent && parent->FindInChain([this](const auto& space) { return &space == this; });
  Assert(!isCircle, u"Variable Namespace assigned as it's own parent!");
  Ref<IMessageChannel> channel = parent ? parent->GetMessageChannel() : nullptr;

  const auto lock = Lock();
  FParentNamespace = parent;
  std::swap(FMessageChannel, channel);
  NoteChainChange();
}

Ref<IVariableNameSpace> TVariableNamespace::GetRootVariableNamespace() {
  const Ref<IVariableNameSpace> parent = GetParentNamespace();
  return parent ? parent->GetRootVariableNamespace() : Ref(this);
}

Ref<IExpressionProject> TVariableNamespace::GetProject() const {
  return FindInChain([](const TVariableNamespace& space) { return space.FProject.Data(); });
}

void TVariableNamespace::SetProject(IExpressionProject* project) {
  const auto lock = Lock();
  FProject = project;
}

Ref<IMessageChannel> TVariableNamespace::GetMessageChannel() const {
  return FindInChain([](const TVariableNamespace& space) { return space.FMessageChannel; });
}

void TVariableNamespace::SetMessageChannel(Ref<IMessageChannel> channel) {
  const auto lock = Lock();
  std::swap(FMessageChannel, channel);
}

int TVariableNamespace::GetCount() const {
  const auto lock = Lock();
  return static_cast<int>(FVariables.size());
}

Ref<IVariable> TVariableNamespace::GetVariable(StringView name) const {
  const auto lock = Lock();
  const Ref<IVariable>* found = FindValue(FVariables, name);
  return found ? *found : nullptr;
}

std::vector<Ref<IVariable>> TVariableNamespace::Variables() const {
  const auto lock = Lock();
  if (!FInOrder) {
    std::vector<const decltype(FVariables)::value_type*> entries;
    entries.reserve(FVariables.size());
    for (const auto& entry : FVariables) entries.push_back(&entry);
    std::ranges::sort(entries, TTextLess(), [](const auto* entry) { return StringView(entry->first); });
    FInOrder.emplace();
    FInOrder->reserve(entries.size());
    for (const auto* entry : entries) FInOrder->push_back(entry->second);
  }
  return *FInOrder;
}

TStringList TVariableNamespace::GetVariableGroupNames() const {
  TStringList groups;
  for (const Ref<IVariable>& variable : Variables()) {
    const String group = variable->GetGroupName();
    if (!group.empty() && !groups.Contains(group)) groups.Add(group);
  }
  return groups;
}

void TVariableNamespace::AddVariable(const Ref<IVariable>& variable) {
  Assert(variable != nullptr);
  variable->SetVariableScope(FNameSpaceScope);
  variable->SetExpander(ExpandExpressionFunc());
  variable->SetVariableNamespace(this);

  const auto lock = Lock();
  const Ref<IVariable> replaced = std::exchange(FVariables[variable->GetName()], variable);
  FInOrder.reset();
  NoteChainChange();
  NoteMembershipChange(replaced);
  NoteMembershipChange(variable);
}

Ref<IVariable> TVariableNamespace::AddVariable(const TVariableDefinition& definition) {
  const Ref<IVariable> variable = New<TVariable>();
  variable->SetName(definition.Name);
  variable->SetGroupName(definition.GroupName);
  variable->SetVariableType(definition.Type);
  variable->SetFormatString(definition.FormatString);
  variable->SetDefaultValue(definition.DefaultValue);
  variable->SetMakeEnv(definition.MakeEnv);
  variable->SetIsMacro(definition.IsMacro);
  variable->SetIsPersistent(definition.IsPersistent);
  variable->SetComment(definition.Comment);
  if (!definition.XMLID.empty()) variable->SetObjectID(definition.XMLID);
  AddVariable(variable);

  // Without a default, a number, date or truth value keeps the start value of its type.
  if (definition.DefaultValue.empty() && !TakesEmptyText(definition.Type)) return variable;
  const bool keepsText = FNameSpaceScope == vtEnvironment || variable->GetIsPassword();
  variable->SetAsVariant(keepsText ? Variant(definition.DefaultValue) : CreateDefaultValue(definition.DefaultValue));
  return variable;
}

void TVariableNamespace::RemoveVariable(StringView name) {
  const auto lock = Lock();
  const auto found = FVariables.find(name);
  if (found == FVariables.end()) return;
  NoteMembershipChange(found->second);
  FVariables.erase(found);
  FInOrder.reset();
  NoteChainChange();
}

void TVariableNamespace::Clear() {
  const auto lock = Lock();
  FVariables.clear();
  FInOrder.reset();
  NoteChainChange();
  FSpecialVariables = {};
}

void TVariableNamespace::NoteMembershipChange(const IVariable* variable) {
  if (variable && (variable->GetIsMacro() || variable->GetIsPassword())) FSpecialVariables = {};
}

/// The caller holds the lock.
const TVariableNamespace::TSpecialVariables& TVariableNamespace::SpecialVariables() const {
  const uint64_t version = IVariable::KindsVersion();
  if (FSpecialVariables.Version != version) {
    FSpecialVariables = {version};
    for (const auto& [name, variable] : FVariables) {
      if (variable->GetIsMacro()) FSpecialVariables.Macros.push_back(variable);
      if (variable->GetIsPassword()) FSpecialVariables.Passwords.push_back(variable);
    }
    std::ranges::sort(FSpecialVariables.Macros, TTextLess(), [](const IVariable* macro) { return macro->GetName(); });
  }
  return FSpecialVariables;
}

Ref<IVariableNameSpace> TVariableNamespace::ResolveNamespace(StringView name) {
  Ref<IVariableNameSpace> space(this);
  while (space && !SameText(space->GetName(), name)) space = space->GetParentNamespace();
  return space;
}

Ref<IVariableNameSpace> TVariableNamespace::ResolveNamespace(TVariableScope scope) {
  Ref<IVariableNameSpace> space(this);
  while (space && space->GetNameSpaceScope() != scope) space = space->GetParentNamespace();
  return space;
}

Ref<IVariable> TVariableNamespace::ResolveVariable(StringView name) const {
  const uint64_t version = ChainsVersion.load(std::memory_order_acquire);
  // A name is mostly written the same way each time, so that is looked for first.
  for (const bool exactly : {true, false}) {
    for (const TRecentLookup& lookup : RecentLookups) {
      if (lookup.Start != this || lookup.Version != version) continue;
      if (exactly ? lookup.Name != name : !SameText(lookup.Name, name)) continue;
      if (Ref<IVariable> variable = lookup.Variable.Data()) return variable;
    }
  }

  // The chain holds each space's lock while it looks.
  Ref<IVariable> variable = FindInChain([=](const TVariableNamespace& space) -> Ref<IVariable> {
    const Ref<IVariable>* found = FindValue(space.FVariables, name);
    return found ? *found : nullptr;
  });
  if (variable) {
    TRecentLookup& lookup = RecentLookups[NextRecentLookup++ % RecentLookups.size()];
    lookup.Start = this;
    lookup.Version = version;
    lookup.Name.assign(name);
    lookup.Variable = variable;
  }
  return variable;
}

Ref<IVariable> TVariableNamespace::ResolveVariable(StringView namespaceName, StringView name) {
  const Ref<IVariableNameSpace> start = ResolveNamespace(namespaceName);
  return start ? start->ResolveVariable(name) : nullptr;
}

Ref<IVariable> TVariableNamespace::ResolveVariable(TVariableScope scope, StringView name) {
  const Ref<IVariableNameSpace> start = ResolveNamespace(scope);
  return start ? start->ResolveVariable(name) : nullptr;
}

bool TVariableNamespace::IsVariableOverriding(StringView name) const {
  const Ref<IVariableNameSpace> parent = GetParentNamespace();
  return parent && parent->IsVariableDefined(name);
}

bool TVariableNamespace::IsVariableOverridden(IVariableNameSpace* innermost, StringView name) const {
  if (!ContainsVariable(name)) return false;
  Assert(innermost != nullptr);
  for (Ref<IVariableNameSpace> space(innermost); space && space != this; space = space->GetParentNamespace()) {
    if (space->ContainsVariable(name)) return true;
  }
  return false;
}

Ref<IVariable> TVariableNamespace::FindOverridden(const IVariable& variable) const {
  const Ref<IVariableNameSpace> parent = GetParentNamespace();
  if (!parent) return nullptr;
  const String name = variable.GetName();
  return ContainsVariable(name) ? parent->ResolveVariable(name) : parent->FindOverridden(variable);
}

std::vector<Ref<IVariable>> TVariableNamespace::AllVariables(TVariableScopes scopeFilter) const {
  std::vector<Ref<IVariable>> all;
  TTextSet taken;
  for (Ref<const TVariableNamespace> space(this); space; space = space->GetParentNamespace()) {
    if (!scopeFilter.IsEmpty() && !scopeFilter.Contains(space->GetNameSpaceScope())) continue;
    for (Ref<IVariable>& variable : space->Variables()) {
      if (taken.insert(variable->GetName()).second) all.push_back(std::move(variable));
    }
  }
  return all;
}

std::vector<Ref<IVariable>> TVariableNamespace::VisibleVariables(
    const std::function<bool(const IVariable&)>& wanted) const {
  std::vector<Ref<IVariable>> all;
  std::vector<Ref<const TVariableNamespace>> nearer;
  for (Ref<const TVariableNamespace> space(this); space; space = space->GetParentNamespace()) {
    // Each namespace is locked alone; `wanted` and a nearer namespace are asked about its variables afterwards.
    std::vector<std::pair<String, Ref<IVariable>>> own;
    {
      const auto lock = space->Lock();
      own.reserve(space->FVariables.size());
      // Each variable is counted once more: the memory of those that follow is fetched meanwhile.
      auto ahead = space->FVariables.begin();
      for (int i = 0; i < 8 && ahead != space->FVariables.end(); ++i) ++ahead;
      for (const auto& [name, variable] : space->FVariables) {
        if (ahead != space->FVariables.end()) __builtin_prefetch((ahead++)->second.Get());
        if (nearer.empty() && !wanted)
          all.push_back(variable);
        else
          own.emplace_back(nearer.empty() ? String() : name, variable);
      }
    }
    for (size_t i = 0; i < own.size(); ++i) {
      // `wanted` reads each: the memory of those that follow is fetched meanwhile.
      if (wanted && i + 8 < own.size()) own[i + 8].second->PrefetchForReading();
      auto& [name, variable] = own[i];
      if (wanted && !wanted(*variable)) continue;
      if (std::ranges::none_of(nearer, [&](const auto& each) { return each->ContainsVariable(name); }))
        all.push_back(std::move(variable));
    }
    nearer.push_back(space);
  }
  return all;
}

std::vector<Ref<IVariable>> TVariableNamespace::AllInChain(TSpecialList list) const {
  std::vector<Ref<IVariable>> all;
  FindInChain([&](const TVariableNamespace& space) {
    const std::vector<Ref<IVariable>>& own = space.SpecialVariables().*list;
    all.insert(all.end(), own.begin(), own.end());
    return false;
  });
  return all;
}

std::vector<String> TVariableNamespace::GetSecrets() {
  std::vector<String> secrets;
  if (!IVariable::PasswordsExist()) return secrets;
  for (const Ref<IVariable>& password : AllInChain(&TSpecialVariables::Passwords)) {
    String text = password->GetIsMacro() ? password->GetDefaultValue() : password->GetAsString();
    if (MayHoldReferences(text)) {
      TExpansion expansion = TExpressionExpander::TryExpand(GetProject(), this, text);
      if (expansion.Succeeded() && expansion.Text != text) secrets.push_back(std::move(expansion.Text));
    }
    secrets.push_back(std::move(text));
  }
  std::erase(secrets, String());
  return secrets;
}

TVariableType TVariableNamespace::GetVariableType(StringView name) const {
  const Ref<IVariable> variable = ResolveVariable(name);
  return variable ? variable->GetVariableType() : TVariableType::btVariant;
}

bool TVariableNamespace::CanConvertToString(StringView name) const {
  const Ref<IVariable> variable = ResolveVariable(name);
  return variable && variable->CanConvertToString();
}

Variant TVariableNamespace::GetVariableValue(StringView name) const {
  const Ref<IVariable> variable = ResolveVariable(name);
  const Variant value = variable ? variable->GetAsVariant() : Variant();
  return value.IsEmpty() || value.IsNull() ? Variant(String()) : value;
}

void TVariableNamespace::SetVariableValue(StringView name, const Variant& value) { SetVariableValue(name, value, {}); }

Ref<IVariable> TVariableNamespace::SetVariableValue(StringView name, const Variant& value, Os::TTrace trace) {
  Ref<IVariable> variable = ResolveVariable(name);
  if (variable) {
    variable->SetAsExpanded(value, std::move(trace));
    ValueChanged(*variable, value.Target());
  }
  return variable;
}

void TVariableNamespace::AppendToVariable(StringView name, StringView separator, const Os::TTracedText& value) {
  if (const Ref<IVariable> variable = ResolveVariable(name))
    ValueChanged(*variable, variable->Append(separator, value));
}

void TVariableNamespace::ValueChanged(const IVariable& variable, const Variant& value) const {
  const TChangeNotices notices(GetMessageChannel(), TChangeNotices::TCause::Set);
  if (notices.AreHeard()) notices.Post(variable, variable.GetIsPassword() ? Variant(PasswordMask) : value);
  if (variable.GetVariableScope() == vtSystem || !IVariable::MacrosExist()) return;

  for (const Ref<IVariable>& macro : AllInChain(&TSpecialVariables::Macros)) {
    // Reading a `MakeEnv` macro refreshes the environment, which matters even when nobody listens.
    if (!notices.AreHeard() && !macro->GetMakeEnv()) continue;
    const bool isHidden = ResolveVariable(macro->GetName()) != macro;
    if (!isHidden && macro->GetVariableScope() != vtSystem) notices.Post(*macro, ValueToShow(*macro));
  }
}

void TVariableNamespace::AddSystemVariable(StringView name, StringView defaultValue, StringView comment) {
  AddSystemVariable(name, {}, TVariableType::btVariant, defaultValue, comment);
}

void TVariableNamespace::AddSystemVariable(StringView name, StringView groupName, TVariableType type,
                                           StringView defaultValue, StringView comment) {
  const Ref<IVariableNameSpace> system = ResolveNamespace(vtSystem);
  if (!system) throw Exception(u"Application Variable Namespace not found");
  system->AddVariable(
      {.Name = name, .GroupName = groupName, .Type = type, .DefaultValue = defaultValue, .Comment = comment});
}

Ref<IVariable> TVariableNamespace::InsertProxyOf(IVariable& variable, TVariableScope overrideScope) {
  const Ref<IVariableNameSpace> target = ResolveNamespace(overrideScope);
  if (!target) throw Exception(u"Invalid namespace was choosen for overriding proxy variable into.");

  const String name = variable.GetName();
  Ref<IVariable> displaced;
  if (const Ref<IVariable> own = GetVariable(name)) {
    const Ref<IVariableNameSpace> holder = target->ResolveNamespace(own->GetVariableScope());
    Assert(holder, u"The resolved namespace for inserting variable was not located even though it was defined.");
    displaced = holder->GetVariable(name);
    holder->RemoveVariable(name);
  }
  target->AddVariable(variable.Proxify());
  return displaced;
}

void TVariableNamespace::RemoveProxies() {
  const auto lock = Lock();
  for (const auto& [name, variable] : FVariables) {
    if (variable->GetIsProxy()) variable->SetExpander(nullptr);
  }
  std::erase_if(FVariables, [](const auto& entry) { return entry.second->GetIsProxy(); });
  FInOrder.reset();
  NoteChainChange();
  FSpecialVariables = {};
}

void TVariableNamespace::ResetVariables(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                                        const TResetOptions& options) {
  ResetChain(expander, guard, options, TProxies::Reset);
}

void TVariableNamespace::ResetVariables(const TResetOptions& options) {
  TVariableAntiRecursion guard;
  ResetVariables(nullptr, guard, options);
}

void TVariableNamespace::ResetNonProxyVariables(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                                                const TResetOptions& options) {
  ResetChain(expander, guard, options, TProxies::LeaveAlone);
}

void TVariableNamespace::ResetChain(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                                    const TResetOptions& options, TProxies proxies) {
  if (const Ref<IVariableNameSpace> parent = GetParentNamespace(); parent && options.Reach == TResetReach::WholeChain) {
    parent->ResetChain(expander, guard, options, proxies);
  }
  const TVariableScopes excluded = options.ExcludedScopes | TVariableScopes{vtSystem};
  if (excluded.Contains(FNameSpaceScope)) return;

  std::vector<Ref<IVariable>> variables = Variables();
  std::erase_if(variables, [&](const IVariable* variable) {
    return excluded.Contains(variable->GetVariableScope()) ||
           (proxies == TProxies::LeaveAlone && variable->GetIsProxy());
  });
  if (variables.empty()) return;
  // Environment values are not expanded, so what looks like a reference in them is none.
  if (FNameSpaceScope != vtEnvironment) variables = OrderForReset(*this, variables);

  const TVariableExpanderFunc expand = expander ? expander : ExpandExpressionFunc();
  const TChangeNotices notices(GetMessageChannel(), TChangeNotices::TCause::Reset);
  for (const Ref<IVariable>& variable : variables) {
    variable->Reset(expand, guard, options.Errors);
    if (notices.AreHeard()) notices.Post(*variable, ValueToShow(*variable));
  }
}

TVariableExpanderFunc TVariableNamespace::ExpandExpressionFunc() {
  return [weakSelf = TWeakReference<TVariableNamespace>(this)](IVariableNameSpace*, StringView text,
                                                               IVariableAntiRecursion& guard, TExpandErrors errors) {
    const Ref<TVariableNamespace> self = weakSelf.Data();
    Assert(self, u"ExpanderFunc not assigned");
    return TExpressionExpander::ExpandExpression(self->GetProject(), self, text, errors, &guard);
  };
}

Ref<TVariableNamespace> TVariableNamespace::EmptyCopy() const {
  const auto lock = Lock();
  const Ref<TVariableNamespace> copy = New<TVariableNamespace>(FName, FNameSpaceScope);
  copy->FParentNamespace = FParentNamespace;
  copy->FMessageChannel = FMessageChannel;
  return copy;
}

Ref<IVariableNameSpace> TVariableNamespace::ThreadSafeClone() const {
  const Ref<TVariableNamespace> copy = EmptyCopy();
  for (const Ref<IVariable>& variable : Variables()) copy->AddVariable(variable->Clone());
  return copy;
}

Ref<IVariableNameSpace> TVariableNamespace::Copy() const {
  const auto lock = Lock();
  const Ref<TVariableNamespace> copy = EmptyCopy();
  copy->FProject = FProject;
  for (const Ref<IVariable>& variable : Variables()) copy->AddVariable(variable);
  return copy;
}

void TVariableNamespace::Assign(const IVariableNameSpace& source) {
  const std::vector<Ref<IVariable>> variables = source.Variables();
  SetName(source.GetName());
  SetNameSpaceScope(source.GetNameSpaceScope());
  SetMessageChannel(source.GetMessageChannel());

  const auto lock = Lock();
  Clear();
  for (const Ref<IVariable>& variable : variables) AddVariable(variable);
}

void TVariableNamespace::GetChildren(const TSerializeChildProc& visit) {
  for (const Ref<IVariable>& variable : Variables()) visit(variable->GetImplementation());
}

void TVariableNamespace::AddChildObject(const Ref<ISerializable>& child) {
  if (const Ref<IVariable> variable = child.As<IVariable>()) AddVariable(variable);
}

void RegisterVariableTypes() {
  TSerializationRegistry::RegisterClasses<TVariable, TVariableNamespace>();
  const auto unchanged = [](StringView value) { return String(value); };
  TSerializationRegistry::RegisterTypeConversion(u"TBasicType", u"TVariableType", unchanged);
  TSerializationRegistry::RegisterTypeConversion(u"TCZVariableType", u"TVariableType", unchanged);
  TSerializationRegistry::RegisterTypeConversion(u"TCZVariableScope", u"TVariableScope", unchanged);

  if (TCoreIoC::IsRegistered<IVariable>()) return;
  TCoreIoCRegister::RegisterType<IVariable, TVariable>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<IVariableNameSpace>(TLifetime::PerResolve);
  TCoreIoCRegister::RegisterType<IGlobalVariableNameSpaceManager>(TLifetime::Singleton);
}

}  // namespace Norvik::Core
