#include <map>
#include <mutex>

#include "Core/Actions/Destination.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/String.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// The usage text of each tool that was asked, kept while its file stays the same.
class TUsageTexts {
 public:
  /// Runs the tool without arguments the first time, and whenever its file has changed since.
  String Of(const String& tool, const Os::TEvent& abort) {
    const TVersion version = VersionOf(tool);
    const std::scoped_lock lock(FLock);
    if (const auto known = FTexts.find(tool); known != FTexts.end() && known->second.first == version)
      return known->second.second;
    TStringList output;
    if (Os::RunProcess(tool, {}, {.Output = &output, .AbortEvent = &abort}) == Os::ProcessTerminatedCode) return {};
    return FTexts.insert_or_assign(tool, std::pair(version, output.GetText())).first->second.second;
  }

 private:
  /// What changes when the file is replaced or rewritten; its reading does not count.
  using TVersion = std::optional<std::tuple<uint64_t, uint64_t, int64_t, Os::TFileTime>>;
  static TVersion VersionOf(StringView tool) {
    const std::optional<Os::TFileStatus> status = Os::FindFileStatus(tool);
    if (!status) return std::nullopt;
    return std::tuple(status->Device, status->Inode, status->Size, status->Modified);
  }

  std::mutex FLock;
  std::map<String, std::pair<TVersion, String>> FTexts;
};

TUsageTexts& UsageTexts() {
  static auto& texts = *new TUsageTexts;
  return texts;
}

/// A switch that not every tool of the name takes, and the option that passes it. A tool that does not know it may
/// take it for a file: Mono's, given "/str:" or "/r:" with a folder in it, then takes the input for the output, and
/// deletes it when it finds no such file.
struct TOptionalSwitch {
  StringView Switch;
  StringView Option;
};
constexpr TOptionalSwitch OptionalSwitches[] = {
    {u"/str:", u"Create a strongly-typed resource class file"},
    {u"/publicClass", u"Public Class"},
    {u"/r:", u"Type assembly"},
};

/// Compiles resource sources into ".resources" files, and can write a strongly typed class for one of them.
class TCZResGenAction final : public TCZDotNetAction {
  CZ_CLASS(TCZResGenAction, TCZDotNetAction)
 public:
  TStringList InputFiles;
  /// Only with one input file.
  String OutputFile;
  /// Stored only.
  String TypeFile;
  bool CreateClassFile{false};
  /// "C#" or "VisualBasic".
  String ClassLanguage;
  bool IsPublicClass{false};
  String Namespace;
  String StrongClassName;
  String ClassFileName;
  String TypeAssemblyFileName;
  String WorkingDirectory;

