/*
 * Runs the system's xcopy with a command line built from the action's settings. GetCommandLine
 * expands the source, has the destination judged as a guarded path, and then adds the exclude list
 * and the switches. Xcopy reads exclusions from a file, so a temporary one is written while the
 * line is built, and its path is kept in FExclusionFile. Execute wraps the inherited run and
 * deletes that file at the end, whether the run succeeds or not.
 */
#include "Core/Actions/Destination.h"
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

// The settings page lists its captions in this order, so a new value needs its caption at the same
// position. The same holds for the log modes.
CZ_ENUM(TCZXCopyMode, mdNormal, mdRecursive, mdTest, mdDirStructure);
CZ_ENUM(TCZXCopyLogMode, logNormal, logQuiet, logVerbose);
using enum TCZXCopyMode;
using enum TCZXCopyLogMode;

class TCZXCopyAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZXCopyAction, TCZExecuteAbstractAction)
 public:
  String Source;
  String Destination;
  TStringList ExcludeFiles;
  TCZXCopyMode XCopyMode{mdNormal};
  TCZXCopyLogMode XCopyLogMode{logNormal};
  bool OnlyArchiveFiles{false};
  bool TurnOffArchiveBit{false};
  bool CopyHiddenAndSys{false};
  bool OverwriteReadOnly{false};
  bool CopyAttributes{false};
  bool OnlyFilesThatAlreadyExist{false};
  bool CopyUsingShortNames{false};
  bool CopyNetworkedFiles{false};
  bool CopyNewerFiles{false};
  bool CopyFilesChnagedAfter{false};
  bool Verify{false};
  bool IgnoreErrors{false};
  // Starts as the day the action is created, without a time of day.
  TDateTime ChangedAfterDate{DateOf(Now())};
  bool CopyOwnershipAndACL{false};
  bool CopyFileAuditSettings{false};
  bool CopyEncryptedIfNotSupportedInDest{false};
  bool CopyEmptyDirectories{false};

  String GetFormattedDescription() const override;

 protected:
  bool Validate(ICZActionValidationError& error) override {
    // The source is checked into a variable first, so that a missing source does not keep the
    // destination from being checked as well.
    const bool hasSource = Require(error, Source, u"Source", u"A source must be specified");
    return Require(error, Destination, u"Destination", u"A destination must be specified") && hasSource;
  }
  bool Execute() override {
    // The clean-up runs on return and on an exception alike. The exchange empties the field before
    // the delete is tried, so a file that cannot be deleted does not carry its name over into the
    // next run.
    const Finally tidyUp([&] {
      if (!FExclusionFile.empty())
        Os::TryDeleteFile(Os::TGuardedPath::Own(Os::ProductFile(std::exchange(FExclusionFile, {}))));
    });
    return Inherited::Execute();
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override { return Os::CombinePath(Os::TPathUtils::GetSysDirectory(), u"xcopy.exe"); }
  // Starts in the folder of the source, or in the default one if the source does not expand.
  TStartFolder GetStartingDir(StringView) override {
    return TryExpandFolderOfFile(*this, u"Source", Source).value_or(TStartFolder());
  }

 private:
  bool AddExcludedFiles(ICommandLineBuilder& commandLine);
  /// The folder that receives the files, as the guard judged it, with one "/" at its end.
  static void AddDestination(ICommandLineBuilder& commandLine, const Os::TGuardedPath& folder);

  /// Empty between runs.
  String FExclusionFile;
};

using T = TCZXCopyAction;

// The mode and log rows test for one enum value each, so at most one of /S, /L and /T and one of
// /Q and /F is added. The archive rows exclude each other too: /A leaves the archive bit as it is
// and /M clears it, while TurnOffArchiveBit alone adds nothing.
const TSwitch<T> Switches[] = {
    {u"/Q", [](const T& self) { return self.XCopyLogMode == logQuiet; }},
    {u"/F", [](const T& self) { return self.XCopyLogMode == logVerbose; }},
    {u"/S", [](const T& self) { return self.XCopyMode == mdRecursive; }},
    {u"/L", [](const T& self) { return self.XCopyMode == mdTest; }},
    {u"/T", [](const T& self) { return self.XCopyMode == mdDirStructure; }},
    {u"/E",
     [](const T& self) {
       // Empty folders matter only where xcopy walks the tree, so the flag is ignored in the
       // normal and test modes.
       return self.CopyEmptyDirectories && (self.XCopyMode == mdRecursive || self.XCopyMode == mdDirStructure);
     }},
    {u"/A", [](const T& self) { return self.OnlyArchiveFiles && !self.TurnOffArchiveBit; }},
    {u"/M", [](const T& self) { return self.OnlyArchiveFiles && self.TurnOffArchiveBit; }},
    {u"/H", &T::CopyHiddenAndSys},
    {u"/R", &T::OverwriteReadOnly},
    {u"/K", &T::CopyAttributes},
    {u"/U", &T::OnlyFilesThatAlreadyExist},
    {u"/Z", &T::CopyNetworkedFiles},
    {u"/V", &T::Verify},
    {u"/C", &T::IgnoreErrors},
    {u"/D", &T::CopyNewerFiles},
    {u"/D:", &T::CopyFilesChnagedAfter,
     [](const T& self) { return FormatDateTime(u"m-d-yyyy", self.ChangedAfterDate); }},
    {u"/N", &T::CopyUsingShortNames},
    {u"/X", &T::CopyFileAuditSettings},
    {u"/G", &T::CopyEncryptedIfNotSupportedInDest},
    {u"/O", &T::CopyOwnershipAndACL},
};

