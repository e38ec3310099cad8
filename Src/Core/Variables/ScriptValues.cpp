#include "Core/Variables/ScriptValues.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "Core/Variables/Expressions/ExpressionExpander.h"

namespace Norvik::Core {
namespace {

thread_local TScriptRun* CurrentRun = nullptr;

/// Whether a script's own text would hold it only by chance: "/" or " " stands in nearly every path.
bool IsFindable(const Os::TTracedText& value) {
  return value.Trace() && std::ranges::any_of(value.Text(), Os::IsNaming);
}

/// Which of two records takes a place that both could lead: the one that leads nowhere comes first, so that a value
/// led by a literal, of the same or a longer text, never hides it, whatever the order of the variables. Among the
/// others, the longest, as "%Out%/etc/ssl" before "%Out%/etc".
enum class TRank { LeadsNowhere, Other };

TRank RankOf(const Os::TTracedText& value) {
  // Most values start with a character that is no filler and have a record of references that are none of them
  // empty, each alone at its place, all the way down: every level of such a lead covers that first character, so none
  // covers only filler, and the walk need not be made.
  const Os::TTrace& trace = value.Trace();
  if (trace && trace.LeadIn == 0 && !value.empty() && !Os::IsFiller(value.Text().front()) &&
      trace.Record->LeadsOneAtATime())
    return TRank::Other;
  TRank rank = TRank::Other;
  Os::FindLead(value, [&](const Os::TLeadLevel& level) {
    const StringView covered = StringView(value.Text()).substr(level.Start, level.End - level.Start);
    if (std::ranges::all_of(covered, Os::IsFiller)) rank = TRank::LeadsNowhere;
    return rank == TRank::LeadsNowhere;
  });
  return rank;
}

/// A text that a script's value is looked for in: a variable's value or an expansion's.
struct TSource {
  TSource(String written, Os::TTracedText value, const IVariable* variable, uint64_t serial)
      : Written(std::move(written)), Value(std::move(value)), Rank(RankOf(Value)), Variable(variable), Serial(serial) {}

  /// The later of two expansions of one text and rank is preferred, and names order the rest.
  friend bool IsPreferred(const TSource& left, const TSource& right) {
    if (left.Rank != right.Rank) return left.Rank < right.Rank;
    if (left.Value.size() != right.Value.size()) return left.Value.size() > right.Value.size();
    if (left.Written != right.Written) return left.Written < right.Written;
    return left.Serial > right.Serial;
  }

  /// "%D%", or empty for an expansion.
  String Written;
  Os::TTracedText Value;
  TRank Rank;
  /// The variable whose value it is, as it is itself; null for an expansion.
  const IVariable* Variable;
  uint64_t Serial;
  /// False once its variable has another value.
  bool IsCurrent{true};
};

using TSourceRef = std::shared_ptr<TSource>;

/// The edges of a tree of characters, from a node and a character to a node, in one open table: a look at an edge
/// reads a slot or a few beside it, where a table of chained entries reads one wherever it was allocated.
class TEdgeTable {
 public:
  /// The node that the edge leads to, or -1.
  int Find(int node, char16_t c) const {
    const uint64_t key = Key(node, c);
    for (size_t at = Home(key);; at = (at + 1) & FMask) {
      const TSlot& slot = FSlots[at];
      if (slot.Key == key) return slot.To;
      if (slot.Key == Free) return -1;
    }
  }

  /// Adds the edge unless it is there: the node that it leads to, and whether it is new.
  std::pair<int, bool> Add(int node, char16_t c, int to) {
    // At most half full, so that a look finds a free slot soon.
    if (2 * (FCount + 1) > FSlots.size()) Grow();
    const uint64_t key = Key(node, c);
    size_t at = Home(key);
    for (; FSlots[at].Key != Free; at = (at + 1) & FMask) {
      if (FSlots[at].Key == key) return {FSlots[at].To, false};
    }
    FSlots[at] = {key, to};
    ++FCount;
    return {to, true};
  }

 private:
  struct TSlot {
    uint64_t Key;
    int To;
  };
  static constexpr uint64_t Free = ~uint64_t{0};