  String GetFormattedDescription() const override {
    if (InputFiles.Count() > 1) return Format(u"%s [ Input Files: %d ]", GetActionName(), InputFiles.Count());
    if (InputFiles.Count() == 1) return Format(u"%s [ %s ]", GetActionName(), InputFiles[0]);
    return GetActionName();
  }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttSDK; }
  String GetDotNetTool() const override { return u"resgen.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  /// The tool writes the output of a relative input there, so it is judged as a destination, and a refusal raises.
  TStartFolder GetStartingDir(StringView) override { return Os::GuardHandedFolder(WorkingFolder()); }

 private:
  /// The folder that the tool starts in, after which it takes a relative path, so that what it writes by one is judged
  /// there (`TryExpandDestinationIn`).
  Os::TWrittenPath WorkingFolder() const { return ExpandPath(WorkingDirectory, TTrim::Blanks, TExpandErrors::Ignore); }
  bool AddArguments(ICommandLineBuilder& commandLine, std::vector<Os::TGuardedPath>& written);
  bool AddClassSwitch(ICommandLineBuilder& commandLine, std::vector<Os::TGuardedPath>& written);
  /// The file that the run would start; nothing where the tool or its folder cannot be had.
  std::optional<String> ToolThatRuns() {
    try {
      const String executable = GetExecutable();
      return FindProgramFile(executable, GetStartingDir(executable));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  /// Whether the tool that will run takes every switch from `first` on that an option passes.
  bool ToolTakesSwitches(const ICommandLineBuilder& commandLine, int first);
  /// An input whose compiled file the tool writes beside it, as no output is named: judged as that destination.
  std::optional<String> DerivingInput(StringView line) {
    // trims: the quotes around the input, which the tool does not see, must not hide its lead.
    const std::optional<Os::TGuardedPath> input = TryExpandDerivingInput(
        *this, u"InputFiles", StripQuotes(Trim(line)), u".resources", TIfBlank::Fail, WorkingFolder());
    return input ? std::optional(input->Path()) : std::nullopt;
  }
  bool MakeFolderOf(const Os::TGuardedPath& file);
  /// The tools before v2.0 take one input.
  bool TakesSeveralInputs() const { return GetSDKVersion() != u"v1.0" && GetSDKVersion() != u"v1.1"; }
};

using T = TCZResGenAction;

void TCZResGenAction::Describe(TClassBuilder<TCZResGenAction>& self) {
  self.StoredAs(u"action.resgen.run")
      .Action({.Name = u"Resource Compiler [ResGen]", .HelpTopic = 2890, .QuickHelp = u"Plugins\\DotNetResGen.html"});
  CZ_PROPERTIES(self, InputFiles);
  CZ_PROPERTY(self, OutputFile).Writes();
  CZ_PROPERTIES(self, TypeFile, CreateClassFile, ClassLanguage, IsPublicClass, Namespace, StrongClassName);
  CZ_PROPERTY(self, ClassFileName).Writes();
  CZ_PROPERTIES(self, TypeAssemblyFileName, WorkingDirectory);
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.InputFiles.IsEmpty(); }, u"Input files",
     u"The input file(s) need to be specified"},
    {[](const T& self) { return self.CreateClassFile && self.InputFiles.Count() > 1; }, u"Input Files",
     u"Creating Strongly-Typed Class Files is only allowed with a single input file"},
};

bool TCZResGenAction::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

/// The tool does not make the folder of a file that it writes, and says only that it "Could not find a part of the
/// path". A relative path that is left is one below the current folder, as the tool starts there.
bool TCZResGenAction::MakeFolderOf(const Os::TGuardedPath& file) {
  const Os::TGuardedPath folder = file.Beside({});
  if (folder.Path().empty()) return true;
  try {
    Os::ForceDirectories(folder);
  } catch (const Os::EOSError& error) {
    return Fail(Format(u"Failed to create directory \"%s\": %s", Os::ExcludeTrailingPathDelimiter(folder.Path()),
                       error.Message()));
  }
  return true;
}

bool TCZResGenAction::ToolTakesSwitches(const ICommandLineBuilder& commandLine, int first) {
  std::optional<String> usage;
  for (int i = first; i < commandLine.GetCount(); ++i) {
    const Ref<IArgument> argument = commandLine.GetArgument(i);
    for (const TOptionalSwitch& row : OptionalSwitches) {
      if (!StartsWithText(argument->Name, row.Switch) && !StartsWithText(StripQuotes(argument->Value), row.Switch))
        continue;
      const std::optional<String> tool = ToolThatRuns();
      // A tool that is not there, or a folder that is refused, is reported when the tool would start.
      if (!tool) return true;
      if (!usage) usage = UsageTexts().Of(*tool, GetExecuteEvent());
      if (!ContainsText(*usage, row.Switch)) {
        return Fail(
            Format(u"The option \"%s\" passes %s, which the tool found, %s, does not offer; nothing was started",
                   row.Option, row.Switch, *tool));
      }
    }
  }
  return true;
}

