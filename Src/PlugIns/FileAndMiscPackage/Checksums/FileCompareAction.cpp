/*
 * Compares two files by date, size and MD5 digest, in any combination, and turns the result into
 * either success or failure of the action or a decision on running its children. Execute collects
 * the differences, cheapest test first, and hands the verdict to Conclude. Conclude keeps it in
 * FOutcome, which GetNextActionSource reads afterwards, so Execute has to run first.
 */
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Checksums/FileMD5.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TCZFileCompareAction final : public TCZAction {
  CZ_CLASS(TCZFileCompareAction, TCZAction)
 public:
  String FileA;
  String FileB;
  // The files count as the same only when none of the tests switched on here finds a difference.
  bool CompareDate{false};
  bool CompareSize{false};
  bool CompareMD5{true};
  /// Whether the outcome decides success, or else whether the children run.
  bool Fails{false};
  /// The outcome is that the files are the same, not that they differ.
  bool Inverted{false};

  String GetFormattedDescription() const override;

 protected:
  // Stops at the first missing name, so one error is reported at a time.
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileA, u"File Name", u"Missing file name.") &&
           Require(error, FileB, u"File Name", u"Missing file name.");
  }
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState /*state*/, TCZNextAction& next) override {
    // In fail mode, or when the outcome is the wanted one, `next` keeps the value that the caller
    // gave it.
    if (!Fails && !FOutcome) next = TCZNextAction::naDelegateToParent;
  }

 private:
  bool DatesDiffer(const Os::TFileStatus& a, const Os::TFileStatus& b);
  bool SizesDiffer(const Os::TFileStatus& a, const Os::TFileStatus& b);
  /// Nothing when a file cannot be read.
  std::optional<bool> DigestsDiffer(StringView a, StringView b);
  // Records the outcome and returns the result for Execute.
  bool Conclude(bool isDifferent);

  // True when the files turned out as wanted: different, or the same if Inverted is set.
  bool FOutcome{false};
};

void TCZFileCompareAction::Describe(TClassBuilder<TCZFileCompareAction>& self) {
  using T = TCZFileCompareAction;
  self.StoredAs(u"action.file.compare")
      .Action({.Name = u"File Compare", .HelpTopic = 6090, .QuickHelp = u"Plugins\\FileCompare.html"});
  CZ_PROPERTY(self, FileA).Caption(u"File A").Help(u"The first file to compare");
  CZ_PROPERTY(self, FileB).Caption(u"File B").Help(u"The second file to compare");
  CZ_PROPERTY(self, CompareDate)
      .Caption(u"Compare File Dates")
      .Help(u"The files will be compared by last modified date/time");
  CZ_PROPERTY(self, CompareSize).Caption(u"Compare File Sizes").Help(u"The files will be compared by size");
  CZ_PROPERTY(self, CompareMD5)
      .Caption(u"Compare MD5 Hashes")
      .Help(u"MD5 Hashes will be calculated for both files and then compared");
  self.Property(u"Fail", &T::Fails)
      .Caption(u"Fail Action")
      .Help(
          u"If this is set, then the action will fail depending on if the files are the same or not.  If this is not "
          u"set, then child actions will be run depending on if the files are the same or not.");
  CZ_PROPERTY(self, Inverted)
      .Caption(u"Inverted Behaviour")
      .Help(u"Succeed, or run the child actions, when the files are the same instead of when they differ");
}

String TCZFileCompareAction::GetFormattedDescription() const {
  String text = Format(u"%s [%s and %s]", GetActionName(), FileA, FileB);
  for (const String& file : {FileA, FileB}) {
    // Removes a folder only while the text is longer than 100 characters. If both files share a
    // folder, the first pass takes it out of both names.
    if (text.size() > 100) text = ReplaceAll(text, Os::ExtractFilePath(file), {});
  }
  return text;
}

