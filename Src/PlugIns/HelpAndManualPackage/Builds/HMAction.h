#pragma once

#include "Core/Actions/Action.h"
#include "Core/Process/Process.h"
#include "PlugIns/HelpAndManualPackage/Options/HMOptions.h"

namespace Norvik::HelpAndManualPackage {

class TCustomHMAction;

/// Which versions know an output format.
enum class TVersions { All, Before7, From7 };

/// One output format of the parameters file: its key line, then its template, include options, variables file and
/// skins.
struct THMFormat {
  bool TCustomHMAction::*Enabled;
  StringView Key;
  String TCustomHMAction::*Output;
  /// The property that holds them: a mask of bits, or a list of codes.
  StringView IncludeOptions;
  String TCustomHMAction::*Template = nullptr;
  /// The property that names the skins, one "O=" line each.
  StringView Skins{};
  TVersions Versions{TVersions::All};
  /// Whether skin options named in the list become their codes.
  bool ReplaceSkinNames{false};
};

/// The properties of the include options that both actions publish, in the order of their rows.
constexpr StringView SharedIncludeOptions[] = {u"WinHelpOpt", u"HTMLHelpOpt", u"MSHelp2Opt", u"BrowserhlpOpt",
                                               u"PDFOpt",     u"RTFOpt",      u"MMHOpt"};

/// What one action class writes.
struct THMTable {
  std::span<const THMFormat> Formats;
  /// The version that is not asked to stay open.
  std::optional<THelpAndManualVersion> NeverStaysOpenIn;
};

/// Builds a Help & Manual project: writes the parameters file beside it, lets "OnGenerateParametersFile" change its
/// lines, runs HelpMan.exe of the chosen version with both, and judges its exit code. The two actions differ only in
/// their table.
class TCustomHMAction : public TCZAction, public IStdIOCallback {
  CZ_CLASS(TCustomHMAction, TCZAction)
 public:
  TCustomHMAction() { SetCanTerminate(true); }

  THelpAndManualVersion HMVersion{THelpAndManualVersion::hm3};
  String ProjectFile;
  bool CompileDocxHelp{false};
  bool CompileMobiHelp{false};
  bool CompileWinHelp{false};
  bool CompileHTMLHelp{false};
  bool CompileMSHelp2{false};
  bool CompileBrowserhlp{false};
  bool CompilePDF{false};
  bool CompileRTF{false};
  bool CompileMMH{false};
  bool CompileEPub{false};
  String MobiHelpFile, DocxHelpFile, WinHelpFile, HTMLHelpFile, MSHelp2File, BrowserHelpFile, PDFFile, RTFFile, MMHFile,
      EPubFile;
  String SkinFileName;
  bool DontClose{false};
  String ErrorLogFile;
  String PDFTemplateFile;
  String DocxTemplateFile;
  String VariablesFile;
  bool KeepTemp{false};
  bool FailOnWarnings{false};

  /// That of the last run.
  int GetExitCode() const { return FExitCode; }

  String GetFormattedDescription() const override;

  /// Appends the lines of the enabled formats and the switches. `variablesFile` is expanded. Each output that HelpMan
  /// writes is judged as a destination first, and its line gets the judged path; false, having said why, when the
  /// guard refuses one or it does not expand.
  bool GenerateHMIni(TStringList& lines, StringView variablesFile);

  /// Counts the lines that hold warnings and reads the compilers' figures, which it sends as metrics. False when the
  /// warnings are to fail the action.
  bool ProcessOutput(const TStringList& lines);

  void OnStdOutData(IProcess& process, StringView data) override;
  void OnStdErrData(IProcess& process, StringView data) override;

 protected:
  /// The hidden properties of the include options that both actions have, given as members in the order of
  /// `SharedIncludeOptions`.
  template <class T, class... TMembers>
  static void DescribeSharedIncludeOptions(TClassBuilder<T>& self, TMembers... members) {
    static_assert(sizeof...(members) == std::size(SharedIncludeOptions));
    size_t index = 0;
    (self.Property(SharedIncludeOptions[index++], members).Hidden(), ...);
  }

  virtual const THMTable& Table() const = 0;

  bool Execute() override;
  bool Validate(ICZActionValidationError& error) override;

 private:
  /// The program's output in this run, a line each.
  void Collect(StringView data, TStatusTag tag);
  /// Beside the project; answers its name, or nothing when an output is refused. `variablesFile` is expanded.
  std::optional<String> WriteParametersFile(const Os::TGuardedPath& project, StringView variablesFile,
                                            const Os::TGuardedPath& logFile);
  /// Answers the exit code. A version that `captures` its output sends it to the log as it comes.
  int RunHelpMan(StringView location, StringView project, StringView parametersFile, bool captures);
  /// Logs what a code other than 0 means.
  void ReportExitCode();
  /// Sends the log file of a version that prints nothing, judged by its warnings unless `result` is false already.
  bool ScanLogFile(StringView logFile, bool result);
  void RunParametersScript(TStringList& lines);
  void AddSkinLines(TStringList& lines, StringView property);
  String IncludeOptionsText(const THMFormat& format);
  bool Knows(TVersions versions) const;

  int FExitCode{0};
  TStringList FOutput;
};

/// A line of the parameters file that names a file or folder that HelpMan writes: only a path that the guard judged.
String OutputLine(StringView key, const Os::TGuardedPath& path);

/// The names of skin options in a list of include options become their codes, the first of each name only.
String FixupSkinOptions(StringView text);

}  // namespace Norvik::HelpAndManualPackage
