/*
 * Replaces text in a file, expands variables in it, or both, and writes the result back or to a
 * second file. Execute resolves both paths, decodes the whole file, changes it in memory and
 * writes last, so a failure during the changes leaves the files as they were. Replace chooses
 * between a regular expression and a line by line search; both paths can reach ProcessHit, where a
 * script may alter or decline a hit. The two counters are shared by these methods and drive the
 * replacement limit, the messages and the final check.
 */
#include "Core/Actions/Destination.h"
#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/RegEx/RegEx.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Text/TextFormats.h"

namespace Norvik::FilePackage {
namespace {

/// The reason is in the log already.
struct TScriptFailed {};

class TTextReplaceAction final : public TCZAction {
  CZ_CLASS(TTextReplaceAction, TCZAction)
 public:
  String Filename;
  String SearchText;
  String ReplaceText;
  // The highest number of replacements to make; zero means no limit.
  int32_t DoRepeat{0};
  bool DoReplaceText{false};
  bool DoReplaceVariables{false};
  bool CaseSensitive{true};
  // Blank means that the result goes back into Filename.
  String NewFileName;
  bool WholeWordsOnly{false};
  bool MatchRegularExpression{false};
  bool FailOnFewReplacements{false};
  int32_t FailMinimumCount{1};
  bool WriteBOM{true};

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, Filename, u"Filename", u"A filename has not been specified");
  }
  bool Execute() override;

 private:
  bool HasBudget() const { return DoRepeat == 0 || FReplaced < DoRepeat; }
  bool Replace(TDecodedText& content);
  size_t FindInLine(StringView line, StringView search, size_t from) const;
  String ReplaceInLines(StringView text, StringView search, StringView replacement);
  String ReplaceInLine(StringView line, StringView search, StringView replacement);
  /// What takes the place of a hit.
  String ProcessHit(StringView found, StringView replacement);

  // Counts hits including those a script declined, whereas FReplaced counts only the ones that
  // changed the text or were accepted.
  int FMatches{0};
  int FReplaced{0};
};

void TTextReplaceAction::Describe(TClassBuilder<TTextReplaceAction>& self) {
  self.StoredAs(u"action.textfile.replace")
      .Action({.Name = u"Text Replace (Deprecated)", .HelpTopic = 1290, .QuickHelp = u"Plugins\\TextReplace.html"});
  self.Section(u"Replace Options");
  CZ_PROPERTY(self, Filename).Writes().Caption(u"Filename");
  CZ_PROPERTY(self, SearchText).Caption(u"Search Text");
  CZ_PROPERTY(self, ReplaceText).Caption(u"Replace Text");
  CZ_PROPERTY(self, DoRepeat).Caption(u"Repeat Replace?");
  CZ_PROPERTY(self, DoReplaceText).Caption(u"Replace Explicit Text?");
  CZ_PROPERTY(self, DoReplaceVariables).Caption(u"Replace Variables?");
  CZ_PROPERTY(self, CaseSensitive).Caption(u"Case Sensitive");
  CZ_PROPERTY(self, NewFileName).Writes().Caption(u"NewFilename");
  CZ_PROPERTY(self, WholeWordsOnly).Caption(u"Replace whole words only");
  CZ_PROPERTIES(self, MatchRegularExpression, FailOnFewReplacements, FailMinimumCount, WriteBOM);
  constexpr auto InOut = TScriptParamType::ptVar;
  self.Event(u"OnFindText",
             {{u"Action"}, {u"Count"}, {u"FoundText"}, {u"ReplaceText", InOut}, {u"DoReplace", InOut, u"Boolean"}});
  self.Event(u"OnProcessLine", {{u"Action"}, {u"LineText", InOut}});
}

bool TTextReplaceAction::Execute() {
  // Counts start afresh on each run; leftovers would use up the limit and distort the minimum
  // check.
  FMatches = FReplaced = 0;
  // The file is written over in place, or the new file is written: either is judged as a destination.
  constexpr Os::TGuardedOperation write = Os::TGuardedOperation::Write;
  const std::optional<Os::TGuardedPath> path =
      TryExpandDestination(*this, u"FileName", Filename, write, TIfBlank::Allow);
  // The second path is tried only if the first succeeded, so the one test below covers both. A
  // blank result is valid here and is different from a failed one.
  const std::optional<Os::TGuardedPath> newPath =
      path ? TryExpandDestination(*this, u"NewFileName", NewFileName, write, TIfBlank::Allow) : std::nullopt;
  if (!newPath) return false;
  if (!Os::FileExists(*path)) return Fail(u"File does not exist: " + path->Path());
  try {
    TDecodedText content = DecodeText(Os::ReadFileBytes(*path, Os::ReadBounds::TextFile));
    // Variables are expanded before the search, so the search sees their values.
    if (DoReplaceVariables) content.Text = ExpandExpression(content.Text);
    if (DoReplaceText && !Replace(content)) return false;
    // A named new file is written even if nothing changed. In place, the file is rewritten only
    // after a replacement or a variable expansion.
    if (!newPath->Path().empty() || FReplaced > 0 || DoReplaceVariables)
      Os::ReplaceFile(newPath->Path().empty() ? *path : *newPath, EncodeText(content.Text, content.Format));
  } catch (const TScriptFailed&) {
    return false;
  } catch (const ERegularExpressionError& error) {
    return Fail(u"Error: An error occurred matching the regular expression : \r\n" + error.Message());
  } catch (const Exception& error) {
    return Fail(u"Error: " + error.Message());
  }
  if (DoReplaceVariables) SendMessage(u"Variables replaced in file : " + path->Path());
  if (DoReplaceText) {
    SendMessage(Format(u"%d matches found, %d replaced in file : %s", FMatches, FReplaced, path->Path()));
  }
  // This comes after the write, so the action can fail although the file has been changed. With a
  // minimum of 3 and 2 replacements it fails; with 3 it succeeds.
  if (FailOnFewReplacements && FReplaced < FailMinimumCount)
    return Fail(Format(u"Failing because less than %d replacements were made.", FailMinimumCount));
  return true;
}