void TCZXCopyAction::Describe(TClassBuilder<TCZXCopyAction>& self) {
  self.StoredAs(u"action.xcopy.run").Action({.Name = u"XCopy", .HelpTopic = 3240, .QuickHelp = u"Plugins\\XCopy.html"});
  CZ_PROPERTIES(self, Source);
  CZ_PROPERTY(self, Destination).Writes();
  CZ_PROPERTIES(self, ExcludeFiles, XCopyMode, XCopyLogMode, OnlyArchiveFiles, TurnOffArchiveBit, CopyHiddenAndSys,
                OverwriteReadOnly, CopyAttributes, OnlyFilesThatAlreadyExist, CopyUsingShortNames, CopyNetworkedFiles,
                CopyNewerFiles, CopyFilesChnagedAfter, Verify, IgnoreErrors, ChangedAfterDate, CopyOwnershipAndACL,
                CopyFileAuditSettings, CopyEncryptedIfNotSupportedInDest, CopyEmptyDirectories);
}

// Uses the texts as entered, without expanding them. A recursive copy from C:\A to D:\B reads
// "Recursive copy C:\A to D:\B" inside the brackets.
String TCZXCopyAction::GetFormattedDescription() const {
  const StringView work = XCopyMode == mdRecursive      ? u"Recursive copy %s to %s"
                          : XCopyMode == mdTest         ? u"Test copy %s to %s"
                          : XCopyMode == mdDirStructure ? u"Create dir structure of %s in %s"
                                                        : u"Copy %s to %s";
  return Format(u"%s [ %s ]", GetActionName(), Format(work, Source, Destination));
}

bool TCZXCopyAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // Names such as /D: and /EXCLUDE: bring their own colon, so nothing may come between them and
  // their value.
  commandLine.DefValueSep.clear();
  const std::optional<String> source = TryExpandExpression(u"Source", Source);
  if (!source) return false;
  // The quotes come off before the folder is judged, so that they cannot hide its lead.
  const std::optional<Os::TGuardedPath> destination =
      TryExpandDestination(*this, u"Destination", StripQuotes(Destination), Os::TGuardedOperation::Copy);
  // Nothing has been added to the line yet, so a source that does not expand or a refused
  // destination ends the run before a file is written.
  if (!destination) return false;

  commandLine.AddArgument({}, *source, TQuoted::qtDouble);
  AddDestination(commandLine, *destination);
  // /Y stops xcopy from asking before it overwrites, and /I from asking whether a missing
  // destination is a file or a folder. Such a question could leave an unattended run waiting.
  commandLine.AddArgument(u"/Y", {}, TQuoted::qtNone);
  commandLine.AddArgument(u"/I", {}, TQuoted::qtNone);
  if (!AddExcludedFiles(commandLine)) return false;
  AddSwitches(commandLine, *this, Switches);
  SendMessage(u"Using command line: xcopy " + commandLine.GetAsLogString());
  return true;
}

void TCZXCopyAction::AddDestination(ICommandLineBuilder& commandLine, const Os::TGuardedPath& folder) {
  // trims: the separators at its end become one "/", which names the same folder that the guard judged.
  String path = folder.Path();
  path.erase(path.find_last_not_of(Os::PathDelimiters) + 1);
  commandLine.AddArgument({}, path + u"/", TQuoted::qtDouble);
}

// Writes the expanded entries one per line to a temporary file and names that file in /EXCLUDE:.
// With no entries left it adds no switch and creates no file.
bool TCZXCopyAction::AddExcludedFiles(ICommandLineBuilder& commandLine) {
  String text;
  // The number in the label starts at 0 and counts blank entries too, so it matches the position
  // in the list.
  for (int index = 0; const String& line : ExcludeFiles) {
    const std::optional<String> entry =
        TryExpandExpression(Format(u"Excluded file %d", index++), line, TIfBlank::Allow);
    if (!entry) return false;
    if (!entry->empty()) text += *entry + LineBreak;
  }
  if (text.empty()) return true;
  // This only warns; the entries are still passed on unchanged.
  if (Os::HasWildcards(text)) {
    SendMessage(
        u"Warning: Excluded file list contains wildcard characters. XCopy exclude list does not support wildcards, "
        u"substring matching only.",
        Warning);
  }
  try {
    Os::TFile file = Os::CreateTemporaryFile(u"xcp");
    // The path is stored before anything is written, so Execute can delete the file even when the
    // write fails.
    FExclusionFile = file.Path();
    file.Write(TEncoding::Ascii.GetBytes(text));
    // Closed before xcopy starts, so that the text is complete on disk and the file is free to be
    // read.
    file.Close();
  } catch (const Os::EOSError& error) {
    return Fail(u"Could not create temporary file for exclude list. " + error.Message());
  }
  commandLine.AddArgument(u"/EXCLUDE:", FExclusionFile, TQuoted::qtAutoDouble);
  return true;
}

}  // namespace

const TClassInfo& XCopyAction() { return TCZXCopyAction::Class(); }

}  // namespace Norvik::FilePackage
