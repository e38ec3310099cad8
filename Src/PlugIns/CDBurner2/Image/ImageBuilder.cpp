/*
 * Fills an image tree with files, folders and an optional boot image, and then turns it into a
 * stream of known size. Run takes either the paths of a file set or stored selections, and both
 * routes end in AddImageDirectory and AddImageFile, which put entries into FTree. The boot image
 * and all entries must be in place before Create, after which the tree takes no more. Abort
 * requests are polled between the steps and between files, and a false result travels up through
 * the callers to end the build.
 */
#include "PlugIns/CDBurner2/Image/ImageBuilder.h"

#include <set>

#include "Forms/FileSelections.h"
#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/CDBurner2/DiscTexts.h"

namespace Norvik::CDBurner2 {
namespace {

using enum TStatusTag;

constexpr int64_t MegaByte = 1'048'576;

/// An image directory from a destination, where "\" and "/" both separate: its path below the root, "" for the root.
String ImageDirectoryOf(StringView destination) {
  // The result has no separator at either end: "\Docs\New\" becomes "Docs/New", and "/" becomes
  // "". Doubled separators inside stay, and AddImageDirectory skips the empty parts they make.
  String path = ReplaceAll(destination, u"\\", u"/");
  while (path.starts_with(u'/')) path.erase(0, 1);
  while (path.ends_with(u'/')) path.pop_back();
  return path;
}

/// How the log names an image directory.
String Shown(StringView directory) { return u"/" + directory; }

// The root is the empty string and adds no slash: "" and "a.txt" give "a.txt", while "Docs" and
// "a.txt" give "Docs/a.txt".
String ImagePath(StringView directory, StringView name) {
  return directory.empty() ? String(name) : directory + u"/" + name;
}

// Carries out one build over the caller's parameters, which it holds by reference. An object
// serves a single Run, since that moves the imported image out of the parameters and uses up the
// tree.
class TImageBuilder {
 public:
  explicit TImageBuilder(TCreateFileSystemParams& params) : P(params) {}

  bool Run();

 private:
  void Log(StringView text, TStatusTag tag = Information) const { P.Action->SendMessage(text, tag); }
  bool Fail(StringView text) const { return P.Action->Fail(text); }
  /// Logs the abort.
  bool Aborted() const {
    if (!P.IsAborting()) return false;
    Log(u"Aborting.", Error);
    return true;
  }
  // No value means that the expansion failed and the callers end the build. A blank value is
  // allowed, because a blank destination stands for the root of the image.
  std::optional<String> Expand(StringView caption, StringView value) const {
    return P.Action->TryExpandExpression(caption, value, TIfBlank::Allow);
  }

  bool AddFileSet();
  /// The image directory of a folder of the file set: its path below the set's base, or below the root.
  String BelowFileSetBase(StringView folder) const;
  bool AddSelections();
  bool AddRegularExpressionFolder(Forms::TFileSelection& selection);
  bool AddMaskFolder(Forms::TFileSelection& selection);
  bool AddSingleFile(const Forms::TFileSelection& selection);
  /// Logs what is missing, and answers whether to go on.
  bool Missing(StringView path, StringView errorPrefix, StringView warningPrefix) const;
  /// An image directory and those above it.
  bool AddImageDirectory(StringView directory);
  /// Ensures a destination, and logs its failure only when files are reported.
  void EnsureDestination(StringView directory, StringView failurePrefix);
  /// A FIFO or device, which no reader could count on to end, is left out with a warning.
  bool IsLeftOut(StringView file) const;
  bool AddImageFile(StringView file, StringView directory);
  /// False only after an abort: a file or folder that cannot be added is logged and left out.
  bool AddImageFolder(StringView directory, StringView source, StringView mask, bool recurse);
  /// Whether a linked folder is entered: unless it leads back to a folder that is being added. Logs which.
  bool FollowsLink(const Os::TFolderEntry& entry) const;
  bool SetupBootImage(StringView file);
  TImageTree::TTimes TimesOf(StringView file) const;

