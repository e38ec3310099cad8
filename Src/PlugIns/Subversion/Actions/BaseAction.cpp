/*
 * Turns the row of an svn action and its field values into a command line, starts svn and reports
 * on the run. Validate tests the fields as typed; BeforeGetCommandLine settles the work folder and
 * the debug flag; GetCommandLine then adds subcommand, switches, extra arguments and targets, in
 * that order. While svn runs, its output gathers in two lists that BeforeExecute has emptied, and
 * InterpretResult counts processed files in the one for standard output. Command lines go through
 * MaskPasswords before this class puts them in a message.
 */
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

/// "--password", then "=" or blanks, then the value as the splitter of the command line reads it: up to a blank that
/// no quote holds, with backslashes before quotes.
const TRegularExpression& PasswordPattern() {
  // Quoted stretches and plain characters may alternate, so a value such as a"b c"d is taken
  // whole. A quote without an end runs to the end of the text, which hides too much rather than
  // too little. The atomic groups keep the engine from trying other splits of a long value.
  static const TRegularExpression pattern(
      uR"(--password(?:=|[ \t]+)(?>"(?>\\[\\"]|[^"\\]|\\)*(?:"|$)|\\[\\"]|[^\s"\\]|\\)+)",
      {RegExOption::IgnoreCase, RegExOption::Compiled});
  return pattern;
}

bool IsUrl(StringView target) { return Contains(target, u"://") || target.starts_with(u"^/"); }

constexpr StringView CaptionOf(TSVNField field) {
  // Indexed by the value of the enum: the order must be that of TSVNField, or messages name the
  // wrong field.
  constexpr StringView captions[] = {u"Subversion Location", u"WorkFolder", u"Path", u"Source", u"Destination"};
  return captions[static_cast<size_t>(field)];
}

}  // namespace

TCZSubversionBaseAction::TCZSubversionBaseAction(const TSVNActionRow& row) : Row(row) {
  RedirectStdErr = true;
  OutputEncoding = TEncoding::Utf8;
  // NonInteractive keeps svn from waiting at a prompt; ForceLog makes it accept a log message that
  // happens to name a file.
  Switches.Flag(u"NonInteractive") = true;
  Switches.Flag(u"ForceLog") = true;
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  if (!options) return;
  Switches.Text(u"ConfigDir") = options->ConfigDir;
  WorkFolder = options->DefaultWorkFolder;
  Source = options->DefaultRepository;
  Switches.Text(u"ArgsFile") = options->ArgsFile;
  // Quiet is a flag; the others are texts, found by name in a table of member pointers. UserName,
  // for example, takes DefaultUser. A name that is in neither place stops at the Assert, so a new
  // default needs a line in the table.
  for (const StringView property : row.FromOptions) {
    if (property == u"Quiet") {
      Switches.Flag(property) = options->Quiet;
    } else {
      constexpr std::pair<StringView, String TSubversionOptions::*> texts[] = {
          {u"Encoding", &TSubversionOptions::Encoding},
          {u"EditorCommand", &TSubversionOptions::EditorCommand},
          {u"Diff3Command", &TSubversionOptions::Diff3Command},
          {u"UserName", &TSubversionOptions::DefaultUser}};
      const auto* text =
          std::ranges::find(texts, property, &std::pair<StringView, String TSubversionOptions::*>::first);
      Assert(text != std::end(texts), u"the options hold no default of this switch");
      Switches.Text(property) = (*options).*(text->second);
    }
  }
}

void TCZSubversionBaseAction::Describe(TClassBuilder<TCZSubversionBaseAction>& self) {
  using T = TCZSubversionBaseAction;
  self.Section(u"Subversion");
  // ConfigDir has no field of its own. It lives among the switches, so the property reaches it
  // through a function.
  self.Property(u"ConfigDir", [](T& action) -> String& { return action.Switches.Text(u"ConfigDir"); })
      .Writes()
      .Caption()
      .Help(SwitchHelp(u"ConfigDir"));
  CZ_PROPERTY(self, WorkFolder).Caption().Help(u"Current directory when action is executed");
  CZ_PROPERTY(self, ExtraCommandLineArgs).Caption();
  CZ_PROPERTY(self, UseAbsolutePaths).Default(false).Caption();
}

// The property Recursive belongs to the switch Recurse; other names are looked up unchanged.
const TSVNSwitch* SwitchOfProperty(StringView name) { return FindSwitch(name == u"Recursive" ? u"Recurse" : name); }

String TCZSubversionBaseAction::MaskPasswords(StringView commandLine) {
  // For example, --password "my word" --quiet becomes --password [suppressed] --quiet.
  return PasswordPattern().Replace(commandLine, u"--password [suppressed]");
}

