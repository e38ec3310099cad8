#pragma once

// A tool's switches as an ordered table:
//
//     const TSwitch<TCopyAction> Switches[] = {
//         {u"/V", &TCopyAction::Verify},
//         {u"/R:", &TCopyAction::Retry, [](const auto& action) { return IntToStr(action.Retries); }},
//         {u"/LOG:", always, &TCopyAction::LogFile, u"Log File", TRequired::Yes, TQuoted::qtDouble},
//     };
//     AddSwitches(commandLine, *this, Switches);

#include "Core/Process/CommandLineBuilder.h"

namespace Norvik::Core {

enum class TRequired { No, Yes };

template <class Settings>
struct TSwitch {
  StringView Name;
  /// A Boolean member, or a function of the settings.
  std::function<bool(const Settings&)> IsOn;
  /// Empty for a switch that takes no value.
  std::function<String(const Settings&)> Value;
  /// A value with a caption is a text that the user wrote, expanded under that name before it is passed. One that
  /// expands to nothing leaves the switch out, or fails when it is required.
  StringView Caption = {};
  TRequired Required = TRequired::No;
  TQuoted Quoted = TQuoted::qtAutoDouble;
  /// What an expanded value becomes, for a tool that wants it in a form of its own.
  String (*Shape)(StringView value) = nullptr;
};

/// A file as an operand that the tool reads only as that file, whatever its name. `switchMarks` are the characters
/// that begin the tool's switches. A relative name that begins with one of them, or with "@", which names a response
/// file, gets "./" in front. Where "/" begins switches too, a rooted name that the tool could take for "/switch" or
/// "/switch:value" (no further "/" before a ":") gets "/." in front. Every other name stays as it is.
String FileOperand(StringView file, StringView switchMarks);
/// Adds a file in the form of `FileOperand`, quoted so that the tool gets it as exactly one argument.
void AddFileOperand(ICommandLineBuilder& commandLine, StringView file, StringView switchMarks);

/// Expands a value under its caption. Nothing after a failure, which it has reported.
using TSwitchExpander = std::function<std::optional<String>(StringView caption, StringView text, TRequired required)>;

/// Adds the switches that are on, and answers false at the first value that does not expand. By default a value
/// follows the builder's separator, in quotes when it holds a blank.
template <class Settings, size_t Count>
bool AddSwitches(ICommandLineBuilder& commandLine, const std::type_identity_t<Settings>& settings,
                 const TSwitch<Settings> (&switches)[Count], const TSwitchExpander& expand = nullptr) {
  for (const TSwitch<Settings>& row : switches) {
    if (!row.IsOn(settings)) continue;
    String value = row.Value ? row.Value(settings) : String();
    if (!row.Caption.empty() && expand) {
      const std::optional<String> expanded = expand(row.Caption, value, row.Required);
      if (!expanded) return false;
      if (expanded->empty()) continue;
      value = row.Shape ? row.Shape(*expanded) : *expanded;
    }
    commandLine.AddArgument(row.Name, value, row.Quoted);
  }
  return true;
}

}  // namespace Norvik::Core
