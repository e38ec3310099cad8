#include "PlugIns/Subversion/Actions/BaseAction.h"

#include "Core/Options/ToolLocation.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/Spawn.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/Subversion/Common/TokenList.h"

namespace Norvik::SubversionPackage {
namespace {

using enum TSVNOption;

/// "--password", then "=" or blanks, then the value as the splitter of the command line reads it: up to a blank that
/// no quote holds, with backslashes before quotes.
const TRegularExpression& PasswordPattern() {
  static const TRegularExpression pattern(
      uR"(--password(?:=|[ \t]+)(?>"(?>\\[\\"]|[^"\\]|\\)*(?:"|$)|\\[\\"]|[^\s"\\]|\\)+)",
      {RegExOption::IgnoreCase, RegExOption::Compiled});
  return pattern;
}

bool IsUrl(StringView target) { return Contains(target, u"://") || target.starts_with(u"^/"); }

constexpr StringView CaptionOf(TSvnField field) {
  constexpr StringView captions[] = {u"Subversion Location", u"WorkFolder", u"Path", u"Source", u"Destination"};
  return captions[static_cast<size_t>(field)];
}

}  // namespace

TCZSubversionBaseAction::TCZSubversionBaseAction(const TSvnActionRow& row) : Row(row) {
  RedirectStdErr = true;
  OutputEncoding = TEncoding::Utf8;
  Options.Flag(svoNonInteractive) = true;
  Options.Flag(svoForceLog) = true;
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  if (!options) return;
  Options.Argument(svoConfigDir) = options->ConfigDir;
  WorkFolder = options->DefaultWorkFolder;
  Source = options->DefaultRepository;
  Options.Argument(svoFile) = options->ArgsFile;
  if (row.FromOptions.Contains(svoQuiet)) Options.Flag(svoQuiet) = options->Quiet;
  if (row.FromOptions.Contains(svoEncoding)) Options.Argument(svoEncoding) = options->Encoding;
  if (row.FromOptions.Contains(svoEditorCmd)) Options.Argument(svoEditorCmd) = options->EditorCommand;
  if (row.FromOptions.Contains(svoDiff3Cmd)) Options.Argument(svoDiff3Cmd) = options->Diff3Command;
  if (row.FromOptions.Contains(svoUsername)) Options.Argument(svoUsername) = options->DefaultUser;
}

void TCZSubversionBaseAction::Describe(TClassBuilder<TCZSubversionBaseAction>& self) {
  using T = TCZSubversionBaseAction;
  self.Section(u"Subversion");
  self.Property(u"ConfigDir", [](T& action) -> String& { return action.Options.Argument(svoConfigDir); })
      .Caption()
      .Help(SwitchHelp(svoConfigDir));
  self.Property(u"WorkFolder", &T::WorkFolder).Caption().Help(u"Current directory when action is executed");
  self.Property(u"ExtraCommandLineArgs", &T::ExtraCommandLineArgs).Caption();
  self.Property(u"UseAbsolutePaths", &T::UseAbsolutePaths).Default(false).Caption();
}

std::optional<TSVNOption> SwitchOfProperty(StringView name) {
  if (name == u"Recursive") return svoRecursive;
  for (size_t index = 0; index < SwitchCount; ++index) {
    if (Rows::svnOptions[index].CZProperty == name) return static_cast<TSVNOption>(index);
  }
  return std::nullopt;
}

String TCZSubversionBaseAction::MaskPasswords(StringView commandLine) {
  return PasswordPattern().Replace(commandLine, u"--password [suppressed]");
}

int TCZSubversionBaseAction::ProcessedFileCount() const {
  return static_cast<int>(std::ranges::count_if(StdOutLines, [&](const String& line) {
    return std::ranges::any_of(Row.Counted, [&](StringView prefix) { return line.starts_with(prefix); });
  }));
}

String& TCZSubversionBaseAction::FieldOf(TSvnField field) {
  switch (field) {
    case TSvnField::Path: return Path;
    case TSvnField::Source: return Source;
    case TSvnField::Destination: return Destination;
    default: return WorkFolder;
  }
}

bool TCZSubversionBaseAction::Validate(ICZActionValidationError& error) {
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  bool valid = true;
  for (const TCheckRule& check : Row.Checks) {
    if (check.UnlessServerSide && ServerSide) continue;
    if (check.Field != TSvnField::Location) {
      if (!FieldOf(check.Field).empty()) continue;
      AddOptionsError(error, check.Caption, check.Message, nullptr);
    } else {
      // Without a folder svn comes from the search path, where Debian puts it.
      if (options && (!options->SubversionLocation.empty() || !FindToolOnSearchPath(GetCommand()).empty())) continue;
      const String where = options ? LineBreak + WhereToNameTool(*options, u"SubversionPath", GetCommand()) : String();
      AddOptionsError(error, check.Caption, String(check.Message) + where, options.Get());
    }
    valid = false;
  }
  return valid;
}

bool TCZSubversionBaseAction::BeforeGetCommandLine() {
  if (!Inherited::BeforeGetCommandLine()) return false;
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  FDebugLogging = options && options->SubversionDebugLogging;
  const std::optional<String> folder = TryExpandExpression(u"WorkFolder", WorkFolder, TIfBlank::Allow);
  FWorkFolder = folder.value_or(String());
  return folder.has_value();
}

bool TCZSubversionBaseAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  return Inherited::GetCommandLine(commandLine) && AddSubcommandAndSwitches(commandLine) && AddRowTargets(commandLine);
}

bool TCZSubversionBaseAction::AddRowTargets(ICommandLineBuilder& commandLine) {
  return std::ranges::all_of(Row.Targets,
                             [&](const TTargetRule& rule) { return AddTarget(commandLine, rule.Field, rule.IfBlank); });
}

bool TCZSubversionBaseAction::AddSubcommandAndSwitches(ICommandLineBuilder& commandLine) {
  commandLine.AddArgument(CommandText(), {}, TQuoted::qtNone);
  const TSVNOptions accepted = CommandRow(Row.Command).Options;
  bool result = true;
  for (size_t index = 0; index < SwitchCount && result; ++index) {
    const auto option = static_cast<TSVNOption>(index);
    if (accepted.Contains(option)) result = AddSwitch(commandLine, option);
  }
  // This is asked even after a failure, so that its error is said too.
  const std::optional<String> extra =
      TryExpandExpression(u"ExtraCommandLineArgs", ExtraCommandLineArgs, TIfBlank::Allow);
  if (extra && !extra->empty()) commandLine.AddArgument(*extra, {}, TQuoted::qtNone);
  return result && extra.has_value();
}

bool TCZSubversionBaseAction::AddSwitch(ICommandLineBuilder& commandLine, TSVNOption option) {
  const TSVNOptionProperties& row = SwitchRow(option);
  if (row.Kind == TSVNOptionKind::svkFlag) {
    if (Options.Flag(option)) commandLine.AddArgument(row.Text, {}, TQuoted::qtNone);
    return true;
  }
  std::optional<String> value = TryExpandExpression(row.CZProperty, Options.Argument(option), TIfBlank::Allow);
  if (!value) return false;
  if (option == svoPassword || option == svoUsername) {
    const Ref<ICZSubversionOptions> options = SubversionOptions();
    if (value->empty() && options) *value = option == svoPassword ? options->DefaultPassword : options->DefaultUser;
    if (value->empty()) return true;
    option == svoPassword ? commandLine.AddPasswordArgument(row.Text, *value, TQuoted::qtAutoDouble)
                          : commandLine.AddArgument(row.Text, *value, TQuoted::qtAutoDouble);
    return true;
  }
  if (value->empty()) return true;
  // svn takes a quote in a message as the end of the argument unless a backslash precedes it.
  if (option == svoMessage) *value = ReplaceAll(*value, u"\"", u"\\\"");
  if (row.Flags.Contains(TSVNOptionFlag::svfIsFileName) && !Os::FileExists(Os::CombinePath(FWorkFolder, *value)))
    return Fail(Format(u"Error: %s file (%s) does not exist", String(row.CZProperty), *value));
  commandLine.AddArgument(row.Text, *value, TQuoted::qtAutoDouble);
  return true;
}

bool TCZSubversionBaseAction::AddTarget(ICommandLineBuilder& commandLine, TSvnField field, TIfBlank ifBlank) {
  const std::optional<String> value = TryExpandExpression(CaptionOf(field), FieldOf(field), ifBlank);
  if (!value) return false;
  try {
    AddMultiple(commandLine, *value);
    return true;
  } catch (const EXPTokenMissingDelimiter& error) {
    return Fail(error.Message());
  }
}

void TCZSubversionBaseAction::AddMultiple(ICommandLineBuilder& commandLine, StringView value) {
  TXPDelimTokenList tokens(u' ', u'"');
  tokens.SetTokenString(value);
  for (const String& token : tokens.Tokens) {
    if (token.empty()) continue;
    commandLine.AddArgument({}, IsUrl(token) ? token : ReplaceAll(token, u"\\", u"/"), TQuoted::qtAutoDouble);
  }
}

String TCZSubversionBaseAction::GetExecutable() {
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  const String location = options ? options->SubversionLocation : String();
  if (!location.empty()) return Os::IncludeTrailingPathDelimiter(location) + GetCommand() + u".exe";
  // Only the search path: a program of that name in the work folder may have come with the repository.
  const String found = FindToolOnSearchPath(GetCommand());
  if (const String told =
          options && !found.empty() ? ToolTakenFromSearchPathOnce(found, *options, u"SubversionPath") : String();
      !told.empty())
    SendMessage(told);
  return found;
}

String TCZSubversionBaseAction::GetStartingDir(StringView executable) {
  if (FWorkFolder.empty()) FWorkFolder = Os::ExtractFilePath(executable);
  return FWorkFolder;
}

void TCZSubversionBaseAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  Inherited::BeforeExecute(commandLine);
  StdOutLines.Clear();
  StdErrLines.Clear();
  if (FDebugLogging) {
    SendMessage(u"SVN Work Folder = " + FWorkFolder);
    SendMessage(u"SVN Command = " + GetExecutable() + u" " + MaskPasswords(commandLine.GetAsLogString()));
  }
  if (Options.Flag(svoDryRun))
    SendMessage(u"SVN --dry-run enabled. Command will have no effect on disk files or repository");
  if (UseAbsolutePaths) {
    SendMessage(u"SVN Using Absolute Paths to work around path length limitation");
    commandLine.AddArgument({}, FWorkFolder, TQuoted::qtAutoDouble);
  }
}

