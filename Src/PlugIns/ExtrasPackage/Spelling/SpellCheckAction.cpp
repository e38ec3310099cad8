/*
 * Looks up the words of a file, a file set or a text in dictionaries, and reports, fails on or
 * saves those that are unknown. Execute passes one TSpellCheckRun through the steps: DoChecks
 * expands and checks the settings, OpenDictionaries loads the words, CheckSource collects the
 * unknown ones, and WriteUnknownWords merges them into a list. The order matters, since each step
 * relies on what the earlier ones put into the run. The object itself holds just the settings.
 */
#include "PlugIns/ExtrasPackage/Spelling/SpellCheckAction.h"

#include <set>
#include <unordered_set>

#include "Core/Actions/Destination.h"
#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/ExtrasPackage/Spelling/Dictionary.h"
#include "PlugIns/ExtrasPackage/Spelling/WordParser.h"

namespace Norvik::ExtrasPackage {
namespace {

using enum TSpellCheckSource;

/// Words in the sorted order of their capitals, each once whatever its case.
using TWordSet = std::set<String, TTextLess>;

// Lets Seen be searched with a view, without building a String for it. That works because a string
// and a view of the same text have the same hash.
struct TViewHash {
  using is_transparent = void;
  size_t operator()(StringView text) const { return std::hash<StringView>()(text); }
};

/// The main dictionary of a line: "x.adm", or "x.dic" beside "x.aff", stand for the pair "x.aff" and "x.dic".
std::optional<std::pair<String, String>> MainDictionaryOf(StringView file) {
  const String stem = Os::ChangeFileExt(file, u"");
  // An ".adm" line always means a pair, even if its files are missing, which DoChecks then
  // reports. A ".dic" without an ".aff" beside it is an ordinary word list.
  const bool isMain = SameText(Os::ExtractFileExt(file), u".adm") ||
                      (SameText(Os::ExtractFileExt(file), u".dic") && Os::FileExists(stem + u".aff"));
  if (!isMain) return std::nullopt;
  return std::pair{stem + u".aff", stem + u".dic"};
}

/// The lines of a word list that are not blank.
std::vector<String> WordsOf(StringView text) {
  std::vector<String> words;
  for (const String& line : SplitLines(text)) {
    // Spaces around a word are cut off, so a line of spaces alone counts as blank.
    if (String word = Trim(line); !word.empty()) words.push_back(std::move(word));
  }
  return words;
}

/// What one run holds.
struct TSpellCheckRun {
  // DoChecks fills the one that Source calls for; for a file set both stay empty.
  String SourceFile, SourceText;
  /// Judged by the guard, since it is written.
  std::optional<Os::TGuardedPath> UnknownWordFile;
  // The expanded names in the order of the setting, main dictionaries and word lists mixed.
  std::vector<String> DictionaryFiles;
  std::vector<TDictionary> Dictionaries;
  // Matched exactly, case included, unlike the two sets below.
  std::unordered_set<String> UserWords;
  TWordSet Excused, Unknown;
  /// Each word that was met, as it was written: it is looked up only once.
  std::unordered_set<String, TViewHash, std::equal_to<>> Seen;

  bool Accepts(StringView word) const {
    // The user words are asked first. They also cover words that no main dictionary took because
    // its encoding cannot hold them, and runs that have word lists only.
    return UserWords.contains(String(word)) ||
           std::ranges::any_of(Dictionaries, [&](const TDictionary& dictionary) { return dictionary.Accepts(word); });
  }
};

/// Checks the words of a file, of each file of a file set, or of a text against hunspell dictionaries, and can fail,
/// log the unknown words or merge them into a word list.
class TCZSpellCheckAction final : public TCZAction {
  CZ_CLASS(TCZSpellCheckAction, TCZAction)
 public:
  // Selects which of the next three settings is read.
  TSpellCheckSource Source{scFile};
  String SourceFile;
  String SourceFileSet;
  String SourceText;
  // One file a line: either a main dictionary or a plain word list, as MainDictionaryOf decides.
  TStringList Dictionaries;
  bool FailIfUnknownWordsFound{true};
  bool LogUnknownWords{false};
  // UnknownWordFile is expanded and needed only when this is set.
  bool WriteUnknownWordsToFile{false};
  String UnknownWordFile;
  bool IgnoreWordsInText{false};
  String IgnoreWordsText;
  bool IgnoreWordsInFile{false};
  String IgnoreWordsFile;
  // This and the next three are handed to the word parser, so what they skip never reaches the
  // dictionaries.
  bool IgnoreHTML{true};
  bool IgnoreURL{true};
  bool IgnoreNumbers{true};
  bool IgnoreUppercase{false};

