#pragma once

#include "Core/Actions/ExecuteBaseAction.h"
#include "Platform/Crypto/PassPhrase.h"
#include "PlugIns/Subversion/Actions/ActionRows.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"

namespace Norvik::SubversionPackage {

/// One run of svn, in the action's work folder: the subcommand of its row, the switches that the subcommand takes,
/// then the targets. Passwords never reach the log, and the output lines are kept for counting.
class TCZSubversionBaseAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZSubversionBaseAction, TCZExecuteAbstractAction)
 public:
  explicit TCZSubversionBaseAction(const TSvnActionRow& row);

  const TSvnActionRow& Row;
  TOptions Options;
  String WorkFolder;
  String ExtraCommandLineArgs;
  bool UseAbsolutePaths = false;
  String Path;
  String Source;
  String Destination;
  bool OverrideRepository = false;
  /// ServerSideCopy of Copy and ServerSideDir of MkDir: the action needs no work folder.
  bool ServerSide = false;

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

  // These add a target; `Fail` makes it required. False when it does not expand.
  bool AddTarget(ICommandLineBuilder& commandLine, TSvnField field, TIfBlank ifBlank);
  bool AddPath(ICommandLineBuilder& commandLine, TIfBlank ifBlank) {
    return AddTarget(commandLine, TSvnField::Path, ifBlank);
  }
  /// Each of the blank-separated parts of a value, which may be in double quotes, is an argument.
  void AddMultiple(ICommandLineBuilder& commandLine, StringView value);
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
  String GetStartingDir(StringView executable) override;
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
  String& FieldOf(TSvnField field);
  bool AddSwitch(ICommandLineBuilder& commandLine, TSVNOption option);

  String FWorkFolder;
  bool FDebugLogging = false;
};

/// The switch of the row whose property has this name; Revert's Recursive is Recurse.
std::optional<TSVNOption> SwitchOfProperty(StringView name);

/// Describes an action from its row. `own` describes a property that the class itself adds, and answers whether the
/// name was one of those.
template <class T>
void DescribeSubversionRows(TClassBuilder<T>& self, const TSvnActionRow& row,
                            const std::function<bool(StringView name)>& own = {}) {
  using B = TCZSubversionBaseAction;
  const TSVNCommandProperties& command = CommandRow(row.Command);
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
      self.Property(name, [](B& action) -> String& { return action.Options.Argument(TSVNOption::svoPassword); })
          .NotStored()
          .Caption()
          .Help(SwitchHelp(TSVNOption::svoPassword))
          .With(TMaskedInLog{});
    } else if (name == u"Cookie") {
      self.Property(name, [](B& action) -> String& { return action.Options.Argument(TSVNOption::svoPassword); })
          .Hidden()
          .Encrypted(Crypto::TPassPhrase::ActionSecret);
    } else {
      const std::optional<TSVNOption> option = SwitchOfProperty(name);
      Assert(option.has_value(), u"no switch has this property");
      // Flags declare no default, so files hold each: a new action may take its value from the options.
      if (SwitchRow(*option).Kind == TSVNOptionKind::svkFlag) {
        self.Property(name, [o = *option](B& action) -> bool& { return action.Options.Flag(o); })
            .Caption()
            .Help(SwitchHelp(*option));
      } else {
        self.Property(name, [o = *option](B& action) -> String& { return action.Options.Argument(o); })
            .Caption()
            .Help(SwitchHelp(*option));
      }
    }
  }
}

}  // namespace Norvik::SubversionPackage
