#pragma once

// A tool's switches as an ordered table:
//
//     const TSwitch<TCopyAction> Switches[] = {
//         {u"/V", &TCopyAction::Verify},
//         {u"/R:", &TCopyAction::Retry, [](const auto& action) { return IntToStr(action.Retries); }},
//     };
//     AddSwitches(commandLine, *this, Switches);

#include "Core/Process/CommandLineBuilder.h"

namespace Norvik::Core {

template <class Settings>
struct TSwitch {
  StringView Name;
  /// A Boolean member, or a function of the settings.
  std::function<bool(const Settings&)> IsOn;
  /// Empty for a switch that takes no value.
  std::function<String(const Settings&)> Value;
};

/// Adds the switches that are on. A value follows the builder's separator, in quotes when it holds a blank.
template <class Settings, size_t Count>
void AddSwitches(ICommandLineBuilder& commandLine, const std::type_identity_t<Settings>& settings,
                 const TSwitch<Settings> (&switches)[Count]) {
  for (const auto& [name, isOn, value] : switches) {
    if (isOn(settings)) commandLine.AddArgument(name, value ? value(settings) : String(), TQuoted::qtAutoDouble);
  }
}

}  // namespace Norvik::Core
