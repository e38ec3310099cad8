/*
 * Picks one piece of a text, split at a chosen separator, and stores it in a variable. Execute
 * obtains the text through LoadText, optionally expands variables in it, splits it and selects the
 * first, last or indexed piece. Failures end the action before the output variable is set.
 */
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Text/TextSourceAction.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TCZLine, tlFirst, tlIndex, tlLast);
// Separator uses these values as array indexes, so the order here and the order there must change
// together.
CZ_ENUM(TCZLineSep, tlsCRLF, tlsCR, tlsLF, tlsTab, tlsCustom);

class TCZTextGetLineAction final : public TTextSourceAction {
  CZ_CLASS(TCZTextGetLineAction, TTextSourceAction)
 public:
  TCZLine LineToGet{TCZLine::tlFirst};
  // Counted from zero and read only when LineToGet is tlIndex.
  int32_t LineIndex{0};
  TCZLineSep LineSepType{TCZLineSep::tlsCRLF};
  char16_t CustomLineSepChar = u',';

  String GetFormattedDescription() const override {
    return Format(u"Get [%s] from [%s], output to [%%%s%%]", Position(), UseFile ? FileName : u"text list",
                  OutVariable);
  }

 protected:
  bool Execute() override;

 private:
  String Position() const {
    if (LineToGet == TCZLine::tlIndex) return Format(u"Index %d", LineIndex);
    return LineToGet == TCZLine::tlFirst ? u"First" : u"Last";
  }
  StringView Separator() const {
    // The custom entry is a view of the member itself, so the result must not outlive the action.
    // An enum value outside the array makes at() throw.
    const std::array<StringView, 5> separators{LineBreak, u"\r", u"\n", u"\t", StringView(&CustomLineSepChar, 1)};
    return separators.at(static_cast<size_t>(LineSepType));
  }
  std::optional<String> LoadText();
};

void TCZTextGetLineAction::Describe(TClassBuilder<TCZTextGetLineAction>& self) {
  self.StoredAs(u"action.text.getline").Action({.Name = u"Get Text At Index"});
  self.About(u"FileName").Caption(u"Filename");
  CZ_PROPERTY(self, LineToGet)
      .Caption(u"Line To Get")
      .Help(u"The line type of return. Allows for getting the first, last or a specific index line.");
  CZ_PROPERTY(self, LineIndex).Caption(u"Line Index").Help(u"The index line to return if index line type is choosen.");
  CZ_PROPERTY(self, LineSepType).Caption(u"Seperator Type");
  CZ_PROPERTY(self, CustomLineSepChar).Caption(u"Custom Seperator Char");
}

// An empty optional means loading failed; an empty string is a successful load that Execute
// rejects separately.
std::optional<String> TCZTextGetLineAction::LoadText() {
  if (!UseFile) {
    SendMessage(u"Loaded text.");
    return SourceText;
  }
  const std::optional<String> path = TryExpandExpression(u"FileName", FileName);
  if (!path) return {};
  try {
    String text = Os::TFileReader::LoadFromFile(*path, Os::ReadBounds::TextFile);
    SendMessage(u"Loaded text from [" + *path + u"].");
    return text;
  } catch (const Os::EOSError& error) {
    Fail(Format(u"Unable to load [%s]. Error that occurred [%s]", *path, error.Message()));
    return {};
  }
}

bool TCZTextGetLineAction::Execute() {
  if (OutVariable.empty()) return Fail(u"Output variable not set");
  std::optional<String> text = LoadText();
  if (!text) return false;
  if (text->empty()) return Fail(Format(u"Unable to read line [%s]. No text was provided.", Position()));
  // The line is handed on with the record of where it stands in the text.
  std::optional<Os::TTracedText> traced = Os::TTracedText::Data(std::move(*text));
  // Expansion precedes splitting, so a variable value that contains the separator adds lines and
  // shifts later indexes.
  if (ExpandVars) traced = TryExpandTraced(u"Source Text", traced->Text());
  if (!traced) return false;

  const StringView separator = Separator();
  std::vector<Os::TTracedText> lines = traced->Split(separator);
  // The index arithmetic below counts on a spare element at the end. For "a,b" split at commas,
  // the pieces a and b gain an empty third one, so the last line is 3 - 2 = 1, which is b.
  if (!traced->Text().ends_with(separator)) lines.emplace_back();
  int index = LineToGet == TCZLine::tlIndex ? LineIndex : 0;
  if (LineToGet == TCZLine::tlLast) index = static_cast<int>(lines.size()) - 2;
  // The spare element is not selectable: with three elements only indexes 0 and 1 pass. Negative
  // or too large indexes give an empty line.
  const Os::TTracedText line = index >= 0 && static_cast<size_t>(index) + 1 < lines.size()
                                   ? lines[static_cast<size_t>(index)]
                                   : Os::TTracedText();
  // A blank line inside the text ends here too, just like an index out of range.
  if (line.empty()) return Fail(Format(u"Not text was found at index [%d]", index));
  if (UseFile && !ExpandVars) {
    SetVariableToText(OutVariable, line.Text());
  } else {
    // Any line from typed or expanded text must pass this check before it is stored, and it keeps
    // its trace in the variable.
    if (!TryGuardItems(std::span(&line, 1))) return false;
    SetTracedVariable(OutVariable, line);
  }
  SendMessage(Format(u"Text at [%s] position is [%s]", Position(), line.Text()), Success);
  return true;
}

}  // namespace

const TClassInfo& TextGetLineAction() { return TCZTextGetLineAction::Class(); }

}  // namespace Norvik::FilePackage
