#include "PlugIns/FileAndMiscPackage/Programs/ShellExecute.h"

#include "Core/Actions/Destination.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Ui/Dialogs.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

/// The desktop's tool for a verb.
StringView ToolFor(StringView verb) {
  constexpr std::pair<StringView, StringView> Tools[] = {
      {u"open", u"xdg-open"}, {u"edit", u"xdg-open"}, {u"explore", u"xdg-open"}, {u"print", u"lp"}};
  for (const auto& [name, tool] : Tools) {
    if (SameText(name, verb)) return tool;
  }
  throw Os::EOSError(ENOTSUP);
}

/// Opens or prints a document, as a double click would.
class TCZShellExecute final : public TCZAction {
  CZ_CLASS(TCZShellExecute, TCZAction)
 public:
  TCZShellExecute() { SetCanTerminate(true); }

  String Action{u"print"};
  String Parameters;
  String WorkingDir;
  bool WaitForCompletion{false};

  void SetFileSpec(StringView fileSpec) {
    if (ValidateFileSpec(fileSpec)) FFileSpec = fileSpec;
  }
  String GetFormattedDescription() const override {
    return Format(u"%s [ %s %s ]", GetActionName(), Action, FFileSpec);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FFileSpec, u"Filename", u"A filename has not been specified");
  }
  bool Execute() override;

 private:
  Os::TSpawnOptions CommandFor(StringView fileName, StringView parameters, StringView folder) const;

  String FFileSpec;
};

void TCZShellExecute::Describe(TClassBuilder<TCZShellExecute>& self) {
  using T = TCZShellExecute;
  self.StoredAs(u"action.shell.execute")
      .Action({.Name = u"Shell Execute", .HelpTopic = 3200, .QuickHelp = u"Plugins\\ShellExecute.html"});
  self.Property(u"FileSpec", &T::FFileSpec, &T::SetFileSpec);
  CZ_PROPERTIES(self, Action, Parameters, WorkingDir, WaitForCompletion);
}

bool TCZShellExecute::Execute() {
  const String fileName = ExpandExpression(FFileSpec);
  const String parameters = ExpandExpression(Parameters);
  // What the program writes by a relative name lands in its folder.
  const std::optional<TStartFolder> folder = TryExpandStartFolder(*this, u"WorkingDir", WorkingDir);
  if (!folder) return false;
  if (!Os::FileExists(fileName)) return Fail(u"File does not exist: " + FFileSpec);
  try {
    const Os::TChildProcess child(CommandFor(fileName, parameters, folder->Path()));
    if (!WaitForCompletion || child.WaitFor(std::chrono::minutes(1), &GetExecuteEvent())) return true;
    return !IsTerminateRequested() && Fail(Format(u"Timed Out waiting to %s %s", Action, fileName));
  } catch (const Os::EOSError& error) {
    return Fail(u"ShellExecute Failed with error: " + error.Message());
  }
}

Os::TSpawnOptions TCZShellExecute::CommandFor(StringView fileName, StringView parameters, StringView folder) const {
  // No tool can take an absolute path for an option or a URL.
  const String path = Os::AbsolutePath(fileName);
  if (SameText(Action, u"open") && Os::IsExecutable(path))
    return {.Program = path, .Arguments = Os::SplitCommandLine(parameters), .StartFolder = String(folder)};
  return {.Program = String(ToolFor(Action)), .Arguments = {path}, .StartFolder = String(folder)};
}

}  // namespace

bool ValidateFileSpec(StringView fileSpec) {
  if (!Os::HasWildcards(fileSpec)) return true;
  if (Ui::GetBackEnd()) {
    Ui::ShowInformation(
        u"Wildcards are not allowed.  Use with the FileIterator action to perform action on multiple files.");
  }
  return false;
}

const TClassInfo& ShellExecuteAction() { return TCZShellExecute::Class(); }

}  // namespace Norvik::FilePackage