  static uint64_t Key(int node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E37'79B9'7F4A'7C15) >> 29) & FMask; }

  void Grow() {
    std::vector<TSlot> old =
        std::exchange(FSlots, std::vector<TSlot>(std::max<size_t>(16, 2 * FSlots.size()), {Free, -1}));
    FMask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
      if (slot.Key == Free) continue;
      size_t at = Home(slot.Key);
      while (FSlots[at].Key != Free) at = (at + 1) & FMask;
      FSlots[at] = slot;
    }
  }

  std::vector<TSlot> FSlots{16, {Free, -1}};
  size_t FMask{15};
  size_t FCount{0};
};

/// Where each of many texts stands in a text, in one pass over it whatever their number: a tree of their characters,
/// in which each node knows the longest end of its text that is also the start of one of theirs (Aho and Corasick).
class TTextIndex {
 public:
  explicit TTextIndex(std::vector<TSourceRef> sources) : FSources(std::move(sources)) {
    FNodes.emplace_back();
    FNextSame.assign(FSources.size(), -1);
    // For each node, what leads to it, and the last source of its text; then the nodes that end more than one.
    std::vector<std::pair<int, char16_t>> parents(1);
    std::vector<int> lastSame(1, -1);
    std::vector<int> shared;
    for (size_t i = 0; i < FSources.size(); ++i) {
      int node = 0;
      for (const char16_t c : FSources[i]->Value.Text()) {
        const auto [to, isNew] = FEdges.Add(node, c, static_cast<int>(FNodes.size()));
        if (isNew) {
          FNodes.push_back({.Depth = FNodes[Index(node)].Depth + 1});
          parents.emplace_back(node, c);
          lastSame.push_back(-1);
        }
        node = to;
      }
      TNode& end = FNodes[Index(node)];
      if (end.Source < 0) {
        end.Source = static_cast<int>(i);
      } else {
        if (FNextSame[Index(end.Source)] < 0) shared.push_back(node);
        FNextSame[Index(lastSame[Index(node)])] = static_cast<int>(i);
      }
      lastSame[Index(node)] = static_cast<int>(i);
    }
    OrderSameTexts(shared);
    // By depth, so that each node's shorter ends are known before it: counted into place.
    std::vector<size_t> firstOfDepth;
    for (const TNode& node : FNodes) {
      if (node.Depth + 2 > firstOfDepth.size()) firstOfDepth.resize(node.Depth + 2);
      ++firstOfDepth[node.Depth + 1];
    }
    std::partial_sum(firstOfDepth.begin(), firstOfDepth.end(), firstOfDepth.begin());
    std::vector<int> byDepth(FNodes.size());
    for (size_t i = 0; i < FNodes.size(); ++i) byDepth[firstOfDepth[FNodes[i].Depth]++] = static_cast<int>(i);
    for (const int node : byDepth) {
      if (node == 0) continue;
      const auto [parent, c] = parents[Index(node)];
      const int fallback = parent == 0 ? 0 : Step(FNodes[Index(parent)].Fallback, c);
      const TNode& shorter = FNodes[Index(fallback)];
      FNodes[Index(node)].Fallback = fallback;
      FNodes[Index(node)].NextEnd = shorter.Source >= 0 ? fallback : shorter.NextEnd;
    }
  }

  size_t size() const { return FSources.size(); }
  std::span<const TSourceRef> Sources() const { return FSources; }

  /// Calls `found` with each place of `text` where the text of a current source stands, and the most preferred such
  /// source of those of that text.
  template <class TFound>
  void FindIn(StringView text, TFound& found) const {
    int node = 0;
    for (size_t at = 0; at < text.size(); ++at) {
      node = Step(node, text[at]);
      const TNode& here = FNodes[Index(node)];
      for (int end = here.Source >= 0 ? node : here.NextEnd; end > 0; end = FNodes[Index(end)].NextEnd) {
        const TNode& ending = FNodes[Index(end)];
        for (int each = ending.Source; each >= 0; each = FNextSame[Index(each)]) {
          if (!FSources[Index(each)]->IsCurrent) continue;
          found(at + 1 - ending.Depth, *FSources[Index(each)]);
          break;
        }
      }
    }
  }

 private:
  struct TNode {
    /// The node of the longest proper end of this node's text that starts a source.
    int Fallback{0};
    /// The most preferred source whose text is this node's, or -1.
    int Source{-1};
    /// The nearest node among the fallbacks that ends a source, or -1.
    int NextEnd{-1};
    /// The length of its text.
    size_t Depth{0};
  };

  static size_t Index(int at) { return static_cast<size_t>(at); }

