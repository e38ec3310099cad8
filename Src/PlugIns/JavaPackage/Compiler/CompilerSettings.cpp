#include "PlugIns/JavaPackage/Compiler/CompilerSettings.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::JavaPackage {
namespace {

/// A switch that takes a text, given only when it is not blank.
template <class Settings>
TSwitch<Settings> TextSwitch(StringView name, String Settings::*text) {
  return {name, [text](const Settings& settings) { return !Trim(settings.*text).empty(); },
          [text](const Settings& settings) { return Trim(settings.*text); }};
}

const TSwitch<TCZJikesCompilerSettings> JikesSwitches[] = {
    {u"-O", &TCZJikesCompilerSettings::NoLineNumberTable},
    {u"++", &TCZJikesCompilerSettings::IncrementalMode},
    {u"+B", &TCZJikesCompilerSettings::NoByteCodeCompiler},
    {u"+D", &TCZJikesCompilerSettings::EmacErrorReporting},
    TextSwitch(u"+DR=", &TCZJikesCompilerSettings::DependancyReportFile),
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
  if (target == TJavaTarget::jtDefault) return {};
  return u"1." + IntToStr(static_cast<int>(target));
}

void TCZJavaCompilerSettings::Describe(TClassBuilder<TCZJavaCompilerSettings>&) {}

void TCZJikesCompilerSettings::Describe(TClassBuilder<TCZJikesCompilerSettings>& self) {
  self.StoredAs(u"java.compiler.jikes");
  self.Property(u"NoLineNumberTable", &TCZJikesCompilerSettings::NoLineNumberTable);
  self.Property(u"IncrementalMode", &TCZJikesCompilerSettings::IncrementalMode);
  self.Property(u"NoByteCodeCompiler", &TCZJikesCompilerSettings::NoByteCodeCompiler);
  self.Property(u"EmacErrorReporting", &TCZJikesCompilerSettings::EmacErrorReporting);
  self.Property(u"DependancyReportFile", &TCZJikesCompilerSettings::DependancyReportFile);
  self.Property(u"ListErrorsInEmacsFormat", &TCZJikesCompilerSettings::ListErrorsInEmacsFormat);
  self.Property(u"FullDependancyNoZip", &TCZJikesCompilerSettings::FullDependancyNoZip);
  self.Property(u"KeyWordMap", &TCZJikesCompilerSettings::KeyWordMap);
  self.Property(u"GenerateMakeFileDependancies", &TCZJikesCompilerSettings::GenerateMakeFileDependancies);
  self.Property(u"Pedantic", &TCZJikesCompilerSettings::Pedantic);
  self.Property(u"TabValue", &TCZJikesCompilerSettings::TabValue);
  self.Property(u"FullDependancyInclZip", &TCZJikesCompilerSettings::FullDependancyInclZip);
  self.Property(u"CautionsAsErrors", &TCZJikesCompilerSettings::CautionsAsErrors);
  self.Property(u"DoNotDiscardComments", &TCZJikesCompilerSettings::DoNotDiscardComments);
}

String TCZJikesCompilerSettings::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  commandLine->DefValueSep = {};
  AddSwitches(*commandLine, *this, JikesSwitches);
  return commandLine->GetAsString();
}

void TCZBorlandJavaCompilerSettings::Describe(TClassBuilder<TCZBorlandJavaCompilerSettings>& self) {
  self.StoredAs(u"java.compiler.borland");
  self.Property(u"Exclude", &TCZBorlandJavaCompilerSettings::Exclude);
  self.Property(u"Quiet", &TCZBorlandJavaCompilerSettings::Quiet);
  self.Property(u"Obfuscate", &TCZBorlandJavaCompilerSettings::Obfuscate);
}

String TCZBorlandJavaCompilerSettings::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  AddSwitches(*commandLine, *this, BorlandSwitches);
  return commandLine->GetAsString();
}

}  // namespace Norvik::JavaPackage
