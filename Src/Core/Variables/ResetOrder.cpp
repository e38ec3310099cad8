#include "Core/Variables/ResetOrder.h"

#include <algorithm>

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {
namespace {

void RequireClosedDollarReferences(StringView text) {
  for (size_t at = text.find(u"$("); at != StringView::npos; at = text.find(u"$(", at)) {
    const bool isEscaped = at > 0 && text[at - 1] == u'$';
    at += 2;
    if (isEscaped) continue;

    const size_t body = at;
    int depth = 1;
    for (; depth > 0 && at < text.size(); ++at) depth += (text[at] == u'(') - (text[at] == u')');
    if (depth > 0) throw EVariableException(u"Missing end ) after : " + text.substr(body, 20));
  }
}

/// A variable on the path of the search, with the references that are still to be followed, the first one last.
struct TVisit {
  Ref<IVariable> Variable;
  std::vector<Ref<IVariable>> References;
};

TVisit BeginVisit(IVariableNameSpace& owner, const Ref<IVariable>& variable) {
  const String text = variable->GetDefaultValue();
  if (!variable->GetIsPassword()) RequireClosedDollarReferences(text);
  TVisit visit{variable, TExpressionExpander::ReferencedVariables(owner.GetProject(), owner, text)};
  // A reference to itself orders nothing; the variable's own reset judges it.
  std::erase(visit.References, variable);
  std::ranges::reverse(visit.References);
  return visit;
}

}  // namespace

std::vector<Ref<IVariable>> OrderForReset(IVariableNameSpace& owner, std::span<const Ref<IVariable>> variables) {
  enum class TState { Waiting, OnPath, Placed };
  std::unordered_map<const IVariable*, TState> states;
  for (const Ref<IVariable>& variable : variables) states.emplace(variable, TState::Waiting);

  // The path is explicit, since a chain of references may be as long as the namespace.
  std::vector<TVisit> path;
  const auto enter = [&](const Ref<IVariable>& variable) {
    TState* state = FindValue(states, variable.Get());
    if (!state || *state == TState::Placed) return;
    if (*state == TState::OnPath) {
      throw ECZVariableRecursionException(
          u"Infinite loop in TCZVariablesNameSpace.ResetVariables - probably a recursive variable reference!");
    }
    *state = TState::OnPath;
    path.push_back(BeginVisit(owner, variable));
  };

  std::vector<Ref<IVariable>> order;
  for (const Ref<IVariable>& variable : variables) {
    enter(variable);
    while (!path.empty()) {
      TVisit& visit = path.back();
      if (visit.References.empty()) {
        states[visit.Variable] = TState::Placed;
        order.push_back(std::move(visit.Variable));
        path.pop_back();
      } else {
        const Ref<IVariable> next = std::move(visit.References.back());
        visit.References.pop_back();
        enter(next);
      }
    }
  }
  return order;
}

}  // namespace Norvik::Core