  /// Puts the sources of one text in the order of preference, where more than one has it.
  void OrderSameTexts(std::span<const int> nodes) {
    std::vector<int> same;
    for (const int node : nodes) {
      same.clear();
      for (int each = FNodes[Index(node)].Source; each >= 0; each = FNextSame[Index(each)]) same.push_back(each);
      std::ranges::stable_sort(same,
                               [&](int l, int r) { return IsPreferred(*FSources[Index(l)], *FSources[Index(r)]); });
      FNodes[Index(node)].Source = same.front();
      for (size_t i = 0; i < same.size(); ++i) FNextSame[Index(same[i])] = i + 1 < same.size() ? same[i + 1] : -1;
    }
  }

  int Step(int node, char16_t c) const {
    for (;;) {
      if (const int to = FEdges.Find(node, c); to >= 0) return to;
      if (node == 0) return 0;
      node = FNodes[Index(node)].Fallback;
    }
  }

  std::vector<TSourceRef> FSources;
  std::vector<TNode> FNodes;
  /// For each source, the next of the same text in the order of preference, or -1.
  std::vector<int> FNextSame;
  TEdgeTable FEdges;
};

/// Sources that come one at a time: indexes of a size each, so that adding one costs a logarithm of their number for
/// each character, and a search a pass over the text for each index.
class TSourceSet {
 public:
  /// Many at once, as one index.
  void AddAll(std::vector<TSourceRef> sources) {
    if (!sources.empty()) FIndexes.emplace_back(std::move(sources));
  }

  void Add(TSourceRef source) {
    std::vector<TSourceRef> merged{std::move(source)};
    while (!FIndexes.empty() && FIndexes.back().size() <= 2 * merged.size()) {
      for (const TSourceRef& each : FIndexes.back().Sources()) {
        if (each->IsCurrent) merged.push_back(each);
      }
      FIndexes.pop_back();
    }
    AddAll(std::move(merged));
  }

  template <class TFound>
  void FindIn(StringView text, TFound& found) const {
    for (const TTextIndex& index : FIndexes) index.FindIn(text, found);
  }
  bool empty() const { return FIndexes.empty(); }

 private:
  std::vector<TTextIndex> FIndexes;
};

/// The value of a variable as a reference to it gives it, with its record: a macro's evaluated, a formatted one as
/// formatted, one that the environment mirrors as the environment has it. Only text counts.
std::optional<Os::TTracedText> ValueOf(IVariable& variable) {
  if (variable.GetIsPassword()) return std::nullopt;
  try {
    TVariableAntiRecursion guard;
    const bool isMacro = variable.GetIsMacro();
    const TVariableReading reading = variable.Read(isMacro ? variable.GetExpander() : nullptr, guard,
                                                   TExpandErrors::Raise, IVariable::TMacroResult::Discard);
    if (reading.Type != TVariableType::btString && !reading.Value.IsText()) return std::nullopt;
    return reading.Traced();
  } catch (const std::exception&) {
    return std::nullopt;  // what cannot be read gives nothing to find
  }
}

/// Whether a variable may give a value with a record: one that holds plain text without one gives none until it
/// changes, which most variables never do.
bool MayGiveARecord(const IVariable& variable) {
  String plain;
  Os::TTrace trace;
  return !variable.AppendPlainText(plain, &trace) || trace;
}

/// How many times this thread gathered the values of a chain.
thread_local uint64_t Gatherings = 0;

/// The values of the variables of one namespace's chain, kept while the chain has the same variables: a change of a
/// value since costs a reading of that variable, and any change a reading of each macro and mirrored value. Those that
/// hold plain text are not gathered, and one of them that changes is looked up in the chain then.
class TVariableSources {
 public:
  explicit TVariableSources(const TVariableNamespace& variables)
      : FSerial(++Gatherings),
        FScope(&variables),
        FMembership(TVariableNamespace::MembershipVersion()),
        FChanges(IVariable::ChangeCount()) {
    std::vector<TSourceRef> found;
    const std::vector<Ref<IVariable>> visible = variables.VisibleVariables(MayGiveARecord);
    FGathered.reserve(visible.size());
    for (const Ref<IVariable>& variable : visible) {
      IVariable& itself = variable->GetImplementation();
      TGathered& gathered = FGathered[&itself];
      gathered.Variable = variable.Get();
      // What the environment's own variables read is data, which a change through them notes.
      if (variable->GetIsMacro() || variable->GetMakeEnv()) FVolatile.push_back(&itself);
      if (TSourceRef source = Read(itself, gathered)) found.push_back(std::move(source));
    }
    FSources.AddAll(std::move(found));
  }

