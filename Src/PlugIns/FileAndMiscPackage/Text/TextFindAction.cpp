/*
 * Finds text in a file, a variable or each file of a file set, and can replace what it finds.
 * Execute rejects settings that contradict each other and picks one of two drivers; each loads
 * text, passes it to Search and then checks the count and writes the result. Search builds the
 * expression, walks the matches and calls ProcessMatch, which runs the scripts and settles the
 * replacement. FCount is the shared match count, and failures inside travel as
 * EFindReplaceException up to Execute. Text is carried with trace records so that stored results
 * keep the origin of their pieces.
 */
#include <chrono>

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Files/File.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Encoding.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TTextFindBehaviour, tfDontFail, tfFailOnLess, tfFailOnMore, tfPutIntoVar);
// With a variable as the source, trOriginalFile means writing back to that variable.
CZ_ENUM(TCZReplaceMode, trNone, trOriginalFile, trDestinationFile, trDestinationVariable);
CZ_ENUM(TMatchType, mtAll, mtFirstOnly, mtLastOnly);
CZ_EXCEPTION(EFindReplaceException, Exception);

class TCZTextFindAction final : public TCZAction {
  CZ_CLASS(TCZTextFindAction, TCZAction)
 public:
  bool UseVariable{false};
  String CZVariable;
  String SourcePath;
  String SearchString;
  bool MatchRegExpr{false};
  bool CaseSensitive{true};
  bool WholeWords{false};
  TTextFindBehaviour TextFindBehaviour{TTextFindBehaviour::tfDontFail};
  int32_t FailMatchCount{1};
  int32_t FailOnMoreMatchCount{1};
  String PutCountIntoVar;
  bool MatchWildcards{false};
  TCZReplaceMode ReplacementMode{TCZReplaceMode::trNone};
  String DestinationFile;
  String DestinationVariable;
  bool WholeLinesOnly{false};
  bool Substitute{false};
  bool ExpandVarsWhenReplacing{true};
  String ReplacementText;
  bool UseFileSet{false};
  String FileSetName;
  // Decides whether the count and its check cover the whole file set or start afresh for each
  // file.
  bool FileSetCountAllMatches{false};
  TMatchType MatchType{TMatchType::mtAll};
  bool WriteBOM{false};

  String GetFormattedDescription() const override;
  bool GetCanTerminate() const override { return true; }

 protected:
  bool Execute() override;

 private:
  using enum TCZReplaceMode;

  bool Replaces() const { return ReplacementMode != trNone; }
  String Expand(StringView text, StringView failure, StringView ifBlank = {}) const;
  /// The same for a file that is written, judged by the guard as a destination, which raises its refusal.
  Os::TGuardedPath ExpandTarget(StringView text, StringView failure, StringView ifBlank) const;
  String GetExpressionToMatch() const;
  /// With its record: the template's text keeps what it was expanded from, and a group what it captured of `searched`.
  Os::TTracedText GetReplacement(const TMatch& match, const Os::TTracedText& searched) const;
  Os::TTracedText ProcessMatch(const TMatch& match, const Os::TTracedText& searched);
  /// Counts the matches, and answers whether it replaced any.
  /// Replaces in `text` what the action replaces; the pieces that stay keep their records.
  bool Search(Os::TTracedText& text);
  void SearchSingleSource();
  void SearchFileSet();
  void SendMatchCount();
  void CheckActionResult();
  // Search merely stops its loop when termination is requested, which leaves later matches
  // unreplaced. Both drivers call this before writing, so such a partial result is not stored.
  void CheckTerminated() const {
    if (IsTerminateRequested()) throw EFindReplaceException(u"Terminated.");
  }
  void WriteFile(const Os::TGuardedPath& path, const TDecodedText& content, StringView ifReadOnly) const;

  // Counts each match that is visited, including those that mtLastOnly passes over without
  // replacing.
  int FCount{0};
};

void TCZTextFindAction::Describe(TClassBuilder<TCZTextFindAction>& self) {
  self.StoredAs(u"action.text.find")
      .Action({.Name = u"Text Find / Replace",
               .HelpTopic = 5180,
               .QuickHelp = u"Plugins\\TextFind.html",
               .Keywords = u"String Regex"});
  CZ_PROPERTY(self, UseVariable);
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTIES(self, SourcePath, SearchString, MatchRegExpr, CaseSensitive, WholeWords, TextFindBehaviour,
                FailMatchCount, FailOnMoreMatchCount, PutCountIntoVar, MatchWildcards, ReplacementMode,
                DestinationFile);
  CZ_PROPERTY(self, DestinationVariable).NamesVariable();
  CZ_PROPERTIES(self, WholeLinesOnly, Substitute, ExpandVarsWhenReplacing, ReplacementText, UseFileSet, FileSetName,
                FileSetCountAllMatches, MatchType, WriteBOM);
  self.Event(u"OnFindText",
             {{u"Action"}, {u"Count"}, {u"FoundText"}, {u"ReplaceText", TScriptParamType::ptVar}, {u"Offset"}});
  self.Event(u"OnMatchGroup", {{u"Action"}, {u"Text"}, {u"MatchIndex"}, {u"GroupIndex"}});
}

