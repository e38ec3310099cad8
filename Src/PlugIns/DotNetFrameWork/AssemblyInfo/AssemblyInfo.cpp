/*
 * Sets assembly attributes in source files of several languages: those already present are
 * rewritten where they stand, and queued ones that were not met are added in a marked block.
 * Process checks and backs up the file, lets the callback fill the queue, picks the language, and
 * then runs RewriteLines and, if allowed, AppendEntries. The queue `FNewEntries` links these
 * steps, since a rewritten attribute takes its entry out and only the rest is appended.
 * SetLanguage must run before lines are read, as the scanner and the patterns depend on it.
 * TestFile and TestLine do the same work on text in memory.
 */
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"

#include "Core/ScriptObjects/MethodInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/TextRewriter.h"
#include "Platform/RegEx/RegEx.h"

namespace Norvik::DotNetFrameWork {

using enum TNorvikAssemblyInfoLanguage;

// One language's row: how its strings, comments and attributes are written, and which markers
// enclose an added block.
struct TAssemblyInfoSyntax {
  TNorvikAssemblyInfoLanguage Language;
  // In lower case and with the dot, as SetLanguage compares them with the lowered extension of the
  // file.
  std::vector<StringView> Extensions;
  char16_t Quote;
  StringView Prefix, Keyword, Suffix;
  StringView OpenMarker, CloseMarker;
  StringView CommentMark;
  /// Whether a backslash escapes the next character of a string.
  bool HasEscapes;
  /// The start of an attribute, up to its opening bracket.
  const TRegularExpression& Head;
};

/// An attribute found on a line, by the positions of its text.
struct TNorvikAssemblyInfo::TAttribute {
  // Offsets from 0; `End` is one past the last closing character. `Value` keeps its quotes, and
  // `EndText` is what follows the value's bracket, such as "]".
  size_t Start, End;
  String Begin, Name, Value, EndText;
};

namespace {

constexpr StringView CppOpen = u"// Assembly Information Added By Corzelle",
                     CppClose = u"// End Assembly Information Added By Corzelle";

// For `[assembly: AssemblyTitle("x")]` the group "begin" is `[assembly: ` and "attr" is
// `AssemblyTitle`. The match includes the opening bracket, so the value starts right after it. The
// patterns are static because the language table keeps references to them.
const TRegularExpression& HeadOf(bool isJSharp) {
  static const TRegularExpression jsharp(uR"((?<begin>/\*\*\s*@assembly\s*)(?<attr>[\w|\.]+)\s*\()",
                                         {RegExOption::IgnoreCase, RegExOption::Compiled});
  static const TRegularExpression others(uR"((?<begin>[\[|\<]*\s*[a|A]ssembly\s*\:\s*)(?<attr>[\w|\.]+)\s*\()",
                                         {RegExOption::IgnoreCase, RegExOption::Compiled});
  return isJSharp ? jsharp : others;
}

// The row for other languages must stay last: SetLanguage falls back to the last row when no
// extension fits.
const std::vector<TAssemblyInfoSyntax>& Languages() {
  static const std::vector<TAssemblyInfoSyntax> languages = {
      {alPascal,
       {u".pas", u".dpr", u".dpk"},
       u'\'',
       u"[",
       u"assembly: ",
       u"]",
       u"{$REGION 'Program/Assembly Information Added By Corzelle'}",
       u"{$ENDREGION}",
       u"//",
       false,
       HeadOf(false)},
      {alCSharp,
       {u".cs"},
       u'"',
       u"[",
       u"assembly: ",
       u"]",
       u"#region Assembly Information Added By Corzelle",
       u"#endregion",
       u"//",
       true,
       HeadOf(false)},
      {alVB,
       {u".vb"},
       u'"',
       u"<",
       u"assembly: ",
       u">",
       u"#region \"Assembly Information Added By Corzelle\"",
       u"#end region",
       u"'",
       false,
       HeadOf(false)},
      {alCPP, {u".cpp"}, u'"', u"[", u"assembly:", u"];", CppOpen, CppClose, u"//", true, HeadOf(false)},
      {alJSharp,
       {u".jsl", u".java"},
       u'"',
       u"/** ",
       u"@assembly ",
       u" */",
       CppOpen,
       CppClose,
       u"//",
       true,
       HeadOf(true)},
      {alFSharp, {u".fs"}, u'"', u"[<", u"assembly: ", u">]", CppOpen, CppClose, u"//", true, HeadOf(false)},
      // Files of any other kind get the markers of C++, which most such languages read as comments.
      {alOther, {}, u'"', u"[", u"assembly: ", u"]", CppOpen, CppClose, u"//", true, HeadOf(false)},
  };
  return languages;
}

/// Reads a line as the language does, far enough to tell string literals from code.
class TScanner {
 public:
  TScanner(const TAssemblyInfoSyntax& language, StringView line) : FLanguage(language), FLine(line) {}

