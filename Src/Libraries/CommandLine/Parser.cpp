#include "Libraries/CommandLine/Parser.h"

#include <algorithm>

#include "Libraries/CommandLine/Options.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::CommandLine {
namespace {

StringView WithoutQuotes(StringView value) {
  const auto isQuote = [](char16_t c) { return c == u'"' || c == u'\''; };
  const bool isQuoted = value.size() >= 2 && isQuote(value.front()) && isQuote(value.back());
  return isQuoted ? value.substr(1, value.size() - 2) : value;
}

Ref<IOptionDefinition> FindOption(const ICommandDefinition& command, StringView name) {
  const Ref<IOptionDefinition> own = command.TryGetOption(name);
  return own ? own : TOptionsRegistry::GetDefaultCommand()->TryGetOption(name);
}

class TCommandLineParser {
 public:
  explicit TCommandLineParser(StringView separator) : FSeparator(separator) {}

  TCommandLineParseResult Parse(std::span<const String> arguments) && {
    ParseArguments(arguments);
    const Ref<ICommandDefinition> global = TOptionsRegistry::GetDefaultCommand();
    RequireOptions(*global);
    RequireParameters(*global);
    if (FResult.Command) {
      RequireParameters(*FResult.Command);
      RequireOptions(*FResult.Command);
    }
    return std::move(FResult);
  }

 private:
  struct TNamedArgument {
    StringView Name;
    StringView Value;
  };

  void ParseArguments(std::span<const String> arguments) {
    Ref<ICommandDefinition> command = TOptionsRegistry::GetDefaultCommand();
    for (size_t i = 0; i < arguments.size(); ++i) {
      const StringView text = arguments[i];
      if (text.empty()) continue;
      std::optional<TNamedArgument> named = AsNamed(*command, text);
      if (!named) {
        TakeWord(command, text);
        continue;
      }
      if (ValueIsNextArgument() && i + 1 < arguments.size() && !AsNamed(*command, arguments[i + 1])) {
        named->Value = arguments[++i];
      }
      if (const Ref<IOptionDefinition> option = FindOption(*command, named->Name)) {
        Apply(*option, *named);
      } else {
        AddError(u"Unknown command line option : " + text);
      }
    }
  }

  bool ValueIsNextArgument() const { return FSeparator == u" "; }

  std::optional<TNamedArgument> AsNamed(const ICommandDefinition& command, StringView text) const {
    if (text.find_first_of(u"-/@") != 0) return std::nullopt;
    const StringView body = text.substr(text.starts_with(u"--") ? 2 : 1);
    const size_t split = ValueIsNextArgument() ? StringView::npos : body.find(FSeparator);
    TNamedArgument named{.Name = body.substr(0, split)};
    if (split != StringView::npos) named.Value = WithoutQuotes(body.substr(split + FSeparator.size()));
    if (text.front() == u'/' && !FindOption(command, named.Name)) return std::nullopt;
    return named;
  }

  /// A word selects a command, or else fills the next positional option.
  void TakeWord(Ref<ICommandDefinition>& command, StringView word) {
    const Ref<ICommandDefinition> named = command->GetIsDefault() ? TOptionsRegistry::GetCommandByName(word) : nullptr;
    if (named) {
      FResult.Command = command = named;
      FUnnamedIndex = 0;
    } else if (FUnnamedIndex < command->GetUnNamedOptions().size()) {
      IOptionDefinition& option = *command->GetUnNamedOptions()[FUnnamedIndex++];
      Apply(option, {option.ShortName, word});
    } else {
      AddError(u"Unknown option : " + word);
    }
  }

  void Apply(IOptionDefinition& option, const TNamedArgument& argument) {
    const auto& [name, value] = argument;
    if (option.HasValue && value.empty()) {
      AddError(u"Option [" + name + u"] expected a following " + FSeparator + u"<value> but none was found");
    } else if (option.IsOptionFile) {
      ParseFile(option.HasValue || option.IsUnnamed ? value : name);
    } else {
      try {
        option.Invoke(value);
      } catch (const std::exception& error) {
        AddError(u"Error setting option : " + name + u" to " + value + u" : " + ExceptionMessage(error));
      }
    }
  }

  void ParseFile(StringView fileName) {
    if (!Os::FileExists(fileName)) {
      AddError(u"Parameter File [" + fileName + u"] does not exist", TParseProblem::ParameterFileMissing);
      return;
    }
    if (FFilesRead >= MaxParameterFiles) {
      if (FFilesRead++ > MaxParameterFiles) return;
      return AddError(Format(u"Parameter File [%s] is not read: a command line reads at most %d parameter files",
                             fileName, MaxParameterFiles),
                      TParseProblem::ParameterFileError);
    }
    ++FFilesRead;
    try {
      String path = Os::CanonicalPath(fileName);
      if (std::ranges::count(FOpenFiles, path) > 0) throw Exception(u"recursive parameter file");
      FOpenFiles.push_back(std::move(path));
      const Finally close([this] { FOpenFiles.pop_back(); });
      // Such as the pipe of a shell's process substitution, which the user hands over on purpose. Only the lines stay
      // while the files that they name are read.
      const std::vector<String> lines =
          SplitLines(Os::TFileReader::Decode(
                         Os::ReadFileBytes(fileName, Os::ReadBounds::ParameterFile, Os::TOpenMode::ReadAnyKind))
                         .Text);
      ParseArguments(lines);
    } catch (const std::exception& error) {
      AddError(u"Error parsing Parameter File [" + fileName + u"] : " + ExceptionMessage(error),
               TParseProblem::ParameterFileError);
    }
  }

  static bool IsMissing(const Ref<IOptionDefinition>& option) { return option->Required && !option->WasFound(); }

  void RequireOptions(const ICommandDefinition& command) {
    for (const auto& option : command.GetRegisteredOptions()) {
      if (IsMissing(option)) AddError(u"Required option [" + option->LongName + u"] was not specified");
    }
  }

  void RequireParameters(const ICommandDefinition& command) {
    const TOptionList& parameters = command.GetUnNamedOptions();
    const auto first = std::ranges::find_if(parameters, IsMissing);
    if (first != parameters.end()) AddError(u"Required parameter <" + (*first)->ShortName + u"> was not specified");
  }

  void AddError(String message, TParseProblem problem = TParseProblem::Argument) {
    FResult.Errors.push_back({problem, std::move(message)});
  }

  const StringView FSeparator;
  size_t FUnnamedIndex{0};
  std::vector<String> FOpenFiles;
  /// With those that were refused: beyond the bound only the first is reported.
  size_t FFilesRead{0};
  TCommandLineParseResult FResult;
};

}  // namespace

String TCommandLineParseResult::GetErrorText() const {
  String text;
  for (const TError& error : Errors) text += error.Message + LineBreak;
  return text;
}

TCommandLineParseResult ParseCommandLine(std::span<const String> arguments, StringView nameValueSeparator) {
  return TCommandLineParser(nameValueSeparator).Parse(arguments);
}

}  // namespace Norvik::CommandLine
