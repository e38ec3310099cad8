#include <algorithm>

#include "Libraries/CommandLine/Options.h"
#include "Platform/Files/PathUtils.h"

namespace Norvik::CommandLine {
namespace {

using TLineProc = TOptionsRegistry::TLineProc;

constexpr int NarrowestText = 20;

String ProgramName() { return AnsiLowerCase(Os::ChangeFileExt(Os::ExtractFileName(Os::GetExecutableFileName()), {})); }

/// The lines of a help text that leaves `margin` columns free. A word that is too long stays whole.
std::vector<String> Wrap(StringView text, StringView breakAfter, int margin) {
  const auto& settings = TOptionsRegistry::Settings();
  const size_t width = std::max(settings.ConsoleWidth - settings.DescriptionTab - margin, NarrowestText);
  std::vector<String> lines;
  for (const String& paragraph : SplitLines(text)) {
    StringView rest = TrimmedView(paragraph);
    while (!rest.empty()) {
      size_t last = rest.size() <= width ? rest.size() : rest.find_last_of(breakAfter, width - 1);
      if (last == StringView::npos) last = rest.find_first_of(breakAfter);
      const size_t length = last < rest.size() ? last + 1 : rest.size();
      lines.push_back(Trim(rest.substr(0, length)));
      rest = TrimmedView(rest.substr(length));
    }
  }
  return lines;
}

/// Prints `lines` in the description column, the first one beside `head`.
void PrintEntry(String head, std::span<const String> lines, const TLineProc& print) {
  if (lines.empty()) print(head);
  for (const String& line : lines) {
    head.resize(std::max<int>(head.size(), TOptionsRegistry::Settings().DescriptionTab), u' ');
    print(std::exchange(head, {}) + line);
  }
}

void PrintOptions(const ICommandDefinition& command, const TLineProc& print) {
  command.EmumerateCommandOptions([&](const IOptionDefinition& option) {
    String head = option.IsUnnamed ? u" <" + option.ShortName + u">" : u" -" + option.LongName;
    if (!option.IsUnnamed && !option.ShortName.empty()) head += u"|-" + option.ShortName;
    if (option.HasValue) head += TOptionsRegistry::Settings().NameValueSeparator + u"<" + option.LongName + u">";
    head += option.Marked ? u" +" : u"  ";

    const std::vector<String> lines = Wrap(option.HelpText, u"\t ,-", 1);
    PrintEntry(head, lines, print);
    if (lines.size() > 1) print({});
  });
}

void PrintParagraph(StringView line, const TLineProc& print) {
  print({});
  print(line);
}

}  // namespace

void TOptionsRegistry::PrintUsage(const TLineProc& print, TUsageLine usageLine) {
  print({});
  if (HasCommands()) {
    print(u"Usage : " + ProgramName() + u" [command] [options]");
    PrintParagraph(u"Commands :", print);
    EnumerateCommands([&](StringView name, StringView description) {
      PrintEntry(u" " + name, Wrap(description, u" -\t", 2), print);
      print({});
    });
  } else if (usageLine == TUsageLine::Print) {
    PrintParagraph(u"Usage : " + ProgramName() + u" [options]", print);
  }
  PrintUsage(*GetDefaultCommand(), print);
}

void TOptionsRegistry::PrintUsage(StringView commandName, const TLineProc& print) {
  if (commandName.empty()) {
    PrintUsage(print);
  } else if (const Ref<ICommandDefinition> command = GetCommandByName(commandName)) {
    PrintUsage(*command, print);
  } else {
    print(UnknownCommandText(commandName));
  }
}

void TOptionsRegistry::PrintUsage(const ICommandDefinition& command, const TLineProc& print) {
  if (!command.GetIsDefault()) {
    print(u"Usage: " + ProgramName() + u" " + command.Usage);
    PrintParagraph(command.Description, print);
    if (!command.HelpText.empty()) PrintParagraph(command.HelpText, print);
  }
  PrintParagraph(u"Options:", print);
  PrintOptions(command, print);
  if (!command.GetIsDefault()) PrintOptions(*GetDefaultCommand(), print);

  if (!command.Examples.empty()) PrintParagraph(u"Examples :", print);
  for (const String& example : command.Examples) PrintParagraph(u"  " + ProgramName() + u" " + example, print);
}

}  // namespace Norvik::CommandLine
