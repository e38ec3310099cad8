/*
 * Builds the lists of variables that can be offered for a text, all of them from the namespace
 * that the owner returns. An owner without a namespace gets empty lists.
 */
#include "Core/Variables/Expressions/StringExpand.h"

#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {
namespace {

std::vector<Ref<IVariable>> VariablesOf(const IStringExpand& owner) {
  const Ref<TVariableNamespace> variables = owner.GetVariableNameSpace();
  return variables ? variables->AllVariables() : std::vector<Ref<IVariable>>();
}

bool IsEditable(const IVariable& variable, TVariableScopes scopes) {
  using enum TVariableScope;
  // The scopes were passed by value, so filling in the default leaves the caller's filter as it
  // was.
  if (scopes.IsEmpty()) scopes = {vtLocal, vtParameters, vtProject, vtEnvironment};
  return scopes.Contains(variable.GetVariableScope()) && !variable.GetIsMacro();
}

}  // namespace

std::vector<TListedVariable> IStringExpand::GetVariablesList(const TVariableFilter& filter) const {
  std::vector<TListedVariable> list;
  for (const Ref<IVariable>& variable : VariablesOf(*this)) {
    if (filter.EditableOnly && !IsEditable(*variable, filter.UpdatableScopes)) continue;
    const TVariableType type = variable->GetVariableType();
    if (filter.Types.IsEmpty() || filter.Types.Contains(type)) list.push_back({variable->GetName(), type});
  }
  return list;
}

std::vector<TListedVariable> IStringExpand::GetDateTimeVariables(TVariableFilter filter) const {
  // Replaces whatever types the caller asked for, in this method's own copy; the conditions on
  // editing and scopes still apply.
  filter.Types = {TVariableType::btDateTime};
  return GetVariablesList(filter);
}

TStringList IStringExpand::GetVariablesNameDefaultValuePairs() const {
  TStringList pairs;
  for (const Ref<IVariable>& variable : VariablesOf(*this)) {
    String text = variable->GetAsString();
    // A variable A with no value and the default x gives "A=x". A macro whose text is empty keeps
    // the empty text.
    if (text.empty() && !variable->GetIsMacro()) text = variable->GetDefaultValue();
    pairs.Add(variable->GetName() + u"=" + text);
  }
  pairs.Sort();
  return pairs;
}

}  // namespace Norvik::Core