// Keeps the first line only, and cuts it when it is longer than 10 characters. "connection" has 10
// and stays whole, while "connections" becomes "connecti...".
String Shortened(StringView text) {
  text = text.substr(0, text.find(LineBreak));
  return text.size() > 10 ? text.substr(0, 8) + u"..." : String(text);
}

String TCZTextFindAction::GetFormattedDescription() const {
  const String what =
      Replaces() ? Format(u"Text Replace [ %s ] with [ %s ] ", Shortened(SearchString), Shortened(ReplacementText))
                 : Format(u"Text Find [ %s ] ", Shortened(SearchString));
  if (UseFileSet && !UseVariable) return what + u" in FileSet [ " + FileSetName + u" ]";
  return what + u" in [ " + (UseVariable ? CZVariable : Os::ExtractFileName(SourcePath)) + u" ]";
}

bool TCZTextFindAction::Execute() {
  FCount = 0;
  if (UseVariable && UseFileSet) return Fail(u"Error: Both \"Use Variable\" and \"Use FileSet\" are enabled.");
  if (UseVariable && CZVariable.empty()) return Fail(u"Error: Output variable not set.");
  // Many files cannot share one output, so a file set can only be replaced in place.
  if (UseFileSet && Replaces() && ReplacementMode != trOriginalFile) {
    return Fail(
        Format(u"Error: Action is configured to search across a FileSet but output to a single destination %s. Invalid "
               u"combination.",
               ReplacementMode == trDestinationFile ? u"file" : u"variable"));
  }
  try {
    UseFileSet ? SearchFileSet() : SearchSingleSource();
  } catch (const EFindReplaceException& error) {
    // Has to come before the handler for Exception, its base class. These messages are already
    // complete and are reported without the general heading.
    return Fail(error.Message());
  } catch (const Exception& error) {
    return Fail({u"An error occurred:", error.Message()});
  }
  return true;
}

// Works like Expand, but keeps the path in its written form for the guard. The guard is called
// outside the try block, so its refusal goes up unchanged and does not get the expansion failure
// text in front.
Os::TGuardedPath TCZTextFindAction::ExpandTarget(StringView text, StringView failure, StringView ifBlank) const {
  std::optional<Os::TWrittenPath> path;
  try {
    path = ExpandPath(text);
  } catch (const Exception& error) {
    throw EFindReplaceException(failure + error.Message());
  }
  if (path->Expanded().empty() && !ifBlank.empty()) throw EFindReplaceException(ifBlank);
  return Os::GuardDestination(*path, Os::TGuardedOperation::Write);
}

String TCZTextFindAction::Expand(StringView text, StringView failure, StringView ifBlank) const {
  String expanded;
  try {
    expanded = ExpandExpression(text);
  } catch (const Exception& error) {
    throw EFindReplaceException(failure + error.Message());
  }
  // A blank result is an error only if the caller gave a message for it.
  if (expanded.empty() && !ifBlank.empty()) throw EFindReplaceException(ifBlank);
  return expanded;
}

// A regular expression is returned as written, without the whole word, whole line or case
// additions. Other text is escaped first, so "a.b" as a whole word with case ignored becomes
// "(?i)\ba\.b\b".
String TCZTextFindAction::GetExpressionToMatch() const {
  String text = Expand(SearchString, u"Could not expand search string : ", u"Search string is blank");
  if (MatchRegExpr) return text;
  text = RegEx::Escape(text, MatchWildcards ? TWildCards::Translate : TWildCards::Plain);
  // Whole words take precedence; whole lines apply only when that option is off.
  if (WholeWords) {
    text = u"\\b" + text + u"\\b";
  } else if (WholeLinesOnly) {
    // These anchors mean line ends, not text ends, because Search sets the MultiLine option.
    text = u"^" + text + u"$";
  }
  return CaseSensitive ? text : u"(?i)" + text;
}