  TCreateFileSystemParams& P;
  std::unique_ptr<TImageTree> FTree;
  // Image directories that AddImageDirectory has handled. After "a/b/c" it holds "a", "a/b" and
  // "a/b/c", so a later "a/b/d" asks the tree for one directory only.
  std::set<String> FCreated;
  /// The folders of the walk from a selection's folder down to the one being added.
  struct TEnteredFolder {
    Os::TFileStatus Status;
    String Path;
  };
  // Works as a stack and holds only the ancestors of the current folder. A folder reached through
  // two separate branches is therefore no loop and is added under both.
  std::vector<TEnteredFolder> FEntered;
  // One moment taken at the start of Run, so that all entries that get no time of their own agree.
  TImageTree::TTimes FNow;
};

bool TImageBuilder::Run() {
  if (P.FileList.Count() == 0) return Fail(u"No files selected to burn!");
  const Os::TFileTime now = Os::TFileTime::FromLocal(Now());
  FNow = {now, now, now};
  // An imported image leaves the parameters for good, and their VolumeName and FileSystems are not
  // applied to it here.
  FTree = P.ImportedImage ? std::move(P.ImportedImage)
                          : NewImageTree({.VolumeName = P.VolumeName, .FileSystems = P.FileSystems});
  if (!P.BootImageFile.empty() && !SetupBootImage(P.BootImageFile)) return false;
  if (!(P.UseFileSet ? AddFileSet() : AddSelections())) return false;
  if (Aborted()) return false;

  std::unique_ptr<TImageStream> stream = FTree->Create();
  const int64_t size = stream->Size();
  // The size is known before any content is written, so an oversized image costs no output. A size
  // equal to the limit passes: for 640 that is 671,088,640 bytes.
  if (P.FailIfImageTooBig && size > P.MaxImageSize * MegaByte) {
    return Fail(u"Image Size is too big : " + IntToStr(size / MegaByte) + u"MB - Max set at " +
                IntToStr(P.MaxImageSize) + u"MB");
  }
  if (Aborted()) return false;
  // Both figures are rounded down. 1,572,864 bytes are shown as 1MB, and exactly 1,048,576 bytes
  // still as 1024KB.
  Log(size > MegaByte ? u"Image Size is : " + IntToStr(size / MegaByte) + u"MB"
                      : u"Image Size is : " + IntToStr(size / 1024) + u"KB");
  P.BlockSize = TImageStream::BlockSize;
  // Rounds up to whole blocks: 5000 bytes give (5000 + 2047) / 2048 = 3. The results are stored
  // only here, once nothing can fail the build any more.
  P.TotalBlocks = (size + TImageStream::BlockSize - 1) / TImageStream::BlockSize;
  P.DataStream = std::move(stream);
  return true;
}

String TImageBuilder::BelowFileSetBase(StringView folder) const {
  String directory(folder);
  // The delimiter is added for the comparison so that whole folder names are matched. With the
  // base "/data/set/", the folder "/data/set/a" gives "a", "/data/set" itself gives the root, and
  // "/data/settings" is outside the base and keeps its full path as "data/settings".
  if (!P.FileSetBaseDir.empty() && Os::IncludeTrailingPathDelimiter(directory).starts_with(P.FileSetBaseDir)) {
    directory.erase(0, std::min(directory.size(), P.FileSetBaseDir.size()));
  }
  return ImageDirectoryOf(directory);
}

bool TImageBuilder::AddFileSet() {
  // Spares the directory lookup for a run of files from the same folder. It changes only after the
  // directory was added.
  String lastDirectory;
  for (const String& file : P.FileList) {
    if (Aborted()) return false;
    // A set that lists its folders gives each one, so that an empty folder is in the image too.
    if (Os::DirectoryExists(file)) {
      if (const String folder = BelowFileSetBase(file); !AddImageDirectory(folder) && P.ReportFilesAdded)
        Log(u"Failed to create Directory : " + Shown(folder));
      continue;
    }
    const String directory = BelowFileSetBase(Os::ExtractFileDir(file));
    if (!Os::FileExists(file)) {
      if (!Missing(file, u"Error : ", u"Warning: ")) return false;
      continue;
    }
    if (IsLeftOut(file)) continue;
    if (!directory.empty() && directory != lastDirectory) {
      if (AddImageDirectory(directory)) {
        lastDirectory = directory;
      } else if (P.ReportFilesAdded) {
        Log(u"Failed to create Directory : " + Shown(directory));
      }
    }
    // A file that cannot be added ends the build of a file set, whereas the selections below log
    // it and carry on.
    if (!AddImageFile(file, directory)) return false;
  }
  return true;
}

bool TImageBuilder::Missing(StringView path, StringView errorPrefix, StringView warningPrefix) const {
  if (P.FailIfFilesMissing) return Fail(errorPrefix + path + u" does not exist");
  Log(warningPrefix + path + u" does not exist", Warning);
  return true;
}

bool TImageBuilder::AddSelections() {
  Forms::TFileSelectionList selections(P.FileList);
  for (int index = 0; index < selections.GetSelectionCount(); ++index) {
    if (Aborted()) return false;
    Forms::TFileSelection& selection = selections.GetSelectionAtIndex(index);
    // False from any of the three ends the build. A file that merely could not be added does not
    // count as that.
    const bool added = !selection.IsFolder   ? AddSingleFile(selection)
                       : selection.IsRegExpr ? AddRegularExpressionFolder(selection)
                                             : AddMaskFolder(selection);
    if (!added) return false;
  }
  return true;
}

// Collects all matches first and then puts them side by side into the one destination; the
// subfolders they came from are not recreated. With the destination "out", "/src/a/b.txt" becomes
// "out/b.txt", and a second b.txt from another subfolder meets a taken name, which AddImageFile
// logs.
bool TImageBuilder::AddRegularExpressionFolder(Forms::TFileSelection& selection) {
  const std::optional<String> path = Expand(u"Path", selection.Path);
  if (!path) return false;
  const std::optional<String> pattern = Expand(u"Regular Expression", selection.GetRegExprPattern());
  if (!pattern) return false;
  TStringList files;
  try {
    Forms::TFileSelection::ProcessFolder(
        files, *path, P.IncludeHiddenFiles ? Forms::THiddenFiles::Include : Forms::THiddenFiles::Skip,
        Forms::TPatternKind::RegularExpression, selection.Recurse ? Forms::TRecursion::Yes : Forms::TRecursion::No,
        *pattern);
  } catch (const std::exception& error) {
    return Fail(u"Error processing folder: " + ExceptionMessage(error));
  }
  const std::optional<String> destination = Expand(u"Destination", selection.Destination);
  if (!destination) return false;
  const String directory = ImageDirectoryOf(*destination);
  for (const String& file : files) {
    if (Aborted()) return false;
    // A name found on the disk is used as it is: it is no expression.
    if (!Os::FileExists(file)) {
      if (!Missing(file, u"Error: ", u"Warning: ")) return false;
      continue;
    }
    // Done inside the loop so that a pattern without matches leaves no empty directory in the
    // image. After the first file, FCreated answers at once.
    EnsureDestination(directory, u"Failed to create Directory : ");
    if (!IsLeftOut(file)) AddImageFile(file, directory);
  }
  return true;
}

// Unlike the regular expression route, this one rebuilds the folder structure below the
// destination, through AddImageFolder.
bool TImageBuilder::AddMaskFolder(Forms::TFileSelection& selection) {
  const std::optional<String> destination = Expand(u"Destination", selection.Destination);
  if (!destination) return false;
  const std::optional<String> mask = Expand(u"RegExpr", selection.GetRegExprPattern());
  if (!mask) return false;
  const std::optional<String> path = Expand(u"Path", selection.Path);
  if (!path) return false;
  const String folder = Os::ExcludeTrailingPathDelimiter(*path);
  // Checked before the destination is made, so a missing folder adds nothing to the image.
  if (!Os::DirectoryExists(folder)) return Missing(folder, u"Error: ", u"Warning: ");
  const String directory = ImageDirectoryOf(*destination);
  EnsureDestination(directory, u"Failed to create Directory : ");
  if (!AddImageFolder(directory, folder, *mask, selection.Recurse)) return false;
  if (P.ReportFilesAdded) Log(u"Added FileSpec : " + folder + u"/" + *mask);
  return true;
}

bool TImageBuilder::AddSingleFile(const Forms::TFileSelection& selection) {
  const std::optional<String> destination = Expand(u"Destination", selection.Destination);
  if (!destination) return false;
  const std::optional<String> file = Expand(u"Path", selection.Path);
  if (!file) return false;
  if (!Os::FileExists(*file)) return Missing(*file, u"Error: ", u"Warning: ");
  const String directory = ImageDirectoryOf(*destination);
  EnsureDestination(directory, u"Error : Failed to create Directory : ");
  if (IsLeftOut(*file)) return true;
  // A failure here is a warning only, and the method still answers true so that the next selection
  // is handled.
  if (!AddImageFile(*file, directory)) {
    Log(u"Failed to add File: " + *file + u" to : " + Shown(directory), Warning);
  } else if (P.ReportFilesAdded) {
    Log(u"Added File: " + *file + u" to : " + Shown(directory));
  }
  return true;
}

void TImageBuilder::EnsureDestination(StringView directory, StringView failurePrefix) {
  // The order of the conditions matters: the directory is created before ReportFilesAdded is
  // looked at, so switching the reports off changes the log and not the image.
  if (directory.empty() || AddImageDirectory(directory) || !P.ReportFilesAdded) return;
  Log(failurePrefix + Shown(directory));
}

bool TImageBuilder::AddImageDirectory(StringView directory) {
  if (directory.empty() || FCreated.contains(String(directory))) return true;
  String prefix;
  // Goes from the top down, because the tree requires the parent of a new directory to exist. For
  // "a/b" it adds "a" and then "a/b".
  for (const String& part : SplitAt(directory, u'/')) {
    if (part.empty()) continue;
    prefix = ImagePath(prefix, part);
    if (!FCreated.insert(prefix).second) continue;
    try {
      FTree->AddDirectory(prefix, FNow);
    } catch (const EDiscError& error) {
      if (error.Code == DiscErrorCode::NameExists) continue;  // from an imported session, say
      return Fail(u"Error : " + error.Message());
    } catch (const std::exception& error) {
      return Fail(u"Error in Force Directories  : " + ExceptionMessage(error) + LineBreak + u"sDir = [" + part + u"]" +
                  LineBreak + u"sFullPath = [" + directory + u"]" + LineBreak + u"sRoot = [" + prefix + u"]");
    }
  }
  return true;
}

TImageTree::TTimes TImageBuilder::TimesOf(StringView file) const {
  // Directories get FNow either way; only files can keep their own times.
  if (!P.PreserveFileDateTime) return FNow;
  const Os::TFileStatus status = Os::GetFileStatus(file);
  return {status.Created, status.Modified, status.Accessed};
}

bool TImageBuilder::IsLeftOut(StringView file) const {
  const std::optional<Os::TFileStatus> status = Os::FindFileStatus(file);
  // Regular files and missing paths answer here, so only special files go through the trial open
  // below.
  if (!status || status->Kind != Os::TFileKind::Special) return false;
  try {
    // The temporary is closed at once; what counts is the exception, whose Kind names what the
    // path really is.
    Os::TFile(file, Os::TOpenMode::Read);
  } catch (const Os::ENotRegularFile& error) {
    // A socket cannot even be opened, which adding it reports.
    if (error.Kind == u"socket") return false;
    Log(u"Warning: " + file + u" is a " + error.Kind + u", not a regular file, and is left out", Warning);
    return true;
  } catch (const std::exception&) {
  }
  return false;  // it has become a file, or it is gone: adding it tells
}

bool TImageBuilder::AddImageFile(StringView file, StringView directory) {
  try {
    // The image reads the file only when it is written, so that is checked now.
    Os::TFile(file, Os::TOpenMode::Read);
  } catch (const std::exception&) {
    if (P.ReportFilesAdded) Log(u"Failed to Add: " + file + u" to : " + Shown(directory));
    return false;
  }
  try {
    // The source is opened again only when the image is written, when a relative path would depend
    // on the current folder of that moment.
    FTree->AddFile(ImagePath(directory, Os::ExtractFileName(file)), Os::AbsolutePath(file), TimesOf(file));
  } catch (const std::exception& error) {
    Log(u"Error adding file : " + file + u" to : " + Shown(directory) + LineBreak + ExceptionMessage(error), Warning);
    return false;
  }
  if (P.ReportFilesAdded) Log(u"Added: " + file + u" to : " + Shown(directory));
  return true;
}

bool TImageBuilder::AddImageFolder(StringView directory, StringView source, StringView mask, bool recurse) {
  // Without its directory the folder is skipped with everything below it. The answer is still
  // true, because false is reserved for an abort.
  if (!AddImageDirectory(directory)) return true;
  const bool hidden = P.IncludeHiddenFiles;
  const auto isShown = [&](const Os::TFolderEntry& entry) {
    return hidden || !Os::GetFileAttributes(entry, {Os::TFileAttribute::Hidden}).Contains(Os::TFileAttribute::Hidden);
  };
  if (recurse) {
    // Entered only when recursing, as links to folders are followed only then. The Finally object
    // takes the entry off on each way out, exceptions included.
    FEntered.push_back({Os::GetFileStatus(source), String(source)});
    const Finally leaving([this] { FEntered.pop_back(); });
    // Listed without the mask, so that a mask such as "*.txt" narrows the files but does not keep
    // the walk out of subfolders.
    for (const Os::TFolderEntry& entry : Os::ListFolder(source)) {
      // FollowsLink stands last because it writes to the log; hidden folders and plain files never
      // reach it.
      if (!entry.Status.IsFolder() || !isShown(entry) || (entry.IsLink && !FollowsLink(entry))) continue;
      if (!AddImageFolder(ImagePath(directory, entry.Name), entry.Path, mask, recurse)) return false;
      if (Aborted()) return false;
    }
  }
  if (Aborted()) return false;
  for (const Os::TFolderEntry& entry : Os::ListFolder(source, mask)) {
    // Subfolders whose names match the mask are passed over here: they were walked above, or are
    // not wanted without recursion.
    if (entry.Status.IsFolder() || entry.Status.Kind == Os::TFileKind::Link || !isShown(entry)) continue;
    if (!IsLeftOut(entry.Path)) AddImageFile(entry.Path, directory);
    if (Aborted()) return false;
  }
  return true;
}

bool TImageBuilder::FollowsLink(const Os::TFolderEntry& entry) const {
  // Compares file identity and not paths, since a link reaches the same folder under another name.
  // If "/a" is being added and "/a/b/up" links to "/a", the first entry matches and the link is
  // left out.
  const auto loop = std::ranges::find_if(
      FEntered, [&](const TEnteredFolder& entered) { return entered.Status.IsSameFile(entry.Status); });
  if (loop != FEntered.end()) {
    Log(u"Linked folder left out: " + entry.Path + u" leads back to " + loop->Path, Warning);
    return false;
  }
  Log(u"Following linked folder: " + entry.Path);
  return true;
}

bool TImageBuilder::SetupBootImage(StringView file) {
  Log(u"Opening boot image");
  try {
    // A trial open, so that an unreadable boot image fails now; SetBootImage itself gets only the
    // path.
    Os::TFile(file, Os::TOpenMode::Read);
  } catch (const std::exception& error) {
    return Fail(ExceptionMessage(error));
  }
  Log(u"Assigning boot image");
  FTree->SetBootImage(Os::AbsolutePath(file));
  return true;
}

}  // namespace

bool CreateMediaFileSystem(TCreateFileSystemParams& params) { return TImageBuilder(params).Run(); }

}  // namespace Norvik::CDBurner2
