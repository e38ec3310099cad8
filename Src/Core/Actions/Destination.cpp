#include "Core/Actions/Destination.h"

#include <algorithm>
#include <functional>

#include "Core/Actions/ActionBuilder.h"
#include "Core/Actions/ActionHost.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ScriptValues.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"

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

/// A relative `path` as a tool that starts in `folder` takes it: after that folder, with the records of both, and what
/// the user wrote of each. Nothing for a path that is not relative, or no folder: the current one, after which the
/// guard puts a relative path itself.
std::optional<Os::TWrittenPath> TakenIn(const Os::TWrittenPath& folder, const Os::TWrittenPath& path) {
  const String& start = folder.Expanded();
  const StringView taken = TrimmedView(path.Expanded());
  if (start.empty() || taken.empty() || Os::IsAbsolutePath(StripQuotes(taken))) return std::nullopt;
  const StringView separator = Os::EndsWithPathDelimiter(start) ? u"" : u"/";
  return TExpressionExpander::WrittenPath(folder.Written() + separator + path.Written(),
                                          folder.Traced() + separator + path.Traced());
}

/// Whether `text` is a view into `member`, also an empty one.
bool IsViewOf(StringView text, const String& member) {
  return std::less_equal()(member.data(), text.data()) && std::less_equal()(text.data(), member.data() + member.size());
}

}  // namespace

void TCZAction::RefuseWrittenProperty(StringView text) const {
  const std::span<const TPropertyInfo* const> written = WrittenProperties(ClassType());
  if (written.empty()) return;
  auto& self = const_cast<TCZAction&>(*this);  // the rows read the object; nothing changes it
  const auto holds = [&](const TPropertyInfo& row) {
    const String* member = row.Access->Text(self);
    const bool isText = row.Type.Kind == TTypeKind::Text || row.Type.Kind == TTypeKind::Strings;
    return member ? *member == text : isText && row.GetValue(self).AsString() == text;
  };
  for (const TPropertyInfo* row : written) {
    const String* member = row->Access->Text(self);
    bool isCopy = member && IsViewOf(text, *member);
    // A copy is known by its text, unless a property that is not written holds that text too.
    if (!isCopy && !text.empty() && holds(*row)) {
      isCopy = std::ranges::none_of(ClassType().Properties(), [&](const TPropertyInfo* other) {
        return !std::ranges::count(written, other) && holds(*other);
      });
    }
    if (isCopy) {
      throw Exception(
          Format(u"%s names what the action writes: it is expanded only as a path that the guard "
                 u"judges (TryExpandDestination, TryExpandGuardedPath), not as text",
                 row->Name));
    }
  }
}

void TCZAction::RefuseUndeclaredOutput(StringView text) const {
  const String value = StripQuotes(Trim(text));
  if (value.empty()) return;
  auto& self = const_cast<TCZAction&>(*this);  // the rows read the object; nothing changes it
  const std::span<const TPropertyInfo* const> written = WrittenProperties(ClassType());
  const TPropertyInfo* holder = nullptr;
  for (const TPropertyInfo* row : ClassType().Properties()) {
    if (row->Type.Kind != TTypeKind::Text && row->Type.Kind != TTypeKind::Strings) continue;
    if (StripQuotes(Trim(row->GetValue(self).AsString())) != value) continue;
    // A written property holds it, or two do and either may be the one.
    if (std::ranges::count(written, row) || holder) return;
    holder = row;
  }
  if (holder) {
    throw Exception(
        Format(u"%s is handed to the program as a file or folder that it writes, so its row in the "
               u"action's table must say Writes",
               holder->Name));
  }
}

namespace {

/// An expanded destination as `judge` judges it; one of only blanks is refused, as it names nothing.
template <typename TJudge>
auto JudgedDestination(TCZAction& action, StringView label, const Os::TWrittenPath& path,
                       Os::TGuardedOperation operation, const TJudge& judge) -> std::optional<decltype(judge(path))> {
  if (path.Expanded().empty()) return judge(path);
  if (Trim(path.Expanded()).empty()) {
    action.SendMessage(Format(u"%s \"%s\" gives only blanks, so nothing was %s to it.", label, path.Written(),
                              Os::PastVerb(operation)),
                       TStatusTag::Error);
    return std::nullopt;
  }
  try {
    return judge(path);
  } catch (const Os::EGuardedPath& error) {
    action.SendMessage(error.Message(), TStatusTag::Error);
    return std::nullopt;
  }
}

template <typename TJudge>
auto ExpandedDestination(TCZAction& action, StringView label, StringView text, Os::TGuardedOperation operation,
                         TIfBlank ifBlank, TTrim trim, const TJudge& judge) -> std::optional<decltype(judge({}))> {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank, trim);
  if (!path) return std::nullopt;
  return JudgedDestination(action, label, *path, operation, judge);
}

}  // namespace

std::optional<Os::TGuardedPath> TryExpandDestination(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, TIfBlank ifBlank, TTrim trim) {
  return ExpandedDestination(action, label, text, operation, ifBlank, trim,
                             [&](const Os::TWrittenPath& path) { return Os::GuardDestination(path, operation); });
}

std::optional<Os::THandedFolder> TryExpandHandedFolder(TCZAction& action, StringView label, StringView text,
                                                       TIfBlank ifBlank, Os::TGuardedOperation operation) {
  return ExpandedDestination(action, label, text, operation, ifBlank, TTrim::No,
                             [&](const Os::TWrittenPath& path) { return Os::GuardHandedFolder(path, operation); });
}