Os::TTracedText TCZTextFindAction::GetReplacement(const TMatch& match, const Os::TTracedText& searched) const {
  Os::TTracedText replacement = Os::TTracedText::Data(ReplacementText);
  if (ExpandVarsWhenReplacing && MayHoldReferences(ReplacementText)) {
    try {
      replacement = ExpandTraced(ReplacementText);
    } catch (const Exception& error) {
      throw EFindReplaceException(u"Could not expand replacement string: " + error.Message());
    }
  }
  // Without Substitute, a reference such as $1 stays in the replacement as plain text.
  if (!Substitute) return replacement;
  // A backslash goes in front of each reference to the whole match, so $0 becomes \$0 and is taken
  // as text.
  if (!MatchRegExpr) {
    // Only the wildcards can be referred to, not the whole match.
    for (const StringView whole : {u"$0", u"$&", u"${0}", u"${&}"})
      replacement = replacement.ReplacedAll(whole, Os::TTracedText::Data(u"\\" + whole));
  }
  // The text of the template and what the groups captured of the searched text each keep their records.
  std::vector<Os::TTracedText> pieces;
  // Pieces of plain text are cut from the template and groups from the searched text. A group that
  // took no part in the match adds nothing.
  for (const TTemplatePiece& piece : match.TemplatePieces(replacement.Text())) {
    if (!piece.Group) {
      pieces.push_back(replacement.Substring(piece.At, piece.Value.size()));
    } else if (piece.Group->Success) {
      // Index counts from one and Substring from zero. A group with index 5 and length 3 is taken
      // as Substring(4, 3).
      pieces.push_back(
          searched.Substring(static_cast<size_t>(piece.Group->Index - 1), static_cast<size_t>(piece.Group->Length)));
    }
  }
  return Os::TTracedText::Join(pieces, {});
}

// Runs for plain searches too, since the scripts are raised whether or not the action replaces.
// The result is then ignored by Search.
Os::TTracedText TCZTextFindAction::ProcessMatch(const TMatch& match, const Os::TTracedText& searched) {
  const Os::TTracedText traced = Replaces() ? GetReplacement(match, searched) : Os::TTracedText();
  Variant replacement = traced.Text();
  // What the script expands, through `Action.ExpandExpression`, stays known until its replacement has been found by
  // value below: the script's own run ends with it.
  const TScriptRun run(TScriptRun::TKeeps::WhatRunsInside);
  // The replacement is passed by reference so that the script can change it. Offset is given
  // counting from zero, one less than the match index.
  if (RunScriptEvent(u"OnFindText", {{u"Count", FCount},
                                     {u"FoundText", match.Value},
                                     {u"ReplaceText", Variant::ReferenceTo(replacement)},
                                     {u"Offset", match.Index - 1}}) == TScriptOutcome::Failed)
    throw EFindReplaceException(u"OnFindText failed.");
  // Groups are reported for regular expressions only, starting with group 0, after OnFindText has
  // succeeded.
  for (int group = 0; MatchRegExpr && group < match.GroupCount(); ++group) {
    if (RunScriptEvent(u"OnMatchGroup",
                       {{u"Text", match.Group(group)->Value}, {u"MatchIndex", FCount}, {u"GroupIndex", group}}) ==
        TScriptOutcome::Failed)
      throw EFindReplaceException(u"OnMatchGroup failed.");
  }
  String given = replacement.AsString();
  // A script that left the text alone gets back the original with its records, with no search by
  // value.
  if (given == traced.Text()) return traced;
  // What a script put in its place is found by value, as any value that a script sets: in the values in scope, in what
  // the script expanded, and in the replacement that it was given.
  const Ref<TVariableNamespace> variables = GetVariableNameSpace();
  Os::TTracedText found = variables ? FindScriptValue(*variables, given) : Os::TTracedText::Data(given);
  // The search inside the script's text is needed only if nothing was found for the value and the
  // offered replacement has a record to pass on. The test for empty text also keeps the loop below
  // finite, as an empty string is found everywhere and would not move the position forward.
  if (found.Trace() || !traced.Trace() || traced.empty()) return found;
  const String written;
  std::vector<Os::TPlaceOfValue> places;
  // Notes each place where the script kept the offered text, without overlaps. If "ab" was offered
  // and "xabab" came back, the places are 1 and 3.
  for (size_t at = given.find(traced.Text()); at != String::npos; at = given.find(traced.Text(), at + traced.size()))
    places.push_back({at, &written, &traced});
  return Os::FoundByValue(std::move(given), places);
}

