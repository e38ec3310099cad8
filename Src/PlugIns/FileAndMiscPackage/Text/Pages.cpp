/*
 * Builds the settings pages for the text file actions. Each function adds controls to a page
 * builder and ties them to an action's properties by name, so a property name written here has to
 * match the one that the action declares. Parts that several pages need are shared helpers, and
 * handlers registered on the page keep controls shown, hidden or enabled as the choices change.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

// Pairs of caption and file mask, parted by bars, in the form that Windows file dialogs use.
constexpr StringView TextFilter = u"Text Files (*.txt)|*.txt|All Files|*.*";
constexpr auto Save = Ui::TFileDialog::TKind::Save;

void EncodingChoice(TPageBuilder& page) {
  page.Choice(u"Encoding :", u"Encoding", {u"Ansi", u"UTF8", u"UTF16", u"UTF16 Big Endian"});
  page.Check(u"Write byte order mark", u"WriteBOM");
}

// Both radio buttons are bound to UseFile, one for true and one for false, so the property itself
// holds which source is in use. The file box and the text list keep their own values whichever is
// chosen.
void TextSource(TPageBuilder& page) {
  page.Radio(u"UseFile", {u"File", true});
  page.File({}, u"FileName", {.Filter = TextFiles});
  page.Radio(u"UseFile", {u"Text list", false});
  page.Lines({}, u"SourceText");
  page.Check(u"Expand variables", u"ExpandVars");
}

}  // namespace

void CreateFileFrame(TPageBuilder& page) {
  page.Name(u"Create Text File");
  page.File(u"New file location", u"NewFileName", {.Filter = TextFilter, .DefaultExt = u"*.txt", .Kind = Save});
  EncodingChoice(page);
  page.Check(u"Overwrite existing file", u"OverwriteExisting");
  page.Check(u"Create directory if required", u"CreateDirectory");
  page.Lines(u"File contents", u"FileContents");
}

void WriteToTextFileFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"File location", u"FileName", {.Filter = TextFilter});
  EncodingChoice(page);
  page.Radios({}, u"WriteToPosition", {u"Insert at start of file", u"Append to end of file", u"Overwrite File"});
  page.Check(u"Create file if missing", u"CreateIfNotExists");
  page.Check(u"Expand variables in content", u"ExpandVariables");
  Ui::TEdit& content = page.Lines(u"New content", u"NewContent");
  // Only edited text is written back, so opening and saving the page leaves stored content exactly
  // as it was. Edited text goes through a string list first and not straight from the control.
  page.OnWrite += [&] {
    if (content.Edited)
      TBoundProperty::Find(page.Subject(), u"NewContent")->SetValue(TStringList::FromText(content.GetText()).GetText());
  };
}

void ReadFileFrame(TPageBuilder& page) {
  page.Name(u"Read File");
  page.File(u"Filename", u"FileName", {.Filter = u"Text files (*.txt)|*.txt|All Files|*.*"});
  page.Check(u"Put file contents into Variable", u"PutContentsInVar");
  page.Variable({}, u"CZVariable");
  page.Check(u"Escape any variables", u"EscapeVariables");
  page.Check(u"Allow reading of files in use by other processes.", u"AllowSharedReading");
}

void TextGetLineFrame(TPageBuilder& page) {
  page.Name(u"Get Line Options");
  TextSource(page);
  Ui::TChoice& item = page.Choice(u"Item to get :", u"LineToGet", {u"First", u"Index", u"Last"});
  Ui::TNumber& index = page.Number({}, u"LineIndex");
  Ui::TChoice& separator = page.Choice(u"Seperator :", u"LineSepType", {u"CRLF", u"CR", u"LF", u"Tab", u"Custom"});
  Ui::TEdit& custom = page.Text({}, u"CustomLineSepChar");
  page.Variable(u"Output variable", u"OutVariable");
  // The index and the custom separator are shown only when chosen. The test compares captions, so
  // renaming "Index" or "Custom" in the lists above must be matched here, or the boxes stay
  // hidden.
  page.OnUpdate([&] {
    index.Visible = item.GetText() == u"Index";
    custom.Visible = separator.GetText() == u"Custom";
  });
}

void SortFrame(TPageBuilder& page) {
  page.Name(u"Sort options");
  page.Section(u"Text to sort");
  TextSource(page);
  page.Section(u"Sort algorithm");
  // The captions stand in the order of TCZSortType in the sort action.
  Ui::TChoice& order =
      page.Choice({}, u"SortType", {u"Natural sort", u"ASCII sort", u"ASCII case sensitive sort", u"Random"});
  // A random order has no direction, and the sort action ignores Ascending for it, so the choice
  // is disabled. This too depends on the caption "Random".
  page.EnabledWhen(page.Radios({}, u"Ascending", {{u"Ascending", true}, {u"Descending", false}}),
                   [&] { return order.GetText() != u"Random"; });
  page.Section(u"Output variable");
  page.Variable({}, u"OutVariable");
}

void ConcatFilesFrame(TPageBuilder& page) {
  page.Name(u"Concat Files");
  page.File(u"Source file one:", u"SourceFile1");
  page.File(u"Source file two (optional if appending file 1 to destination):", u"SourceFile2");
  page.File(u"Destination file:", u"DestinationFile", {.Kind = Save});
  // The captions stand in the order of TDestExistsAct in the concatenate action.
  page.Radios(u"If destination file exists", u"DestExistsAction",
              {u"Fail if exists", u"Append to if exists", u"Overwrite if exists"});
}

void TextReplaceFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"Filename:", u"Filename");
  page.File(u"New filename (leave blank to overwrite original file):", u"NewFileName");
  page.Check(u"Replace variables", u"DoReplaceVariables");
  Ui::TCheck& replacesText = page.Check(u"Replace text", u"DoReplaceText");
  // The controls for replacing text share one group so that a single rule below can switch them
  // with the "Replace text" box. File names, variable replacement and the byte order mark lie
  // outside it and stay available without a text search.
  Ui::TGroup& panel = page.Group({}, [&] {
    page.Text(u"Search text:", u"SearchText");
    page.Text(u"Replace text:", u"ReplaceText");
    page.Row([&] {
      page.Number(u"Max replacements:", u"DoRepeat", 0);
      page.Note(u"(0 = Unlimited)");
    });
    Ui::TCheck& matchesCase = page.Check(u"Case sensitive", u"CaseSensitive");
    Ui::TCheck& wholeWords = page.Check(u"Replace whole words only", u"WholeWordsOnly");
    Ui::TCheck& isExpression = page.Check(u"Match search string as regular expression", u"MatchRegularExpression");
    // Case and whole word options are switched off together while the search string is a regular
    // expression, which can state both by itself.
    page.OnUpdate([&] { matchesCase.Enabled = wholeWords.Enabled = !isExpression.IsChecked(); });
    page.Row([&] {
      page.Check(u"Fail if less than", u"FailOnFewReplacements");
      page.Number({}, u"FailMinimumCount", 0);
      page.Label(u"replacements made");
    });
  });
  page.EnabledWhen(panel, replacesText);
  page.Check(u"Write byte order mark", u"WriteBOM");
}

}  // namespace Norvik::FilePackage