bool TCZResGenAction::AddClassSwitch(ICommandLineBuilder& commandLine, std::vector<Os::TGuardedPath>& written) {
  // Empty places between the parts stay, so that each part keeps its position.
  std::vector<String> parts{ClassLanguage};
  for (const auto& [caption, text] :
       {std::pair<StringView, StringView>{u"Namespace", Namespace}, {u"Class", StrongClassName}}) {
    const std::optional<String> part = TryExpandExpression(caption, text, TIfBlank::Allow);
    if (!part) return false;
    parts.push_back(*part);
  }
  // The tool writes the class there: the switch holds the path that was judged.
  const std::optional<Os::TGuardedPath> classFile = TryExpandDestinationIn(
      *this, WorkingFolder(), u"Class Filename", ClassFileName, Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!classFile) return false;
  written.push_back(*classFile);
  parts.push_back(classFile->Path());
  while (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  String value = u"/str:" + parts[0];
  for (size_t i = 1; i < parts.size(); ++i) value += u"," + parts[i];
  commandLine.AddArgument({}, value, TQuoted::qtAutoDouble);
  return true;
}

const TSwitch<T> ClassSwitches[] = {
    {u"/publicClass", &T::IsPublicClass},
    // The switch and its value in quotes as a whole.
    {{},
     always,
     &T::TypeAssemblyFileName,
     {u"Type Assembly File Name", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble,
     [](StringView types) { return u"/r:" + String(types); }},
};

/// The tool is asked what it takes before any folder is made for it.
bool TCZResGenAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  const int first = commandLine.GetCount();
  std::vector<Os::TGuardedPath> written;
  if (!AddArguments(commandLine, written) || !ToolTakesSwitches(commandLine, first)) return false;
  return std::ranges::all_of(written, [this](const Os::TGuardedPath& file) { return MakeFolderOf(file); });
}

bool TCZResGenAction::AddArguments(ICommandLineBuilder& commandLine, std::vector<Os::TGuardedPath>& written) {
  if (CreateClassFile && !AddClassSwitch(commandLine, written)) return false;
  if (!AddSwitches(commandLine, *this, ClassSwitches, SwitchExpander())) return false;
  if (InputFiles.IsEmpty()) return true;

  if (InputFiles.Count() > 1 && TakesSeveralInputs()) {
    String inputs;
    for (const String& line : InputFiles) {
      // The tool takes "input,output" too, and writes the output that the line names after its comma.
      const size_t comma = line.find(u',');
      // Without an output after a comma, the tool writes the compiled file beside the input.
      const std::optional<String> input = comma == String::npos
                                              ? DerivingInput(line)
                                              : TryExpandExpression(u"InputFiles", StringView(line).substr(0, comma));
      if (!input) return false;
      // The tool splits the operand at its first comma, so a comma that the input's value brings would name an output
      // that nothing judged.
      if (Contains(*input, u",")) {
        return Fail(u"The input file \"" + *input +
                    u"\" holds a comma, which would make the rest of it the output file");
      }
      String operand = FileOperand(StripQuotes(*input), DotNetSwitchMarks);
      if (comma != String::npos) {
        const std::optional<Os::TGuardedPath> output =
            TryExpandDestinationIn(*this, WorkingFolder(), u"InputFiles", Trim(StringView(line).substr(comma + 1)),
                                   Os::TGuardedOperation::Write);
        if (!output) return false;
        written.push_back(*output);
        operand += u"," + output->Path();
      }
      inputs += u" " + QuoteArgument(operand);
    }
    commandLine.AddArgument(u"/compile", inputs.substr(1), TQuoted::qtNone);
    return true;
  }
  // trims: the blanks and quotes of the text as written go before it is judged, so that the tool gets the judged path.
  const std::optional<Os::TGuardedPath> output =
      TryExpandDestinationIn(*this, WorkingFolder(), u"OutputFile", StripQuotes(Trim(OutputFile)),
                             Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!output) return false;
  written.push_back(*output);
  const std::optional<String> input =
      output->Path().empty() ? DerivingInput(InputFiles[0]) : TryExpandExpression(u"InputFiles", InputFiles[0]);
  if (!input) return false;
  commandLine.AddArgument({}, FileOperand(StripQuotes(*input), DotNetSwitchMarks), TQuoted::qtDouble);
  if (!output->Path().empty()) AddOutputOperand(commandLine, *output, DotNetSwitchMarks);
  return true;
}

}  // namespace

const TClassInfo& ResGenAction() { return TCZResGenAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
