/*
 * Turns the words of the command line into a `TArguments`. One table pairs each named option with
 * the function that stores its value, and both the parser's registration and the help text are
 * made from it, so a new row reaches both. `ParseArguments` registers callbacks that write into
 * its result, parses, clears the registry, and only then looks at the errors.
 */
#include "Hosts/Console/Arguments.h"

#include <algorithm>

#include "Hosts/Console/Failure.h"
#include "Libraries/CommandLine/Options.h"
#include "Platform/Files/Path.h"

namespace Norvik::Console {
namespace {

using namespace CommandLine;
using Core::TExportFormat;
using Core::TProjectLogMode;

// Answers the value paired with `word`, or raises an error that lists the names: for an unknown
// log mode, "expected one of project, config, temp".
template <class Value>
Value Choose(StringView word, std::initializer_list<std::pair<StringView, Value>> choices) {
  std::vector<String> names;
  for (const auto& [name, value] : choices) {
    if (SameText(word, name)) return value;
    names.emplace_back(name);
  }
  throw EArgumentException(u"expected one of " + Join(names, u", "));
}

void TakeLogMode(TArguments& arguments, StringView mode) {
  using enum TProjectLogMode;
  arguments.LogMode = Choose<TProjectLogMode>(mode, {{u"project", Load}, {u"config", UseConfig}, {u"temp", UseTemp}});
}

void TakeExport(TArguments& arguments, StringView file) {
  using enum TExportFormat;
  arguments.ExportFile = file;
  // The extension is matched with its dot: "log.htm" and "log.html" both give efHTML, while "log"
  // is refused.
  arguments.ExportFormat = Choose<TExportFormat>(
      Os::ExtractFileExt(file), {{u".txt", efText}, {u".xml", efXML}, {u".html", efHTML}, {u".htm", efHTML}});
}

void TakeTimeout(TArguments& arguments, StringView minutes) {
  arguments.TimeoutMinutes = TryStrToInt(minutes);
  // Text that is no number leaves no value, which counts as -1 here, so "abc" and "-5" fail the
  // same check; "0" passes.
  if (arguments.TimeoutMinutes.value_or(-1) < 0) throw EArgumentException(u"expected whole minutes, from 0 up");
}

// The member is a template argument, so each instance is a plain function whose address fits
// `TOption::Take`. A later value replaces an earlier one, where `Add` keeps both.
template <auto Member>
void Set(TArguments& arguments, StringView value) {
  arguments.*Member = value;
}

template <auto Member>
void Add(TArguments& arguments, StringView value) {
  (arguments.*Member).emplace_back(value);
}

template <auto Member>
void Switch(TArguments& arguments, StringView value) {
  arguments.*Member = StringToBoolean(value);
}

struct TOption {
  StringView Name;
  /// Empty for a switch.
  StringView ValueName;
  /// Null for the file of arguments, which the parser reads itself.
  void (*Take)(TArguments&, StringView value);
  StringView Help;
};

constexpr TOption Options[] = {
    {u"target", u"NAME", Add<&TArguments::Targets>, u"run this target in place of \"Default\"; may be repeated"},
    {u"var", u"NAME=VALUE", Add<&TArguments::Variables>, u"set a variable that the project defines; may be repeated"},
    {u"log", u"MODE", TakeLogMode, u"project (the default), config or temp: which log archive records the build"},
    {u"export", u"FILE", TakeExport, u"export this build's log as text, XML or HTML, by the file's extension"},
    {u"context", u"FILE", Set<&TArguments::ContextFile>, u"the CI server's context file"},
    {u"triggers", u"FILE", Set<&TArguments::TriggersFile>, u"the list of files that triggered the build"},
    {u"timeout", u"MINUTES", TakeTimeout, u"end the build after this long"},
    {u"file", u"FILE", nullptr, u"more arguments, one a line"},
    {u"quiet", {}, Switch<&TArguments::Quiet>, u"print only warnings, errors and the summary"},
    {u"help", {}, Switch<&TArguments::Help>, u"print this text"},
    {u"version", {}, Switch<&TArguments::Version>, u"print the version"},
};

void RegisterOptions(ICommandDefinition& command, TArguments& arguments) {
  for (const TOption& row : Options) {
    const Ref<IOptionDefinition> option = command.RegisterOption<String>(
        row.Name, {}, row.Help, [&](const String& value) { row.Take(arguments, value); });
    option->HasValue = !row.ValueName.empty();
    // A null `Take` is what marks the option file. The callback above calls `Take` without a
    // check, so it must not run for that row.
    option->IsOptionFile = !row.Take;
  }
  command.RegisterUnNamedOption<String>(u"project", {}, [&](const String& file) { arguments.Project = file; })
      ->Required = true;
}

TReturnCode CodeOf(TParseProblem problem) {
  switch (problem) {
    case TParseProblem::ParameterFileMissing: return TReturnCode::ParamFileMissing;
    case TParseProblem::ParameterFileError: return TReturnCode::ParamFileError;
    default: return TReturnCode::InvalidArgs;
  }
}

}  // namespace

TArguments ParseArguments(std::span<const String> words) {
  TArguments arguments;
  TOptionsRegistry::Settings().NameValueSeparator = u"=";
  RegisterOptions(*TOptionsRegistry::GetDefaultCommand(), arguments);
  const TCommandLineParseResult result = TOptionsRegistry::Parse(words);
  // The callbacks refer to the local `arguments`, so they must be gone before this function
  // returns.
  TOptionsRegistry::Clear();

  if (!result.GetHasErrors() || arguments.Help || arguments.Version) return arguments;
  // Later errors tend to follow from the first, and may repeat a value that was meant for a password.
  const auto& [problem, message] = result.Errors.front();
  throw EStepFailure(CodeOf(problem), message + u" (see czcmd --help)");
}

String HelpText() {
  constexpr size_t HelpColumn = 22;
  String text = u"czcmd [options] <project>\n";
  for (const TOption& option : Options) {
    String head = u"  --" + option.Name + (option.ValueName.empty() ? u"" : u"=") + option.ValueName;
    // Pads each head to one width, so that the help texts line up: "  --quiet" has 9 characters
    // and gets 13 blanks. A head longer than the column would be cut; the longest, "
    // --timeout=MINUTES", has 19.
    head.resize(HelpColumn, u' ');
    text += head + option.Help + u"\n";
  }
  return text;
}

}  // namespace Norvik::Console
