#include <algorithm>
#include <cstdio>

#include "Core/Parsing/BaseParser.h"
#include "Core/Project/Formats/SourcePlaces.h"
#include "Core/Project/Formats/StoredValues.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/Formats/TextLexer.h"
#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TDSLTokenKind;

enum class TDSLParserErrorType {
  ExpectedProject,
  ExpectedBegin,
  ExpectedScriptBegin,
  ExpectedEnd,
  ExpectedScriptEnd,
  ExpectedLineEnd,
  ExpectedEqualsOrGreaterThanOrLineEnd,
  ExpectedText,
  ProjectClassNotFound,
  ExpectedBlanksAroundEquals,
  ValueTooLong,
  TextAfterProject,
};
using enum TDSLParserErrorType;

/// In the order of the error types.
constexpr StringView ErrorMessages[] = {
    u"Expected project but got \"%s\".",
    u"Expected begin but got \"%s\".",
    u"Expected beginscript but got \"%s\".",
    u"Expected end but got \"%s\".",
    u"Expected endscript but got \"%s\".",
    u"Expected CRLF but got \"%s\".",
    u"Expected = or > or CRLF but got \"%s\".",
    u"Expected Text but got \"%s\".",
    u"Could not load the project seralization class.",
    u"Expected a blank on each side of = but got \"%s\".",
    u"Expected a value of at most 67108864 characters before \"%s\".",
    u"Expected the end of the file after the project's end but got \"%s\".",
};
static_assert(MaxValueLength == 67'108'864, "the message of ValueTooLong names it");

/// Removes up to `indent` blanks from each line.
String Outdent(StringView script, size_t indent) {
  String result;
  ForEachTextLine(script, [&](StringView line, bool isLast) {
    result += line.substr(std::min({line.find_first_not_of(u' '), indent, line.size()}));
    if (!isLast) result += LineBreak;
  });
  return result;
}

/// Whether an object's "begin" is still to come or has been read.
enum class TBegin { ToRead, Read };

/// Builds the objects while it parses. Each `Match...` answers false after an error that ends the parse.
class TDSLParser final : public TBaseParser<TDSLLexer, Ref<ICZProject>, TDSLParserErrorType> {
 public:
  /// `hints` receives lines that say where the mistake behind the errors probably lies.
  TDSLParser(StringView text, StringView fileName, std::vector<String>& hints)
      : TBaseParser(text), FFileName(fileName), FHints(hints) {}

 private:
  Ref<ICZProject> DoParse() override {
    try {
      MatchProject();
    } catch (const Exception& error) {
      const std::optional<String> quote = QuoteHint();
      if (!quote) throw;
      throw Exception(*quote + LineBreak + error.Message());
    }
    return FProject;
  }

  String GetErrorString(TDSLParserErrorType type, StringView gotText, StringView) const override {
    return Format(ErrorMessages[static_cast<size_t>(type)], gotText);
  }

  bool MatchProject() {
    AdvanceToNext();
    if (!Take(tkProject, ExpectedProject)) return false;
    FProject = CreateStoredObject(u"project", nullptr, nullptr, FNames).As<ICZProject>();
    FOpenBlocks.push_back({u"project", 1});
    if (!FProject) return Fail(ProjectClassNotFound);
    return MatchObject(*FProject, 1) && MatchTextEnd();
  }

  /// Only blanks may follow the project's end: what else does would be lost without a word.
  bool MatchTextEnd() {
    if (Expect(tkEOF)) return true;
    const int endLine = CurrentToken().Range.Start.Line;
    SkipBlankLines();
    if (Expect(tkEOF)) return true;
    Hint(
        Format(u"%s: this follows the end of the project at line %d and would be lost; an \"end\" too many "
               u"probably closes the project early.",
               PlaceOf(CurrentToken().Range.Start.Line), endLine));
    return Fail(TextAfterProject);
  }

  bool MatchObject(ISerializable& object, int depth, TBegin begin = TBegin::ToRead) {
    CheckObjectDepth(depth);
    const TObjectStateScope reading(object, TObjectState::osReading);
    if (begin == TBegin::ToRead) {
      SkipBlankLines();
      if (!Take(tkBegin, ExpectedBegin)) return false;
    }
    TValuesAfterChildren later;
    while (!TakeEndLine()) {
      SkipBlankLines();
      if (Expect(tkText)) {
        if (!MatchMember(object, depth, later)) return false;
        continue;
      }
      if (Expect(tkEOF) && !FOpenBlocks.empty()) {
        const auto& [openName, openLine] = FOpenBlocks.back();
        Hint(
            Format(u"%s: the block \"%s\" that begins here is still open at the end of the file; an \"end\" is "
                   u"probably missing.",
                   PlaceOf(openLine), String(openName)));
      }
      if (!Take(tkEnd, ExpectedEnd)) return false;
      AdvanceToNextIf(tkWhiteSpace);
      if (!Expect(tkEOF) && !Expect(tkLineEnd)) return Fail(ExpectedLineEnd);
      break;
    }
    later.Set(FProject->GetCryptoAlgorithm(), Undecipherable);
    object.Loaded();
    return true;
  }

