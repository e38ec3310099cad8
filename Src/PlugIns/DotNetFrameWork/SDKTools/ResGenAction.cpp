#include "Core/Actions/Destination.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/String.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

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
  TStartFolder GetStartingDir(StringView) override {
    return Os::GuardDestination(ExpandPath(WorkingDirectory, TTrim::Blanks, TExpandErrors::Ignore),
                                Os::TGuardedOperation::Write);
  }

 private:
  bool AddClassSwitch(ICommandLineBuilder& commandLine);
  /// An input whose compiled file the tool writes beside it, as no output is named: judged as that destination.
  std::optional<String> DerivingInput(StringView line) {
    // trims: the quotes around the input, which the tool does not see, must not hide its lead.
    const std::optional<Os::TGuardedPath> input =
        TryExpandDerivingInput(*this, u"InputFiles", StripQuotes(Trim(line)), u".resources");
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
/// path". A relative path is the tool's, below its working folder.
bool TCZResGenAction::MakeFolderOf(const Os::TGuardedPath& file) {
  Os::TGuardedPath folder = file.Beside({});
  if (folder.Path().empty()) return true;
  if (const String start = GetStartingDir({}).Path(); !start.empty() && !Os::IsAbsolutePath(folder.Path())) {
    folder = NamedDestination(Os::IncludeTrailingPathDelimiter(start) + folder.Path(), Os::TGuardedOperation::Write);
  }
  try {
    Os::ForceDirectories(folder);
  } catch (const Os::EOSError& error) {
    return Fail(Format(u"Failed to create directory \"%s\": %s", Os::ExcludeTrailingPathDelimiter(folder.Path()),
                       error.Message()));
  }
  return true;
}

bool TCZResGenAction::AddClassSwitch(ICommandLineBuilder& commandLine) {
  // Empty places between the parts stay, so that each part keeps its position.
  std::vector<String> parts{ClassLanguage};
  for (const auto& [caption, text] :
       {std::pair<StringView, StringView>{u"Namespace", Namespace}, {u"Class", StrongClassName}}) {
    const std::optional<String> part = TryExpandExpression(caption, text, TIfBlank::Allow);
    if (!part) return false;
    parts.push_back(*part);
  }
  // The tool writes the class there: the switch holds the path that was judged.
  const std::optional<Os::TGuardedPath> classFile =
      TryExpandDestination(*this, u"Class Filename", ClassFileName, Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!classFile || !MakeFolderOf(*classFile)) return false;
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

bool TCZResGenAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (CreateClassFile && !AddClassSwitch(commandLine)) return false;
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
        const std::optional<Os::TGuardedPath> output = TryExpandDestination(
            *this, u"InputFiles", Trim(StringView(line).substr(comma + 1)), Os::TGuardedOperation::Write);
        if (!output || !MakeFolderOf(*output)) return false;
        operand += u"," + output->Path();
      }
      inputs += u" " + QuoteArgument(operand);
    }
    commandLine.AddArgument(u"/compile", inputs.substr(1), TQuoted::qtNone);
    return true;
  }
  // trims: the blanks and quotes of the text as written go before it is judged, so that the tool gets the judged path.
  const std::optional<Os::TGuardedPath> output = TryExpandDestination(
      *this, u"OutputFile", StripQuotes(Trim(OutputFile)), Os::TGuardedOperation::Write, TIfBlank::Allow);
  if (!output || !MakeFolderOf(*output)) return false;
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
