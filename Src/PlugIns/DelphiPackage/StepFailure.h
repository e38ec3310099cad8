#pragma once

// How a step of an action of the package fails through an exception: the one place where what a step raises becomes
// the action's failure, in the words that the step gives it.

#include <type_traits>

#include "Core/Actions/Action.h"

namespace Norvik::DelphiPackage {

using namespace Core;

/// How the message of a step's exception follows the step's heading in the log.
enum class TDetail {
  /// The heading and the message as one line.
  SameLine,
  /// The heading, and then "--> " and the message.
  Arrow,
  /// The heading, and then the message, as two lines.
  OwnMessage,
  /// The heading and the message in one message, a line apart.
  NextLine,
};

/// Logs `error` as the failure of `action`, and answers false.
bool FailWith(TCZAction& action, StringView heading, TDetail detail, const std::exception& error);

/// Runs one step of `action`, and answers its answer. What it raises of `Raised` fails the action as `FailWith` says;
/// anything else passes on. `heading` is a text, or a function that gives it once the step has failed.
template <class Raised = std::exception, class Heading, class Step>
bool Attempt(TCZAction& action, const Heading& heading, TDetail detail, Step&& step) {
  try {
    return step();
  } catch (const Raised& error) {
    if constexpr (std::is_invocable_v<const Heading&>) {
      return FailWith(action, heading(), detail, error);
    } else {
      return FailWith(action, heading, detail, error);
    }
  }
}

}  // namespace Norvik::DelphiPackage
