/*
 * Builds the three pages of the spelling action: what to check, how to treat the words, and which
 * dictionaries to use. The controls are mostly bound to properties by name, so those names have to
 * match the ones that the action describes. The dictionary page also keeps a state of its own,
 * which gives its file dialog a place to start.
 */
#include "PlugIns/ExtrasPackage/Pages.h"

#include "Core/Pages/DesignUtils.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Platform/Files/Path.h"
#include "PlugIns/ExtrasPackage/Spelling/SpellCheckAction.h"

namespace Norvik::ExtrasPackage {
namespace {

using enum TSpellCheckSource;

// Shared by the source, the unknown words and the words to ignore, which are all plain text files.
constexpr TBrowseOptions TextFile{.Title = u"Select File", .Filter = u"Text Files (*.txt)|*.txt|All Files|*.*"};
constexpr StringView DictionaryFilter =
    u"Dictionary Files (*.dic)|*.dic|Addict Dictionary Files (*.adm)|*.adm|"
    u"Addict User Dictionary Files (*.adu)|*.adu|All Files|*.*";
/// Where Debian puts the dictionaries of its "hunspell-..." packages.
constexpr StringView SystemDictionaries = u"/usr/share/hunspell";

/// The dictionary that was added last, where the next search starts.
struct TLastDictionary {
  // Empty until a dictionary has been added on this page; it is no property and is not stored with
  // the action.
  String File;
};

}  // namespace

void SpellCheckSourceFrame(TPageBuilder& page) {
  page.Name(u"Source");
  page.Section(u"Source");
  // The three buttons set one property, Source. The field after each belongs to that choice, and
  // the action reads only the field of the chosen one.
  page.Radio(u"Source", {u"Text file", scFile});
  page.File({}, u"SourceFile", TextFile);
  page.Radio(u"Source", {u"FileSet", scFileSet});
  std::vector<Ui::TItem> names;
  // The names are collected while the page is built, so the choice shows the file sets that exist
  // at that moment.
  for (const Ref<ICZFileSet>& fileSet : TCoreFileSets::DesignService()->GetFileSetList()) {
    names.emplace_back(fileSet->GetName());
  }
  page.Choice({}, u"SourceFileSet", std::move(names));
  page.Radio(u"Source", {u"Text", scText});
  page.Note(u"Variables will be expanded");
  page.Lines({}, u"SourceText");
}

// The action reads UnknownWordFile, IgnoreWordsFile and IgnoreWordsText only when the check box
// that goes with each is set, so a value may stay filled in while its option is off.
void SpellCheckOptionsFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Section(u"Options");
  page.Check(u"Fail action if unknown words found", u"FailIfUnknownWordsFound");
  page.Check(u"Write unknown words to file", u"WriteUnknownWordsToFile");
  page.File({}, u"UnknownWordFile", TextFile);
  page.Check(u"Log unknown words", u"LogUnknownWords");
  page.Check(u"Ignore HTML/XML tags", u"IgnoreHTML");
  page.Check(u"Ignore words containing numbers", u"IgnoreNumbers");
  page.Check(u"Ignore URLs and e-mail addresses", u"IgnoreURL");
  page.Check(u"Ignore fully uppercase words", u"IgnoreUppercase");
  page.Section(u"Words to ignore");
  page.Check(u"Ignore words from text file", u"IgnoreWordsInFile");
  page.Note(u"one word per line");
  page.File({}, u"IgnoreWordsFile", TextFile);
  page.Check(u"Ignore specified words", u"IgnoreWordsInText");
  page.Note(u"Variables not expanded, one word per line");
  page.Lines({}, u"IgnoreWordsText");
}

void SpellCheckDictionaryFrame(TPageBuilder& page) {
  page.Name(u"Dictionaries");
  page.Section(u"Dictionaries");
  page.Label(u"Select a dictionary file and then add it to the list of active dictionaries");
  Ui::TEdit& chosen = page.Text({}, {});
  Ui::TEdit* active = nullptr;
  TLastDictionary& last = page.State<TLastDictionary>();
  chosen.AddButton(u"File...", u"Browse for File", [&page, &chosen, &last] {
    // The first search starts in "/usr/share/hunspell/"; later ones start at the dictionary that
    // was added last.
    const String start = last.File.empty() ? Os::IncludeTrailingPathDelimiter(SystemDictionaries) : last.File;
    // The chosen file only fills the edit; a cancelled dialog leaves its text alone.
    if (String file; TUIFunctions::ActionBrowseForFile(page.Action(), start, file, DictionaryFilter, u"Select File")) {
      chosen.Type(file);
    }
  });
  chosen.AddButton(u"Add", u"Add to the active dictionaries", [&chosen, &active, &last] {
    if (chosen.GetText().empty()) return;
    const String text = active->GetText();
    active->Type(text + (text.empty() || text.ends_with(LineBreak) ? u"" : LineBreak) + chosen.GetText());
    last.File = chosen.GetText();
    chosen.Type({});
  });
  active = &page.Lines(u"Active Dictionaries", u"Dictionaries");
  page.Note(u"More dictionaries come in the packages named \"hunspell-\" and a language, such as hunspell-de-de.");
}

}  // namespace Norvik::ExtrasPackage
