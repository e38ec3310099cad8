#include "Core/Variables/ScriptValues.h"

#include <algorithm>
#include <array>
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
      : Rank(RankOf(value)), Value(std::move(value)), Written(std::move(written)), Variable(variable), Serial(serial) {}

  /// The later of two expansions of one text and rank is preferred, and names order the rest.
  friend bool IsPreferred(const TSource& left, const TSource& right) {
    if (left.Rank != right.Rank) return left.Rank < right.Rank;
    if (left.Value.size() != right.Value.size()) return left.Value.size() > right.Value.size();
    if (left.Written != right.Written) return left.Written < right.Written;
    return left.Serial > right.Serial;
  }

  TRank Rank;
  Os::TTracedText Value;
  /// "%D%", or empty for an expansion.
  String Written;
  /// The variable whose value it is, as it is itself; null for an expansion.
  const IVariable* Variable;
  uint64_t Serial;
  /// Where the set that holds it notes whether it is still current (`TSourceSet`).
  uint32_t Slot{NoSlot};
  static constexpr uint32_t NoSlot = ~uint32_t{0};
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
    FEntries.reserve(FSources.size());
    for (const TSourceRef& source : FSources)
      FEntries.push_back({source.get(), source->Slot, source->Rank, !source->Written.empty()});
    FNodes.emplace_back();
    FNextSame.assign(FSources.size(), -1);
    // For each node, what leads to it, and the last source of its text; then the nodes that end more than one.
    std::vector<std::pair<int, char16_t>> parents(1);
    std::vector<int> lastSame(1, -1);
    std::vector<int> shared;
    for (size_t i = 0; i < FSources.size(); ++i) {
      int node = 0;
      for (const char16_t c : FSources[i]->Value.Text()) {
        const auto [to, isNew] = AddEdge(node, c, static_cast<int>(FNodes.size()));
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

  /// What a search tells of a source that it finds, without reading the source itself: sources lie wherever they
  /// were made, and a search that reads each one that it passes waits for memory at each.
  struct TEntry {
    const TSource* Source;
    uint32_t Slot;
    TRank Rank;
    /// A variable's value, rather than an expansion's.
    bool IsValue;
  };

  /// Calls `found` with each place of `text` where the text of a current source stands, its length, and the entry of
  /// the most preferred such source of those of that text. `isStale` tells a source's slot that is no longer current.
  template <class TFound>
  void FindIn(StringView text, std::span<const uint8_t> isStale, TFound& found) const {
    int node = 0;
    for (size_t at = 0; at < text.size(); ++at) {
      node = Step(node, text[at]);
      const TNode& here = FNodes[Index(node)];
      for (int end = here.Source >= 0 ? node : here.NextEnd; end > 0; end = FNodes[Index(end)].NextEnd) {
        const TNode& ending = FNodes[Index(end)];
        for (int each = ending.Source; each >= 0; each = FNextSame[Index(each)]) {
          const TEntry& entry = FEntries[Index(each)];
          if (entry.Slot < isStale.size() && isStale[entry.Slot]) continue;
          found(at + 1 - ending.Depth, ending.Depth, entry);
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
    /// The length of its text, which is less than the number of nodes.
    uint32_t Depth{0};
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

  std::pair<int, bool> AddEdge(int node, char16_t c, int to) {
    if (node != 0 || c >= FFromRoot.size()) return FEdges.Add(node, c, to);
    if (FFromRoot[c] >= 0) return {FFromRoot[c], false};
    return {FFromRoot[c] = to, true};
  }

  int Step(int node, char16_t c) const {
    for (; node != 0; node = FNodes[Index(node)].Fallback) {
      if (const int to = FEdges.Find(node, c); to >= 0) return to;
    }
    return std::max(c < FFromRoot.size() ? FFromRoot[c] : FEdges.Find(0, c), 0);
  }

  std::vector<TSourceRef> FSources;
  /// Of each source, in the same order.
  std::vector<TEntry> FEntries;
  std::vector<TNode> FNodes;
  /// For each source, the next of the same text in the order of preference, or -1.
  std::vector<int> FNextSame;
  /// The edges from the root for the first characters of Unicode, where most texts' characters are, and the others.
  std::array<int, 128> FFromRoot = MakeFromRoot();
  TEdgeTable FEdges;

  static std::array<int, 128> MakeFromRoot() {
    std::array<int, 128> none;
    none.fill(-1);
    return none;
  }
};

/// Sources that come one at a time: indexes of a size each, so that adding one costs a logarithm of their number for
/// each character, and a search a pass over the text for each index.
class TSourceSet {
 public:
  /// Many at once, as one index.
  void AddAll(std::vector<TSourceRef> sources) {
    for (const TSourceRef& source : sources) {
      if (source->Slot != TSource::NoSlot) continue;
      source->Slot = static_cast<uint32_t>(FIsStale.size());
      FIsStale.push_back(false);
    }
    if (!sources.empty()) FIndexes.emplace_back(std::move(sources));
  }

  void Add(TSourceRef source) {
    std::vector<TSourceRef> merged{std::move(source)};
    while (!FIndexes.empty() && FIndexes.back().size() <= 2 * merged.size()) {
      for (const TSourceRef& each : FIndexes.back().Sources()) {
        if (!FIsStale[each->Slot]) merged.push_back(each);
      }
      FIndexes.pop_back();
    }
    AddAll(std::move(merged));
  }

  /// A source of this set is no longer found: its variable has another value.
  void Retire(const TSource& source) { FIsStale[source.Slot] = true; }

  template <class TFound>
  void FindIn(StringView text, TFound& found) const {
    for (const TTextIndex& index : FIndexes) index.FindIn(text, FIsStale, found);
  }
  bool empty() const { return FIndexes.empty(); }

 private:
  std::vector<TTextIndex> FIndexes;
  /// For each slot, whether its source is no longer current.
  std::vector<uint8_t> FIsStale;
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

/// A variable's value as it stands, when it is plain text: with its record, or empty for one that has none.
/// Otherwise nothing, and `ValueOf` tells it.
std::optional<Os::TTracedText> PlainValueOf(const IVariable& variable) {
  String plain;
  Os::TTrace trace;
  if (!variable.AppendPlainText(plain, &trace)) return std::nullopt;
  return trace ? Os::TTracedText(std::move(plain), std::move(trace)) : Os::TTracedText();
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
    // Each variable is read once, when it is asked whether it may give a record: one that holds plain text without one
    // gives none until it changes, which most variables never do. All that is needed of one is read then, while it is
    // at hand, since a second pass over thousands of variables would wait for memory again at each. One that a nearer
    // namespace hides is read too.
    struct TRead {
      const IVariable* Listed;
      const IVariable* Itself;
      bool IsVolatile;
      /// What its plain text gave, or nothing where a reading must tell the value.
      std::optional<TSourceRef> Source;
    };
    std::vector<TRead> read;
    const auto mayGiveARecord = [&](const IVariable& variable) {
      std::optional<Os::TTracedText> plain = PlainValueOf(variable);
      if (plain && !plain->Trace()) return false;
      const IVariable& itself = variable.GetImplementation();
      // What the environment's own variables read is data, which a change through them notes.
      TRead& taken = read.emplace_back(&variable, &itself, variable.GetIsMacro() || variable.GetMakeEnv());
      if (plain) taken.Source = SourceOf(itself, std::move(*plain));
      return true;
    };
    const std::vector<Ref<IVariable>> visible = variables.VisibleVariables(mayGiveARecord);
    std::vector<TSourceRef> found;
    FGathered.reserve(visible.size());
    auto next = read.begin();
    for (const Ref<IVariable>& variable : visible) {
      for (; next->Listed != variable.Get(); ++next) Assert(next + 1 != read.end());
      TGathered& gathered = FGathered[next->Itself];
      gathered.Variable = variable.Get();
      if (next->IsVolatile) FVolatile.push_back(next->Itself);
      gathered.Source = next->Source ? std::move(*next->Source) : Take(*next->Itself, gathered, std::nullopt);
      if (gathered.Source) found.push_back(gathered.Source);
      ++next;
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
      if (gathered->second.Source) FSources.Retire(*gathered->second.Source);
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
    return Take(variable, gathered, PlainValueOf(*gathered.Variable));
  }

  /// The source of a value: `plain` where it is plain text, which most values are and which is then the value that a
  /// reference gives; otherwise the value is read as a reference reads it.
  TSourceRef Take(const IVariable& variable, TGathered& gathered, std::optional<Os::TTracedText> plain) {
    std::optional<Os::TTracedText> value = plain ? std::move(plain) : ValueOf(*gathered.Variable);
    return gathered.Source = value ? SourceOf(variable, std::move(*value)) : nullptr;
  }

  static TSourceRef SourceOf(const IVariable& variable, Os::TTracedText value) {
    if (!IsFindable(value)) return nullptr;
    return std::make_shared<TSource>(u"%" + variable.GetName() + u"%", std::move(value), &variable, 0);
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
    size_t Size;
    const TTextIndex::TEntry* Entry;
  };
  std::vector<TFound> found;
  const auto note = [&](size_t start, size_t size, const TTextIndex::TEntry& entry) {
    if (found.empty()) found.reserve(8);
    found.push_back({start, size, &entry});
    // The one that takes the place is read once the search ends: its memory is fetched meanwhile.
    __builtin_prefetch(entry.Source);
    __builtin_prefetch(reinterpret_cast<const char*>(entry.Source) + 64);
  };
  variables.Sources().FindIn(text, note);
  if (expansions) expansions->FindIn(text, note);
  if (found.empty()) return Os::TTracedText::Data(std::move(text));
  // In the order of `IsPreferred`, whose rank and length the entries tell, so that a source is read only for a tie.
  std::ranges::sort(found, [](const TFound& l, const TFound& r) {
    const TSource& left = *l.Entry->Source;
    const TSource& right = *r.Entry->Source;
    if (&left != &right) {
      if (l.Entry->Rank != r.Entry->Rank) return l.Entry->Rank < r.Entry->Rank;
      if (l.Size != r.Size) return l.Size > r.Size;
      if (IsPreferred(left, right)) return true;
      if (IsPreferred(right, left)) return false;
    }
    return l.Start < r.Start;
  });
  // The most preferred place is taken whole, so no variable's place that shares a character with it is taken: most of
  // what a text holds is a value and the shorter values that it starts with, as "/out/r12" holds "/out/r1".
  const size_t firstStart = found.front().Start, firstEnd = firstStart + found.front().Size;
  found.erase(std::remove_if(found.begin() + 1, found.end(),
                             [&](const TFound& each) {
                               return each.Entry->IsValue && each.Start < firstEnd &&
                                      each.Start + each.Size > firstStart;
                             }),
              found.end());
  std::vector<Os::TPlaceOfValue> places;
  places.reserve(found.size());
  for (const TFound& each : found)
    places.push_back({each.Start, &each.Entry->Source->Written, &each.Entry->Source->Value});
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
