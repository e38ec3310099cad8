/*
 * Iterates over files found by a file specification or listed by a FileSet. The whole list is
 * gathered before the first iteration and handed to the list-backed base class, which steps
 * through it. If the FileSet is to be refreshed after each iteration, the list is merged with the
 * fresh contents between two turns, without disturbing the turns already taken. The path settings
 * decide what form the entries take, and their setters keep combinations that exclude each other
 * from arising.
 */
#include <unordered_set>

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/Path.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"

namespace Norvik::FilePackage {
namespace {

using enum TIncludedAttributes;

/// Gives a failure of `step` the words that say what was being done.
template <class Step>
auto Explained(StringView words, const Step& step) {
  // An EIteratorException already has its final wording, such as a FileSet that isn't found, so it
  // passes unchanged. It has to be caught ahead of the general case, which would put the prefix in
  // front of it.
  try {
    return step();
  } catch (const EIteratorException&) {
    throw;
  } catch (const Exception& error) {
    throw EIteratorException(words + error.Message());
  }
}

class TFileIterator final : public TListBackedIterator {
  CZ_CLASS(TFileIterator, TListBackedIterator)
 public:
  String FileSpec;
  bool FindAnyFile{false};
  bool UseFileSet{false};
  String FileSetName;
  bool FileSetRefreshBefore{true};
  bool FileSetRefreshAfterEach{false};
  bool StrictExtensionMatch{false};
  TIncludedAttributes IncludedAttributes{FilesAndDirectories};

  /// Recursion needs the full path, which excludes the relative one.
  void SetRecurse(bool recurse);
  void SetIncludeFilePath(bool includes);
  void SetIncludeRelativePath(bool includes);

  void Loaded() override;
  String GetFormattedDescription() const override {
    return UseFileSet ? u"Iterate FileSet [ " + FileSetName + u" ]" : GetActionName() + u" [ " + FileSpec + u" ]";
  }

 protected:
  TValueOrigin ValueOrigin() const override { return TValueOrigin::Outside; }
  bool Validate(ICZActionValidationError& error) override {
    return UseFileSet ? Require(error, FileSetName, u"FileSet", u"FileSet name has not been set")
                      : Require(error, FileSpec, u"File Spec", u"File Spec has not been set");
  }
  bool BeforeFirstIteration() override;
  Variant GetCurrentValue() override { return StripQuotes(Inherited::GetCurrentValue().Text()); }
  void AfterEachIteration() override;
  void AfterLastIteration() override;

 private:
  // Refreshing after each iteration has no effect for a file specification, even if the setting is
  // on.
  bool FollowsFileSet() const { return UseFileSet && FileSetRefreshAfterEach; }
  std::vector<String> Search(StringView spec) const;
  std::vector<String> ReadFileSet(bool refreshes);

