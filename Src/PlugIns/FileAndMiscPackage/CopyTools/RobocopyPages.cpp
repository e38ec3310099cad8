/*
 * Builds the settings pages for the robocopy options and for the copy, move and mirror actions.
 * Controls are tied to properties by name, so a name here must match the one the class registers.
 * Small helpers build the parts that recur, such as attribute boxes, size and age limits, and file
 * lists. Some pages also link their boxes, so that the stored flags form a combination for which
 * the action adds the intended switches.
 */
#include "Forms/FilesAndDirListFrame.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyMainAction.h"

namespace Norvik::FilePackage {
namespace {

using enum TRobocopyAttribs;

// The shared upper bound of the number fields; it fits well inside the uint32_t that holds sizes,
// days and the delay.
constexpr int64_t Largest = 10'000'000;

// The order is that of the boxes on the page and differs from the enum, so each caption carries
// its attribute instead of relying on its position.
constexpr std::pair<TRobocopyAttribs, StringView> AttributeCaptions[] = {
    {aReadOnly, u"Read only"},  {aSystem, u"System"},   {aNotContentIndexed, u"Not content indexed"},
    {aArchive, u"Archive"},     {aHidden, u"Hidden"},   {aTemporary, u"Temporary"},
    {aEncrypted, u"Encrypted"}, {aOffline, u"Offline"}, {aCompressed, u"Compressed"},
};

// The boxes share one set property, each standing for one member of it. The group is returned so
// that a caller can enable or disable them together.
Ui::TGroup& AttributeBoxes(TPageBuilder& page, StringView property) {
  return page.Group({}, [&] {
    for (const auto& [attribute, caption] : AttributeCaptions) page.Member(caption, property, attribute);
  });
}

/// Checked sets the attribute, unchecked turns it off, and grayed leaves it alone.
void ThreeStateBox(TPageBuilder& page, StringView caption, TRobocopyAttribs attribute) {
  using enum Ui::TCheckState;
  // One box edits two sets, so both bindings below refer to it, and it has to live as long as they
  // do.
  auto& box = page.Current().Add<Ui::TCheck>(caption, Ui::TCheck::TStyle::ThreeStateBox);
  const int64_t bit = TRobocopyAttribSet{attribute}.Bits();
  // Makes the function that writes one set: it clears this attribute's bit and puts it back only
  // if the box is in the given state, leaving other attributes alone. With bit 8 and a stored 5, a
  // match gives 13 and anything else gives 5. A grayed box matches neither state, so the attribute
  // leaves both sets.
  const auto take = [&box, bit](Ui::TCheckState state) {
    return [&box, bit, state](const Variant& stored) {
      return (stored.AsInt64() & ~bit) | (box.GetState() == state ? bit : 0);
    };
  };
  page.Bind({u"SetAttribInCopiedFiles",
             [&box, bit](const Variant& stored) { box.SetState(stored.AsInt64() & bit ? Checked : Grayed); },
             take(Checked)});
  // Shown second, so an attribute that is in both sets ends up grayed.
  page.Bind({u"TurnOffAttribInCopiedFiles",
             [&box, bit](const Variant& stored) {
               // The first binding has already left the box checked or grayed, so IsChecked tells
               // here whether the attribute is in the other set too. The two bindings must
               // therefore be shown in this order.
               if (stored.AsInt64() & bit) box.SetState(box.IsChecked() ? Grayed : Unchecked);
             },
             take(Unchecked)});
}

// The number starts at 1 because the action treats a size of 0 as no limit.
void SizeLimit(TPageBuilder& page, StringView caption, StringView flag, StringView size) {
  page.Row([&] {
    page.Check(caption, flag);
    page.Number({}, size, 1, Largest);
    page.Label(u"bytes");
  });
}

// Both radio buttons write the same property, true for days and false for a date, so they exclude
// each other. The whole row stays disabled until the limit is switched on.
void AgeLimit(TPageBuilder& page, const TAgeLimitRow& row) {
  Ui::TCheck& isLimited = page.Check(row.Caption, row.Enabled);
  Ui::TGroup& limit = page.Row([&] {
    page.Radio(row.UseDays, {String(), true});
    page.Number({}, row.Days, 1, Largest);
    page.Label(u"days");
    page.Radio(row.UseDays, {String(), false});
    page.Date({}, row.Date);
  });
  page.EnabledWhen(limit, isLimited);
}

// The name serves as both page name and dialog title.
void FileList(TPageBuilder& page, StringView name, StringView property) {
  page.Name(name);
  auto& list = Forms::FilesAndDirList(page, property);
  list.SetupDialog(name, u"*.*", {});
  list.SetFileSpec(u"*.*");
  // These lists become file arguments; folders to leave out have a list of their own, which goes
  // to /XD.
  list.AllowFolders = false;
}

}  // namespace

void RobocopyOptionsFrame(TPageBuilder& page) {
  page.Name(u"Robocopy");
  page.Section(u"Robocopy location");
  page.Note(u"Robocopy is included in the Microsoft® Windows® Resource Kit.");
  page.File({}, u"RobocopyPath", {.Filter = u"Robocopy.exe|Robocopy.exe"});
}

void RobocopyMainFrame(TPageBuilder& page) {
  page.Name(u"Settings");
  // A single & in a caption marks the access key, so it is doubled to show one.
  page.Section(u"Robocopy source && destination");
  page.Folder(u"Source directory", u"SourceDir");
  page.Folder(u"Destination directory", u"DestDir");
  page.Section(u"Retries");
  // Zero is a valid entry here, unlike in the size and age fields, which start at 1.
  page.Number(u"Num of retries: ", u"Retries", 0, Largest);
  page.Number(u"Wait time (sec): ", u"RetryWaitSec", 0, Largest);
  page.Section(u"Extra command line options");
  page.Lines({}, u"ExtraCmdLine");
}

void RobocopyCopyOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  Ui::TCheck& subfolders = page.Check(u"Include subdirectories", u"IncludeSubDirs");
  Ui::TCheck& emptyFolders = page.Check(u"Include empty subdirectories", u"IncludeEmptyDirs");
  // These two rules keep the boxes consistent: ticking empty subdirectories ticks subdirectories,
  // and unticking subdirectories unticks the empty ones. Without them a user could ask for empty
  // folders alone, which adds no switch.
  Implies(emptyFolders, true, subfolders, true);
  Implies(subfolders, false, emptyFolders, false);
  page.Group(u"Copy flags", [&] {
    // The counter ties each caption to a TRobocopyCopyFlags value by position, from Data as 0 to
    // Auditing information as 5, so captions and enum must keep the same order.
    for (int flag = 0; const StringView caption : {u"Data", u"Attributes", u"Timestamps", u"Security (NTFS ACLs)",
                                                   u"Ownership information", u"Auditing information"})
      page.Member(caption, u"CopyFlags", static_cast<TRobocopyCopyFlags>(flag++));
  });
  page.Group(u"Set specified attributes in copied files", [&] {
    for (const auto& [attribute, caption] : AttributeCaptions) {
      // Leaves out Encrypted, Offline and Compressed, which SettableAttributes does not hold.
      if (SettableAttributes.Contains(attribute)) ThreeStateBox(page, caption, attribute);
    }
  });
  page.Check(u"List files without copying, deleting or applying a time stamp to any files", u"OnlyListFiles");
  page.Check(u"Wait for share names to be defined on a \"Network name not found\" error", u"WaitForSharesToBeDefined");
  page.Row([&] {
    // A delay of 0 means none, and the action then adds no /IPG: switch.
    page.Number(u"Insert delay after each 64k chunk of file data is copied (free up bandwith)",
                u"DelayToFreeUpBandwidth", 0, Largest);
    page.Label(u"milliseconds");
  });
  page.Check(u"Copy files in restart mode", u"RestartableMode");
}