  /// Whether it still tells the values of `variables`' chain, once it has caught up with their changes.
  bool CatchUp(const TVariableNamespace& variables) {
    if (FScope != &variables || FMembership != TVariableNamespace::MembershipVersion()) return false;
    const uint64_t now = IVariable::ChangeCount();
    if (now == FChanges) return true;
    const std::optional<std::vector<const IVariable*>> changed = IVariable::ChangedSince(FChanges);
    if (!changed) return false;
    FChanges = now;
    std::unordered_set<const IVariable*> read;
    const auto readAgain = [&](const IVariable* variable) {
      auto gathered = FGathered.find(variable);
      if (gathered == FGathered.end()) gathered = Adopted(variables, *variable);
      if (gathered == FGathered.end() || !read.insert(variable).second) return;
      if (gathered->second.Source) gathered->second.Source->IsCurrent = false;
      if (TSourceRef source = Read(*gathered->second.Variable, gathered->second)) FSources.Add(std::move(source));
    };
    for (const IVariable* variable : *changed) readAgain(variable);
    for (const IVariable* variable : FVolatile) readAgain(variable);
    return true;
  }

  const TSourceSet& Sources() const { return FSources; }
  /// Which gathering of this thread it is.
  uint64_t Serial() const { return FSerial; }

  /// Takes the one change since the count `before`, when it is of `variable`, as seen: a script's own set gives a value
  /// made of what was found in the sources already.
  void PassOver(uint64_t before, const IVariable& variable) {
    if (FChanges == before && IVariable::ChangeCount() == before + 1 && IVariable::ChangeAt(before) == &variable)
      FChanges = before + 1;
  }

 private:
  struct TGathered {
    /// As the chain lists it, which may be a proxy. The chain holds it while its membership stays.
    IVariable* Variable{nullptr};
    TSourceRef Source;
  };

  /// A variable that changed and was not gathered: one of the chain that held plain text then, which is gathered now,
  /// or one of another chain, which is not.
  std::unordered_map<const IVariable*, TGathered>::iterator Adopted(const TVariableNamespace& variables,
                                                                    const IVariable& variable) {
    const Ref<IVariable> visible = variables.ResolveVariable(variable.GetName());
    if (!visible || &visible->GetImplementation() != &variable) return FGathered.end();
    const auto [adopted, isNew] = FGathered.try_emplace(&variable);
    adopted->second.Variable = visible.Get();
    if (isNew && (visible->GetIsMacro() || visible->GetMakeEnv())) FVolatile.push_back(&variable);
    return adopted;
  }

  TSourceRef Read(IVariable& variable, TGathered& gathered) {
    // Most values are text as it stands, which is the value that a reference gives, with its record or none.
    String plain;
    Os::TTrace trace;
    std::optional<Os::TTracedText> value;
    if (gathered.Variable->AppendPlainText(plain, &trace)) {
      if (!trace) return gathered.Source = nullptr;
      value.emplace(std::move(plain), std::move(trace));
    } else {
      value = ValueOf(*gathered.Variable);
    }
    gathered.Source = value && IsFindable(*value)
                          ? std::make_shared<TSource>(u"%" + variable.GetName() + u"%", std::move(*value), &variable, 0)
                          : nullptr;
    return gathered.Source;
  }

