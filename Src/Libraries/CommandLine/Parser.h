#pragma once

#include "Libraries/CommandLine/CommandDef.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::CommandLine {

enum class TParseProblem { Argument, ParameterFileMissing, ParameterFileError };

/// How many parameter files one parse reads at most, counting a file again each time it is named, so that files which
/// name the next one twice end at once.
inline constexpr size_t MaxParameterFiles = 1000;

/// What a parse found. Every problem is a message here; none is raised.
struct TCommandLineParseResult {
  struct TError {
    TParseProblem Problem;
    String Message;
  };

  /// In the order in which they were found.
  std::vector<TError> Errors;
  /// Null unless one was named.
  Ref<ICommandDefinition> Command;

  bool GetHasErrors() const { return !Errors.empty(); }
  /// One message a line.
  String GetErrorText() const;
  String GetCommandName() const { return Command ? Command->Name : String(); }
};

/// Hands each value to its option in `TOptionsRegistry`, then checks that the required ones were given.
///
/// A named option begins with "--", "-" or "@". It may begin with "/" too, but what is no registered name there is a
/// path. With a blank for `nameValueSeparator`, the value is the next argument. A parameter file may name others, but
/// not one that is open; beyond `MaxParameterFiles` no further file is read.
TCommandLineParseResult ParseCommandLine(std::span<const String> arguments, StringView nameValueSeparator);

}  // namespace Norvik::CommandLine