  /// "end" alone on the next line, the form that files mostly hold, without its tokens. Its line's end is then the
  /// current token, as after the other forms.
  bool TakeEndLine() {
    if (!Expect(tkLineEnd) || !Lexer().ReadEndLine()) return false;
    AdvanceToNext();
    return true;
  }

  bool MatchMember(ISerializable& object, int depth, TValuesAfterChildren& later) {
    const StringView name = CurrentToken().Value;
    const int line = CurrentToken().Range.Start.Line;
    // Without the blanks, "name=value" is one word, which would be taken for an object of an unknown type.
    if (name.find(u'=') != StringView::npos) return Fail(ExpectedBlanksAroundEquals);
    if (const std::optional<StringView> value = Lexer().ReadPlainValue()) {
      const std::optional<TValueTarget> target = FindTarget(object, name, line);
      FValue.clear();
      AppendUnescaped(*value);
      StoreValue(object, name, target, later);
      AdvanceToNext();
      return true;
    }
    // The name of a type, and "begin" alone on the next line, without their tokens.
    if (Lexer().ReadBeginLine()) {
      AdvanceToNext();
      return MatchChild(object, name, line, depth + 1, TBegin::Read);
    }
    AdvanceToNext();
    AdvanceToNextIf(tkWhiteSpace);
    if (AdvanceToNextIf(tkEquals)) return MatchPropertyValue(object, name, line, later);
    if (AdvanceToNextIf(tkGreaterThan)) return MatchScriptProperty(object, name, line);
    if (Expect(tkLineEnd)) return MatchChild(object, name, line, depth + 1, TBegin::ToRead);
    return Fail(ExpectedEqualsOrGreaterThanOrLineEnd);
  }

  bool MatchChild(ISerializable& parent, StringView typeName, int line, int depth, TBegin begin) {
    // Type names are mostly written in lower case already, and then need no copy.
    const bool isLowerCase = std::ranges::none_of(typeName, [](char16_t c) { return c >= u'A' && c <= u'Z'; });
    if (!isLowerCase) return MatchChildOfType(parent, LowerCase(typeName), line, depth, begin);
    return MatchChildOfType(parent, typeName, line, depth, begin);
  }

  bool MatchChildOfType(ISerializable& parent, StringView typeName, int line, int depth, TBegin begin) {
    const Ref<ISerializable> child = CreateStoredObject(typeName, &parent, FProject, FNames);
    if (!child) ReportClassNotFound(typeName, line);
    if (child) NoteSourcePlace(*child, FFileName, line);
    const size_t parentBlock = FOpenBlocks.size() - 1;
    FOpenBlocks.push_back({typeName, line});
    FKnown = {};
    if (!MatchObject(child ? *child : *New<TSerializableObject>(), depth, begin)) return false;
    FOpenBlocks.pop_back();
    FKnown = {};
    if (!child) return true;
    try {
      parent.AddChildObject(child);
    } catch (const EChildNotAccepted&) {
      // Mostly a block closed too early: what follows it becomes a child of the block around it. That is the whole
      // story, and the parent's own words would only tell it again in its terms.
      const auto& [openName, openLine] = FOpenBlocks[parentBlock];
      throw Exception(
          Format(u"%s: the block \"%s\" that begins here is still open where \"%s\" begins at line %d; "
                 u"an \"end\" is probably missing in it.",
                 PlaceOf(openLine), String(openName), String(typeName), line));
    }
    return true;
  }

  /// Adds the line to the error of a class that is not registered, with the nearest registered name, and to the note
  /// of one that is skipped, whose message names the nearest when it is written.
  void ReportClassNotFound(StringView typeName, int line) {
    const String place = PlaceOf(line);
    try {
      TSerializationRegistry::ReportClassNotFound(typeName, place);
    } catch (const ESerializableClassNotFound& error) {
      throw ESerializableClassNotFound(
          typeName, Format(u"%s (%s%s)", error.Message(), place, TSerializationRegistry::NearestNameHint(typeName)));
    }
  }

