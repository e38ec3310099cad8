/*
 * Turns the stored settings into an ilasm.exe command line: numeric overrides, plain options, file
 * switches, and last the source files. The builder's value separator is shared state that changes
 * between these groups, so their order and the assignments around them belong together. While the
 * file switches are expanded, a flag records whether an output was named; that decides how the
 * sources are expanded afterwards.
 */
#include "Core/Actions/Destination.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/String.h"
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

namespace Norvik::DotNetFrameWork {
namespace {

/// Assembles IL source files into a program or a library.
class TCZMSILAssemblerAction final : public TCZDotNetAction {
  CZ_CLASS(TCZMSILAssemblerAction, TCZDotNetAction)
 public:
  /// One file a line.
  String SourceFile;
  // Each Override flag decides whether its number is written. A separate flag is needed because 0
  // is a value that can be passed, so it cannot stand for "not set".
  bool OverrideFileAlignment{false};
  int32_t FileAlignment{0};
  bool OverrideImageBase{false};
  int32_t ImageBase{0};
  bool OverrideImageFlags{false};
  int32_t ImageFlags{0};
  bool OverrideImageSubsystem{false};
  int32_t ImageSubsystem{0};
  bool UseKey{false};
  /// A key file, or "@" and the name of a key source.
  String Key;
  String ResourceFile;
  // May be empty; the destination then follows from the source files and BuildDLL.
  String OutputFile;
  bool BuildDLL{false};
  bool Debug{false};
  bool Quiet{false};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), SourceFile); }
  TCZDotNetToolType GetDotNetToolType() const override { return TCZDotNetToolType::ttFramework; }
  String GetDotNetTool() const override { return u"ilasm.exe"; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  // Logs the line in the builder's log form, after the base has had its turn with the builder.
  void BeforeExecute(ICommandLineBuilder& commandLine) override {
    Inherited::BeforeExecute(commandLine);
    SendMessage(u"Command line : ilasm " + commandLine.GetAsLogString());
  }
};

using T = TCZMSILAssemblerAction;

void TCZMSILAssemblerAction::Describe(TClassBuilder<TCZMSILAssemblerAction>& self) {
  self.StoredAs(u"action.ilasm.run")
      .Action({.Name = u"MSIL Assembler [ILASM]", .HelpTopic = 6600, .QuickHelp = u"Plugins\\MSIL.html"});
  CZ_PROPERTIES(self, SourceFile, OverrideFileAlignment, FileAlignment, OverrideImageBase, ImageBase,
                OverrideImageFlags, ImageFlags, OverrideImageSubsystem, ImageSubsystem, UseKey, Key, ResourceFile);
  // Registered apart from the others because Writes() marks this property as a file that the
  // action produces.
  CZ_PROPERTY(self, OutputFile).Writes();
  CZ_PROPERTIES(self, BuildDLL, Debug, Quiet);
}

const TValidationRow<T> Checks[] = {
    {[](const T& self) { return self.SourceFile.empty(); }, u"Source File(s)", u"No source file specified."},
};

bool TCZMSILAssemblerAction::Validate(ICZActionValidationError& error) {
  // The base check runs first and its result is kept, so the rows are still checked, and can
  // report, when the base has failed.
  const bool valid = Inherited::Validate(error);
  return ValidateRows(error, *this, Checks) && valid;
}

/// A key source ("@" and its name) stays as it is; a key file is made absolute.
String KeyPath(StringView key) { return key.starts_with(u'@') ? String(key) : Os::AbsolutePath(key); }

// The member pointer is a template argument, so each instance is a plain function that fits the
// value column of a switch table. The number is written in decimal: an image base of 0x400000 is
// stored as 4194304 and becomes /base=4194304.
template <int32_t T::*Value>
String Decimal(const T& self) {
  return IntToStr(self.*Value);
}

// The values are numbers of the action itself, so no row needs a caption or an expander.
const TSwitch<T> Overrides[] = {
    {u"/alignment", &T::OverrideFileAlignment, Decimal<&T::FileAlignment>, {}, TRequired::No, TQuoted::qtNone},
    {u"/base", &T::OverrideImageBase, Decimal<&T::ImageBase>, {}, TRequired::No, TQuoted::qtNone},
    {u"/subsystem", &T::OverrideImageSubsystem, Decimal<&T::ImageSubsystem>, {}, TRequired::No, TQuoted::qtNone},
    {u"/flags", &T::OverrideImageFlags, Decimal<&T::ImageFlags>, {}, TRequired::No, TQuoted::qtNone},
};

// Switches without values. The /dll and /exe rows test BuildDLL in opposite ways, so one of them
// is always written.
const TSwitch<T> Options[] = {
    {u"/debug", &T::Debug},
    {u"/dll", &T::BuildDLL},
    {u"/exe", [](const T& self) { return !self.BuildDLL; }},
    {u"/quiet", &T::Quiet},
};

// Only /key depends on a flag, and once on it needs a value. The rows for /res and /output are
// always on, and their text decides what happens.
const TSwitch<T> Files[] = {
    {u"/key",
     &T::UseKey,
     &T::Key,
     {u"Key File/Key Source", TWrites::No},
     TRequired::Yes,
     TQuoted::qtAutoDouble,
     KeyPath},
    {u"/res",
     always,
     &T::ResourceFile,
     {u"Resource File", TWrites::No},
     TRequired::No,
     TQuoted::qtAutoDouble,
     Os::AbsolutePath},
    {.Name = u"/output",
     .IsOn = always,
     .Value = &T::OutputFile,
     .Caption = {u"Output file name", TWrites::Yes},
     .Quoted = TQuoted::qtAutoDouble,
     .Shape = Os::AbsolutePath},
};

/// One source a line.
void AddSources(ICommandLineBuilder& commandLine, StringView sources) {
  // Lines are trimmed, and blank ones are skipped, so they never become operands: "a.il", an empty
  // line and " b.il " give two files.
  for (const String& line : SplitLines(sources)) {
    if (!Trim(line).empty()) AddFileOperand(commandLine, Os::AbsolutePath(Trim(line)), DotNetSwitchMarks);
  }
}

bool TCZMSILAssemblerAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  // Must be read only after the Files table has been added, since the expander that holds it does
  // its work there.
  bool outputNamed = false;
  const TSwitchExpander expand = SwitchExpanderNoting(outputNamed);
  // The separator applies to values added from now on: "=" for the numbers, giving /alignment=512,
  // and ":" for the files, giving /key:path.
  commandLine.DefValueSep = u"=";
  AddSwitches(commandLine, *this, Overrides);
  commandLine.DefValueSep = u"";
  AddSwitches(commandLine, *this, Options);
  commandLine.DefValueSep = u":";
  // This table alone holds user text that has to be expanded, so its result is the one tested.
  if (!AddSwitches(commandLine, *this, Files, expand)) return false;
  commandLine.DefValueSep = u"";
  // Without an output the tool writes the program beside its first source, so each line is judged as that
  // destination.
  const std::optional<String> sources =
      outputNamed ? TryExpandExpression(u"Source file", SourceFile)
                  : TryExpandDerivingInputs(*this, u"Source file", SourceFile, u"\r\n", BuildDLL ? u".dll" : u".exe");
  if (!sources) return false;
  // Validate tests only for an empty string, so a text of nothing but blank lines passes it.
  // Without this test AddSources would skip every line and the tool would start with no source.
  if (Trim(*sources).empty()) return Fail(u"Source file is empty");
  AddSources(commandLine, *sources);
  return true;
}

}  // namespace

const TClassInfo& MSILAssemblerAction() { return TCZMSILAssemblerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
