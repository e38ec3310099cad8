#include "PlugIns/JavaPackage/Compiler/CompilerSettings.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::JavaPackage {
namespace {

using TJikes = TCZJikesCompilerSettings;
using TBorland = TCZBorlandJavaCompilerSettings;

/// A switch that takes a text, given only when it is not blank.
template <class Settings>
TSwitch<Settings> TextSwitch(StringView name, String Settings::*text) {
  return {name, [text](const Settings& settings) { return !Trim(settings.*text).empty(); },
          [text](const Settings& settings) { return Trim(settings.*text); }};
}

const TSwitch<TJikes> JikesSwitches[] = {
    {u"-O", &TJikes::NoLineNumberTable},
    {u"++", &TJikes::IncrementalMode},
    {u"+B", &TJikes::NoByteCodeCompiler},
    {u"+D", &TJikes::EmacErrorReporting},
    TextSwitch(u"+DR=", &TJikes::DependancyReportFile),
    {u"+E", &TJikes::ListErrorsInEmacsFormat},
    {u"+F", &TJikes::FullDependancyNoZip},
    TextSwitch(u"+K", &TJikes::KeyWordMap),
    {u"+M", &TJikes::GenerateMakeFileDependancies},
    {u"+P", &TJikes::Pedantic},
    {u"+U", &TJikes::FullDependancyInclZip},
    {u"+Z", &TJikes::CautionsAsErrors},
    {u"+c", &TJikes::DoNotDiscardComments},
};

const TSwitch<TBorland> BorlandSwitches[] = {
    TextSwitch(u"-exclude", &TBorland::Exclude),
    {u"-quiet", &TBorland::Quiet},
    {u"-obfuscate", &TBorland::Obfuscate},
};

}  // namespace

String JavaTargetText(TJavaTarget target) {
  if (target == TJavaTarget::jtDefault) return {};
  return u"1." + IntToStr(static_cast<int>(target));
}

void TCZJavaCompilerSettings::Describe(TClassBuilder<TCZJavaCompilerSettings>&) {}

void TJikes::Describe(TClassBuilder<TJikes>& self) {
  self.StoredAs(u"java.compiler.jikes");
  self.Property(u"NoLineNumberTable", &TJikes::NoLineNumberTable);
  self.Property(u"IncrementalMode", &TJikes::IncrementalMode);
  self.Property(u"NoByteCodeCompiler", &TJikes::NoByteCodeCompiler);
  self.Property(u"EmacErrorReporting", &TJikes::EmacErrorReporting);
  self.Property(u"DependancyReportFile", &TJikes::DependancyReportFile);
  self.Property(u"ListErrorsInEmacsFormat", &TJikes::ListErrorsInEmacsFormat);
  self.Property(u"FullDependancyNoZip", &TJikes::FullDependancyNoZip);
  self.Property(u"KeyWordMap", &TJikes::KeyWordMap);
  self.Property(u"GenerateMakeFileDependancies", &TJikes::GenerateMakeFileDependancies);
  self.Property(u"Pedantic", &TJikes::Pedantic);
  self.Property(u"TabValue", &TJikes::TabValue);
  self.Property(u"FullDependancyInclZip", &TJikes::FullDependancyInclZip);
  self.Property(u"CautionsAsErrors", &TJikes::CautionsAsErrors);
  self.Property(u"DoNotDiscardComments", &TJikes::DoNotDiscardComments);
}

String TJikes::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  commandLine->DefValueSep = {};
  AddSwitches(*commandLine, *this, JikesSwitches);
  return commandLine->GetAsString();
}

void TBorland::Describe(TClassBuilder<TBorland>& self) {
  self.StoredAs(u"java.compiler.borland");
  self.Property(u"Exclude", &TBorland::Exclude);
  self.Property(u"Quiet", &TBorland::Quiet);
  self.Property(u"Obfuscate", &TBorland::Obfuscate);
}

String TBorland::GetCommandLine() const {
  const Ref<TCommandLine> commandLine = New<TCommandLine>();
  AddSwitches(*commandLine, *this, BorlandSwitches);
  return commandLine->GetAsString();
}

}  // namespace Norvik::JavaPackage