  /// Says so on the standard error when the class has no such property: a misspelt name would be lost without a word.
  /// A custom object's names are its own, with "as.", and its class's.
  std::optional<TValueTarget> FindTarget(ISerializable& object, StringView name, int line) {
    std::optional<TValueTarget> target = TValueTarget::Find(object, name, FNames);
    if (target) return target;
    const bool isPlaceholder = &object.ClassType() == &TSerializableObject::Class();
    if (isPlaceholder || FNames.FindProperty(object.ClassType(), name)) return target;
    const bool isCustom = CustomPropertyName(name).has_value();
    const TNearestNames& known = KnownNames(object, isCustom);
    // Without its definition a custom object has no properties to name, and its missing definition is reported.
    if (isCustom && known.Empty()) return target;
    const String nearest = known.Nearest(name);
    const String guess = nearest.empty() ? String() : u" (did you mean \"" + nearest + u"\"?)";
    std::fputs(ToUtf8(Format(u"warning: %s: %s has no property \"%s\"%s; it is skipped.\n", PlaceOf(line),
                             TSerializationRegistry::GetSerializeName(object), String(name), guess))
                   .c_str(),
               stderr);
    return target;
  }

  /// The names that a misspelt property of `object` is measured against, lower-cased, gathered and indexed once for
  /// the object whose block is open: for a custom property its custom names with "as." and then its class's, else its
  /// class's. Custom names are none until its definition is known, so none is kept then.
  const TNearestNames& KnownNames(ISerializable& object, bool isCustom) {
    if (FKnown.Object != &object) FKnown = {&object, {}};
    std::optional<TNearestNames>& names = FKnown.Names[isCustom ? 1 : 0];
    if (names) return *names;
    std::vector<String> gathered;
    if (isCustom) {
      auto* custom = dynamic_cast<ICustomPropertyObject*>(&object);
      if (!custom || (gathered = CustomNamesOf(*custom)).empty()) return FNoNames;
    }
    for (const TPropertyInfo* property : object.ClassType().Properties()) {
      if (property->IsStorable()) gathered.push_back(LowerCase(property->Name));
    }
    return names.emplace(gathered);
  }

  /// Lower-cased, with "as.".
  static std::vector<String> CustomNamesOf(ICustomPropertyObject& object) {
    struct TNames final : ICustomPropertyWriter {
      std::vector<String> Names;
      void WriteProperty(StringView name, TCustomPropType, StringView) override {
        Names.push_back(u"as." + LowerCase(name));
      }
    } names;
    object.WriteProperties(names);
    return std::move(names.Names);
  }

  String PlaceOf(int line) const { return TSourcePlace{String(FFileName), line}.Text(); }

  bool MatchPropertyValue(ISerializable& object, StringView name, int line, TValuesAfterChildren& later) {
    const std::optional<TValueTarget> target = FindTarget(object, name, line);
    if (!ReadPropertyValue()) {
      return !target && !CustomPropertyName(name);  // the error stands, but later ones are worth finding
    }
    StoreValue(object, name, target, later);
    return true;
  }

  static constexpr TValueTarget::TUndecipherable Undecipherable = TValueTarget::TUndecipherable::TryBlowfishElseEmpty;

  /// Gives `FValue` to the property that `target` found, unless a custom property was named and is not one; or keeps
  /// it in `later`, for a property that lands in a child.
  void StoreValue(ISerializable& object, StringView name, const std::optional<TValueTarget>& target,
                  TValuesAfterChildren& later) {
    // An object with custom properties keeps the names with "as." for those.
    const bool wantsCustom = CustomPropertyName(name) && dynamic_cast<ICustomPropertyObject*>(&object);
    if (target && target->IsCustom() == wantsCustom && !later.Keep(*target, FValue)) {
      target->Set(FValue, FProject->GetCryptoAlgorithm(), Undecipherable);
    }
  }

  /// Into `FValue`, which keeps its room from one value to the next.
  bool ReadPropertyValue() {
    FValue.clear();
    AdvanceToNextIf(tkWhiteSpace);
    if (AdvanceToNextIf(tkText)) {
      AppendUnescaped(PrevToken().Value);
      return FValue.size() <= MaxValueLength || Fail(ValueTooLong);
    }
    if (!Take(tkQuotedText, ExpectedText)) return false;

    AppendUnescaped(PrevToken().Value);
    while (TakeNextQuotedLine()) {
      FValue.append(LineBreak);
      AppendUnescaped(PrevToken().Value);
      if (FValue.size() > MaxValueLength) return Fail(ValueTooLong);
    }
    return FValue.size() <= MaxValueLength || Fail(ValueTooLong);
  }