  /// Past the literal that opens at `open`, or the end of the line when it runs on.
  size_t SkipString(size_t open) const {
    // In C# a literal such as `@"C:\"` ends at its second quote, because a backslash escapes
    // nothing there. Without this test the scan would run past the end of it.
    const bool isVerbatim = FLanguage.Language == alCSharp && open > 0 && FLine[open - 1] == u'@';
    for (size_t i = open + 1; i < FLine.size(); ++i) {
      if (FLine[i] == u'\\' && FLanguage.HasEscapes && !isVerbatim) {
        ++i;
      } else if (FLine[i] == FLanguage.Quote) {
        // A doubled quote stands for one quote inside the literal, so 'It''s' is skipped as a
        // whole.
        if (i + 1 < FLine.size() && FLine[i + 1] == FLanguage.Quote) {
          ++i;
        } else {
          return i + 1;
        }
      }
    }
    return FLine.size();
  }

  /// Where the comment of the line starts, outside string literals; the line's size when it has none.
  size_t CommentStart() const {
    for (size_t i = 0; i < FLine.size();) {
      // Literals are jumped over first, so the slashes in "a//b" do not start a comment.
      if (FLine[i] == FLanguage.Quote) {
        i = SkipString(i);
      } else if (FLine.substr(i).starts_with(FLanguage.CommentMark)) {
        return i;
      } else {
        ++i;
      }
    }
    return FLine.size();
  }

  /// The bracket that closes the one before `from`, outside string literals; npos when the line has none.
  size_t ClosingBracket(size_t from) const {
    // The bracket before `from` is already open. For `(1+(2))`, read from the 1, the depth goes 2,
    // 1, 0, and the last bracket is returned.
    int depth = 1;
    for (size_t i = from; i < FLine.size();) {
      if (FLine[i] == FLanguage.Quote) {
        i = SkipString(i);
        continue;
      }
      if (FLine[i] == u'(') ++depth;
      if (FLine[i] == u')' && --depth == 0) return i;
      ++i;
    }
    return StringView::npos;
  }

