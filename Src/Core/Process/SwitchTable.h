#pragma once

// A tool's switches as an ordered table:
//
//     const TSwitch<TCopyAction> Switches[] = {
//         {u"/V", &TCopyAction::Verify},
//         {u"/R:", &TCopyAction::Retry, [](const auto& action) { return IntToStr(action.Retries); }},
//         {u"/XF", always, &TCopyAction::Exclude, {u"Exclude Files", TWrites::No}},
//         {u"/LOG:", always, &TCopyAction::LogFile, {u"Log File", TWrites::Yes}, TRequired::Yes, TQuoted::qtDouble},
//     };
//     AddSwitches(commandLine, *this, Switches, SwitchExpander());
//
// An option or response file that holds a switch a line takes the same rows through `AddSwitchLines`. A row with a
// caption, whose value the user wrote, says whether that value names a file or folder that the program writes,
// replaces or removes: a caption is a `TCaption`, which a bare text does not make, so an unmarked row does not
// compile. A row that writes (`TWrites::Yes`) gets its value only through the expander's `Output`, which judges it as
// a destination before the program starts, so the command line holds the path that was judged and no other.

#include <functional>

#include "Core/Process/CommandLineBuilder.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {

enum class TRequired { No, Yes };
/// A secret goes to the builder as a password, so that no log shows it.
enum class TSecret { No, Yes };

/// The `IsOn` of a switch that is always passed.
constexpr auto always = [](const auto&) { return true; };

/// Whether a switch's value names a file or folder that the program writes, replaces or removes.
enum class TWrites { No, Yes };

/// The name under which a switch's value is expanded, with whether the value names what the program writes. There is
/// no default for the second, so a row cannot leave it unsaid: `{u"Log File", TWrites::Yes}`.
struct TCaption {
  StringView Text;
  TWrites Writes{TWrites::No};

  /// No caption: a flag, or a value that the settings give.
  constexpr TCaption() = default;
  constexpr TCaption(StringView text, TWrites writes) : Text(text), Writes(writes) {}

  bool empty() const { return Text.empty(); }
};

/// Expands a value under its caption. Nothing after a failure, which it has reported.
using TTextExpander = std::function<std::optional<String>(StringView caption, StringView text, TRequired required)>;
/// Expands a file or folder that the program writes under its caption, and judges it as a destination. Nothing after a
/// failure or a refusal, which it has reported; an empty path for an optional one that expands to nothing.
using TOutputExpander =
    std::function<std::optional<Os::TGuardedPath>(StringView caption, StringView text, TRequired required)>;

/// How a table's values are expanded: the texts, and the files and folders that the program writes.
struct TSwitchExpander {
  TTextExpander Text;
  TOutputExpander Output;