std::optional<Os::TGuardedPath> TryExpandDestinationIn(TCZAction& action, const Os::TWrittenPath& startsIn,
                                                       StringView label, StringView text,
                                                       Os::TGuardedOperation operation, TIfBlank ifBlank) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank);
  if (!path) return std::nullopt;
  const auto judge = [&](const Os::TWrittenPath& each) { return Os::GuardDestination(each, operation); };
  const std::optional<Os::TWrittenPath> taken = TakenIn(startsIn, *path);
  if (!taken) return JudgedDestination(action, label, *path, operation, judge);
  const std::optional<Os::TGuardedPath> judged = JudgedDestination(action, label, *taken, operation, judge);
  return judged ? std::optional(judged->Absolute()) : std::nullopt;
}

std::optional<Os::TGuardedPath> TryExpandDerivingInput(TCZAction& action, StringView label, StringView text,
                                                       StringView extension, TIfBlank ifBlank,
                                                       const Os::TWrittenPath& startsIn) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank);
  if (!path) return std::nullopt;
  // Blanks name no input, and so no output beside one.
  if (ifBlank == TIfBlank::Allow && Trim(path->Expanded()).empty())
    return NamedDestination({}, Os::TGuardedOperation::Write);
  const std::optional<Os::TWrittenPath> taken = TakenIn(startsIn, *path);
  std::optional<Os::TGuardedPath> judged = Judged(action, taken ? *taken : *path, [](const Os::TWrittenPath& each) {
    return Os::GuardDestination(each, Os::TGuardedOperation::Write);
  });
  if (judged && taken) judged = judged->Absolute();
  if (!judged) {
    // The quotes that the tool takes away are no part of the name.
    const String input = StripQuotes(Trim(path->Expanded()));
    action.SendMessage(Format(u"The tool would write \"%s\" beside its input \"%s\", since no output is named.",
                              Os::ChangeFileExt(input, extension), input),
                       TStatusTag::Error);
  }
  return judged;
}

std::optional<String> TryExpandDerivingInputs(TCZAction& action, StringView label, StringView text,
                                              StringView separators, StringView extension) {
  std::vector<StringView> pieces{text};
  if (const Ref<TVariableNamespace> variables = action.GetVariableNameSpace()) {
    for (const char16_t& separator : separators) {
      std::vector<StringView> cut;
      for (const StringView piece : pieces) {
        for (const StringView part : TExpressionExpander::SplitOutsideReferences(action.GetProject(), *variables, piece,
                                                                                 StringView(&separator, 1)))
          cut.push_back(part);
      }
      pieces = std::move(cut);
    }
  }
  // The pieces are views of `text`, so what lies between two of them is the separators as written.
  String expanded;
  size_t end = 0;
  for (const StringView piece : pieces) {
    const auto start = static_cast<size_t>(piece.data() - text.data());
    expanded += text.substr(end, start - end);
    end = start + piece.size();
    if (piece.empty()) continue;
    const std::optional<Os::TGuardedPath> input =
        TryExpandDerivingInput(action, label, piece, extension, TIfBlank::Allow);
    if (!input) return std::nullopt;
    expanded += input->Path();
  }
  return expanded;
}

std::optional<TStartFolder> TryExpandStartFolder(TCZAction& action, StringView label, StringView text,
                                                 TIfBlank ifBlank) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank, TTrim::Blanks);
  if (!path) return std::nullopt;
  return TStartFolder(Os::GuardHandedFolder(*path));
}

std::optional<TStartFolder> TryExpandFolderOfFile(TCZAction& action, StringView label, StringView text,
                                                  TIfBlank ifBlank) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, ifBlank, TTrim::Blanks);
  if (!path) return std::nullopt;
  return TStartFolder::OfFile(Os::GuardDestination(*path, Os::TGuardedOperation::Write));
}

TStartFolder StartFolderFromScript(TCZAction& action, StringView folder) {
  const Ref<TVariableNamespace> variables = action.GetVariableNameSpace();
  const Os::TTracedText found =
      (variables ? FindScriptValue(*variables, String(folder)) : Os::TTracedText::Data(String(folder))).Trimmed();
  return Os::GuardHandedFolder(TExpressionExpander::WrittenPath(Os::WrittenForm(found), found));
}

TStartFolder ProgramFolderFromScript(TCZAction& action, const Os::TWrittenPath& program) {
  if (Os::ExtractFilePath(Trim(program.Expanded())).empty()) return {};
  // A path that the scripts expanded themselves holds no reference of its own: its record is what they expanded.
  if (program.Written() != program.Expanded())
    return TStartFolder::OfFile(Os::GuardDestination(program, Os::TGuardedOperation::Write));
  const Ref<TVariableNamespace> variables = action.GetVariableNameSpace();
  const Os::TTracedText found =
      variables ? FindScriptValue(*variables, program.Expanded()) : Os::TTracedText::Data(program.Expanded());
  return TStartFolder::OfFile(Os::GuardDestination(TExpressionExpander::WrittenPath(Os::WrittenForm(found), found),
                                                   Os::TGuardedOperation::Write));
}

Os::TGuardedPath NamedDestination(StringView path, Os::TGuardedOperation operation) {
  return Os::GuardDestination(TExpressionExpander::AsItStands(path), operation);
}

Os::THandedFolder NamedFolder(StringView path) { return Os::GuardHandedFolder(TExpressionExpander::AsItStands(path)); }

std::optional<Os::TGuardedPath> TryExpandGuardedPath(TCZAction& action, StringView label, StringView text,
                                                     Os::TGuardedOperation operation, Os::TLinks links, TTrim trim) {
  const std::optional<Os::TWrittenPath> path = action.TryExpandPath(label, text, TIfBlank::Fail, trim);
  if (!path) return std::nullopt;
  return Judged(action, *path, [&](const Os::TWrittenPath& each) { return Os::GuardPath(each, operation, links); });
}

}  // namespace Norvik::Core