 private:
  const TAssemblyInfoSyntax& FLanguage;
  StringView FLine;
};

/// What closes an attribute after its value's bracket: blanks, then "*/" in J#, else "]", ">" and "|" and a ";".
size_t EndOfAttribute(StringView code, size_t from, TNorvikAssemblyInfoLanguage language) {
  size_t i = from;
  while (i < code.size() && (code[i] == u' ' || code[i] == u'\t')) ++i;
  if (language == alJSharp) return code.substr(i).starts_with(u"*/") ? i + 2 : StringView::npos;
  while (i < code.size() && (code[i] == u']' || code[i] == u'>' || code[i] == u'|')) ++i;
  return i < code.size() && code[i] == u';' ? i + 1 : i;
}

/// The value in the language's quotes, unless it has them.
String Quoted(StringView value, char16_t quote) {
  // An empty value is written as an empty literal, two quotes.
  if (value.empty()) return String(2, quote);
  String text(value);
  if (text.front() != quote) text.insert(text.begin(), quote);
  // The size test is for a text of one quote, which is both first and last character and still
  // needs its partner. `abc` and `"abc` both become `"abc"`.
  if (text.size() == 1 || text.back() != quote) text += quote;
  return text;
}

}  // namespace

void TNorvikAssemblyInfo::Describe(TClassBuilder<TNorvikAssemblyInfo>& self) {
  // Scripts reach the queue by these two names, with the parameters as listed.
  self.Row(ScriptMethod(u"AddEntry", &TNorvikAssemblyInfo::AddEntry, u"sName, sValue, bIsQuoted"));
  self.Row(ScriptMethod(u"RemoveEntry", &TNorvikAssemblyInfo::RemoveEntry, u"sName"));
}

Ref<INorvikAssemblyInfoUpdater> NewAssemblyInfoUpdater() { return New<TNorvikAssemblyInfo>(); }

std::vector<TNorvikAssemblyInfo::TEntry>::iterator TNorvikAssemblyInfo::FindEntry(StringView name) {
  return std::ranges::find_if(FNewEntries, [&](const TEntry& entry) { return SameText(entry.Name, name); });
}

void TNorvikAssemblyInfo::AddEntry(StringView name, StringView value, bool isQuoted) {
  // An entry replaced in place keeps its position, and with it its order in the added block.
  if (const auto entry = FindEntry(name); !value.empty() && entry != FNewEntries.end()) {
    entry->Value = value;
    entry->IsQuoted = isQuoted;
    return;
  }
  FNewEntries.push_back({String(name), String(value), isQuoted});
}

void TNorvikAssemblyInfo::RemoveEntry(StringView name) {
  if (const auto entry = FindEntry(name); entry != FNewEntries.end()) FNewEntries.erase(entry);
}

void TNorvikAssemblyInfo::SetLanguage(StringView fileName) {
  FFileName = fileName;
  FFileExt = LowerCase(Os::ExtractFileExt(fileName));
  const auto& languages = Languages();
  const auto found = std::ranges::find_if(languages, [&](const TAssemblyInfoSyntax& language) {
    return std::ranges::count(language.Extensions, FFileExt) > 0;
  });
  // An unknown extension is not refused; it gets the row for other languages.
  FLanguage = found == languages.end() ? &languages.back() : &*found;
  // -1 means that no insertion point is known. The reset keeps a position from the previous file
  // out of this one.
  FInsertLine = -1;
}

std::vector<TNorvikAssemblyInfo::TAttribute> TNorvikAssemblyInfo::FindAttributes(StringView code) const {
  std::vector<TAttribute> found;
  // A cheap test before the pattern: both patterns need this word, and most lines of a source file
  // lack it.
  if (!ContainsText(code, u"assembly")) return found;
  const TScanner scanner(*FLanguage, code);
  for (TMatch match = FLanguage->Head.Match(code); match.Success; match = FLanguage->Head.Match(code, match.Index)) {
    // Match positions count from 1, offsets from 0. In `[assembly: A("x")]` the match has 13
    // characters, so `start` is 0, `open` 13, `close` 16 and `end` 18, and EndText is "]".
    const size_t start = match.Index - 1, open = start + match.Length;
    const size_t close = scanner.ClosingBracket(open);
    // An attribute whose bracket does not close on this line is not reported, and the search ends;
    // those found before it still count.
    if (close == StringView::npos) break;
    const size_t end = EndOfAttribute(code, close + 1, FLanguage->Language);
    if (end == StringView::npos) break;
    found.push_back({start, end, match.Group(u"begin")->Value, Trim(match.Group(u"attr")->Value),
                     Trim(code.substr(open, close - open)), String(code.substr(close + 1, end - close - 1))});
    // Continues behind this attribute, turning the offset back into a position that counts from 1.
    match.Index = static_cast<int>(end) + 1;
  }
  return found;
}

// Rewrites the attributes of one line and takes their entries from the queue, even where the value
// turns out the same, so that AppendEntries does not add them again. Returns whether the text
// changed.
bool TNorvikAssemblyInfo::RewriteLine(String& line) {
  const size_t codeEnd = TScanner(*FLanguage, line).CommentStart();
  const StringView code = StringView(line).substr(0, codeEnd);
  const std::vector<TAttribute> attributes = FindAttributes(code);
  const char16_t quote = FLanguage->Quote;
  String rewritten;
  bool changed = false;
  size_t done = 0;
  for (const TAttribute& attribute : attributes) {
    String name = attribute.Name;
    auto entry = FindEntry(name);
    // The full name is tried first, then the name without its 9-letter ending:
    // `AssemblyTitleAttribute` finds the entry `AssemblyTitle`. The line keeps the spelling it
    // had, since it is rebuilt from `attribute.Name`.
    if (entry == FNewEntries.end() && EndsWithText(name, u"attribute")) {
      if (const auto shortened = FindEntry(name.substr(0, name.size() - 9)); shortened != FNewEntries.end()) {
        entry = shortened;
        name = entry->Name;
      }
    }
    const StringView found = attribute.Value;
    const bool isVerbatim =
        FLanguage->Language == alCSharp && found.size() > 1 && found[0] == u'@' && found[1] == quote;
    bool isQuoted = isVerbatim || found.starts_with(quote);
    String value = String(found);
    if (entry != FNewEntries.end()) {
      value = entry->Value;
      // Quotes already in the file are kept even if the entry does not ask for them.
      isQuoted = entry->IsQuoted || isQuoted;
      // Only after value and quoting are copied, because erasing invalidates the iterator.
      FNewEntries.erase(entry);
    }
    // Called for queued and unqueued attributes alike, and before the new text is built, so what
    // it leaves in `value` is what gets compared and written.
    if (FCallBack) FCallBack->AssemblyInfoProcessEntry(FFileName, name, value);

    // A verbatim C# literal stays verbatim: the new value `C:\x` is written as `@"C:\x"`, while
    // one that starts with "@" is taken as it is.
    String written = value;
    if (isQuoted && !(isVerbatim && value.starts_with(u'@')))
      written = (isVerbatim ? u"@" : u"") + Quoted(value, quote);
    // The text between attributes is copied unchanged. The first attribute therefore begins at the
    // same offset in `rewritten` as in `line`, which the final cut relies on.
    rewritten += StringView(line).substr(done, attribute.Start - done);
    done = attribute.End;
    // An equal value keeps its original text, spacing included, and does not count as a change.
    if (written == found) {
      rewritten += StringView(line).substr(attribute.Start, attribute.End - attribute.Start);
      continue;
    }
    const String text = attribute.Begin + attribute.Name + u"(" + written + u")" + attribute.EndText;
    Message(u"Setting Attribute : " + text);
    rewritten += text;
    changed = true;
  }
  if (!changed) return false;
  // A rewritten line starts at its first attribute and loses its comment.
  line = TrimRight(rewritten.substr(attributes.front().Start) + code.substr(done));
  return true;
}

bool TNorvikAssemblyInfo::RewriteLines(TStringList& lines) {
  bool changed = false;
  const bool isPascal = FLanguage->Language == alPascal;
  for (int i = 0; i < lines.Count(); ++i) {
    String line = lines[i];
    // Determined before RewriteLine, which may alter the line.
    const bool isAttribute =
        !FindAttributes(StringView(line).substr(0, TScanner(*FLanguage, line).CommentStart())).empty();
    if (RewriteLine(line)) {
      lines.Put(i, line);
      changed = true;
    }
    // Only Pascal needs a place for the block, and the first one found is kept. Lines that begin
    // with a brace, such as directives, are not considered.
    if (!isPascal || FInsertLine != -1 || line.empty() || line.front() == u'{') continue;
    if (FFileExt == u".pas") {
      // The block goes above this line. The attribute test stops a title such as 'Implementation'
      // from being taken for the keyword.
      if (!isAttribute && ContainsText(line, u"implementation")) FInsertLine = i;
    } else if (TrimLeft(line).starts_with(u'[') || (FFileExt == u".dpk" && LowerCase(line) == u"end.")) {
      FInsertLine = i;
    }
  }
  return changed;
}

// Writes the queued entries between the language's markers and empties the queue. Callers check
// that it is not empty, or the markers would enclose nothing.
void TNorvikAssemblyInfo::AppendEntries(TStringList& lines) {
  Message(u"Processing new Attributes...");
  const auto place = [&](StringView line) {
    if (FLanguage->Language == alPascal && FInsertLine != -1) {
      // Moving on after each insertion keeps the lines in order: from 10, the marker lands at 10
      // and the first entry at 11.
      lines.Insert(FInsertLine++, line);
    } else {
      lines.Add(line);
    }
  };
  place(FLanguage->OpenMarker);
  for (const TEntry& entry : FNewEntries) {
    const String value = entry.IsQuoted ? Quoted(entry.Value, FLanguage->Quote) : entry.Value;
    const String line = FLanguage->Prefix + FLanguage->Keyword + entry.Name + u"(" + value + u")" + FLanguage->Suffix;
    Message(u"Adding Entry : " + line);
    place(line);
  }
  FNewEntries.clear();
  place(FLanguage->CloseMarker);
  place(u"");
}

bool TNorvikAssemblyInfo::Process(StringView fileName, const Os::TGuardedPath* target, bool backupFile,
                                  bool updateOnly) {
  // Without a target the file is read and the callback runs as usual, but nothing is backed up,
  // appended or saved.
  const bool readOnly = target == nullptr;
  Assert(FCallBack != nullptr, u"No Callback assigned");
  // Callers queue the attributes again for each file, whatever becomes of this one.
  struct TEmptyQueue {
    std::vector<TEntry>& Entries;
    // Runs on every way out from here on, early returns and exceptions included, so no entry is
    // carried over to the next file.
    ~TEmptyQueue() { Entries.clear(); }
  } emptyQueue{FNewEntries};

  const String file(fileName);
  Message(u"Processing AssemblyInfo File : " + file);
  if (!Os::FileExists(file)) {
    Message(u"File : " + file + u"- does not exist!", TStatusTag::Error);
    return false;
  }
  if (!readOnly && Os::GetFileStatus(file).IsReadOnly()) {
    Message(u"File : " + file + u"- is read only!", TStatusTag::Error);
    return false;
  }
  if (backupFile && !readOnly) {
    // The whole name is kept, so `Info.cs` is backed up as `Info.cs.bak`, replacing an older
    // backup.
    const Os::TGuardedPath backup = target->Beside(Os::ExtractFileName(file) + u".bak");
    Message(u"Backing up AssemblyInfo File : " + file + u" to :" + backup.Path());
    try {
      Os::CopyFile(file, backup, Os::TOverwrite::Always);
    } catch (const std::exception& error) {
      Message(u"Could not back up " + file + u" : " + ExceptionMessage(error), TStatusTag::Error);
      // Without the requested backup the file is left as it was.
      return false;
    }
  }
  // The callback receives this object so that it can queue entries for the file, and so it must
  // run before RewriteLines looks them up.
  FCallBack->OnProcessFile(file, *this);

  Os::TTextFileLines lines;
  lines.LoadFromFile(file);
  SetLanguage(file);
  bool changed = RewriteLines(lines);
  // With `updateOnly`, entries that matched no attribute are dropped.
  if (!readOnly && !updateOnly && !FNewEntries.empty()) {
    AppendEntries(lines);
    changed = true;
  }
  if (changed && target) lines.SaveToFile(*target);
  // True says that the file was processed, not that it changed; an unchanged file is not saved.
  return true;
}

// Needs its entries queued beforehand, as OnProcessFile is not called here, and works without a
// callback. The queue is empty afterwards.
bool TNorvikAssemblyInfo::TestFile(TStringList& lines, StringView fileName, bool updateOnly) {
  SetLanguage(fileName);
  bool changed = RewriteLines(lines);
  if (!changed && !updateOnly && !FNewEntries.empty()) {
    AppendEntries(lines);
    changed = true;
  }
  FNewEntries.clear();
  return changed;
}

bool TNorvikAssemblyInfo::TestLine(String& text, StringView fileName, bool updateOnly) {
  TStringList lines;
  lines.SetText(text);
  const bool changed = TestFile(lines, fileName, updateOnly);
  text = lines.GetText();
  return changed;
}

}  // namespace Norvik::DotNetFrameWork