// PreserveSourceDirTree is registered by the move action alone, so this page suits no other
// robocopy action shown with these pages.
void RobocopyMoveOptionsFrame(TPageBuilder& page) {
  page.Name(u"Move Options");
  page.Check(u"Preserve source directory tree", u"PreserveSourceDirTree");
}

void RobocopyMirrorOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  Ui::TCheck& box = page.Check(u"Include empty subdirectories", u"IncludeEmptyDirs");
  // This page has no box for subdirectories, so their flag follows this one when the page is
  // written. If it did not, ticking the box could leave IncludeSubDirs false, and the action would
  // add neither /S nor /E.
  page.OnWrite += [&] { page.Subject<TCZRobocopyMainAction>().IncludeSubDirs = box.IsChecked(); };
}

void RobocopyIncludeFrame(TPageBuilder& page) {
  page.Name(u"Include");
  Ui::TCheck& byAttribute = page.Check(u"Only include files with the following attributes", u"DoIncludeUsingAttrib");
  // Mirrors the action, which ignores the include set while DoIncludeUsingAttrib is off.
  page.EnabledWhen(AttributeBoxes(page, u"IncludeFilesAttrib"), byAttribute);
  page.Section(u"Other inclusions");
  page.Check(u"Only include files with archive bit set and reset archive bit on copied files",
             u"OnlyArchiveFilesAndClearArchiveBit");
  page.Check(u"Include files tagged as \"Same\"", u"IncludeTaggedSame");
  page.Check(u"Include files tagged as \"Tweaked\"", u"IncludeTaggedTweaked");
}

