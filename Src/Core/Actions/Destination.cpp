#include "Core/Actions/Destination.h"

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

template <typename TJudge>
std::optional<Os::TGuardedPath> Judged(TCZAction& action, const Os::TWrittenPath& path, const TJudge& judge) {
  try {
    return judge(path);
  } catch (const Os::EGuardedPath& error) {
    action.SendMessage(error.Message(), TStatusTag::Error);
    return std::nullopt;
  }
}

}  // namespace

std::optional<Os::TGuardedPath> TryExpandDestination(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, TIfBlank ifBlank, TTrim trim) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank, trim);
  if (!path) return std::nullopt;
  if (path->Expanded().empty()) return Os::GuardDestination(*path, operation);
  if (Trim(path->Expanded()).empty()) {
    action.SendMessage(Format(u"%s \"%s\" gives only blanks, so nothing was %s to it.", label, path->Written(),
                              Os::PastVerb(operation)),
                       TStatusTag::Error);
    return std::nullopt;
  }
  return Judged(action, *path, [&](const Os::TWrittenPath& each) { return Os::GuardDestination(each, operation); });
}

std::optional<Os::TGuardedPath> TryExpandDerivingInput(TCZAction& action, StringView label, StringView text,
                                                       StringView extension, TIfBlank ifBlank) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank);
  if (!path) return std::nullopt;
  // Blanks name no input, and so no output beside one.
  if (ifBlank == TIfBlank::Allow && Trim(path->Expanded()).empty())
    return NamedDestination({}, Os::TGuardedOperation::Write);
  std::optional<Os::TGuardedPath> judged = Judged(action, *path, [](const Os::TWrittenPath& each) {
    return Os::GuardDestination(each, Os::TGuardedOperation::Write);
  });
  if (!judged) {
    action.SendMessage(Format(u"The tool would write \"%s\" beside its input \"%s\", since no output is named.",
                              Os::ChangeFileExt(path->Expanded(), extension), path->Expanded()),
                       TStatusTag::Error);
  }
  return judged;
}

Os::TGuardedPath NamedDestination(StringView path, Os::TGuardedOperation operation) {
  return Os::GuardDestination(Os::TWrittenPath::Built(path), operation);
}

std::optional<Os::TGuardedPath> TryExpandGuardedPath(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, Os::TLinks links, TTrim trim) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, TIfBlank::Fail, trim);
  if (!path) return std::nullopt;
  return Judged(action, *path, [&](const Os::TWrittenPath& each) { return Os::GuardPath(each, operation, links); });
}

}  // namespace Norvik::Core