int TCZSubversionBaseAction::ProcessedFileCount() const {
  return static_cast<int>(std::ranges::count_if(StdOutLines, [&](const String& line) {
    return std::ranges::any_of(Row.Counted, [&](StringView prefix) { return line.starts_with(prefix); });
  }));
}

// Location has no field here and would fall to WorkFolder, so Validate handles it before calling
// this.
String& TCZSubversionBaseAction::FieldOf(TSVNField field) {
  switch (field) {
    case TSVNField::Path: return Path;
    case TSVNField::Source: return Source;
    case TSVNField::Destination: return Destination;
    default: return WorkFolder;
  }
}

bool TCZSubversionBaseAction::Validate(ICZActionValidationError& error) {
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  bool valid = true;
  // Goes through the whole list, so the user sees the errors together: with WorkFolder and Path
  // both empty, two are added.
  for (const TCheckRule& check : Row.Checks) {
    if (check.UnlessServerSide && ServerSide) continue;
    if (check.Field != TSVNField::Location) {
      // Tests the raw text. A variable that expands to nothing passes here and is left to the
      // expansion of the target.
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
  // Emptied first, so that a failure below leaves no folder of an earlier run.
  FWorkFolder.clear();
  // svn starts there, and writes there what a relative target names, and all of it when a target is left out.
  try {
    const std::optional<TStartFolder> folder = TryExpandStartFolder(*this, u"WorkFolder", WorkFolder);
    if (!folder) return false;
    FStartFolder = *folder;
  } catch (const Os::EGuardedPath& error) {
    // A refused folder arrives as an exception and becomes an ordinary failure of the action.
    return Fail(error.Message());
  }
  FWorkFolder = FStartFolder.Path();
  return true;
}

bool TCZSubversionBaseAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // The && keeps the order of the command line and stops at the first part that fails.
  // BeforeGetCommandLine must have run, as the switches use FWorkFolder.
  return Inherited::GetCommandLine(commandLine) && AddSubcommandAndSwitches(commandLine) && AddRowTargets(commandLine);
}

bool TCZSubversionBaseAction::AddRowTargets(ICommandLineBuilder& commandLine) {
  return std::ranges::all_of(Row.Targets, [&](const TTargetRule& rule) { return AddTarget(commandLine, rule); });
}

bool TCZSubversionBaseAction::AddSubcommandAndSwitches(ICommandLineBuilder& commandLine) {
  commandLine.AddArgument(CommandText(), {}, TQuoted::qtNone);
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  const TSVNRun run{.Command = Row.Command,
                    .Values = Switches,
                    .WorkFolder = FWorkFolder,
                    .DefaultUser = options ? options->DefaultUser : String(),
                    .DefaultPassword = options ? options->DefaultPassword : String(),
                    .Refuse = [this](const String& reason) { return Fail(reason); }};
  const bool result = AddSwitches(commandLine, run, SwitchExpander());
  // This is asked even after a failure, so that its error is said too.
  const std::optional<String> extra =
      TryExpandExpression(u"ExtraCommandLineArgs", ExtraCommandLineArgs, TIfBlank::Allow);
  // Unquoted, because the text may hold several arguments, which quotes would join into one.
  if (extra && !extra->empty()) commandLine.AddArgument(*extra, {}, TQuoted::qtNone);
  return result && extra.has_value();
}

bool TCZSubversionBaseAction::AddTarget(ICommandLineBuilder& commandLine, const TTargetRule& rule) {
  try {
    if (rule.Writes == TWrites::Yes) return AddWrittenTargets(commandLine, rule);
    // Expands first and splits afterwards, so one variable may supply several targets. Written
    // targets go the other way round.
    const std::optional<String> value = TryExpandExpression(CaptionOf(rule.Field), FieldOf(rule.Field), rule.IfBlank);
    if (!value) return false;
    AddMultiple(commandLine, *value);
    return true;
  } catch (const EXPTokenMissingDelimiter& error) {
    return Fail(error.Message());
  }
}

bool TCZSubversionBaseAction::AddWrittenTargets(ICommandLineBuilder& commandLine, const TTargetRule& rule) {
  const StringView caption = CaptionOf(rule.Field);
  // Split as written, so that a reference that leads each part is judged as that part's lead.
  TXPDelimTokenList tokens(u' ', u'"');
  tokens.SetTokenString(FieldOf(rule.Field));
  bool added = false;
  // Each part is expanded and judged on its own, so a variable with the value "a b" stays one path
  // here, where AddMultiple would make two targets of it.
  for (const String& token : tokens.Tokens) {
    if (token.empty()) continue;
    const String written = tokens.UnDelimit(token);
    std::optional<Os::TGuardedPath> path;
    if (rule.Operation == Os::TGuardedOperation::Delete) {
      path = TryExpandGuardedPath(*this, caption, written, rule.Operation);
    } else if (const std::optional<Os::THandedFolder> folder =
                   TryExpandHandedFolder(*this, caption, written, TIfBlank::Allow, rule.Operation)) {
      path = folder->Path();
    }
    if (!path) return false;
    // A part that expands to nothing adds no argument. Whether that is an error is settled after
    // the loop, once it is known if another part was added.
    if (path->Path().empty()) continue;
    AddWrittenTarget(commandLine, *path);
    added = true;
  }
  if (added || rule.IfBlank == TIfBlank::Allow) return true;
  SendMessage(caption + u" is empty", Error);
  return false;
}

void TCZSubversionBaseAction::AddWrittenTarget(ICommandLineBuilder& commandLine, const Os::TGuardedPath& path) {
  // A path that needs no change goes to the command line as the guarded object itself.
  if (IsUrl(path.Path()) || !Contains(path.Path(), u"\\")) {
    commandLine.AddOutputArgument({}, path, TQuoted::qtAutoDouble);
    return;
  }
  // trims: only the separators change, which the guard reads as "/" already: it judged the same path.
  commandLine.AddArgument({}, ReplaceAll(path.Path(), u"\\", u"/"), TQuoted::qtAutoDouble);
}

void TCZSubversionBaseAction::AddMultiple(ICommandLineBuilder& commandLine, StringView value) {
  TXPDelimTokenList tokens(u' ', u'"');
  tokens.SetTokenString(value);
  for (const String& token : tokens.Tokens) {
    if (token.empty()) continue;
    // The value src\a.c ^/trunk gives two arguments, src/a.c and ^/trunk: local separators are
    // turned, URLs pass unchanged.
    commandLine.AddArgument({}, IsUrl(token) ? token : ReplaceAll(token, u"\\", u"/"), TQuoted::qtAutoDouble);
  }
}

String TCZSubversionBaseAction::GetExecutable() {
  const Ref<ICZSubversionOptions> options = SubversionOptions();
  const String location = options ? options->SubversionLocation : String();
  // The folder from the options wins over the search path. BeforeExecute may ask again for its
  // debug line, so this function has to bear repeated calls.
  if (!location.empty()) return Os::IncludeTrailingPathDelimiter(location) + GetCommand() + u".exe";
  // Only the search path: a program of that name in the work folder may have come with the repository.
  const String found = FindToolOnSearchPath(GetCommand());
  if (const String told =
          options && !found.empty() ? ToolTakenFromSearchPathOnce(found, *options, u"SubversionPath") : String();
      !told.empty())
    SendMessage(told);
  return found;
}

TStartFolder TCZSubversionBaseAction::GetStartingDir(StringView executable) {
  // A start folder that is still the current one gives way to that of the program. FWorkFolder
  // changes with it, since both must name the same place.
  if (FStartFolder.IsCurrent()) {
    FStartFolder = TStartFolder::OfProgram(executable);
    FWorkFolder = FStartFolder.Path();
  }
  return FStartFolder;
}

void TCZSubversionBaseAction::BeforeExecute(ICommandLineBuilder& commandLine) {
  Inherited::BeforeExecute(commandLine);
  // Without this, the lines of an earlier run would be counted again.
  StdOutLines.Clear();
  StdErrLines.Clear();
  if (FDebugLogging) {
    SendMessage(u"SVN Work Folder = " + FWorkFolder);
    SendMessage(u"SVN Command = " + GetExecutable() + u" " + MaskPasswords(commandLine.GetAsLogString()));
  }
  if (Switches.Flag(u"DryRun"))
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
    // Trimmed, because the counted beginnings are compared with the very start of a line.
    if (String trimmed = Trim(line); !trimmed.empty()) StdOutLines.Add(trimmed);
  }
}

void TCZSubversionBaseAction::OnStdErrData(IProcess& process, StringView data) {
  Inherited::OnStdErrData(process, data);
  StdErrLines.Add(data);
}

bool TCZSubversionBaseAction::InterpretResult(int exitCode) {
  const bool result = Inherited::InterpretResult(exitCode);
  // The count is told whatever the exit code, does not change the result, and stays silent at
  // zero.
  if (const int count = ProcessedFileCount(); count == 1) {
    SendMessage(u"1 file processed", Success);
  } else if (count > 1) {
    SendMessage(IntToStr(count) + u" files processed", Success);
  }
  return result;
}

void TCZSubversionBaseAction::OnSuccess(int) { SendMessage(u"Subversion " + CommandText() + u" successful", Success); }

void TCZSubversionBaseAction::OnFailure(int exitCode) {
  // With debug logging on, BeforeExecute has already shown the command, so the code is enough.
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
