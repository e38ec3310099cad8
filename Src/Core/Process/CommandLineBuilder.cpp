/*
 * Turns a list of names and values into one command-line string, for the program or for the log.
 * `TCommandLine` gives new arguments its default separators and keeps them in order; its `Render`
 * calls the chosen string method on each and joins the results. `TArgument::Render` decides what
 * is written of name and value, and `Quote` picks the quoting style. Nothing is cached, so a
 * change to an argument shows in the next string.
 */
#include "Core/Process/CommandLineBuilder.h"

#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {
namespace {

constexpr StringView HiddenValue = u"****";
constexpr StringView Blanks = u" \t";

// For empty text or nothing but backslashes the search gives `npos`, and `npos + 1` wraps to 0, so
// the whole size is the count.
size_t TrailingBackslashes(StringView text) { return text.size() - (text.find_last_not_of(u'\\') + 1); }
bool EndsInEscape(StringView text) { return TrailingBackslashes(text) % 2 == 1; }

// With `OnlyIfSpace`, `C:\Temp\` comes back bare, while `C:\My Dir\` becomes `"C:\My Dir\\"`.
String DoubleQuoteValue(StringView value, TQuoteWhen when) {
  String text = StripQuotes(value);
  // What came in double quotes may be a list of quoted names, whose inner quotes must stay.
  const bool cameQuoted = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
  if (!cameQuoted) text = EscapeQuotes(text);
  if (when == TQuoteWhen::OnlyIfSpace && text.find_first_of(Blanks) == String::npos) return text;
  // Backslashes before the closing quote are doubled, or the splitter would halve them or take the quote as text.
  return u"\"" + text + String(TrailingBackslashes(text), u'\\') + u"\"";
}

String Quote(StringView text, TQuoted quoted, String (*doubleQuote)(StringView, TQuoteWhen)) {
  using enum TQuoted;
  if (quoted == qtNone) return String(text);
  const TQuoteWhen when = quoted == qtSingle || quoted == qtDouble ? TQuoteWhen::Always : TQuoteWhen::OnlyIfSpace;
  return quoted == qtSingle || quoted == qtAutoSingle ? QuoteString(text, when) : doubleQuote(text, when);
}

}  // namespace

// The test looks at the output so far: a quote behind an odd run of backslashes counts as escaped
// already. So `a"b` becomes `a\"b`, and a second pass changes nothing.
String EscapeQuotes(StringView text) {
  String escaped;
  for (const char16_t c : text) {
    if (c == u'"' && !EndsInEscape(escaped)) escaped += u'\\';
    escaped += c;
  }
  return escaped;
}

String QuoteArgument(StringView text) {
  // Empty text must go on to be quoted, since a bare empty string would vanish from the command
  // line.
  if (!text.empty() && text.find_first_of(u" \t\"") == StringView::npos) return String(text);
  String quoted = u"\"";
  size_t backslashes = 0;
  for (const char16_t c : text) {
    // The run before the quote is already written once; adding as many again plus one makes `\"`
    // into `\\\"`, which is read back as a backslash and a quote.
    if (c == u'"') quoted.append(backslashes + 1, u'\\');
    backslashes = c == u'\\' ? backslashes + 1 : 0;
    quoted += c;
  }
  return quoted.append(backslashes, u'\\') += u'"';
}

void TArgument::Describe(TClassBuilder<TArgument>& self) {
  CZ_PROPERTIES(self, Name, Value, NameSep, Sep, Quoted, QuoteName);
}

String TArgument::Render(StringView name, StringView value) const {
  // Without a value `NameSep` is left out too, so a lone switch gets no separator of its own
  // behind it.
  if (value.empty()) return QuoteName ? Quote(name, Quoted, DoubleQuoteString) : String(name);
  return (name.empty() ? String() : name + NameSep) + Quote(value, Quoted, DoubleQuoteValue);
}

String TArgument::GetAsLogString() const {
  if (FKind == TKind::Plain) return GetAsString();
  // With no value the name may itself be the secret, so the mask replaces it; otherwise `-p` with
  // a value shows as `-p ****` under the default separator and quoting.
  return Value.empty() ? Render(HiddenValue, {}) : Render(Name, HiddenValue);
}

