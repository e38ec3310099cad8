/*
 * Joins one or two source files into a destination file, byte for byte, as a configurable action.
 * Validate checks the stored settings, then Execute expands the paths, checks that the sources
 * exist and lets the guard judge the destination. Concatenate takes the checked paths, opens the
 * sources first and then either appends to the destination or builds a replacement for it. Copy
 * does the moving of bytes for both ways. The choice between them rests on DestExistsAction, read
 * through Appends.
 */
#include "Core/Actions/Destination.h"
#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TDestExistsAct, FailIfExists, AppendIfExists, OverwriteIfExists);

class TConcatAction final : public TCZAction {
  CZ_CLASS(TConcatAction, TCZAction)
 public:
  String SourceFile1;
  String SourceFile2;
  String DestinationFile;
  TDestExistsAct DestExistsAction{TDestExistsAct::FailIfExists};

  String GetFormattedDescription() const override;

 protected:
  // Both fields are checked before the results are combined, so a user who left both empty gets
  // both errors. Source file 2 is not required here because it may be blank when appending;
  // Execute decides that after expansion.
  bool Validate(ICZActionValidationError& error) override {
    const bool hasSource = Require(error, SourceFile1, u"Source File 1", u"Source file 1 has not been set");
    return Require(error, DestinationFile, u"Destination File", u"The destination file has not been set") && hasSource;
  }
  bool Execute() override;

 private:
  bool Appends() const { return DestExistsAction == TDestExistsAct::AppendIfExists; }
  bool Concatenate(std::span<const String> paths, const Os::TGuardedPath& target);
  void Copy(std::span<Os::TFile> sources, Os::TFile& target);
};

void TConcatAction::Describe(TClassBuilder<TConcatAction>& self) {
  self.StoredAs(u"action.file.concatenate")
      .Action({.Name = u"Concatenate Files",
               .HelpTopic = 1610,
               .QuickHelp = u"Plugins\\ConcatenateFiles.html",
               .Keywords = u"join"});
  CZ_PROPERTY(self, SourceFile1).Caption(u"Source File 1");
  CZ_PROPERTY(self, SourceFile2)
      .Caption(u"Source File 2")
      .Help(u"Source file 2 path/name (optional if appending to destination file)");
  CZ_PROPERTY(self, DestinationFile).Writes().Caption(u"Destination File");
  CZ_PROPERTY(self, DestExistsAction)
      .Caption(u"If Destination Exists")
      .Help(
          u"The action to take if the destination file already exists, either Fail the action, append to the "
          u"destination file, or overwrite destination file.");
}

String TConcatAction::GetFormattedDescription() const {
  // A question mark stands for a second source that is still needed. With a.txt and out.txt and no
  // second source, the text reads "a.txt + ? > out.txt" when not appending and "a.txt >> out.txt"
  // when appending.
  String middle = SourceFile2.empty() ? (Appends() ? u"" : u"+ ? ") : u"+ " + SourceFile2 + u" ";
  if (Appends()) middle += u'>';
  String text = Format(u"%s [%s %s> %s]", GetActionName(), SourceFile1, middle, DestinationFile);
  // The folders are dropped one path at a time, and only while the text is longer than 100
  // characters, so a short description keeps its full paths.
  for (const String& path : {SourceFile1, SourceFile2, DestinationFile}) {
    if (text.size() > 100) text = ReplaceAll(text, Os::ExtractFilePath(path), {});
  }
  return text;
}

bool TConcatAction::Execute() {
  const std::optional<String> first = TryExpandExpression(u"Source filename", SourceFile1, TIfBlank::Allow);
  if (!first) return Fail(u"Error expanding source 1 filename");
  if (first->empty()) return Fail(u"Source 1 filename is blank.");
  if (!Os::FileExists(*first)) return Fail(u"Source 1 file does not exist : " + *first);
  std::vector<String> sources{*first};

  const std::optional<String> second = TryExpandExpression(u"Source filename", SourceFile2, TIfBlank::Allow);
  if (!second) return Fail(u"Error expanding source 2 filename");
  // The expanded value is tested, not the setting, so a variable that expands to spaces counts as
  // no second source.
  if (!TrimmedView(*second).empty()) {
    if (!Os::FileExists(*second)) return Fail(u"Source 2 file does not exist : " + *second);
    sources.push_back(*second);
  } else if (!Appends()) {
    return Fail(u"Source 2 filename is blank. It can only be blank if appending to an existing file.");
  }

  // What is written, appended to or replaced is judged by the guard; it has logged why it refuses.
  const std::optional<Os::TGuardedPath> target = TryExpandDestination(*this, u"Destination filename", DestinationFile,
                                                                      Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!target) return false;
  if (target->Path().empty()) return Fail(u"Destination filename is blank.");
  // A missing destination passes in each mode. An existing one is refused, or must be writable,
  // unless the action appends.
  if (Os::FileExists(*target) && !Appends()) {
    if (DestExistsAction == TDestExistsAct::FailIfExists) return Fail(u"Destination file exists: " + target->Path());
    if (!Os::IsWritable(*target)) return Fail(u"Unable to overwrite destination file : " + target->Path());
  }
  return Concatenate(sources, *target);
}

bool TConcatAction::Concatenate(std::span<const String> paths, const Os::TGuardedPath& target) {
  String failure;
  try {
    // The sources are opened before the destination is touched, so a source that cannot be opened
    // leaves the destination as it was.
    std::vector<Os::TFile> sources;
    for (const String& path : paths) {
      // Set before each step that can throw, so that the catch below can say which file was
      // concerned.
      failure = u"Failed to open " + path;
      sources.emplace_back(path, Os::TOpenMode::Read);
    }
    // Appending to a destination that does not exist takes the other branch and creates it.
    if (Appends() && Os::FileExists(target)) {
      failure = u"Failed to open " + target.Path();
      for (const String& path : paths) {
        // Copy reads until a source has no more bytes. A file that grew with each write to itself
        // would keep giving it more to read.
        if (Os::IsSameFile(path, target)) return Fail({failure, u"Error: A file cannot be appended to itself"});
      }
      Os::TFile file(target, Os::TWriteMode::Append);
      Copy(sources, file);
      file.Close();
    } else {
      failure = u"Failed to create " + target.Path();
      Os::TFileReplacement replacement(target);
      Copy(sources, replacement.File());
      // Reached only when each source has been copied in full; an exception from Copy skips it.
      replacement.Commit();
    }
  } catch (const Os::EOSError& error) {
    return Fail({failure, u"Error: " + error.Message()});
  }
  SendMessage(u"Concatenation completed, destination file: " + target.Path(), Success);
  return true;
}

void TConcatAction::Copy(std::span<Os::TFile> sources, Os::TFile& target) {
  // One buffer of 256 KB serves all the sources, so memory use does not grow with file size. A
  // file of 600 KB takes at least three reads.
  std::vector<char> buffer(256 * 1024);
  for (Os::TFile& source : sources) {
    size_t total = 0;
    // A read of zero bytes ends the source. Only the count just read is written, since the rest of
    // the buffer may hold bytes from an earlier read.
    for (size_t count; (count = source.Read(buffer)) > 0; total += count) target.Write({buffer.data(), count});
    SendMessage(Format(u"Copied %d bytes from %s", total, source.Path()));
  }
}

}  // namespace

// The class sits in an unnamed namespace, so code elsewhere reaches it through this function.
const TClassInfo& ConcatAction() { return TConcatAction::Class(); }

}  // namespace Norvik::FilePackage
