/*
 * Runs whatever svn subcommand the user types. The shared description publishes the common
 * properties and a callback adds the three of this class; GetCommandLine then replaces the base
 * class's version and puts together the command word, path, free parameters and login, in that
 * order.
 */
#include "PlugIns/Subversion/Actions/BaseAction.h"

namespace Norvik::SubversionPackage {
namespace {

/// The command word and the switches are the user's; only the path is the row's.
const TSVNActionRow GenericRow{
    u"TCZSubversionGeneric",
    u"action.svn.generic",
    u"Subversion Generic",
    TSVNCommand::svcAdd,
    {u"Path", u"SubVersionCommand", u"CommandLine", u"UserName", u"Password", u"Cookie", u"ReportSuccess"},
    {},
    {Written(TSVNField::Path, TIfBlank::Allow)},
    {},
    {}};

/// Any subcommand, with the user's own parameters; neither the tables nor the options' user take part.
class TCZSubversionGeneric final : public TCZSubversionBaseAction {
  CZ_CLASS(TCZSubversionGeneric, TCZSubversionBaseAction)
 public:
  TCZSubversionGeneric() : TCZSubversionBaseAction(GenericRow) {}

  String SubVersionCommand;
  String CommandLine;
  // Describe declares the same default. The two must agree, because a value equal to its default
  // need not be in the file and would load as this one.
  bool ReportSuccess{true};

 protected:
  // Without this, messages would name the row's svcAdd. The text is the user's, before expressions
  // are expanded.
  String CommandText() const override { return SubVersionCommand; }
  // The base class's checks are not run, so only the command word is demanded. An expression
  // passes here and can still fail to expand in GetCommandLine.
  bool Validate(ICZActionValidationError& error) override {
    if (!SubVersionCommand.empty()) return true;
    error.AddError(u"SubVersion Command", u"SubVersion command has not been set");
    return false;
  }
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  void OnSuccess(int) override {
    if (ReportSuccess) SendMessage(u"Subversion " + SubVersionCommand + u" successful.", Success);
  }
};

void TCZSubversionGeneric::Describe(TClassBuilder<TCZSubversionGeneric>& self) {
  using T = TCZSubversionGeneric;
  // The callback must answer true for the names it adds, or they would be looked up as switches
  // and trip the assert. False passes Path and the login on to the shared code.
  DescribeSubversionRows(self, GenericRow, [&](StringView name) {
    if (name == u"SubVersionCommand") {
      self.Property(name, &T::SubVersionCommand).Caption(u"Subversion Command");
    } else if (name == u"CommandLine") {
      self.Property(name, &T::CommandLine).Caption(u"Command line parameters");
    } else if (name == u"ReportSuccess") {
      self.Property(name, &T::ReportSuccess).Default(true).Caption();
    } else {
      return false;
    }
    return true;
  });
  // Must follow DescribeSubversionRows, which has set the help of svcAdd.
  self.Action({.HelpTopic = 3991, .QuickHelp = u"Plugins\\Subversion\\SVNGeneric.html"});
}

bool TCZSubversionGeneric::GetCommandLine(ICommandLineBuilder& commandLine) {
  const std::optional<String> command = TryExpandExpression(u"Subversion Command", SubVersionCommand);
  if (!command) return false;
  commandLine.AddArgument(*command, {}, TQuoted::qtNone);
  if (!AddTarget(commandLine, GenericRow.Targets.front())) return false;
  const std::optional<String> parameters =
      TryExpandExpression(u"Command line parameters", CommandLine, TIfBlank::Allow);
  if (!parameters) return false;
  // Added without quotes, so "-r 5" reaches svn as two arguments; a value with blanks needs the
  // user's own quotes.
  if (!parameters->empty()) commandLine.AddArgument(*parameters, {}, TQuoted::qtNone);
  // The login comes last, as the action's own, without the options' default user.
  static const TSwitch<TCZSubversionGeneric> Login[] = {
      {.Name = u"--password",
       .IsOn = always,
       .Value = [](const TCZSubversionGeneric& self) { return self.Switches.Text(u"Password"); },
       .Caption = {u"Password", TWrites::No},
       .Secret = TSecret::Yes},
      {.Name = u"--username",
       .IsOn = always,
       .Value = [](const TCZSubversionGeneric& self) { return self.Switches.Text(u"UserName"); },
       .Caption = {u"User Name", TWrites::No}},
  };
  // Login is static and shared by all instances, so its functions get the action as `self` instead
  // of capturing it.
  return AddSwitches(commandLine, *this, Login, SwitchExpander());
}

}  // namespace

const TClassInfo& GenericAction() { return TCZSubversionGeneric::Class(); }

}  // namespace Norvik::SubversionPackage