  bool FRecurse{false};
  bool FIncludeFilePath{true};
  bool FIncludeRelativePath{false};
  // Remembers during loading that the relative path was asked for, because a later IncludeFilePath
  // in the same file clears FIncludeRelativePath.
  bool FWasGivenRelativePath{false};
};

void TFileIterator::Describe(TClassBuilder<TFileIterator>& self) {
  using T = TFileIterator;
  self.StoredAs(u"action.file.iterate")
      .Action({.Name = u"File/Fileset Iterator", .HelpTopic = 950, .QuickHelp = u"Plugins\\FileIterator.html"});
  CZ_PROPERTY(self, FileSpec)
      .Caption(u"File Spec")
      .Help(u"File specification to use to find files (eg. c:\\temp\\*.pdf)");
  // Goes through the setter, as do the two path properties, so that loading and editing keep the
  // three flags consistent.
  self.Property(u"Recurse", &T::FRecurse, &T::SetRecurse).Caption(u"Recurse").Help(u"Also search the subfolders");
  self.Property(u"IncludeFilePath", &T::FIncludeFilePath, &T::SetIncludeFilePath)
      .Caption(u"Include File Path")
      .Help(u"Include the folder of the file in the variable's value");
  self.Property(u"FileCount", [](const T& iterator) { return static_cast<int>(iterator.Items().size()); }).Hidden();
  // Iterations count from 1, while this index starts at 0.
  self.Property(u"FileIndex", [](const T& iterator) { return iterator.GetCurrentIteration() - 1; }).Hidden();
  CZ_PROPERTY(self, FindAnyFile).Caption(u"Find Any File").Help(u"Include hidden and system files in the search");
  CZ_PROPERTY(self, UseFileSet)
      .Caption(u"Use FileSet")
      .Help(u"Use a pre-defined FileSet instead of specifying a file specification");
  CZ_PROPERTY(self, FileSetName).Caption(u"FileSet Name").Help(u"The name of the FileSet to iterate");
  CZ_PROPERTY(self, FileSetRefreshBefore)
      .Caption(u"Refresh FileSet Before")
      .Help(u"Refresh the FileSet contents before the first iteration");
  CZ_PROPERTY(self, FileSetRefreshAfterEach)
      .Caption(u"Refresh FileSet After")
      .Help(u"Refresh the FileSet contents after each iteration");
  CZ_PROPERTY(self, StrictExtensionMatch);
  self.Property(u"IncludeRelativePath", &T::FIncludeRelativePath, &T::SetIncludeRelativePath);
  CZ_PROPERTY(self, IncludedAttributes);
  // What older projects store in its place.
  self.Property(
          u"DirectoriesOnly", [](const T& iterator) { return iterator.IncludedAttributes == DirectoriesOnly; },
          [](T& iterator, bool only) { iterator.IncludedAttributes = only ? DirectoriesOnly : FilesOnly; })
      .NotStored();
}

void TFileIterator::SetRecurse(bool recurse) {
  if (recurse) SetIncludeFilePath(true);
  FRecurse = recurse;
}

// Turning the full path on clears the relative path, and turning it off clears recursion. With
// both path flags off, entries are bare file names.
void TFileIterator::SetIncludeFilePath(bool includes) {
  FIncludeFilePath = includes;
  (includes ? FIncludeRelativePath : FRecurse) = false;
}

void TFileIterator::SetIncludeRelativePath(bool includes) {
  if (includes) SetIncludeFilePath(false);
  FIncludeRelativePath = FWasGivenRelativePath = includes;
}

/// The relative path wins, wherever it stands in the file.
void TFileIterator::Loaded() {
  Inherited::Loaded();
  // If the file stores a true IncludeRelativePath followed by a true IncludeFilePath, the second
  // has undone the first by now. Setting it again restores the relative path and turns the full
  // path and recursion off.
  if (FWasGivenRelativePath) SetIncludeRelativePath(true);
  FWasGivenRelativePath = false;
}

bool TFileIterator::BeforeFirstIteration() {
  const Os::TWrittenPath spec = Explained(u"Error Setting File Spec : ", [this] { return ExpandPath(FileSpec); });
  if (UseFileSet) {
    SetItems(Explained(u"Error while evaluating fileset : ", [this] { return ReadFileSet(FileSetRefreshBefore); }));
  } else {
    const Os::TJudgedSource judged = GuardSource(spec);
    SendMessage(u"Searching for Files...");
    SetItems(Explained(u"Error while searching for files : ", [&] { return Search(judged.Path()); }));
  }
  // A stopped search returns what it had found so far, so the stop has to be tested here or the
  // iteration would begin with a partial list.
  if (IsStopSignalled()) return false;

  const TMessageGroup group(*this, Format(u"FileSet %s contents (%d files)", FileSetName, Items().size()), UseFileSet);
  if (!UseFileSet) SendMessage(Format(u"Found %d Files.", Items().size()));
  SendMessage(ItemsText());
  return true;
}

std::vector<String> TFileIterator::Search(StringView spec) const {
  // Asking for files and directories together includes hidden and system entries even when
  // FindAnyFile is off.
  const bool findsHidden = FindAnyFile || IncludedAttributes == FilesAndDirectories;
  const auto isVisible = [&](const Os::TFolderEntry& entry) { return findsHidden || !IsHiddenOrSystem(entry); };
  const String extension = Os::ExtractFileExt(spec);
  std::vector<String> found;
  const auto visit = [&](const Os::TFolderEntry& entry, StringView) {
    const bool fits =
        IncludedAttributes == FilesAndDirectories || entry.Status.IsFolder() == (IncludedAttributes == DirectoriesOnly);
    // The strict test compares the extension with that of the specification: for *.htm, page.htm
    // is kept and page.html is dropped.
    if (fits && isVisible(entry) && (!StrictExtensionMatch || SameText(Os::ExtractFileExt(entry.Name), extension))) {
      found.push_back(FIncludeFilePath ? entry.Path : entry.Name);
    }
    // Returning false ends the search early.
    return !IsStopSignalled();
  };
  // A hidden folder is not entered unless hidden entries are wanted, so visible files below it are
  // left out too. Without recursion no filter is passed, and subfolders are not entered.
  const Os::TFolderFilter enters = [&](const Os::TFolderEntry& folder) {
    return !IsStopSignalled() && isVisible(folder);
  };
  Os::SearchFileSpec(spec, visit, FRecurse ? enters : nullptr);
  return found;
}

std::vector<String> TFileIterator::ReadFileSet(bool refreshes) {
  const TFileSetHandle fileSet(*this, FileSetName);
  if (!fileSet) throw EIteratorException(TFileSetHandle::NotFound(FileSetName));
  if (refreshes) {
    SendMessage(u"Refreshing fileset...");
    fileSet->RefreshFileSet(this);
  }
  GuardSource(fileSet->GetWrittenBaseDirectory());
  std::vector<String> files = fileSet->GetFileNames();
  // FileSet names come with their full path, so only the two shorter forms need work.
  if (FIncludeFilePath) return files;
  const String base = fileSet->GetExpandedBaseDirectory();
  for (String& file : files) {
    if (!FIncludeRelativePath) {
      file = Os::ExtractFileName(file);
    } else if (const std::optional<String> below = PathBelow(base, file)) {
      // A file sub/a.txt below the base directory becomes ./sub/a.txt. A file outside the base has
      // no relative form and keeps its full path.
      file = u"./" + *below;
    }
  }
  return files;
}

/// Files that have left the set lose their turn, and new ones get one at the end.
void TFileIterator::AfterEachIteration() {
  if (!FollowsFileSet()) return;
  const std::vector<String> current = ReadFileSet(true);
  // Both sets hold views and own no text. They point into current and the existing items, not into
  // the new items vector, whose strings move when it grows.
  const std::unordered_set<StringView> isCurrent(current.begin(), current.end());

  std::vector<String> items;
  std::unordered_set<StringView> isListed;
  for (int position = 0; const String& item : Items()) {
    // Entries up to and including the current one stay even if their file is gone, since removing
    // them would shift the position and skip a file. With A, B, C, D after the second iteration
    // and a fresh set of A, C, E, the result is A, B, C, E: B stays, D goes, E is appended.
    if (position++ >= GetCurrentIteration() && !isCurrent.contains(item)) continue;
    items.push_back(item);
    isListed.insert(item);
  }
  const size_t kept = items.size();
  for (const String& file : current) {
    // The insert succeeds only for a name not yet listed, so a name that occurs twice in the fresh
    // set is added once.
    if (isListed.insert(file).second) items.push_back(file);
  }
  // Counts only entries that lost their turn; a vanished file that was already iterated isn't
  // reported. In the example above, one is gone and one is new.
  if (kept < Items().size()) SendMessage(Format(u"%d file(s) no longer appear in the fileset.", Items().size() - kept));
  if (items.size() > kept) SendMessage(Format(u"%d new file(s) found in the fileset.", items.size() - kept));
  // Comes last because the messages above compare against the size of the old list.
  SetItems(std::move(items));
}

void TFileIterator::AfterLastIteration() {
  if (FollowsFileSet()) {
    SendMessage(u"Final file list which was iterated (after all intermediate updates):");
    SendMessage(ItemsText());
    SendMessage(Format(u"(%d files.)", Items().size()));
  }
  Inherited::AfterLastIteration();
}

}  // namespace

const TClassInfo& FileIterator() { return TFileIterator::Class(); }

}  // namespace Norvik::FilePackage
