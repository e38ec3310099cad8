/*
 * Adds up the sizes of files and stores the total twice, as a byte count and as readable text.
 * `Execute` picks one of two sources: `TotalFileSet` walks a named FileSet, while `TotalFileSpec`
 * searches by a path, a mask or a folder. Both end in `Report`, which writes the log and sets the
 * variables.
 */
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TCZGetFileSizeAction final : public TCZAction {
  CZ_CLASS(TCZGetFileSizeAction, TCZAction)
 public:
  // One file, a mask, or a folder when it ends in a path delimiter.
  String FileName;
  String FileSetName;
  bool UseFileSet{false};
  String FormattedSizeVariable;
  String ValueInBytesVariable;

  String GetFormattedDescription() const override {
    return GetActionName() + u" [" + (UseFileSet ? u"FileSet: " + FileSetName : FileName) + u"]";
  }

 protected:
  // Checks just the source in use, so a blank in the other one does no harm.
  bool Validate(ICZActionValidationError& error) override {
    return UseFileSet ? Require(error, FileSetName, u"FileSet", u"FileSet name is blank")
                      : Require(error, FileName, u"FileName", u"File name is blank");
  }
  bool Execute() override { return UseFileSet ? TotalFileSet() : TotalFileSpec(); }

 private:
  bool TotalFileSet();
  bool TotalFileSpec();
  bool Report(StringView source, size_t count, int64_t total);
};

void TCZGetFileSizeAction::Describe(TClassBuilder<TCZGetFileSizeAction>& self) {
  self.StoredAs(u"action.file.getsize")
      .Action({.Name = u"Get File Size", .HelpTopic = 8230, .QuickHelp = u"Plugins\\GetFileSize.html"});
  self.Section(u"File Size");
  CZ_PROPERTY(self, FileName)
      .Caption(u"Filename")
      .Help(u"Name of the file or a file specification (eg. c:\\my files\\*.txt)");
  CZ_PROPERTY(self, FileSetName).Caption(u"FileSet Name");
  CZ_PROPERTY(self, UseFileSet).Caption(u"Use FileSet");
  CZ_PROPERTY(self, FormattedSizeVariable)
      .NamesVariable()
      .Caption(u"Formatted Size Variable")
      .Help(u"The name of the variable to save the human readable formatted size string to.");
  CZ_PROPERTY(self, ValueInBytesVariable).NamesVariable().Caption(u"Value In Bytes Variable");
}

// Steps by 1024 and gives GB a second decimal: 1536 is "1.5 KB" and 1,610,612,736 is "1.50 GB".
// Below 1024 the exact count is shown. The `n` format follows the regional separators.
String ReadableSize(int64_t bytes) {
  constexpr double KB = 1024, MB = KB * KB, GB = KB * MB;
  const auto size = static_cast<double>(bytes);
  if (size < KB) return Format(u"%d bytes", bytes);
  if (size < MB) return Format(u"%1.1n KB", size / KB);
  return size < GB ? Format(u"%1.1n MB", size / MB) : Format(u"%1.2n GB", size / GB);
}

bool TCZGetFileSizeAction::TotalFileSet() {
  // Repeats the check of `Validate` for the moment of running.
  if (FileSetName.empty()) return Fail(u"Error - FileSet name is blank");
  const TFileSetHandle fileSet(*this, FileSetName);
  // The handle tests false when no FileSet of that name was found, and must not be dereferenced
  // then.
  if (!fileSet) return Fail(u"Could not find FileSet: " + FileSetName);
  const std::vector<String> files = fileSet->GetFileNames();
  int64_t total = 0;
  // A file whose status cannot be had, for instance because it is gone by now, does not stop the
  // sum. It still counts in `files.size()`.
  for (const String& file : files) total += Os::FindFileStatus(file).value_or(Os::TFileStatus()).Size;
  return Report(FileSetName, files.size(), total);
}

bool TCZGetFileSizeAction::TotalFileSpec() {
  if (FileName.empty()) return Fail(u"Error - File name is blank");
  const std::optional<String> spec = TryExpandExpression(u"Filename", FileName);
  if (!spec) return false;
  const bool isFolder = Os::EndsWithPathDelimiter(*spec);
  size_t count = 0;
  int64_t total = 0;
  const auto add = [&](const Os::TFolderEntry& entry, StringView) {
    // Folders that the search turns up are not counted as files.
    if (!entry.Status.IsFolder()) ++count;
    total += entry.Status.Size;
    return true;
  };
  Os::SearchFileSpec(isFolder ? *spec + u"*" : *spec, add, Subfolders(isFolder));
  return Report(*spec, count, total);
}

// A search without matches still succeeds, with a count of 0 and the text "0 bytes".
bool TCZGetFileSizeAction::Report(StringView source, size_t count, int64_t total) {
  SendMessage(u"Source : " + source);
  SendMessage(Format(u"Total Files : %d", count));
  SendMessage(Format(u"Total Size in Bytes : %d", total));
  SendMessage(u"Total formatted size : " + ReadableSize(total));
  SetVariable(ValueInBytesVariable, total);
  SetVariable(FormattedSizeVariable, ReadableSize(total));
  SendMessage(u"Success", Success);
  return true;
}

}  // namespace

const TClassInfo& GetFileSizeAction() { return TCZGetFileSizeAction::Class(); }

}  // namespace Norvik::FilePackage
