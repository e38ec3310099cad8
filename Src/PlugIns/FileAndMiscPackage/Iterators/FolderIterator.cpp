/*
 * Iterates over the folders below a starting folder. The walk gathers the complete list before the
 * first iteration, and the base class then steps through it, so folders created later are not
 * picked up. Recursion and the full path are linked: the setters keep recursion from being on
 * while only names are returned.
 */
#include "Core/Actions/MessageGroup.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"

namespace Norvik::FilePackage {
namespace {

class TFolderIterator final : public TListBackedIterator {
  CZ_CLASS(TFolderIterator, TListBackedIterator)
 public:
  String StartingFolder;
  bool IncludeHiddenSystem{false};

  /// Recursion needs the path.
  void SetRecurse(bool recurse) {
    FRecurse = recurse;
    if (recurse) FIncludeFolderPath = true;
  }
  // Giving up the path also gives up recursion, since bare names from different levels couldn't be
  // located or told apart.
  void SetIncludeFolderPath(bool includes) {
    FIncludeFolderPath = includes;
    if (!includes) FRecurse = false;
  }

  String GetFormattedDescription() const override { return GetActionName() + u" [ " + StartingFolder + u" ]"; }

 protected:
  TValueOrigin ValueOrigin() const override { return TValueOrigin::Outside; }
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, StartingFolder, u"Starting Folder", u"A starting folder has not been set");
  }
  bool BeforeFirstIteration() override;

 private:
  std::vector<String> Search(StringView folder) const;

  bool FRecurse{false};
  bool FIncludeFolderPath{true};
};

void TFolderIterator::Describe(TClassBuilder<TFolderIterator>& self) {
  using T = TFolderIterator;
  self.StoredAs(u"action.directory.iterate")
      .Action({.Name = u"Folder Iterator", .HelpTopic = 3210, .QuickHelp = u"Plugins\\FolderIterator.html"});
  // The inherited variable is stored under a name of its own here, so projects depend on this text
  // and not on the field name.
  self.Property(u"VariableName", &T::CZVariable)
      .NamesVariable()
      .Caption(u"Iterator Variable")
      .Help(u"The name of the variable to set to the folder name for each iteration");
  CZ_PROPERTY(self, StartingFolder)
      .Caption(u"Starting Folder")
      .Help(u"Enter the root folder to begin the search from.");
  self.Property(u"Recurse", &T::FRecurse, &T::SetRecurse)
      .Caption(u"Recurse")
      .Help(
          u"Also iterate the subfolders of each folder that is found. A link to a folder is iterated as a folder, but "
          u"never entered.");
  self.Property(u"IncludeFolderPath", &T::FIncludeFolderPath, &T::SetIncludeFolderPath)
      .Caption(u"Include Folder Path")
      .Help(u"Set the variable to the full path instead of the folder's name.");
  CZ_PROPERTY(self, IncludeHiddenSystem)
      .Caption(u"Include Hidden and System")
      .Help(u"Set this option to also include directories marked with the hidden and/or system attributes.");
}

bool TFolderIterator::BeforeFirstIteration() {
  const std::optional<Os::TWrittenPath> folder = TryExpandPath(u"Starting Folder", StartingFolder);
  // Without a usable path there is nothing to iterate, and the action ends before its first turn.
  if (!folder) return false;
  const Os::TJudgedSource judged = GuardSource(*folder);
  SendMessage(u"Searching for Folders...");
  try {
    SetItems(Search(judged.Path()));
  } catch (const Os::EOSError& error) {
    // Only system errors get this prefix; the exception that Search throws on a stop already has
    // its own text.
    throw EIteratorException(u"Error while searching for folders : " + error.Message());
  }
  const TMessageGroup group(*this, Format(u"Found %d Folders", Items().size()));
  SendMessage(ItemsText());
  return true;
}

std::vector<String> TFolderIterator::Search(StringView folder) const {
  std::vector<String> found;
  // A missing starting folder gives an empty list and "Found 0 Folders", not an error.
  if (!Os::DirectoryExists(folder)) return found;
  Os::WalkFolder(folder, [&](const Os::TFolderEntry& entry) {
    // The exception abandons the walk, so a stop leaves no partial list to iterate.
    if (IsStopSignalled()) throw EIteratorException(u"Stopping folder search.");
    const bool isWanted = entry.Status.IsFolder() && (IncludeHiddenSystem || !IsHiddenOrSystem(entry));
    if (isWanted) found.push_back(FIncludeFolderPath ? entry.Path : entry.Name);
    // Only a listed folder is entered, so an excluded hidden folder hides everything below it. For
    // a tree with A and A\B, recursion lists both, and without it only A is listed. Files get
    // SkipFolder as well, as they have nothing to enter.
    return isWanted && FRecurse ? Os::TWalkStep::Continue : Os::TWalkStep::SkipFolder;
  });
  return found;
}

}  // namespace

const TClassInfo& FolderIterator() { return TFolderIterator::Class(); }

}  // namespace Norvik::FilePackage