bool TCZTextFindAction::Search(Os::TTracedText& traced) {
  // Refers into traced, and match offsets count in this same text, so traced must not be assigned
  // until the loop is done.
  const String& text = traced.Text();
  const String expression = GetExpressionToMatch();
  SendMessage(u"Expression to Match is : " + expression);
  RegExOptions options{RegExOption::MultiLine};
  // Covers regular expressions, which GetExpressionToMatch returns without a case prefix.
  options.Set(RegExOption::IgnoreCase, !CaseSensitive);

  std::vector<Os::TTracedText> output;
  size_t copied = 0;
  bool hasReplaced = false;
  try {
    // Times the first match only, not the walk through the rest.
    const auto start = std::chrono::steady_clock::now();
    TMatch next = TRegularExpression(expression, options).Match(text);
    SendMessage(Format(u"Match took :%d", (std::chrono::steady_clock::now() - start) / std::chrono::milliseconds(1)));
    for (int shownPercent = 0; next.Success && !IsTerminateRequested();) {
      // The following match is fetched before this one is handled, because mtLastOnly has to know
      // whether another comes. For mtFirstOnly an empty match takes its place and ends the loop.
      const TMatch match = std::exchange(next, MatchType == TMatchType::mtFirstOnly ? TMatch() : next.MatchNext());
      const size_t offset = match.Index - 1;
      // Progress follows the start of the match: offset 250 in 1000 characters gives 25. The lower
      // limit of one avoids dividing by zero for empty text.
      const auto percent = static_cast<int>(offset * 100 / std::max<size_t>(text.size(), 1));
      // Sent only when the percentage changes, so many close matches do not flood the progress
      // display. A file set reports by file instead.
      if (!UseFileSet && std::exchange(shownPercent, percent) != percent)
        SendProgress(Format(u"Found %d matches", FCount), percent);
      ++FCount;
      if (MatchType == TMatchType::mtLastOnly && next.Success) continue;
      Os::TTracedText replacement = ProcessMatch(match, traced);
      if (!Replaces()) continue;
      // Adds the untouched text since the last match. Replacing "one" by "1" in "one two one"
      // gives an empty piece, "1", " two " and "1". Taking the larger of offset and copied keeps
      // the unsigned subtraction from wrapping if a match begins before the copied end.
      output.push_back(traced.Substring(copied, std::max(offset, copied) - copied));
      output.push_back(std::move(replacement));
      copied = offset + match.Length;
      hasReplaced = true;
    }
  } catch (const ERegularExpressionError& error) {
    throw EFindReplaceException((MatchRegExpr ? u"A syntax error occurred parsing the Regular Expression : "
                                              : u"An internal error occurred parsing the input string : ") +
                                error.Message());
  }
  // Adds the tail after the last match and joins the pieces. With no replacement the text is left
  // as it came.
  if (hasReplaced) {
    output.push_back(traced.Substring(copied));
    traced = Os::TTracedText::Join(output, {});
  }
  return hasReplaced;
}

void TCZTextFindAction::SearchSingleSource() {
  const String path = UseVariable
                          ? String()
                          : Expand(SourcePath, u"Could not expand source file path: ", u"Source file path is blank.");
  // The searched variable's value keeps its record through the replacing; a file's text is data.
  Os::TTracedText searched = UseVariable ? GetTracedVariable(CZVariable) : Os::TTracedText();
  // A variable has no file format of its own, so its content is marked as Unicode, which is what
  // WriteFile uses if the result goes to a file.
  TDecodedText content = UseVariable ? TDecodedText{searched.Text(), {TEncoding::Unicode}}
                                     : DecodeText(Os::ReadFileBytes(path, Os::ReadBounds::TextFile));
  if (!UseVariable) searched = Os::TTracedText::Data(content.Text);
  const bool hasReplaced = Search(searched);
  content.Text = searched.Text();
  SendMatchCount();
  // The count is checked before anything is written, so a failed check leaves the destination as
  // it was.
  CheckActionResult();
  CheckTerminated();

  const auto toVariable = [&](StringView name) {
    SendMessage(u"Writing replaced data to variable " + name + u"...");
    if (UseVariable) {
      // The text goes on with what each of its pieces was made with.
      SetTracedVariable(name, searched);
    } else {
      // File content is stored as literal text, so markers in it are not taken for variables.
      SetVariableToText(name, content.Text);
    }
  };
  const auto toFile = [&](const Os::TGuardedPath& target) {
    SendMessage(u"Writing replaced data to file " + target.Path());
    WriteFile(target, content, u"Unable to delete destination file.");
  };
  // A separate destination is written even when nothing matched, and then gets the text unchanged.
  // The original is rewritten only after a real replacement.
  if (ReplacementMode == trDestinationVariable) {
    toVariable(DestinationVariable);
  } else if (ReplacementMode == trDestinationFile) {
    toFile(ExpandTarget(DestinationFile, u"Unable to expand destination file : ", u"Output filename is blank."));
  } else if (hasReplaced) {
    UseVariable
        ? toVariable(CZVariable)
        : toFile(ExpandTarget(SourcePath, u"Could not expand source file path: ", u"Source file path is blank."));
  } else if (Replaces() && !UseVariable) {
    SendMessage(u"File not replaced as no matches found");
  }
  const String summary = Format(u"Found %d matches", FCount);
  SendProgress(summary, 100);
  SendMessage(summary, Success);
}

