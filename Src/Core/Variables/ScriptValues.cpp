#include "Core/Variables/ScriptValues.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "Core/Variables/Expressions/ExpressionExpander.h"

namespace Norvik::Core {
namespace {

using TSource = std::pair<String, Os::TTracedText>;

/// What a loop of `ExpandExpression` calls could otherwise make every later set search.
constexpr size_t RememberedExpansions = 64;

thread_local TScriptRun* CurrentRun = nullptr;

/// Whether a script's own text would hold it only by chance: "/" or " " stands in nearly every path.
bool IsFindable(const Os::TTracedText& value) {
  return value.Trace() && std::ranges::any_of(value.Text(), Os::IsNaming);
}

bool IsLonger(const TSource& left, const TSource& right) { return left.second.size() > right.second.size(); }

/// Which of many texts stand in a text, in one pass over it whatever their number: a tree of their characters, in
/// which each node knows the longest end of its text that is also the start of one of theirs (Aho and Corasick).
class TTextIndex {
 public:
  explicit TTextIndex(std::span<const TSource> sources) {
    std::vector<std::vector<std::pair<char16_t, int>>> children(1);
    FNodes.emplace_back();
    for (size_t i = 0; i < sources.size(); ++i) {
      int node = 0;
      for (const char16_t c : sources[i].second.Text()) {
        const auto [edge, isNew] = FEdges.try_emplace(Key(node, c), static_cast<int>(FNodes.size()));
        if (isNew) {
          FNodes.emplace_back();
          children.emplace_back();
          children[static_cast<size_t>(node)].emplace_back(c, edge->second);
        }
        node = edge->second;
      }
      if (FNodes[static_cast<size_t>(node)].Source < 0) FNodes[static_cast<size_t>(node)].Source = static_cast<int>(i);
    }
    // Breadth first, so that each node's shorter ends are known before it.
    std::vector<int> queue{0};
    for (size_t next = 0; next < queue.size(); ++next) {
      const int parent = queue[next];
      for (const auto& [c, child] : children[static_cast<size_t>(parent)]) {
        const int fallback = parent == 0 ? 0 : Step(FNodes[static_cast<size_t>(parent)].Fallback, c);
        TNode& node = FNodes[static_cast<size_t>(child)];
        node.Fallback = fallback;
        const TNode& shorter = FNodes[static_cast<size_t>(fallback)];
        node.NextEnd = shorter.Source >= 0 ? fallback : shorter.NextEnd;
        queue.push_back(child);
      }
    }
  }

  /// The places in the sources of those that stand in `text`, in order.
  std::vector<size_t> FoundIn(StringView text) const {
    std::vector<size_t> found;
    std::unordered_set<int> seen;
    int node = 0;
    for (const char16_t c : text) {
      node = Step(node, c);
      const TNode& here = FNodes[static_cast<size_t>(node)];
      // A node seen before has had its shorter ends seen too.
      for (int end = here.Source >= 0 ? node : here.NextEnd; end > 0 && seen.insert(end).second;
           end = FNodes[static_cast<size_t>(end)].NextEnd) {
        found.push_back(static_cast<size_t>(FNodes[static_cast<size_t>(end)].Source));
      }
    }
    std::ranges::sort(found);
    return found;
  }

 private:
  struct TNode {
    /// The node of the longest proper end of this node's text that starts a source.
    int Fallback{0};
    /// The first source whose text is this node's, or -1.
    int Source{-1};
    /// The nearest node among the fallbacks that ends a source, or -1.
    int NextEnd{-1};
  };

  static uint64_t Key(int node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }

  int Step(int node, char16_t c) const {
    for (;;) {
      if (const auto edge = FEdges.find(Key(node, c)); edge != FEdges.end()) return edge->second;
      if (node == 0) return 0;
      node = FNodes[static_cast<size_t>(node)].Fallback;
    }
  }

  std::vector<TNode> FNodes;
  std::unordered_map<uint64_t, int> FEdges;
};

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

/// The values of variables of one namespace's chain, with their index.
struct TVariableSources {
  explicit TVariableSources(const TVariableNamespace& variables)
      : Scope(&variables), Values(GatherVariables(variables)), Index(Values) {}

  /// Only compared: the namespace may be gone.
  const void* Scope;
  std::vector<TSource> Values;
  TTextIndex Index;
};

Os::TTracedText Find(String text, const TVariableSources& variables, const std::deque<TSource>& expansions) {
  std::vector<TSource> found;
  for (const size_t at : variables.Index.FoundIn(text)) found.push_back(variables.Values[at]);
  for (const TSource& expansion : expansions) {
    if (expansion.second.size() <= text.size()) found.push_back(expansion);
  }
  if (found.empty()) return Os::TTracedText::Data(std::move(text));
  // The value that holds most of the text leads it: "%Out%/etc/ssl" before "%Out%/etc".
  std::ranges::stable_sort(found, IsLonger);
  return Os::FoundByValue(std::move(text), found);
}

}  // namespace

struct TScriptRun::TSources {
  std::optional<TVariableSources> Variables;
  /// The oldest first.
  std::deque<TSource> Expansions;
};

TScriptRun::TScriptRun() : FOuter(std::exchange(CurrentRun, this)), FSources(std::make_unique<TSources>()) {}

TScriptRun::~TScriptRun() { CurrentRun = FOuter; }

Os::TTracedText FindScriptValue(const TVariableNamespace& variables, String text) {
  // Such a value is expanded again where it is used, and that expansion gives its record.
  if (MayHoldReferences(text)) return Os::TTracedText::Data(std::move(text));
  TScriptRun* const run = CurrentRun;
  if (!run) return Find(std::move(text), TVariableSources(variables), {});
  std::optional<TVariableSources>& gathered = run->FSources->Variables;
  if (!gathered || gathered->Scope != &variables) gathered.emplace(variables);
  return Find(std::move(text), *gathered, run->FSources->Expansions);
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
  std::deque<TSource>& expansions = run->FSources->Expansions;
  if (expansions.size() == RememberedExpansions) expansions.pop_front();
  // Nothing is written for it: a piece of it is led by what its own text was written with.
  expansions.emplace_back(String(), expanded);
}

}  // namespace Norvik::Core
