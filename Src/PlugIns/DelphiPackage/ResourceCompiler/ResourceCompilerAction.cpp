// Compiles one resource script with the resource compiler of an installed Delphi or C++Builder version.

#include "Core/Actions/Destination.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/StepFailure.h"
#include "PlugIns/DelphiPackage/Versions/CompilerVersions.h"

namespace Norvik::DelphiPackage {

/// Which of a version's resource compilers runs, from Delphi 2010 on. Stored by name.
CZ_ENUM(TResCompiler, brcc32, cgrc, rc, resinator);

namespace {

/// What sets the resource compilers apart.
struct TResourceTool {
  /// Below the version's root folder.
  StringView File;
  /// Followed by the full path.
  StringView NotFound;
  bool TakesMBCS;
};

constexpr TResourceTool Tools[] = {
    {u"\\bin\\brcc32.exe", u"brcc32.exe not found at : ", true},
    {u"\\bin\\cgrc.exe", u"cgrc.exe not found at : ", true},
    {u"\\bin\\rc.exe", u"rc.exe not found at : ", false},
    {u"\\bin64\\resinator.exe", u"resinator not found at : ", false},
};
static_assert(std::size(Tools) == static_cast<size_t>(TResCompiler::resinator) + 1);

/// The first version whose tools include a choice of resource compilers.
constexpr int Delphi2010Ordinal = static_cast<int>(TCompilerVersion::Delphi2010);
/// From Delphi 13 on, cgrc hands the compile to resinator, which it must be told where to find.
constexpr int Delphi13Ordinal = static_cast<int>(TCompilerVersion::Delphi13);

class TBorlandResourceCompilerAction final : public TCZAction {
  CZ_CLASS(TBorlandResourceCompilerAction, TCZAction)
 public:
  TBorlandResourceCompilerAction() { SetCanTerminate(true); }

  String ScriptFile;
  /// Empty for the compiler's own choice. A relative name is the script folder's, where the compiler starts.
  String OutputFileName;
  bool VerboseOutput{false};
  /// The ordinal of a `TCompilerVersion`.
  int CompilerVersion{static_cast<int>(TCompilerVersion::Delphi10_3)};
  String IncludePath;
  /// brcc32 and cgrc only.
  bool EnableMBCS{false};
  String ExtraParams;
  /// Before Delphi 2010 there is only brcc32.
  TResCompiler ResCompiler{TResCompiler::rc};

  String GetFormattedDescription() const override { return Format(u"%s [ %s ]", GetActionName(), ScriptFile); }

  /// The arguments that each compiler gets for `script`, which the caller has expanded.
  bool BuildCommandLine(TResCompiler compiler, StringView script, ICommandLineBuilder& commandLine);

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  /// The compiler that runs for the version and the choice.
  TResCompiler ChosenCompiler() const {
    return CompilerVersion < Delphi2010Ordinal ? TResCompiler::brcc32 : ResCompiler;
  }
  bool Run(const String& executable, const String& params, const String& folder);

