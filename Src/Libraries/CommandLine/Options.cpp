/*
 * Holds the commands of the program, its default command and the settings of the parser, all
 * shared by the whole process. Named commands are in a sorted map, while the default command
 * stands apart from it, so that lookups and listings of commands do not meet it. Parse hands the
 * words and the separator from the settings to ParseCommandLine.
 */
#include "Libraries/CommandLine/Options.h"

#include <limits>

#include "Platform/Os/Console.h"
#include "Platform/Rtl/Exception.h"

namespace Norvik::CommandLine {
namespace {

// Made at the first call, so that static initializers in other files can already register
// commands.
TSortedTextMap<Ref<ICommandDefinition>>& Commands() {
  static TSortedTextMap<Ref<ICommandDefinition>> commands;
  return commands;
}

}  // namespace

TOptionsRegistry::TSettings& TOptionsRegistry::Settings() {
  static TSettings settings;
  return settings;
}

// Where no width is found, the largest int stands for a line without a limit.
int TOptionsRegistry::GetConsoleWidth() { return Os::FindConsoleWidth().value_or(std::numeric_limits<int>::max()); }

Ref<ICommandDefinition> TOptionsRegistry::RegisterCommand(StringView name, const TCommandTexts& texts) {
  const Ref<ICommandDefinition> command = New<TCommandDefinition>(name);
  command->Alias = texts.Alias;
  command->Description = texts.Description;
  command->HelpText = texts.HelpText;
  command->Usage = texts.Usage;
  command->Visible = texts.Visible;
  // On a duplicate, emplace keeps the command that was there, and the new one is dropped with the
  // exception.
  if (!Commands().emplace(name, command).second) throw EListError(u"Duplicates not allowed");
  return command;
}

Ref<ICommandDefinition> TOptionsRegistry::GetCommandByName(StringView name) {
  const auto* command = FindValue(Commands(), name);
  return command ? *command : nullptr;
}

Ref<ICommandDefinition> TOptionsRegistry::RequireCommand(StringView name) {
  Ref<ICommandDefinition> command = GetCommandByName(name);
  if (!command) throw Exception(UnknownCommandText(name));
  return command;
}

Ref<ICommandDefinition> TOptionsRegistry::GetDefaultCommand() {
  static const Ref<ICommandDefinition> command = New<TCommandDefinition>();
  return command;
}

bool TOptionsRegistry::HasCommands() { return !Commands().empty(); }

void TOptionsRegistry::Clear() {
  // The default command is emptied and not replaced, so references to it stay valid. The settings
  // are left alone.
  GetDefaultCommand()->Clear();
  Commands().clear();
}

TCommandLineParseResult TOptionsRegistry::Parse() { return Parse(Os::GetProcessArguments()); }

TCommandLineParseResult TOptionsRegistry::Parse(std::span<const String> arguments) {
  return ParseCommandLine(arguments, Settings().NameValueSeparator);
}

void TOptionsRegistry::EnumerateCommands(const std::function<void(ICommandDefinition&)>& proc) {
  for (const auto& [name, command] : Commands()) {
    // Hidden commands are left out of listings only; GetCommandByName still finds them.
    if (command->Visible) proc(*command);
  }
}

void TOptionsRegistry::EnumerateCommands(const std::function<void(StringView, StringView)>& proc) {
  EnumerateCommands([&](ICommandDefinition& command) { proc(command.Name, command.Description); });
}

void TOptionsRegistry::EmumerateCommandOptions(StringView commandName, const TOptionProc& proc) {
  RequireCommand(commandName)->EmumerateCommandOptions(proc);
}

void TOptionsRegistry::EmumerateCommandOptions(StringView commandName, const TOptionTextsProc& proc) {
  RequireCommand(commandName)->EmumerateCommandOptions(proc);
}

}  // namespace Norvik::CommandLine