void TCommandLine::Describe(TClassBuilder<TCommandLine>& self) {
  self.Row(ScriptMethod(u"AddArgument", &TCommandLine::AddArgument, u"Name, Value, Quoted"));
  self.Row(ScriptMethod(u"AddPasswordArgument", &TCommandLine::AddPasswordArgument, u"Name, Value, Quoted"));
  self.Row(ScriptMethod(u"RemoveArgument", &TCommandLine::RemoveArgument, u"Argument"));
  self.Row(ScriptMethod(u"RemoveArgument2", &TCommandLine::RemoveArgumentByName, u"Name"));
  self.Row(ScriptMethod(u"GetArgument", &TCommandLine::GetArgument, u"Index"));
  self.Row(ScriptMethod(u"GetArgumentByName", &TCommandLine::GetArgumentByName, u"Name"));
}

Ref<IArgument> TCommandLine::NewArgument(StringView name, StringView value, TQuoted quoted,
                                         TArgument::TKind kind) const {
  const auto argument = New<TArgument>(kind);
  argument->Name = name;
  argument->Value = value;
  argument->Quoted = quoted;
  // Copied at creation: changing the defaults later leaves existing arguments as they were.
  argument->NameSep = DefValueSep;
  argument->Sep = DefArgSep;
  return argument;
}

Ref<IArgument> TCommandLine::AddArgument(StringView name, StringView value, TQuoted quoted) {
  return FArguments.emplace_back(NewArgument(name, value, quoted));
}

Ref<IArgument> TCommandLine::AddPasswordArgument(StringView name, StringView value, TQuoted quoted) {
  return FArguments.emplace_back(NewArgument(name, value, quoted, TArgument::TKind::Password));
}

Ref<IArgument> TCommandLine::AddArgumentBefore(const IArgument* anchor, StringView name, StringView value,
                                               TQuoted quoted) {
  const Ref<IArgument> argument = NewArgument(name, value, quoted);
  return InsertArgumentBefore(argument, anchor) ? argument : nullptr;
}

Ref<IArgument> TCommandLine::AddArgumentAfter(const IArgument* anchor, StringView name, StringView value,
                                              TQuoted quoted) {
  const Ref<IArgument> argument = NewArgument(name, value, quoted);
  return InsertArgumentAfter(argument, anchor) ? argument : nullptr;
}

// Offset 0 inserts at the anchor, 1 behind it, which is still valid when the anchor is last. Null
// is refused because `GetArgumentByName` and `Render` dereference the entries.
bool TCommandLine::Insert(const Ref<IArgument>& argument, const IArgument* anchor, int offset) {
  const auto found = std::find(FArguments.begin(), FArguments.end(), anchor);
  if (!argument || found == FArguments.end()) return false;
  FArguments.insert(found + offset, argument);
  return true;
}

void TCommandLine::RemoveArgument(const Ref<IArgument>& argument) {
  if (const auto found = std::ranges::find(FArguments, argument); found != FArguments.end()) FArguments.erase(found);
}

Ref<IArgument> TCommandLine::GetArgument(int index) const {
  return index >= 0 && index < GetCount() ? FArguments[index] : nullptr;
}

Ref<IArgument> TCommandLine::GetArgumentByName(StringView name) const {
  const auto found = std::ranges::find_if(FArguments, [&](const auto& argument) { return argument->Name == name; });
  return found == FArguments.end() ? nullptr : *found;
}

String TCommandLine::Render(String (TArgument::*render)() const) const {
  String line;
  StringView separator;
  for (const Ref<IArgument>& argument : FArguments) {
    line.append(separator).append(std::invoke(render, *argument));
    // Written only when another argument follows, so the `Sep` of the last one never appears.
    separator = argument->Sep;
  }
  return line;
}

// The names in the loop repeat the rows of `TCommandLine::Describe`, so a method renamed there
// must be renamed here as well.
void InitCmdLineScriptProcs() {
  ICoreScriptingService& scripting = CoreScriptingService();
  for (const StringView name : {u"AddArgument", u"AddPasswordArgument", u"RemoveArgument", u"RemoveArgument2",
                                u"GetArgument", u"GetArgumentByName"})
    scripting.RegisterMethod(TCommandLine::Class(), name);
  scripting.RegisterMethod(TCommandLine::Class(), u"RemoveArgument2", u"RemoveArgumentByName");
  scripting.RegisterEnumConstants(EnumInfo<TQuoted>());
}

}  // namespace Norvik::Core