void RobocopyExcludeFrame(TPageBuilder& page) {
  page.Name(u"Exclude");
  page.Section(u"Exclude files with attributes");
  // No master box is needed: with nothing ticked the set is empty and adds no /XA: switch.
  AttributeBoxes(page, u"ExcludeFilesAttrib");
  page.Section(u"Other Exclusions");
  page.Check(u"Exclude junction points", u"ExcludeJunctionPoints");
  page.Check(u"Exclude files tagged as \"Changed\"", u"ExcludeTaggedChanged");
  page.Check(u"Exclude files tagged as \"Newer\"", u"ExcludeTaggedNewer");
  page.Check(u"Exclude files tagged as \"Older\"", u"ExcludeTaggedOlder");
  page.Check(u"Exclude files and directories tagged as \"Lonely\"", u"ExcludeTaggedLonely");
  page.Check(u"Exclude files and directories tagged as \"Extra\"", u"ExcludeTaggedExtra");
  SizeLimit(page, u"Exclude files smaller than: ", u"ExcludeSmallFiles", u"MinFileSizeBytes");
  SizeLimit(page, u"Exclude files larger than:", u"ExcludeLargeFiles", u"MaxFileSizeBytes");
  // Takes captions and property names from the same table that registers the properties and writes
  // the switches, so the three cannot drift apart.
  for (const TAgeLimitRow& row : AgeLimitRows) AgeLimit(page, row);
}

void RobocopyIncludeFilesFrame(TPageBuilder& page) { FileList(page, u"Include Files", u"IncludeFiles"); }

void RobocopyExcludeFilesFrame(TPageBuilder& page) { FileList(page, u"Exclude Files", u"ExcludeFiles"); }

void RobocopyExcludeDirFrame(TPageBuilder& page) {
  page.Name(u"Exclude Dirs");
  auto& list = Forms::FilesAndDirList(page, u"ExcludeDirs");
  list.SetupDialog(u"Exclude Directories", u"*.*", {});
  // The entries go to /XD, which takes folders, and the action strips a trailing separator from
  // each.
  list.AllowFiles = false;
}

void RobocopyJobsFrame(TPageBuilder& page) {
  page.Name(u"Job Files");
  auto& list = Forms::FilesAndDirList(page, u"JobFiles");
  list.SetHeading(u"Job Files");
  list.SetFileSpec(u"Job Files (*.rcj)|*.rcj");
  // Job files are restricted to files that fit the .rcj filter, so both folders and other entries
  // are turned off.
  list.AllowFolders = list.AllowOther = false;
}

void RobocopyLogOptionsFrame(TPageBuilder& page) {
  page.Name(u"Logging");
  page.Section(u"Logging options");
  page.Check(u"Report all files tagged as \"Extra\"", u"ReportExtraFiles");
  page.Check(u"Verbose output (including skipped files)", u"VerboseOutput");
  page.Check(u"Display source file timestamps", u"DisplayFileTimestamps");
  page.Check(u"Display full pathnames of files", u"DisplayFullPathnames");
  page.Check(u"Suppress output of Robocopy file classes", u"SuppressFileClasses");
  page.Check(u"Suppress output of file and directory sizes", u"SuppressFileDirSizes");
  page.Check(u"Disable logging of directory names", u"DisableLoggingDirNames");
  page.Check(u"Disable logging of file names", u"DisableLoggingFileNames");
  page.Check(u"Disable logging of job header", u"DisableLoggingJobHeader");
  page.Check(u"Disable logging of job summary", u"DisableLoggingJobSummary");
  page.Section(u"Log to file");
  page.File({}, u"LogFile", {.Filter = u"All Files|*.*"});
  page.Check(u"Append to log file", u"AppendToLogFile");
}

}  // namespace Norvik::FilePackage