bool TTextReplaceAction::Replace(TDecodedText& content) {
  const std::optional<String> search = TryExpandExpression(u"SearchText", SearchText, TIfBlank::Allow);
  const std::optional<String> replacement =
      search ? TryExpandExpression(u"ReplaceText", ReplaceText, TIfBlank::Allow) : std::nullopt;
  if (!replacement) return false;
  if (MatchRegularExpression) {
    content.Text = RegEx::Replace(
        content.Text, *search,
        [&](const TMatch& match) { return HasBudget() ? ProcessHit(match.Value, *replacement) : match.Value; },
        {RegExOption::IgnoreCase, RegExOption::MultiLine});
    // This branch sets the output to UTF-8, with WriteBOM deciding the mark; the plain search
    // keeps the format found when decoding.
    content.Format = FormatOf(Os::TEncodingType::UTF8, WriteBOM);
  } else if (search->find_first_of(LineBreak) != String::npos) {
    return Fail(u"Cannot search for text containing CR/LF characters");
  } else if (!search->empty()) {
    content.Text = ReplaceInLines(content.Text, *search, *replacement);
  }
  return true;
}

size_t TTextReplaceAction::FindInLine(StringView line, StringView search, size_t from) const {
  constexpr StringView Bounds = u" \"'(),./:;[\\]";
  const auto isBound = [&](size_t at) { return at == line.size() || Bounds.find(line[at]) != StringView::npos; };
  for (;;) {
    const size_t hit = CaseSensitive ? line.find(search, from) : FindText(line, search, from);
    if (hit == StringView::npos || !WholeWordsOnly) return hit;
    // Moves past the hit before testing its neighbours, so from also marks the character after it.
    // Searching "cat" as a whole word in "concat cat", the hit at 3 is rejected for the n before
    // it, and the hit at 7 is accepted because it ends the line.
    from = hit + search.size();
    if ((hit == 0 || isBound(hit - 1)) && isBound(from)) return hit;
  }
}

String TTextReplaceAction::ReplaceInLines(StringView text, StringView search, StringView replacement) {
  String output;
  while (!text.empty() && HasBudget()) {
    const StringView line = text.substr(0, text.find_first_of(LineBreak));
    // Takes a whole run of line break characters at once and copies it unchanged, which preserves
    // blank lines and mixed endings. Without a further line the search gives npos, which min turns
    // into the text length.
    const size_t next = std::min(text.find_first_not_of(LineBreak, line.size()), text.size());
    output.append(ReplaceInLine(line, search, replacement)).append(text.substr(line.size(), next - line.size()));
    text.remove_prefix(next);
  }
  // Whatever remains after the limit was reached is added untouched.
  return std::move(output) + text;
}

String TTextReplaceAction::ReplaceInLine(StringView line, StringView search, StringView replacement) {
  size_t hit = FindInLine(line, search, 0);
  // A line script takes over the whole line: hits are not handled singly, OnFindText is not run,
  // and the line counts as one match and at most one replacement.
  if (hit != StringView::npos && HasScriptText(u"OnProcessLine")) {
    ++FMatches;
    Variant edited = line;
    if (RunScriptEvent(u"OnProcessLine", {{u"LineText", Variant::ReferenceTo(edited)}}) == TScriptOutcome::Failed)
      throw TScriptFailed();
    if (edited.AsString() != line) ++FReplaced;
    return edited.AsString();
  }
  String output;
  size_t copied = 0;
  // The search resumes after the hit in the original line, so inserted text is not searched again.
  // Replacing X by XX in "aXbX" with a limit of 1 gives "aXXbX".
  for (; hit != StringView::npos && HasBudget(); hit = FindInLine(line, search, copied)) {
    output.append(line.substr(copied, hit - copied)).append(ProcessHit(line.substr(hit, search.size()), replacement));
    copied = hit + search.size();
  }
  return std::move(output) + line.substr(copied);
}

String TTextReplaceAction::ProcessHit(StringView found, StringView replacement) {
  Variant text = replacement, replaces = true;
  // Count is passed before it is raised, so the script sees 0 for the first hit. The two
  // references let it change the replacement or decline it.
  if (RunScriptEvent(u"OnFindText", {{u"Count", FMatches},
                                     {u"FoundText", found},
                                     {u"ReplaceText", Variant::ReferenceTo(text)},
                                     {u"DoReplace", Variant::ReferenceTo(replaces)}}) == TScriptOutcome::Failed)
    throw TScriptFailed();
  ++FMatches;
  // A declined hit keeps its text and does not use up the limit.
  if (!replaces.AsBoolean()) return String(found);
  ++FReplaced;
  return text.AsString();
}

}  // namespace

const TClassInfo& TextReplaceAction() { return TTextReplaceAction::Class(); }

}  // namespace Norvik::FilePackage