  TResCompiler FCompiler{TResCompiler::brcc32};
};

using T = TBorlandResourceCompilerAction;

void TBorlandResourceCompilerAction::Describe(TClassBuilder<TBorlandResourceCompilerAction>& self) {
  self.StoredAs(u"action.resource.compile")
      .Action({.Name = u"Embarcadero Resource Compiler",
               .HelpTopic = 660,
               .QuickHelp = u"Plugins\\BorlandResourceCompiler.html"});
  self.Section(u"Compiler");
  CZ_PROPERTY(self, ScriptFile).Caption(u"Script File").Help(u"Resource Script File (.rc) to compile");
  CZ_PROPERTY(self, EnableMBCS).Caption(u"Enable MBCS").Help(u"Enable Multi-Byte character Support");
  CZ_PROPERTY(self, VerboseOutput).Caption(u"Verbose Output").Help(u"Enable Verbose Compiler Output");
  CZ_PROPERTY(self, CompilerVersion)
      .Caption(u"Compiler Version")
      .Help(u"Resource Compiler Version (ie brcc32 from which version of Delphi)");
  CZ_PROPERTY(self, ResCompiler)
      .Caption(u"Resource Compiler")
      .Help(u"When using Delphi 2010 or above allows you to select which resource compiler to use");
  CZ_PROPERTY(self, OutputFileName).Writes().Caption(u"Output File Name").Help(u"Output File Name");
  CZ_PROPERTY(self, IncludePath).Caption(u"Include Path").Help(u"Include Path");
  CZ_PROPERTY(self, ExtraParams).Caption(u"Extra Parameters").Help(u"Use to pass other parameters to brcc32");
}

bool TBorlandResourceCompilerAction::Validate(ICZActionValidationError& error) {
  const bool valid = Inherited::Validate(error);
  if (!ScriptFile.empty()) return valid;
  error.AddError(u"Script File", u"Script file has not been set");
  return false;
}

bool TBorlandResourceCompilerAction::BuildCommandLine(TResCompiler compiler, StringView script,
                                                      ICommandLineBuilder& commandLine) {
  constexpr auto always = [](const T&) { return true; };
  constexpr auto trimmed = [](StringView value) { return Trim(value); };
  // In this order, each joined to its value, which is quoted.
  static const TSwitch<T> Options[] = {
      {u"-v", &T::VerboseOutput},
      {u"-m", [](const T& self) { return self.EnableMBCS && Tools[static_cast<size_t>(self.FCompiler)].TakesMBCS; }},
      {u"-i", always, &T::IncludePath, {u"Include Path", TWrites::No}, TRequired::No, TQuoted::qtDouble, trimmed},
      // What the compiler writes: the path that the guard judged, as it stands.
      {.Name = u"-fo",
       .IsOn = always,
       .Value = &T::OutputFileName,
       .Caption = {u"Output File Name", TWrites::Yes},
       .Quoted = TQuoted::qtDouble},
  };
  FCompiler = compiler;
  commandLine.DefValueSep = u"";
  const TSwitchExpander expand = {[this](StringView caption, StringView text, TRequired) -> std::optional<String> {
                                    std::optional<String> value = TryExpandExpression(caption, text, TIfBlank::Allow);
                                    // A value of blanks says nothing.
                                    if (value) *value = Trim(*value);
                                    return value;
                                  },
                                  // One of blanks names no file: the compiler's own choice.
                                  [this](StringView caption, StringView text, TRequired) {
                                    return TryExpandDestination(*this, caption, text, Os::TGuardedOperation::Write,
                                                                TIfBlank::Allow, TTrim::Blanks);
                                  }};
  if (!AddSwitches(commandLine, *this, Options, expand)) return false;
  const std::optional<String> extra = TryExpandExpression(u"Extra Parameters", ExtraParams, TIfBlank::Allow);
  if (!extra) return false;
  if (!extra->empty()) commandLine.AddArgument(*extra, {}, TQuoted::qtNone);
  if (compiler == TResCompiler::cgrc && CompilerVersion >= Delphi13Ordinal)
    commandLine.AddArgument(u"-= ..\\bin64\\resinator.exe", {}, TQuoted::qtNone);
  commandLine.AddArgument({}, script, TQuoted::qtAutoDouble);
  return true;
}

bool TBorlandResourceCompilerAction::Execute() {
  String executable;
  const auto failure = [&executable] {
    return u"Unable to Execute Resource Compiler (" + executable + u") : " + executable;
  };
  return Attempt(*this, failure, TDetail::Arrow, [&] {
    // The package defines this variable for each version that is installed.
    const String root = CompilerVersion >= 0 && CompilerVersion < CompilerVersionCount
                            ? CompilerVersionToVariablePrefix(static_cast<TCompilerVersion>(CompilerVersion)) + u"DIR"
                            : String();
    const String folder = root.empty() || !IsVariableDefined(root)
                              ? String()
                              : Os::ExcludeTrailingPathDelimiter(Trim(ExpandExpression(u"%" + root + u"%")));
    if (folder.empty()) return Fail(u"Unable to locate resource compiler");
    const TResCompiler compiler = ChosenCompiler();
    const TResourceTool& tool = Tools[static_cast<size_t>(compiler)];
    executable = folder + tool.File;
    if (!Os::FileExists(executable)) return Fail(tool.NotFound + executable);

    // Without an output file the compiler writes the script's resource beside it. The quotes are the user's text, so
    // they go before the path is expanded and judged; the path that the guard judged is the one that the compiler gets.
    const std::optional<Os::TGuardedPath> script =
        TryExpandDestination(*this, u"Script File", StripQuotes(Trim(ScriptFile)), Os::TGuardedOperation::Write,
                             TIfBlank::Fail, TTrim::Blanks);
    if (!script) return false;
    // The compiler starts in the script's folder, where a relative name would mean something else.
    const String path = script->Absolute().Path();
    TCommandLine commandLine;
    if (!BuildCommandLine(compiler, path, commandLine)) return false;
    return Run(executable, commandLine.GetAsString(), Os::ExtractFileDir(path));
  });
}

bool TBorlandResourceCompilerAction::Run(const String& executable, const String& params, const String& folder) {
  SendMessage(params);
  TStringList output;
  const int code =
      Os::RunProcess(executable, params, {.WorkingDir = folder, .Output = &output, .AbortEvent = &GetExecuteEvent()});
  if (output.Count() > 0) SendMessage(output.GetText());
  // The output says why, also when the compiler did not start.
  return code == 0 || Fail(Format(u"%s returned : %d", executable, code));
}

}  // namespace

const TClassInfo& BorlandResourceCompilerAction() { return TBorlandResourceCompilerAction::Class(); }

}  // namespace Norvik::DelphiPackage
