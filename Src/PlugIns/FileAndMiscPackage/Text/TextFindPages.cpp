/*
 * Builds three property pages for finding and replacing text: what to search and how, what to do
 * with the hits, and how the match count decides the outcome. Each function adds controls bound to
 * property names, then registers callbacks that adjust captions and enabled states. The second and
 * third pages depend on choices made on the first and read them through IsOn, so the page name and
 * property names must agree across the functions.
 */
#include "Core/Pages/PageOwner.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

/// Whether the find page has the control for a property checked and enabled.
bool IsOn(TPageBuilder& page, StringView property) {
  // The page is looked up on each call by the name TextFindFrame gives it, and a missing page
  // reads as off. Because a disabled control also counts as off, a ticked wildcard box is ignored
  // while regular expressions are chosen.
  TPropertyPage* findPage = page.Owner().FindPage(u"Find String");
  return findPage && findPage->Find<Ui::TCheck>(property).IsChecked() && findPage->Find(property).Enabled;
}

void MatchLimit(TPageBuilder& page, StringView behaviour, StringView comparison, StringView property) {
  page.Row([&] {
    Ui::TCheck& isChosen = Option(page, u"TextFindBehaviour", behaviour, {});
    Ui::TNumber& limit = page.Number({}, property, 0);
    Ui::TLabel& unit = page.Label({});
    page.EnabledWhen(limit, isChosen);
    // The comparison is captured by copy because it is a parameter, while the controls are
    // captured through references that outlive this function. With a limit of 1 the row reads
    // "Fail if there is LESS than 1 match."; with 3 it reads "are" and "matches."
    page.OnUpdate([&, comparison] {
      isChosen.Caption = Format(u"Fail if there %s %s than", limit.GetValue() == 1 ? u"is" : u"are", comparison);
      unit.Caption = limit.GetValue() == 1 ? u"match." : u"matches.";
    });
  });
}

void SourceChoice(TPageBuilder& page) {
  Ui::TCheck& inFile = page.Radio({}, u"Search in file:");
  page.EnabledWhen(page.File({}, u"SourcePath", {.Title = u"Select File to Find In", .Filter = u"All Files|*.*"}),
                   inFile);
  Ui::TCheck& inVariable = FlagOption(page, inFile, u"UseVariable", u"Search in variable contents:");
  page.EnabledWhen(page.Variable({}, u"CZVariable"), inVariable);
  Ui::TCheck& inFileSet = FlagOption(page, inFile, u"UseFileSet", u"Search in files from FileSet:");
  page.EnabledWhen(page.FileSet({}, u"FileSetName"), inFileSet);
  // The file choice has no property of its own. It is derived after reading as the case where
  // neither UseVariable nor UseFileSet is set.
  page.OnRead += [&] { inFile.SetChecked(!inVariable.IsChecked() && !inFileSet.IsChecked()); };
}

}  // namespace

void TextFindFrame(TPageBuilder& page) {
  page.Name(u"Find String");
  page.Section(u"Source");
  SourceChoice(page);
  page.Section(u"Search string");
  page.Lines({}, u"SearchString");
  Ui::TCheck& matchesCase = page.Check(u"Case sensitive", u"CaseSensitive");
  Ui::TCheck& words = page.Check(u"Whole words only", u"WholeWords");
  Ui::TCheck& lines = page.Check(u"Whole lines only", u"WholeLinesOnly");
  Ui::TCheck& isExpression = page.Check(u"Match as regular expression", u"MatchRegExpr");
  Ui::TCheck& wildcards = page.Check(u"Use wildcards * and ?", u"MatchWildcards");
  page.Choice(u"Match instances:", u"MatchType", {u"All", u"First Only", u"Last Only"});
  page.OnUpdate([&] {
    // Whole lines and whole words exclude each other. Testing Edited limits this clearing to a
    // change of the lines box, so merely showing stored values does not alter them.
    if (lines.Edited && lines.IsChecked()) words.SetChecked(false);
    matchesCase.Enabled = wildcards.Enabled = !isExpression.IsChecked();
    words.Enabled = matchesCase.Enabled && !lines.IsChecked();
    // If both boxes arrive ticked, the words box is disabled but the lines box stays enabled,
    // which leaves a way out of the combination.
    lines.Enabled = matchesCase.Enabled && (!words.IsChecked() || lines.IsChecked());
  });
}