 protected:
  bool Execute() override;

 private:
  bool DoChecks(TSpellCheckRun& run);
  void OpenDictionaries(TSpellCheckRun& run);
  bool CheckSource(TSpellCheckRun& run);
  bool ProcessFile(TSpellCheckRun& run, StringView fileName);
  bool ProcessText(TSpellCheckRun& run, StringView text);
  /// False when the file cannot be read or written.
  bool WriteUnknownWords(TSpellCheckRun& run);
};

// The property names are also the strings by which the pages bind their controls, so both have to
// change together.
void TCZSpellCheckAction::Describe(TClassBuilder<TCZSpellCheckAction>& self) {
  self.StoredAs(u"action.spelling.check")
      .Action({.Name = u"Spelling Check",
               .HelpTopic = 7940,
               .QuickHelp = u"Plugins\\SpellCheck.html",
               .Keywords = u"spell hunspell dictionary words"});
  self.Section(u"Source");
  CZ_PROPERTY(self, Source).Caption(u"Source").Help(u"A file, a file set or a text");
  CZ_PROPERTY(self, SourceFile).Caption(u"Source File");
  CZ_PROPERTY(self, SourceFileSet).Caption(u"Source File Set");
  CZ_PROPERTY(self, SourceText).Caption(u"Source Text");
  self.Section(u"Dictionaries");
  CZ_PROPERTY(self, Dictionaries)
      .Caption(u"Dictionaries")
      .Help(u"\".aff\" and \".dic\" pairs, and word lists, one a line");
  self.Section(u"Options");
  CZ_PROPERTY(self, FailIfUnknownWordsFound).Caption(u"Fail If Unknown Words Found");
  CZ_PROPERTY(self, LogUnknownWords).Caption(u"Log Unknown Words");
  CZ_PROPERTY(self, WriteUnknownWordsToFile).Caption(u"Write Unknown Words To File");
  CZ_PROPERTY(self, UnknownWordFile)
      .Writes()
      .Caption(u"Unknown Word File")
      .Help(u"The word list that the unknown words join");
  CZ_PROPERTY(self, IgnoreWordsInText).Caption(u"Ignore Words In Text");
  CZ_PROPERTY(self, IgnoreWordsText).Caption(u"Ignore Words Text").Help(u"One word a line");
  CZ_PROPERTY(self, IgnoreWordsInFile).Caption(u"Ignore Words In File");
  CZ_PROPERTY(self, IgnoreWordsFile).Caption(u"Ignore Words File").Help(u"One word a line");
  CZ_PROPERTY(self, IgnoreHTML).Caption(u"Ignore HTML").Help(u"Skip HTML and XML tags and entities");
  CZ_PROPERTY(self, IgnoreURL).Caption(u"Ignore URL").Help(u"Skip web and mail addresses");
  CZ_PROPERTY(self, IgnoreNumbers).Caption(u"Ignore Numbers").Help(u"Skip words with digits");
  CZ_PROPERTY(self, IgnoreUppercase).Caption(u"Ignore Uppercase").Help(u"Skip words in capitals");
}

bool TCZSpellCheckAction::Execute() {
  TSpellCheckRun run;
  if (!DoChecks(run)) return false;
  OpenDictionaries(run);
  if (!CheckSource(run)) return false;

  bool result = true;
  // Counted before WriteUnknownWords, which adds the words already in the file to the same set;
  // later the number would be too high.
  const String count = IntToStr(static_cast<int>(run.Unknown.size()));
  if (run.Unknown.empty()) {
    SendMessage(u"Spell check complete - no unknown words found", Success);
  } else if (FailIfUnknownWordsFound) {
    // The failure is only noted here, so that the unknown words are still written below.
    result = TCZAction::Fail(u"Failing action because " + count + u" unknown words found");
  } else {
    SendMessage(count + u" unknown words found", Warning);
  }
  if (WriteUnknownWordsToFile && !WriteUnknownWords(run)) result = false;
  return result;
}

// Settles the settings before a dictionary is loaded or a word is read, and stops at the first one
// that fails. Afterwards the run holds expanded values, which the later steps use in place of the
// properties.
bool TCZSpellCheckAction::DoChecks(TSpellCheckRun& run) {
  switch (Source) {
    case scFile: {
      const std::optional<String> file = TryExpandExpression(u"Source File", SourceFile);
      if (!file) return false;
      if (!Os::FileExists(*file)) return TCZAction::Fail(u"Source file not found: " + *file);
      run.SourceFile = *file;
      break;
    }
    case scFileSet: {
      if (SourceFileSet.empty()) return TCZAction::Fail(u"FileSet name not set");
      const Ref<IProjectObjectService> objects = GetProjectObjectService();
      // A missing object service is treated like a missing file set. Only the existence is checked
      // here; CheckSource gets the set again to read its files.
      const Ref<IProjectObject> set = objects ? objects->GetRegisteredObject(SourceFileSet, FileSetCategory) : nullptr;
      if (!set.As<ICZFileSet>()) return TCZAction::Fail(u"File set object not found: " + SourceFileSet);
      break;
    }
    case scText: {
      // A blank text is allowed: it holds no words, and the check then finds nothing unknown.
      const std::optional<String> text = TryExpandExpression(u"Source Text", SourceText, TIfBlank::Allow);
      if (!text) return false;
      run.SourceText = *text;
      break;
    }
  }
  if (WriteUnknownWordsToFile) {
    run.UnknownWordFile =
        TryExpandDestination(*this, u"Unknown word file", UnknownWordFile, Os::TGuardedOperation::Write);
    // From here on, a run that is to write its words has a target, which WriteUnknownWords relies
    // on.
    if (!run.UnknownWordFile) return false;
  }
  for (const String& line : Dictionaries) {
    const std::optional<String> file = TryExpandExpression(u"Ignore Words Dictionary", line, TIfBlank::Allow);
    if (!file) return false;
    const auto pair = MainDictionaryOf(*file);
    // A main dictionary needs both its files: "en.adm" passes when "en.aff" and "en.dic" exist,
    // even without "en.adm" itself.
    if (pair ? !Os::FileExists(pair->first) || !Os::FileExists(pair->second) : !Os::FileExists(*file)) {
      return TCZAction::Fail(u"Unable to find Dictionary file: " + *file);
    }
    run.DictionaryFiles.push_back(*file);
  }
  if (IgnoreWordsInText) {
    const std::optional<String> words = TryExpandExpression(u"Ignore Words In Text", IgnoreWordsText, TIfBlank::Allow);
    if (!words) return false;
    // The set ignores case, so an excused "norvik" also excuses "Norvik".
    for (String& word : WordsOf(*words)) run.Excused.insert(std::move(word));
  }
  if (IgnoreWordsInFile) {
    const std::optional<String> file = TryExpandExpression(u"Ignore Words File", IgnoreWordsFile);
    if (!file) return false;
    if (!Os::FileExists(*file)) return TCZAction::Fail(u"Unable to find Ignore Words file: " + *file);
    for (String& word : WordsOf(Os::TFileReader::LoadFromFile(*file, Os::ReadBounds::TextFile)))
      run.Excused.insert(std::move(word));
  }
  return true;
}

void TCZSpellCheckAction::OpenDictionaries(TSpellCheckRun& run) {
  // Words of the lists are held back until the main dictionaries are open. With "mine.txt" before
  // "en.dic", the words of the first would otherwise miss the second.
  std::vector<String> userWords;
  for (const String& file : run.DictionaryFiles) {
    if (const auto pair = MainDictionaryOf(file)) {
      run.Dictionaries.emplace_back(pair->first, pair->second);
    } else {
      for (String& word : WordsOf(Os::TFileReader::LoadFromFile(file, Os::ReadBounds::TextFile)))
        userWords.push_back(std::move(word));
    }
  }
  for (String& word : userWords) {
    // Adding comes before the move below, which leaves the word without its text. Each list word
    // goes into all the main dictionaries, so that they can also accept its capitalised forms.
    for (TDictionary& dictionary : run.Dictionaries) dictionary.Add(word);
    run.UserWords.insert(std::move(word));
  }
}

bool TCZSpellCheckAction::CheckSource(TSpellCheckRun& run) {
  switch (Source) {
    case scFile: return ProcessFile(run, run.SourceFile);
    case scText: return ProcessText(run, run.SourceText);
    case scFileSet: {
      // The set is fetched anew, so it may be gone although DoChecks found it; that is why it is
      // tested again.
      const TAcquired<ICZFileSet> set(GetProjectObjectService(), SourceFileSet, FileSetCategory);
      if (!set) return TCZAction::Fail(u"File set object not found: " + SourceFileSet);
      for (const String& file : set->GetFileNames()) ProcessFile(run, file);
      return true;
    }
  }
  return false;
}

bool TCZSpellCheckAction::ProcessFile(TSpellCheckRun& run, StringView fileName) {
  SendMessage(u"Spell checking file: " + fileName);
  String text;
  try {
    // A file that cannot be read becomes a failure with a message here, rather than an exception
    // that leaves the action.
    text = Os::TFileReader::LoadFromFile(fileName, Os::ReadBounds::TextFile);
  } catch (const std::exception& error) {
    return TCZAction::Fail(u"Error in ProcessFile : " + ExceptionMessage(error));
  }
  return ProcessText(run, text);
}

bool TCZSpellCheckAction::ProcessText(TSpellCheckRun& run, StringView text) {
  try {
    TWordParser parser(text,
                       {.Html = IgnoreHTML, .Url = IgnoreURL, .Numbers = IgnoreNumbers, .Uppercase = IgnoreUppercase});
    // An empty word marks the end of the text.
    for (StringView word = parser.Next(); !word.empty(); word = parser.Next()) {
      // Seen lasts for the whole run, so a word met in one file of a set is not looked up again in
      // the next. It respects case: "The" and "the" are two look-ups.
      if (run.Seen.contains(word)) continue;
      run.Seen.emplace(word);
      // Accepted words need no further record, as Seen already keeps them from coming back.
      if (run.Accepts(word) || run.Excused.contains(word)) continue;
      // Unknown ignores case: after "Teh", a later "teh" is looked up too, but it is neither
      // logged nor counted again.
      if (run.Unknown.emplace(word).second && LogUnknownWords) {
        SendMessage(u"Unknown word found: \"" + word + u"\"", Error);
      }
    }
    return true;
  } catch (const std::exception& error) {
    return TCZAction::Fail(u"Error in ProcessText : " + ExceptionMessage(error));
  }
}

bool TCZSpellCheckAction::WriteUnknownWords(TSpellCheckRun& run) {
  // Leaves an existing list exactly as it is, without sorting or rewriting it.
  if (run.Unknown.empty()) {
    SendMessage(u"No unknown words found - file not updated");
    return true;
  }
  // Set whenever this is called, since Execute calls it only with WriteUnknownWordsToFile on and
  // DoChecks has then filled it.
  const Os::TGuardedPath& target = *run.UnknownWordFile;
  const String& file = target.Path();
  try {
    String lineBreak(LineBreak);
    if (Os::FileExists(file)) {
      // The old list is read in full before the file is overwritten, so its words survive the
      // merge.
      const String old = Os::TFileReader::LoadFromFile(file, Os::ReadBounds::TextFile);
      // An existing file keeps its own kind of line break; a new one gets the default.
      lineBreak = FirstLineBreak(old);
      // A word that is in both keeps the spelling of this run: with "Teh" found and "teh" in the
      // file, "Teh" is written.
      for (String& word : WordsOf(old)) run.Unknown.insert(std::move(word));
    }
    String text;
    // The set yields the words sorted and without repeats, and the last one gets a line break as
    // well.
    for (const String& word : run.Unknown) text.append(word).append(lineBreak);
    // Written through the guarded path that DoChecks obtained, not through a plain file name.
    Os::TFileWriter::SaveToFile(target, text, TEncoding::Utf8);
  } catch (const std::exception& error) {
    // A folder that does not exist, say: the words found are still in the log.
    return TCZAction::Fail(u"Unable to write the unknown words to the file " + file + u" : " + ExceptionMessage(error));
  }
  SendMessage(u"Added unknown words to file " + file, Success);
  return true;
}

}  // namespace

// The class is local to these sources, so this function is how the registration reaches it.
const TClassInfo& SpellCheckAction() { return TCZSpellCheckAction::Class(); }

}  // namespace Norvik::ExtrasPackage