  void AppendUnescaped(StringView text) {
    if (text.find(u'\\') == StringView::npos) {
      FValue.append(text);
    } else {
      FValue.append(UnEscapeString(text));
    }
  }

  /// A "+" that no quoted line follows just ends the value.
  bool TakeNextQuotedLine() {
    AdvanceToNextIf(tkWhiteSpace);
    if (!AdvanceToNextIf(tkPlus)) return false;
    SkipBlankLines();
    return AdvanceToNextIf(tkQuotedText);
  }

  bool MatchScriptProperty(ISerializable& object, StringView name, int line) {
    SkipBlankLines();
    // The script's lines stand two blanks deeper than the keyword, whose column counts from 1.
    const size_t indent = CurrentToken().Range.Start.Character + 1;
    if (!Take(tkBeginScript, ExpectedScriptBegin)) return false;
    AdvanceToNextIf(tkWhiteSpace);
    while (AdvanceToNextIf(tkLineEnd)) continue;

    const int start = CurrentToken().Range.Start.Offset;
    while (!Expect(tkEndScript) && !Expect(tkEOF)) AdvanceToNext();
    const bool isIndented = PrevToken().IsKind(tkWhiteSpace) && PrevToken().Range.Start.Character == 1;
    const int end = (isIndented ? PrevToken() : CurrentToken()).Range.Start.Offset;
    if (!Take(tkEndScript, ExpectedScriptEnd)) return false;

    const auto target = CustomPropertyName(name) ? std::nullopt : FindTarget(object, name, line);
    if (target) target->SetVerbatim(Outdent(Lexer().Text().substr(start - 1, end - start), indent));
    return true;
  }

  void SkipBlankLines() {
    while (Expect(tkWhiteSpace) || Expect(tkLineEnd)) AdvanceToNext();
  }

  bool Take(TDSLTokenKind kind, TDSLParserErrorType otherwise) { return AdvanceToNextIf(kind) || Fail(otherwise); }

  bool Fail(TDSLParserErrorType error) {
    ReportError(error);
    Hint({});
    return false;
  }

  /// Keeps a hint once. A quote that is to blame for the error at the current token is named in its place.
  void Hint(String hint) {
    if (std::optional<String> quote = QuoteHint()) hint = std::move(*quote);
    if (!hint.empty() && std::ranges::find(FHints, hint) == FHints.end()) FHints.push_back(std::move(hint));
  }

  /// A quote that is never closed takes the rest of the text, and is then the mistake behind any error. One that its
  /// line does not close takes the lines up to the next quote, and the rest of that line then mostly makes no sense:
  /// an error on it, or on the line after it, is put down to the quote.
  std::optional<String> QuoteHint() {
    if (const std::optional<int> quote = Lexer().UnclosedQuoteLine())
      return PlaceOf(*quote) + u": the quote that opens here is never closed.";
    const std::optional<TDSLLexer::TQuoteLines> quote = Lexer().LastQuoteOverLines();
    const int line = CurrentToken().Range.Start.Line;
    if (!quote || line < quote->Close || line > quote->Close + 1) return std::nullopt;
    return Format(
        u"%s: the quote that opens here is not closed on its line, so it takes the text up to the quote at line %d.",
        PlaceOf(quote->Open), quote->Close);
  }

  const String FFileName;
  Ref<ICZProject> FProject;
  TStoredNames FNames;
  /// The type name and line of each object whose block is being read, outermost first.
  std::vector<std::pair<StringView, int>> FOpenBlocks;
  /// What `KnownNames` gathered for the object whose properties are read, until a block opens or closes.
  struct {
    const ISerializable* Object{nullptr};
    std::optional<TNearestNames> Names[2];
  } FKnown;
  TNearestNames FNoNames;
  String FValue;
  std::vector<String>& FHints;
};

}  // namespace

Ref<ICZProject> ReadTextProject(StringView text, StringView fileName) {
  std::vector<String> hints;
  const auto result = TDSLParser(text, fileName, hints).Parse();
  if (result.HasErrors()) {
    // What the mistake probably is comes first, and then where the parser stumbled.
    String message;
    for (const String& hint : hints) message += hint + LineBreak;
    message += u"Error parsing project. Errors Reported: ";
    for (int number = 0; const auto& error : result.Errors) {
      const TTextPosition place = error.Range.Start;
      message += Format(u"Error %d [%d],[%d] %s\r\n", ++number, place.Line, place.Character, error.Description);
    }
    throw Exception(message);
  }
  result.AST->GetActionLists()->EnsureDefaultTarget();
  return result.AST;
}

}  // namespace Norvik::Core