void TCZTextFindAction::SearchFileSet() {
  const TFileSetHandle fileSet(*this, FileSetName);
  if (!fileSet) throw EFindReplaceException(u"FileSet " + FileSetName + u" not found.");
  // What is replaced is written over where the file set found it.
  const std::optional<Os::TGuardedPath> found =
      Replaces() ? std::optional(fileSet->GuardWholesale(Os::TGuardedOperation::Write, Os::TDepth::Folder))
                 : std::nullopt;
  const TFileList records = fileSet->GetFileList();
  // The records object above keeps the list alive for as long as this reference is used.
  const std::vector<TFileRec>& files = *records;
  for (size_t done = 0; const TFileRec& record : files) {
    const String& file = record.Path();
    SendMessage((Replaces() ? u"Replacing inside file " : u"Searching inside file ") + file + u"...");
    TDecodedText content = DecodeText(Os::ReadFileBytes(file, Os::ReadBounds::TextFile));
    Os::TTracedText searched = Os::TTracedText::Data(std::move(content.Text));
    const bool hasReplaced = Search(searched);
    content.Text = searched.Text();
    CheckTerminated();
    // Counts the files finished before this one: the third of four reports 2 files and 50 percent.
    // An empty set never enters the loop, so the division by its size is not reached.
    SendProgress(FileSetCountAllMatches ? Format(u"Found %d matches in %d files", FCount, done)
                                        : Format(u"Searched in %d files", done),
                 static_cast<int>(done * 100 / files.size()));
    ++done;
    // Counting per file checks each file before writing it, though files done earlier are already
    // written. When the count goes into a variable, each file overwrites it and the last one
    // remains.
    if (!FileSetCountAllMatches) {
      SendMatchCount();
      CheckActionResult();
      FCount = 0;
    }
    // A replacement implies that Replaces was true, so the guarded set above holds a value here.
    if (hasReplaced) WriteFile(found->Found(record.Found), content, u"File " + file + u" could not be overwritten.");
  }
  if (!FileSetCountAllMatches) return;
  // The total is known only here, after replaced files have been written, so a failure at this
  // point does not undo them.
  SendMatchCount();
  CheckActionResult();
}

void TCZTextFindAction::SendMatchCount() {
  SendMessage(FCount == 0   ? u"No matches were found."
              : FCount == 1 ? u"Found 1 match."
                            : Format(u"Found %d matches.", FCount));
}

void TCZTextFindAction::CheckActionResult() {
  using enum TTextFindBehaviour;
  // The limits themselves pass. With a minimum of 3, two matches fail and three do not; with a
  // maximum of 3, the fourth match fails.
  if (TextFindBehaviour == tfFailOnLess && FCount < FailMatchCount)
    throw EFindReplaceException(u"Failing due to insufficient matches.");
  if (TextFindBehaviour == tfFailOnMore && FCount > FailOnMoreMatchCount)
    throw EFindReplaceException(u"Failing due to too many matches.");
  if (TextFindBehaviour == tfPutIntoVar) SetVariable(PutCountIntoVar, FCount);
}

void TCZTextFindAction::WriteFile(const Os::TGuardedPath& path, const TDecodedText& content,
                                  StringView ifReadOnly) const {
  // The caller supplies the message because the wording differs between a destination file and a
  // file of a set.
  if (Os::FileExists(path) && !Os::IsWritable(path)) throw EFindReplaceException(ifReadOnly);
  try {
    // The encoding of the source is kept. WriteBOM can add a byte order mark but does not remove
    // one: with it off, the file keeps whatever mark it had.
    Os::ReplaceFile(path, EncodeText(content.Text, {content.Format.Encoding,
                                                    WriteBOM ? TByteOrderMark::Present : content.Format.Mark}));
  } catch (const Exception& error) {
    throw EFindReplaceException(u"Unable to write to:" + path.Path() + LineBreak + error.Message());
  }
}

}  // namespace

const TClassInfo& TextFindAction() { return TCZTextFindAction::Class(); }

}  // namespace Norvik::FilePackage