  uint64_t FSerial;
  /// The namespace, which stands for the same one while the membership is the same: the end of one changes that.
  const TVariableNamespace* FScope;
  uint64_t FMembership;
  uint64_t FChanges;
  std::unordered_map<const IVariable*, TGathered> FGathered;
  std::vector<const IVariable*> FVolatile;
  TSourceSet FSources;
};

/// What a thread gathered last, outside a run too: a custom iterator asks for each of its items.
thread_local std::optional<TVariableSources> LastGathered;

TVariableSources& VariableSources(const TVariableNamespace& variables) {
  std::optional<TVariableSources>& last = LastGathered;
  if (!last || !last->CatchUp(variables)) last.emplace(variables);
  return *last;
}

Os::TTracedText Find(String text, const TVariableSources& variables, const TSourceSet* expansions) {
  if (variables.Sources().empty() && (!expansions || expansions->empty()))
    return Os::TTracedText::Data(std::move(text));
  struct TFound {
    size_t Start;
    const TSource* Source;
  };
  std::vector<TFound> found;
  found.reserve(8);
  const auto note = [&](size_t start, const TSource& source) { found.push_back({start, &source}); };
  variables.Sources().FindIn(text, note);
  if (expansions) expansions->FindIn(text, note);
  if (found.empty()) return Os::TTracedText::Data(std::move(text));
  std::ranges::sort(found, [](const TFound& l, const TFound& r) {
    if (l.Source != r.Source) {
      if (IsPreferred(*l.Source, *r.Source)) return true;
      if (IsPreferred(*r.Source, *l.Source)) return false;
    }
    return l.Start < r.Start;
  });
  // The most preferred place is taken whole, so no variable's place that shares a character with it is taken: most of
  // what a text holds is a value and the shorter values that it starts with, as "/out/r12" holds "/out/r1".
  const size_t firstStart = found.front().Start, firstEnd = firstStart + found.front().Source->Value.size();
  found.erase(std::remove_if(found.begin() + 1, found.end(),
                             [&](const TFound& each) {
                               return !each.Source->Written.empty() && each.Start < firstEnd &&
                                      each.Start + each.Source->Value.size() > firstStart;
                             }),
              found.end());
  std::vector<Os::TPlaceOfValue> places;
  places.reserve(found.size());
  for (const auto& [start, source] : found) places.push_back({start, &source->Written, &source->Value});
  return Os::FoundByValue(std::move(text), places);
}

}  // namespace

struct TScriptRun::TSources {
  TSourceSet Expansions;
  /// The rank of each text noted, so that the same expansion again adds nothing.
  std::unordered_map<String, TRank> Noted;
  uint64_t Serial{0};

  void Note(const Os::TTracedText& expanded) {
    // Nothing is written for it: a piece of it is led by what its own text was written with.
    auto source = std::make_shared<TSource>(String(), expanded, nullptr, ++Serial);
    const auto [noted, isNew] = Noted.try_emplace(expanded.Text(), source->Rank);
    if (!isNew && noted->second <= source->Rank) return;
    noted->second = source->Rank;
    Expansions.Add(std::move(source));
  }
};

TScriptRun::TScriptRun() : FOuter(std::exchange(CurrentRun, this)), FSources(std::make_unique<TSources>()) {}

TScriptRun::TScriptRun(TKeeps) : TScriptRun() { FKeepsInner = true; }

TScriptRun::~TScriptRun() { CurrentRun = FOuter; }

Os::TTracedText FindScriptValue(const TVariableNamespace& variables, String text) {
  const TScriptRun* const run = CurrentRun;
  return Find(std::move(text), VariableSources(variables), run ? &run->FSources->Expansions : nullptr);
}

void SetVariableFromScript(TVariableNamespace& variables, StringView name, const Variant& value) {
  const Variant& given = value.Target();
  if (!given.IsText()) return variables.SetVariableValue(name, given);
  TVariableSources& sources = VariableSources(variables);
  const uint64_t gathering = sources.Serial();
  const TScriptRun* const run = CurrentRun;
  const TSourceSet* const expansions = run ? &run->FSources->Expansions : nullptr;
  const uint64_t before = IVariable::ChangeCount();
  Ref<IVariable> variable;
  // Most scripts set values while no value in scope has a record: the text is set as it came, as data.
  if (sources.Sources().empty() && (!expansions || expansions->empty())) {
    variable = variables.SetVariableValue(name, given, {});
  } else {
    const Os::TTracedText found = Find(given.Text(), sources, expansions);
    variable = variables.SetVariableValue(name, found.Text(), found.Trace());
  }
  // A set that ran a script of its own, a macro's say, may have gathered anew meanwhile, and that gathering has seen
  // the change.
  if (variable && sources.Serial() == gathering) sources.PassOver(before, variable->GetImplementation());
}

void NoteScriptExpansion(const Os::TTracedText& expanded) {
  TScriptRun* const run = CurrentRun;
  if (!run || !IsFindable(expanded)) return;
  run->FSources->Note(expanded);
  if (run->FOuter && run->FOuter->FKeepsInner) run->FOuter->FSources->Note(expanded);
}

}  // namespace Norvik::Core
