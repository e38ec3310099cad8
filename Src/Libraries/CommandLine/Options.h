#pragma once

#include "Libraries/CommandLine/Parser.h"

namespace Norvik::CommandLine {

/// The commands and options of this program. A host registers them once, parses its arguments, and prints its usage
/// text from the same definitions. For one thread; command names ignore case.
class TOptionsRegistry {
 public:
  using TLineProc = std::function<void(StringView line)>;
  enum class TUsageLine { Omit, Print };

  struct TSettings {
    String NameValueSeparator{u":"};
    /// The column in which help texts begin.
    int DescriptionTab{35};
    int ConsoleWidth{GetConsoleWidth()};
  };
  static TSettings& Settings();
  /// The largest integer when standard output is no terminal.
  static int GetConsoleWidth();

  struct TCommandTexts {
    StringView Alias;
    StringView Description;
    StringView HelpText;
    StringView Usage;
    bool Visible{true};
  };
  /// Raises `EListError` when the name is taken.
  static Ref<ICommandDefinition> RegisterCommand(StringView name, const TCommandTexts& texts);
  /// Null when there is none.
  static Ref<ICommandDefinition> GetCommandByName(StringView name);
  /// It holds the global options.
  static Ref<ICommandDefinition> GetDefaultCommand();
  /// Removes all commands and options.
  static void Clear();

  /// The first form takes the process's own arguments.
  static TCommandLineParseResult Parse();
  static TCommandLineParseResult Parse(std::span<const String> arguments);

  /// The visible commands, in the order of their names.
  static void EnumerateCommands(const std::function<void(ICommandDefinition& command)>& proc);
  static void EnumerateCommands(const std::function<void(StringView name, StringView description)>& proc);
  /// Both raise for an unknown command.
  static void EmumerateCommandOptions(StringView commandName, const TOptionProc& proc);
  static void EmumerateCommandOptions(StringView commandName, const TOptionTextsProc& proc);

  // Usage.cpp

  /// The commands and the global options. A program that has commands always prints its usage line.
  static void PrintUsage(const TLineProc& print, TUsageLine usageLine = TUsageLine::Print);
  /// An empty name stands for the whole program.
  static void PrintUsage(StringView commandName, const TLineProc& print);
  static void PrintUsage(const ICommandDefinition& command, const TLineProc& print);

 private:
  static bool HasCommands();
  static String UnknownCommandText(StringView name) { return u"Unknown command : " + name; }
  static Ref<ICommandDefinition> RequireCommand(StringView name);
};

}  // namespace Norvik::CommandLine