void TextFindReplaceFrame(TPageBuilder& page) {
  page.Name(u"Replace");
  Ui::TCheck& none = Option(page, u"ReplacementMode", u"trNone", u"Do not replace text");
  Ui::TCheck& toSource = Option(page, u"ReplacementMode", u"trOriginalFile", {});
  Ui::TCheck& toFile = Option(page, u"ReplacementMode", u"trDestinationFile", {});
  page.EnabledWhen(page.File({}, u"DestinationFile", {.Title = u"Select Destination File"}), toFile);
  Ui::TCheck& toVariable = Option(page, u"ReplacementMode", u"trDestinationVariable", {});
  page.EnabledWhen(page.Variable({}, u"DestinationVariable"), toVariable);
  Ui::TEdit& text = page.Lines(u"Replacement string", u"ReplacementText");
  Ui::TCheck& expands = page.Check(u"Expand variable names in replacement string", u"ExpandVarsWhenReplacing");
  Ui::TCheck& substitutes = page.Check({}, u"Substitute");
  Ui::TCheck& mark = page.Check(u"Always write Byte Order Mark. (Turn off to keep input file setting)", u"WriteBOM");
  page.OnUpdate([&] {
    const bool inVariable = IsOn(page, u"UseVariable"), isExpression = IsOn(page, u"MatchRegExpr");
    toSource.Caption =
        inVariable ? u"Replace text and write back to variable" : u"Replace text and write back to source file";
    toFile.Caption = inVariable ? u"Replace text and write to file:" : u"Replace text and write to other file:";
    toVariable.Caption =
        inVariable ? u"Replace text and write to other variable:" : u"Replace text and write to variable:";
    substitutes.Caption = isExpression ? u"Substitute regular expression matches (syntax is $&&, $0, $1, $2, etc.)"
                                       : u"Substitute wildcard matches (syntax is $1, $2, etc.)";
    text.Enabled = expands.Enabled = !none.IsChecked();
    // Substitution needs a pattern to refer to, so it requires one of the two pattern modes as
    // well as a replacement being made at all.
    substitutes.Enabled = text.Enabled && (isExpression || IsOn(page, u"MatchWildcards"));
    // A file set rules out a single destination file or variable. Only the enabled state changes
    // here; the option already chosen is left as it is.
    toFile.Enabled = toVariable.Enabled = !IsOn(page, u"UseFileSet");
    mark.Enabled = toSource.IsChecked() || toFile.IsChecked();
  });
}

void TextFindBehaviourFrame(TPageBuilder& page) {
  page.Name(u"Behaviour");
  Option(page, u"TextFindBehaviour", u"tfDontFail", u"Don't fail based on number of matches");
  MatchLimit(page, u"tfFailOnLess", u"LESS", u"FailMatchCount");
  MatchLimit(page, u"tfFailOnMore", u"MORE", u"FailOnMoreMatchCount");
  Ui::TCheck& storesCount = Option(page, u"TextFindBehaviour", u"tfPutIntoVar", u"Put match count into variable");
  page.EnabledWhen(page.Variable({}, u"PutCountIntoVar"), storesCount);
  // The condition is a function rather than a control because the file set choice sits on another
  // page and has to be asked for through IsOn.
  page.EnabledWhen(page.Radios(u"Matches", u"FileSetCountAllMatches",
                               {{u"Count total matches for all files", true}, {u"Count matches for each file", false}}),
                   [&] { return IsOn(page, u"UseFileSet"); });
}

}  // namespace Norvik::FilePackage