  TSwitchExpander() = default;
  TSwitchExpander(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no expander", as for a function
  /// Texts only: a table with an output row then fails, since nothing could judge it.
  template <class TText>
  requires std::is_constructible_v<TTextExpander, TText> TSwitchExpander(TText text)
      : Text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  TSwitchExpander(TTextExpander text, TOutputExpander output) : Text(std::move(text)), Output(std::move(output)) {}

  explicit operator bool() const { return Text != nullptr; }
};

template <class Settings>
struct TSwitch {
  StringView Name;
  /// A Boolean member, or a function of the settings.
  std::function<bool(const Settings&)> IsOn;
  /// Empty for a switch that takes no value.
  std::function<String(const Settings&)> Value;
  /// A value with a caption is a text that the user wrote, expanded under that name before it is passed. One that
  /// expands to nothing leaves the switch out, or fails when it is required. A switch without a value is only named.
  /// One that the caption says the program writes is judged as a destination before the program starts, and the
  /// switch gets the judged path; it needs a single value.
  TCaption Caption{};
  TRequired Required{TRequired::No};
  TQuoted Quoted{TQuoted::qtAutoDouble};
  /// What an expanded value becomes, for a tool that wants it in a form of its own.
  String (*Shape)(StringView value) = nullptr;
  TSecret Secret{TSecret::No};
  /// Sees an expanded value first, for what a row cannot say: it may put another in its place (an empty one leaves the
  /// switch out), or answer false, having said why, which stops the switches.
  std::function<bool(const Settings&, String& value)> Accept = nullptr;
  /// What the property that holds the switch says of it where the user edits it.
  StringView Help{};
  /// For a list: the expanded value is split at these characters, and each item, trimmed, that is not empty becomes a
  /// switch of its own, shaped one by one.
  StringView Separators{};
  /// For what no other shape gives: a step that adds its own arguments, in the row's place, and answers false when it
  /// fails, having said why. It gets the settings that can change, so only a table given those may hold one.
  bool (*Add)(Settings& settings, ICommandLineBuilder& commandLine) = nullptr;
  /// For a list that the settings give rather than the user writes: in place of `Value`, the switch once for each
  /// item, as it stands and in order, and not at all for an empty list.
  std::function<std::vector<String>(const Settings&)> Each = nullptr;
};

/// A row that only adds what `add` adds.
template <class Settings>
TSwitch<Settings> SwitchStep(bool (*add)(Settings&, ICommandLineBuilder&)) {
  return {.Name = {}, .IsOn = always, .Value = nullptr, .Add = add};
}

/// The items of a list, split at any of `separators` and trimmed, without the empty ones.
std::vector<String> ListItems(StringView list, StringView separators);

/// A file as an operand that the tool reads only as that file, whatever its name. `switchMarks` are the characters
/// that begin the tool's switches. A relative name that begins with one of them, or with "@", which names a response
/// file, gets "./" in front. Where "/" begins switches too, a rooted name that the tool could take for "/switch" or
/// "/switch:value" (no further "/" before a ":") gets "/." in front. Every other name stays as it is.
String FileOperand(StringView file, StringView switchMarks);
/// Adds a file in the form of `FileOperand`, quoted so that the tool gets it as exactly one argument.
void AddFileOperand(ICommandLineBuilder& commandLine, StringView file, StringView switchMarks);
/// The same for a file or folder that the tool writes, which the guard judged.
void AddOutputOperand(ICommandLineBuilder& commandLine, const Os::TGuardedPath& file, StringView switchMarks);

namespace Detail {

void Raise(StringView message);

template <class Settings>
void AddValue(ICommandLineBuilder& commandLine, const TSwitch<Settings>& row, StringView value) {
  if (row.Secret == TSecret::Yes) {
    commandLine.AddPasswordArgument(row.Name, value, row.Quoted);
  } else {
    commandLine.AddArgument(row.Name, value, row.Quoted);
  }
}

/// A file or folder that the program writes: only what the guard judged reaches the command line.
template <class Settings>
bool AddOutput(ICommandLineBuilder& commandLine, const Settings& settings, const TSwitch<Settings>& row,
               StringView value, const TSwitchExpander& expand) {
  if (!row.Value || row.Caption.empty() || !row.Separators.empty() || row.Each || !expand.Output) {
    Raise(u"A switch that names what the program writes needs one value, a caption and an expander that judges it");
  }
  // The builder takes enclosing quotes off a value, so they come off first here: they must not hide the lead.
  const std::optional<Os::TGuardedPath> judged =
      expand.Output(row.Caption.Text, row.Quoted == TQuoted::qtNone ? value : StripQuotes(value), row.Required);
  if (!judged) return false;
  if (judged->Path().empty()) return true;
  String path = judged->Path();
  if (row.Accept && !row.Accept(settings, path)) return false;
  if (path != judged->Path()) Raise(u"A switch that names what the program writes cannot take another path");
  if (row.Shape) path = row.Shape(path);
  AddValue(commandLine, row, path);
  return true;
}

template <class Settings>
bool AddSwitch(ICommandLineBuilder& commandLine, const Settings& settings, const TSwitch<Settings>& row,
               const TSwitchExpander& expand) {
  if (!row.IsOn(settings)) return true;
  if (row.Each) {
    for (const String& item : row.Each(settings)) AddValue(commandLine, row, item);
    return true;
  }
  const String value = row.Value ? row.Value(settings) : String();
  if (row.Caption.Writes == TWrites::Yes) return AddOutput(commandLine, settings, row, value, expand);
  // A flag is only named; its caption names the property that turns it on.
  if (!row.Value || row.Caption.empty() || !expand) {
    AddValue(commandLine, row, value);
    return true;
  }
  std::optional<String> expanded = expand.Text(row.Caption.Text, value, row.Required);
  if (!expanded || (row.Accept && !row.Accept(settings, *expanded))) return false;
  const auto add = [&](StringView text) { AddValue(commandLine, row, row.Shape ? row.Shape(text) : String(text)); };
  if (!row.Separators.empty()) {
    for (const String& item : ListItems(*expanded, row.Separators)) add(item);
  } else if (!expanded->empty()) {
    add(*expanded);
  }
  return true;
}

}  // namespace Detail

/// Adds the switches that are on, and answers false at the first value that does not expand. By default a value
/// follows the builder's separator, in quotes when it holds a blank.
template <class Settings, size_t Count>
bool AddSwitches(ICommandLineBuilder& commandLine, const std::type_identity_t<Settings>& settings,
                 const TSwitch<Settings> (&switches)[Count], const TSwitchExpander& expand = nullptr) {
  for (const TSwitch<Settings>& row : switches) {
    if (row.Add) Detail::Raise(u"A switch table with steps needs settings that can change");
    if (!Detail::AddSwitch(commandLine, settings, row, expand)) return false;
  }
  return true;
}

/// The same, for a table that may hold steps.
template <class Settings, size_t Count>
bool AddSwitches(ICommandLineBuilder& commandLine, std::type_identity_t<Settings>& settings,
                 const TSwitch<Settings> (&switches)[Count], const TSwitchExpander& expand = nullptr) {
  for (const TSwitch<Settings>& row : switches) {
    if (!(row.Add ? row.Add(settings, commandLine) : Detail::AddSwitch<Settings>(commandLine, settings, row, expand)))
      return false;
  }
  return true;
}

/// Adds the switches that are on as lines of an option or response file: each value right after its name, quoted as
/// its row says. Answers false as `AddSwitches` does.
template <class Settings, size_t Count>
bool AddSwitchLines(TStringList& lines, const std::type_identity_t<Settings>& settings,
                    const TSwitch<Settings> (&switches)[Count], const TSwitchExpander& expand = nullptr) {
  const auto file = New<TCommandLine>();
  file->DefValueSep = {};
  if (!AddSwitches(*file, settings, switches, expand)) return false;
  for (int index = 0; index < file->GetCount(); ++index) lines.Add(file->GetArgument(index)->GetAsString());
  return true;
}

}  // namespace Norvik::Core
