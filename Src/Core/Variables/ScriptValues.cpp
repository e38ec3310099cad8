#include "Core/Variables/ScriptValues.h"

#include <algorithm>

#include "Core/Variables/Expressions/ExpressionExpander.h"

namespace Norvik::Core {
namespace {

using TSource = std::pair<String, Os::TTracedText>;

/// What a loop of `ExpandExpression` calls could otherwise make every later set search.
constexpr size_t RememberedExpansions = 256;

thread_local TScriptRun* CurrentRun = nullptr;

/// Whether a script's own text would hold it only by chance: "/" or " " stands in nearly every path.
bool IsFindable(const Os::TTracedText& value) {
  return value.Trace() && std::ranges::any_of(value.Text(), [](char16_t c) { return !Os::IsFiller(c) && c != u'.'; });
}

bool IsLonger(const TSource& left, const TSource& right) { return left.second.size() > right.second.size(); }

/// The values of the variables in scope that have a record, the longest first.
std::vector<TSource> GatherVariables(const TVariableNamespace& variables) {
  std::vector<TSource> found;
  for (const Ref<IVariable>& variable : variables.AllVariables()) {
    // Only a value that a reading gives as it is: a macro would run, and a formatted value is not its text.
    String text;
    Os::TTrace trace;
    if (!variable->AppendPlainText(text, &trace)) continue;
    Os::TTracedText value(std::move(text), std::move(trace));
    if (IsFindable(value)) found.emplace_back(u"%" + variable->GetName() + u"%", std::move(value));
  }
  std::ranges::stable_sort(found, IsLonger);
  return found;
}

/// Those of `sources`, the longest first, that could stand in a text of `length` characters.
std::span<const TSource> ThatFit(std::span<const TSource> sources, size_t length) {
  const auto first = std::ranges::partition_point(sources, [&](const TSource& s) { return s.second.size() > length; });
  return {first, sources.end()};
}

}  // namespace

TScriptRun::TScriptRun() : FOuter(std::exchange(CurrentRun, this)) {}

TScriptRun::~TScriptRun() { CurrentRun = FOuter; }

Os::TTracedText FindScriptValue(const TVariableNamespace& variables, String text) {
  // Such a value is expanded again where it is used, and that expansion gives its record.
  if (MayHoldReferences(text)) return Os::TTracedText::Data(std::move(text));
  TScriptRun* const run = CurrentRun;
  const size_t length = text.size();
  if (!run) return Os::FoundByValue(std::move(text), ThatFit(GatherVariables(variables), length));

  if (!run->FIsGathered || run->FScope != &variables) {
    // The expansions stay: they are the script's own.
    for (size_t i = run->FSources.size(); i-- > 0;) {
      if (run->FAges[i] != 0) continue;
      run->FSources.erase(run->FSources.begin() + static_cast<ptrdiff_t>(i));
      run->FAges.erase(run->FAges.begin() + static_cast<ptrdiff_t>(i));
    }
    for (TSource& source : GatherVariables(variables)) {
      const auto at = std::ranges::upper_bound(run->FSources, source, IsLonger);
      run->FAges.insert(run->FAges.begin() + (at - run->FSources.begin()), 0);
      run->FSources.insert(at, std::move(source));
    }
    run->FScope = &variables;
    run->FIsGathered = true;
  }
  return Os::FoundByValue(std::move(text), ThatFit(run->FSources, length));
}

void SetVariableFromScript(TVariableNamespace& variables, StringView name, const Variant& value) {
  const Variant& given = value.Target();
  if (!given.IsText()) return variables.SetVariableValue(name, given);
  const Os::TTracedText found = FindScriptValue(variables, given.Text());
  variables.SetVariableValue(name, found.Text(), found.Trace());
}

void NoteScriptExpansion(const Os::TTracedText& expanded) {
  TScriptRun* const run = CurrentRun;
  if (!run || !IsFindable(expanded)) return;
  if (run->FExpansions >= RememberedExpansions) {
    const size_t oldest = run->FExpansions - RememberedExpansions + 1;
    const auto at = std::ranges::find(run->FAges, oldest);
    if (at != run->FAges.end()) {
      run->FSources.erase(run->FSources.begin() + (at - run->FAges.begin()));
      run->FAges.erase(at);
    }
  }
  // Nothing is written for it: a piece of it is led by what its own text was written with.
  TSource source{String(), expanded};
  const auto at = std::ranges::upper_bound(run->FSources, source, IsLonger);
  run->FAges.insert(run->FAges.begin() + (at - run->FSources.begin()), ++run->FExpansions);
  run->FSources.insert(at, std::move(source));
}

}  // namespace Norvik::Core
