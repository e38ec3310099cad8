/*
 * Turns the settings of a file set into a list of files: texts are expanded, a search is built
 * from the result and run, and what it finds is sorted and published. RefreshFileSet takes all of
 * these steps, while Refresh and GuardWholesale reuse what the last preparation left in the base
 * folder, the patterns and the filters. The published list is replaced and not edited, so a reader
 * that has taken it keeps a consistent view while another evaluation runs.
 */
#include "Core/ProjectObjects/FileSets/FileSet.h"

#include "Core/Actions/Action.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Platform/Files/Path.h"
#include "Platform/Text/NaturalSort.h"

namespace Norvik::Core {
namespace {

constexpr StringView IncludeListName = u"PATTERNLIST";
constexpr StringView ExcludeListName = u"EXCLUDEPATTERNLIST";

// Sets the name on the caller's own object, not on a copy. AddChildObject tells include lists from
// exclude lists by this name alone, so one list object must not serve in both places.
Ref<ICZFileSetPatternList> Named(Ref<ICZFileSetPatternList> list, StringView name) {
  if (!list) list = New<TCZFileSetPatternList>();
  list->Name = name;
  return list;
}

// Answers whether left comes strictly before right in ascending order. Equal entries give false
// both ways round, which the sort requires.
bool IsBefore(const TFileRec& left, const TFileRec& right, TFileSetSorting key) {
  switch (key) {
    case TFileSetSorting::fsNameNatural: return XPSortCompareStrings(left.Path(), right.Path()) < 0;
    case TFileSetSorting::fsNameASCII: return CompareText(left.Path(), right.Path()) < 0;
    case TFileSetSorting::fsSize: return left.Size < right.Size;
    case TFileSetSorting::fsDate: return left.Time < right.Time;
    default: return false;
  }
}

}  // namespace

void TCZFileSetObject::Describe(TClassBuilder<TCZFileSetObject>& self) {
  using T = TCZFileSetObject;
  self.StoredAs(u"fileset");
  GuardedProperty(self, u"BaseDirectory", &T::FBaseDirectory);
  self.Property(u"ExpandedBaseDirectory", &T::GetExpandedBaseDirectory);
  self.Property(u"PatternList", &T::GetPatternList, &T::SetPatternList);
  self.Property(u"ExcludePatternList", &T::GetExcludePatternList, &T::SetExcludePatternList);
  self.Property(u"FilterList", &T::GetFilterList, &T::SetFilterList);
  // The defaults here and below equal the initial values of the fields in the class; change both
  // together.
  GuardedProperty(self, u"OutputSeparator", &T::FOutputSeparator).Default(TFileSetSepType::spComma);
  GuardedProperty(self, u"OutputQuoting", &T::FOutputQuoting).Default(TFileSetQuoteType::qtDouble);
  self.Property(u"Count", &T::GetCount);
  GuardedProperty(self, u"RecurseHiddenSystem", &T::FRecurseHiddenSystem).Default(false);
  GuardedProperty(self, u"SortBy", &T::FSortBy).Default(TFileSetSorting::fsNone);
  GuardedProperty(self, u"SortAscending", &T::FSortAscending).Default(false);
  // Second names for the three lists above, without a setter and so read-only.
  self.Property(u"IncludePatterns", &T::GetPatternList);
  self.Property(u"ExcludePatterns", &T::GetExcludePatternList);
  self.Property(u"Filters", &T::GetFilterList);
  self.Row(ScriptMethod(u"GetFile", &T::GetFile, u"Index"));
}

// Passing null makes each setter create an empty list, and publishing an empty vector makes FFiles
// non-null. Readers rely on that: they dereference both without a check.
TCZFileSetObject::TCZFileSetObject() {
  SetPatternList(nullptr);
  SetExcludePatternList(nullptr);
  SetFilterList(nullptr);
  Publish({});
}

void TCZFileSetObject::SetPatternList(Ref<ICZFileSetPatternList> list) {
  Write(FPatternList, Named(std::move(list), IncludeListName));
}

void TCZFileSetObject::SetExcludePatternList(Ref<ICZFileSetPatternList> list) {
  Write(FExcludePatternList, Named(std::move(list), ExcludeListName));
}

void TCZFileSetObject::SetFilterList(Ref<ICZFileSetFilterList> list) {
  Write(FFilterList, list ? std::move(list) : New<TCZFileSetFilterList>());
}

void TCZFileSetObject::RefreshFileSet(ICZAction* action) {
  const std::lock_guard evaluating(FEvaluationLock);
  // Emptied before preparing, so that a failure below leaves an empty list and not the files of
  // the previous evaluation.
  Reset();
  if (!Prepare(action)) throw Exception(u"Failed to prepare FileSet.");

  const auto isStopRequested = [action] { return action && action->IsStopSignalled(); };
  std::vector<TFileRec> files = PreparedSearch(isStopRequested).Run();
  if (const TFileSetSorting key = GetSortBy(); key != TFileSetSorting::fsNone && !isStopRequested()) {
    // Descending order swaps the arguments instead of negating the answer: a negated "less" would
    // be true for two files of 5 bytes each and break the ordering that the sort relies on. Being
    // stable, the sort leaves such ties in the order of the walk, in both directions.
    std::ranges::stable_sort(files, [key, ascending = GetSortAscending()](const TFileRec& left, const TFileRec& right) {
      return ascending ? IsBefore(left, right, key) : IsBefore(right, left, key);
    });
  }
  Publish(std::move(files));
}

void TCZFileSetObject::Refresh() {
  const std::lock_guard evaluating(FEvaluationLock);
  Reset();
  // RecurseHiddenSystem is read afresh here, so a change to it takes effect, whereas a changed
  // BaseDirectory waits for the next RefreshFileSet.
  Publish(PreparedSearch([] { return false; }).Run());
}

// Call it after RefreshFileSet, because the written base and the prepared patterns that it judges
// come from there.
Os::TGuardedPath TCZFileSetObject::GuardWholesale(Os::TGuardedOperation operation, Os::TDepth depth) const {
  return PreparedSearch({}).Guard(GetWrittenBaseDirectory(), operation, depth);
}

bool TCZFileSetObject::Prepare(ICZAction* action) {
  const std::optional<Os::TWrittenPath> base = action ? action->TryExpandPath(u"BaseDirectory", GetBaseDirectory())
                                                      : TExpressionExpander::AsItStands(GetBaseDirectory());
  // Returning before the write leaves FWrittenBase as the last successful expansion set it.
  if (!base) return false;
  // Turning separators round keeps every character in its place, so the record stays as it is.
  Write(FWrittenBase, Os::TWrittenPath(base->Written(), Os::TTracedText(Os::NormalizeSeparators(base->Expanded()),
                                                                        base->Traced().Trace())));
  if (action) action->SendMessage(u"Fileset Base directory is : " + GetExpandedBaseDirectory());

  // The role is an optional extra argument: filters get Prepare(action), patterns also get their
  // role. Preparing stops at the first item that fails, and an empty list counts as prepared.
  const auto prepareAll = [action](const auto& list, auto... role) {
    return std::ranges::all_of(list->Items(), [&](const auto& item) { return item->Prepare(action, role...); });
  };
  return prepareAll(GetFilterList()) && prepareAll(GetPatternList(), TPatternRole::Include) &&
         prepareAll(GetExcludePatternList(), TPatternRole::Exclude);
}

// The search gets its own vectors, so adding to a list later does not alter it, but the patterns
// and filters in them are shared with the set.
TFileSearch TCZFileSetObject::PreparedSearch(std::function<bool()> isStopRequested) const {
  return {.BaseDirectory = GetExpandedBaseDirectory(),
          .Includes = GetPatternList()->Items(),
          .Excludes = GetExcludePatternList()->Items(),
          .Filters = GetFilterList()->Items(),
          .RecurseHiddenSystem = GetRecurseHiddenSystem(),
          .IsStopRequested = std::move(isStopRequested)};
}

void TCZFileSetObject::Publish(std::vector<TFileRec> files) {
  Write(FFiles, std::make_shared<const std::vector<TFileRec>>(std::move(files)));
}

int64_t TCZFileSetObject::GetTotalSize() const {
  int64_t total = 0;
  // The named pointer keeps the vector alive for the whole loop, even if another thread publishes
  // a new list meanwhile.
  for (const TFileList files = GetFileList(); const TFileRec& file : *files) total += file.Size;
  return total;
}

std::vector<String> TCZFileSetObject::GetFileNames() {
  std::vector<String> names;
  for (const TFileList files = GetFileList(); const TFileRec& file : *files) names.push_back(file.Path());
  return names;
}

String TCZFileSetObject::GetFileName(int index) {
  const TFileList files = GetFileList();
  // The signed size lets -1 fail the test instead of turning into a huge unsigned number. With
  // three files, 2 gives the last path, and 3 gives empty text.
  return index >= 0 && index < std::ssize(*files) ? (*files)[index].Path() : String();
}

String TCZFileSetObject::GetFile(int index) const {
  const TFileList files = GetFileList();
  // Check and access use the same list, so a refresh in between cannot invalidate the index.
  return (*files)[CheckedIndex(index, files->size())].Path();
}

String TCZFileSetObject::GetFileListAsString(std::optional<TFileSetQuoteType> quote,
                                             std::optional<TFileSetSepType> separator) {
  // Only the separator is settled here; a missing quote is passed on and filled in by the other
  // overload.
  return GetFileListAsString(quote, SeparatorText(separator.value_or(GetOutputSeparator())));
}

String TCZFileSetObject::GetFileListAsString(std::optional<TFileSetQuoteType> quote, StringView separator) {
  return JoinFileNames(GetFileNames(), quote.value_or(GetOutputQuoting()), separator);
}

void TCZFileSetObject::GetChildren(const TSerializeChildProc& visit) {
  visit(*GetPatternList());
  visit(*GetExcludePatternList());
  visit(*GetFilterList());
}

void TCZFileSetObject::AddChildObject(const Ref<ISerializable>& child) {
  if (const auto patterns = child.As<ICZFileSetPatternList>()) {
    // The name is compared before the setter overwrites it. A pattern list with any other name, or
    // none, becomes the exclude list.
    SameText(patterns->Name, IncludeListName) ? SetPatternList(patterns) : SetExcludePatternList(patterns);
  } else if (const auto filters = child.As<ICZFileSetFilterList>()) {
    SetFilterList(filters);
  }
}

}  // namespace Norvik::Core
