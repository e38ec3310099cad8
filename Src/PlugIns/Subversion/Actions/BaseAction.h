#pragma once

#include "Core/Actions/ExecuteBaseAction.h"
#include "Platform/Crypto/PassPhrase.h"
#include "PlugIns/Subversion/Actions/ActionRow.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"

namespace Norvik::SubversionPackage {

/// One run of svn, in the action's work folder: the subcommand of its row, the switches that the subcommand takes,
/// then the targets. Passwords never reach the log, and the output lines are kept for counting.
class TCZSubversionBaseAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZSubversionBaseAction, TCZExecuteAbstractAction)
 public:
  explicit TCZSubversionBaseAction(const TSVNActionRow& row);

  const TSVNActionRow& Row;
  TSwitchValues Switches;
  String WorkFolder;
  String ExtraCommandLineArgs;
  bool UseAbsolutePaths{false};
  String Path;
  String Source;
  String Destination;
  bool OverrideRepository{false};
  /// ServerSideCopy of Copy and ServerSideDir of MkDir: the action needs no work folder.
  bool ServerSide{false};

  /// The trimmed output lines of the last run that are not empty, and the text of its standard error.
  TStringList StdOutLines;
  TStringList StdErrLines;

  /// With every password that follows "--password" hidden.
  static String MaskPasswords(StringView commandLine);

 protected:
  virtual String GetCommand() const { return u"svn"; }
  virtual int ProcessedFileCount() const;
  /// The subcommand's word, as the outcome's messages name it.
  virtual String CommandText() const { return String(CommandRow(Row.Command).Text); }

  /// Adds a target as its rule says. False when it does not expand, or the guard refused a path that svn writes.
  bool AddTarget(ICommandLineBuilder& commandLine, const TTargetRule& rule);
  /// Each of the blank-separated parts of a value, which may be in double quotes, is an argument.
  void AddMultiple(ICommandLineBuilder& commandLine, StringView value);
  /// A path that svn writes, which the guard judged: only such a path reaches svn as a written target.
  static void AddWrittenTarget(ICommandLineBuilder& commandLine, const Os::TGuardedPath& path);
  /// The subcommand, its switches and ExtraCommandLineArgs.
  bool AddSubcommandAndSwitches(ICommandLineBuilder& commandLine);
  /// The targets of the row, up to the first that fails.
  bool AddRowTargets(ICommandLineBuilder& commandLine);

  const String& ExpandedWorkFolder() const { return FWorkFolder; }
  bool IsDebugLogging() const { return FDebugLogging; }

  bool Validate(ICZActionValidationError& error) override;
  bool BeforeGetCommandLine() override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;
  void BeforeExecute(ICommandLineBuilder& commandLine) override;
  TStringList FixedEnvironment() const override;
  String GetParametersStrToLog(ICommandLineBuilder& commandLine) override {
    return MaskPasswords(commandLine.GetAsLogString());
  }
  void OnStdOutData(IProcess& process, StringView data) override;
  void OnStdErrData(IProcess& process, StringView data) override;
  bool InterpretResult(int exitCode) override;
  void OnSuccess(int exitCode) override;
  void OnFailure(int exitCode) override;
  void OnExeNotFound(StringView executable) override;

 private:
  String& FieldOf(TSVNField field);
  /// Each blank-separated part of what the user wrote, expanded and judged on its own, as one argument.
  bool AddWrittenTargets(ICommandLineBuilder& commandLine, const TTargetRule& rule);

  /// The work folder as svn gets it, and the same judged as the folder that it starts in.
  String FWorkFolder;
  TStartFolder FStartFolder;
  bool FDebugLogging{false};
};

/// The switch that a property of this name holds; Revert's Recursive is Recurse.
const TSVNSwitch* SwitchOfProperty(StringView name);

/// Describes an action from its row. `own` describes a property that the class itself adds, and answers whether the
/// name was one of those.
template <class T>
void DescribeSubversionRows(TClassBuilder<T>& self, const TSVNActionRow& row,
                            const std::function<bool(StringView name)>& own = {}) {
  using B = TCZSubversionBaseAction;
  const TSVNCommandRow& command = CommandRow(row.Command);
  self.StoredAs(row.StoredName)
      .Action({.Name = row.Name, .HelpTopic = command.HelpTopicID, .QuickHelp = command.HelpFileName});
  self.Section(u"Subversion");
  for (const StringView name : row.Published) {
    if (own && own(name)) continue;
    if (name == u"Path") {
      self.Property(name, &B::Path).Caption().Help(u"Starting folder for action (relative to WorkFolder)");
    } else if (name == u"Source") {
      self.Property(name, &B::Source).Caption().Help(u"URL or path to be used as the source for the action");
    } else if (name == u"Destination") {
      self.Property(name, &B::Destination).Caption().Help(u"URL or path to be used as the destination for the action");
    } else if (name == u"OverrideRepository") {
      self.Property(name, &B::OverrideRepository).Default(false).Hidden();
    } else if (name == u"ServerSideCopy" || name == u"ServerSideDir") {
      self.Property(name, &B::ServerSide).Default(false).Caption();
    } else if (name == u"Password") {
      self.Property(name, [](B& action) -> String& { return action.Switches.Text(u"Password"); })
          .NotStored()
          .Caption()
          .Help(SwitchHelp(u"Password"))
          .With(TMaskedInLog{});
    } else if (name == u"Cookie") {
      self.Property(name, [](B& action) -> String& { return action.Switches.Text(u"Password"); })
          .Hidden()
          .Encrypted(Crypto::TPassPhrase::ActionSecret);
    } else {
      const TSVNSwitch* row = SwitchOfProperty(name);
      Assert(row != nullptr, u"no switch has this property");
      const StringView held = row->Caption.Text;
      // Flags declare no default, so files hold each: a new action may take its value from the options.
      if (IsFlag(*row)) {
        self.Property(name, [held](B& action) -> bool& { return action.Switches.Flag(held); })
            .Caption()
            .Help(SwitchHelp(held));
      } else {
        self.Property(name, [held](B& action) -> String& { return action.Switches.Text(held); })
            .Caption()
            .Help(SwitchHelp(held));
      }
    }
  }
}

}  // namespace Norvik::SubversionPackage
