/*
 * Turns the stored settings of the Jikes and Borland compilers into command line text. Each
 * compiler has a table whose rows tie a switch to a member, and GetCommandLine runs its table over
 * the object through AddSwitches. The compiler adapter trims the result and places it after the
 * common switches and before the user's additional arguments.
 */
#include "PlugIns/JavaPackage/Compiler/CompilerSettings.h"

#include "Core/Actions/Destination.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::JavaPackage {
namespace {

/// A switch that takes a text, given only when it is not blank.
template <class Settings>
TSwitch<Settings> TextSwitch(StringView name, String Settings::*text) {
  // Both functions capture the member pointer by value, so they stay usable after this call
  // returns. Text of blanks alone gives no switch, and " a " gives the value "a".
  return {name, [text](const Settings& settings) { return !Trim(settings.*text).empty(); },
          [text](const Settings& settings) { return Trim(settings.*text); }};
}

// A setting reaches the command line only through a row here; TabValue has none.
const TSwitch<TCZJikesCompilerSettings> JikesSwitches[] = {
    {u"-O", &TCZJikesCompilerSettings::NoLineNumberTable},
    {u"++", &TCZJikesCompilerSettings::IncrementalMode},
    {u"+B", &TCZJikesCompilerSettings::NoByteCodeCompiler},
    {u"+D", &TCZJikesCompilerSettings::EmacErrorReporting},
    // Jikes writes its report there; the name is not expanded, so it is the user's as written.
    {.Name = u"+DR=",
     .IsOn = [](const TCZJikesCompilerSettings& self) { return !Trim(self.DependancyReportFile).empty(); },
     .Value = [](const TCZJikesCompilerSettings& self) { return Trim(self.DependancyReportFile); },
     .Caption = {u"Dependancy Report File", TWrites::Yes}},
    {u"+E", &TCZJikesCompilerSettings::ListErrorsInEmacsFormat},
    {u"+F", &TCZJikesCompilerSettings::FullDependancyNoZip},
    TextSwitch(u"+K", &TCZJikesCompilerSettings::KeyWordMap),
    {u"+M", &TCZJikesCompilerSettings::GenerateMakeFileDependancies},
    {u"+P", &TCZJikesCompilerSettings::Pedantic},
    {u"+U", &TCZJikesCompilerSettings::FullDependancyInclZip},
    {u"+Z", &TCZJikesCompilerSettings::CautionsAsErrors},
    {u"+c", &TCZJikesCompilerSettings::DoNotDiscardComments},
};

const TSwitch<TCZBorlandJavaCompilerSettings> BorlandSwitches[] = {
    TextSwitch(u"-exclude", &TCZBorlandJavaCompilerSettings::Exclude),
    {u"-quiet", &TCZBorlandJavaCompilerSettings::Quiet},
    {u"-obfuscate", &TCZBorlandJavaCompilerSettings::Obfuscate},
};

}  // namespace

String JavaTargetText(TJavaTarget target) {
  // Without this the default target would come out as "1.0".
  if (target == TJavaTarget::jtDefault) return {};
  // Relies on the enumerators running without gaps from jtDefault at 0: jt15 is 5 and gives "1.5".
  return u"1." + IntToStr(static_cast<int>(target));
}

void TCZJavaCompilerSettings::Describe(TClassBuilder<TCZJavaCompilerSettings>&) {}

void TCZJikesCompilerSettings::Describe(TClassBuilder<TCZJikesCompilerSettings>& self) {
  // Saved settings are recognised by this name, so changing it would cut them off.
  self.StoredAs(u"java.compiler.jikes");
  CZ_PROPERTIES(self, NoLineNumberTable, IncrementalMode, NoByteCodeCompiler, EmacErrorReporting, DependancyReportFile,
                ListErrorsInEmacsFormat, FullDependancyNoZip, KeyWordMap, GenerateMakeFileDependancies, Pedantic,
                TabValue, FullDependancyInclZip, CautionsAsErrors, DoNotDiscardComments);
}

String TCZJikesCompilerSettings::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  // Jikes takes a value joined to its switch: "+DR=" with deps.txt must give "+DR=deps.txt", with
  // no separator between them.
  commandLine->DefValueSep = {};
  // Nothing here is expanded: a file that Jikes writes is named as it stands.
  const TSwitchExpander asWritten{
      [](StringView, StringView text, TRequired) { return std::optional<String>(text); },
      [](StringView, StringView text, TRequired) {
        // Serves text that names a file to be written, as the row marked TWrites::Yes does, and
        // yields a guarded path instead of a plain string.
        return std::optional<Os::TGuardedPath>(NamedDestination(text, Os::TGuardedOperation::Write));
      }};
  AddSwitches(*commandLine, *this, JikesSwitches, asWritten);
  return commandLine->GetAsString();
}

void TCZBorlandJavaCompilerSettings::Describe(TClassBuilder<TCZBorlandJavaCompilerSettings>& self) {
  self.StoredAs(u"java.compiler.borland");
  CZ_PROPERTIES(self, Exclude, Quiet, Obfuscate);
}

String TCZBorlandJavaCompilerSettings::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  // The separator keeps its default here, unlike for Jikes, and no row names a file to write.
  AddSwitches(*commandLine, *this, BorlandSwitches);
  return commandLine->GetAsString();
}

}  // namespace Norvik::JavaPackage