TStringList TCZSubversionBaseAction::FixedEnvironment() const {
  // The counted beginnings of lines are English, and svn refuses a message that its character type cannot hold.
  return {u"LC_ALL=C.UTF-8"};
}

void TCZSubversionBaseAction::OnStdOutData(IProcess& process, StringView data) {
  Inherited::OnStdOutData(process, data);
  for (const String& line : SplitLines(data)) {
    if (String trimmed = Trim(line); !trimmed.empty()) StdOutLines.Add(trimmed);
  }
}

void TCZSubversionBaseAction::OnStdErrData(IProcess& process, StringView data) {
  Inherited::OnStdErrData(process, data);
  StdErrLines.Add(data);
}

bool TCZSubversionBaseAction::InterpretResult(int exitCode) {
  const bool result = Inherited::InterpretResult(exitCode);
  if (const int count = ProcessedFileCount(); count == 1) {
    SendMessage(u"1 file processed", Success);
  } else if (count > 1) {
    SendMessage(IntToStr(count) + u" files processed", Success);
  }
  return result;
}

void TCZSubversionBaseAction::OnSuccess(int) { SendMessage(u"Subversion " + CommandText() + u" successful", Success); }

void TCZSubversionBaseAction::OnFailure(int exitCode) {
  if (FDebugLogging) {
    Fail(u"Svn.exe failed with return code " + IntToStr(exitCode));
    return;
  }
  Fail(u"Subversion " + CommandText() + u" failed with return code " + IntToStr(exitCode));
  SendMessage(u"Command line was : svn " + MaskPasswords(LastCommandLine()));
}

void TCZSubversionBaseAction::OnExeNotFound(StringView executable) {
  Fail({u"Error executing " + executable + u" - file does not exist!",
        u"Please make sure you have Subversion installed, and that the Subversion binaries path is configured "
        u"correctly under Tools | Options | Version Control Systems"});
  if (const Ref<ICZSubversionOptions> options = SubversionOptions())
    Fail(WhereToNameTool(*options, u"SubversionPath", GetCommand()));
}

}  // namespace Norvik::SubversionPackage