bool TCZFileCompareAction::Execute() {
  // A run that ends early must not leave the outcome of an earlier run for GetNextActionSource.
  FOutcome = false;
  const std::optional<String> a = TryExpandExpression(u"First File", FileA);
  const std::optional<String> b = a ? TryExpandExpression(u"Second File", FileB) : std::nullopt;
  // The second name is expanded only if the first was, so this one test covers both.
  if (!b) return false;
  for (const String& file : {*a, *b}) {
    if (!Os::FileExists(file)) return Fail(u"File doesn't Exist : " + file);
  }
  SendMessage(u"Comparing file " + *a);
  SendMessage(u"with file " + *b);
  if (!CompareDate && !CompareSize && !CompareMD5)
    return Fail(u"Nothing to compare files by! Choose one or more of date, size or checksum.");

  const Os::TFileStatus statusA = Os::GetFileStatus(*a), statusB = Os::GetFileStatus(*b);
  bool isDifferent = CompareDate && DatesDiffer(statusA, statusB);
  // The `|=` does not short-circuit, so the sizes are compared and logged even when the dates
  // already differ.
  isDifferent |= CompareSize && SizesDiffer(statusA, statusB);
  // Hashing reads both files in full, so it is left out once a date or size has settled the
  // matter. Sizes of 10 and 12 bytes, for example, need no digests.
  if (isDifferent || !CompareMD5) return Conclude(isDifferent);
  const std::optional<bool> digestsDiffer = DigestsDiffer(*a, *b);
  // This tests whether there is a value, not what it is: identical digests give an optional
  // holding false, which still goes to Conclude. An unreadable file gives none, so the action
  // fails in either mode and FOutcome stays false.
  return digestsDiffer && Conclude(*digestsDiffer);
}

// Logs the result either way. A difference is logged as an error, but whether it fails the action
// is left to Conclude.
bool TCZFileCompareAction::DatesDiffer(const Os::TFileStatus& a, const Os::TFileStatus& b) {
  const TDateTime dateA = a.Modified.ToLocal(), dateB = b.Modified.ToLocal();
  if (dateA == dateB) {
    SendMessage(Format(u"Files have the same date (%s)", DateToStr(dateA)));
  } else {
    SendMessage(Format(u"Files have different dates (%s vs %s)", DateToStr(dateA), DateToStr(dateB)), Error);
  }
  return dateA != dateB;
}

bool TCZFileCompareAction::SizesDiffer(const Os::TFileStatus& a, const Os::TFileStatus& b) {
  if (a.Size == b.Size) {
    SendMessage(Format(u"Files are of identical size (%d bytes)", a.Size));
  } else {
    SendMessage(Format(u"Files are different sizes (%d vs %d)", a.Size, b.Size), Error);
  }
  return a.Size != b.Size;
}

// Returns true for different digests, false for equal ones and nothing if either file could not be
// hashed. The loop returns at the first failure, so both digests exist once it is over.
std::optional<bool> TCZFileCompareAction::DigestsDiffer(StringView a, StringView b) {
  std::vector<String> digests;
  for (const StringView file : {a, b}) {
    try {
      digests.push_back(HashFile(file));
    } catch (const EHashError& error) {
      Fail({u"Could not compute MD5 for " + file + u":", error.Message()});
      return std::nullopt;
    }
  }
  if (digests[0] == digests[1]) {
    SendMessage(Format(u"Files have identical MD5 checksums (MD5: %s)", digests[0]));
    return false;
  }
  Fail({u"Files have different MD5 checksums.", u"File 1 MD5: " + digests[0], u"File 2 MD5: " + digests[1]});
  return true;
}

bool TCZFileCompareAction::Conclude(bool isDifferent) {
  // Different files give true normally and false when Inverted; identical files give the reverse.
  FOutcome = isDifferent != Inverted;
  if (Fails) {
    // The text states what was found, and the message level whether that was wanted.
    SendMessage(isDifferent ? u"Files are different." : u"No differences found.", FOutcome ? Success : Error);
    return FOutcome;
  }
  if (isDifferent) {
    SendMessage(
        FOutcome ? u"Files are different - running child actions" : u"Files are different - not running child action",
        Success);
  } else {
    SendMessage(FOutcome ? u"No differences found - running child actions"
                         : u"No differences found - not running child actions",
                Success);
  }
  // Outside fail mode the action succeeds whatever was found, and the outcome only steers the
  // children.
  return true;
}

}  // namespace

const TClassInfo& FileCompareAction() { return TCZFileCompareAction::Class(); }

}  // namespace Norvik::FilePackage
