// The compiler directives of a package's source, rewritten to match the compile's switches.

#include "Core/Actions/Destination.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Exception.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"

namespace Norvik::DelphiPackage {
namespace {

/// A directive that is ON or OFF by one switch.
struct TDirective {
  // Upper case throughout, because the name taken from the source is upper-cased before an exact
  // comparison.
  StringView Name;
  // A pointer to member, so the table holds no values: each lookup reads the switch from the
  // action's current options.
  bool TDelphiCompilerOptions::*Switch;
};

// A directive that is neither here nor handled by name in `PackageDirective` stays as the source
// has it: "{$R *.res}" gives the name "R", which matches nothing.
constexpr TDirective Directives[] = {
    {u"ASSERTIONS", &TDelphiCompilerOptions::Assertions},
    {u"BOOLEVAL", &TDelphiCompilerOptions::BoolEval},
    {u"DEBUGINFO", &TDelphiCompilerOptions::DebugInfo},
    {u"EXTENDEDSYNTAX", &TDelphiCompilerOptions::ExtendedSyntax},
    {u"IOCHECKS", &TDelphiCompilerOptions::IOChecking},
    {u"LOCALSYMBOLS", &TDelphiCompilerOptions::LocalSymbols},
    {u"LONGSTRINGS", &TDelphiCompilerOptions::HugeStrings},
    {u"OPENSTRINGS", &TDelphiCompilerOptions::OpenStrings},
    {u"OPTIMIZATION", &TDelphiCompilerOptions::Optimisation},
    {u"OVERFLOWCHECKS", &TDelphiCompilerOptions::OverflowChecking},
    {u"RANGECHECKS", &TDelphiCompilerOptions::RangeChecking},
    {u"SAFEDIVIDE", &TDelphiCompilerOptions::SafeDivide},
    {u"STACKFRAMES", &TDelphiCompilerOptions::StackFrames},
    {u"TYPEDADDRESS", &TDelphiCompilerOptions::TypedPointers},
    {u"VARSTRINGCHECKS", &TDelphiCompilerOptions::VarStringChecks},
    {u"WRITEABLECONST", &TDelphiCompilerOptions::AssignableConst},
};

String OnOff(StringView name, bool on) { return u"{$" + name + (on ? u" ON}" : u" OFF}"); }

}  // namespace

// Gives the whole directive for an upper-case name, or no value for one that the compile does not
// control, which tells `DoUpdatePackageSource` to keep the line.
std::optional<String> TDelphiCompilerAction::PackageDirective(StringView name) const {
  const TDelphiCompilerOptions& options = *Options;
  if (name == u"ALIGN") {
    if (DelphiVersion <= Delphi5 || DelphiVersion == BCB3 || DelphiVersion == BCB4)
      return OnOff(name, options.GetAlignFields());
    constexpr StringView aligns[] = {u"1", u"2", u"4", u"8", u"16"};
    // The enumeration's value is the index, so its order must match the list: value 3 gives
    // "{$ALIGN 8}". A value added there needs an entry here.
    return u"{$ALIGN " + aligns[static_cast<size_t>(options.RecordFieldAlign)] + u"}";
  }
  if (name == u"REFERENCEINFO" || name == u"DEFINITIONINFO") {
    // Either name in the source may come out as the other. DEFINITIONINFO needs both switches;
    // with `ReferenceInfo` off the result is "{$REFERENCEINFO OFF}", whatever `DefinitionsOnly`
    // says.
    if (options.ReferenceInfo && options.DefinitionsOnly) return String(u"{$DEFINITIONINFO ON}");
    return OnOff(u"REFERENCEINFO", options.ReferenceInfo);
  }
  // Padded to eight hexadecimal digits: 0x400000 becomes "{$IMAGEBASE $00400000}".
  if (name == u"IMAGEBASE") return u"{$IMAGEBASE $" + IntToHex(options.ImageBase, 8) + u"}";
  for (const TDirective& directive : Directives) {
    if (directive.Name == name) return OnOff(name, options.*directive.Switch);
  }
  return std::nullopt;
}

bool TDelphiCompilerAction::DoUpdatePackageSource(const String& packageFile) {
  // Tested before the copy, so that a read-only source fails without a backup being made.
  if (Os::GetFileAttributes(packageFile, {Os::TFileAttribute::ReadOnly}).Contains(Os::TFileAttribute::ReadOnly))
    return Fail(u"Cannot update package source - file is read only");
  SendMessage(u"Updating package source with compiler settings.");
  return Attempt(*this, u"Error updating package source : ", TDetail::SameLine, [&] {
    // A ".bak" that is there already may be the only copy of the user's source: it is never replaced.
    // The project's lead was judged where it was expanded.
    const Os::TGuardedPath source = Core::NamedDestination(packageFile, Os::TGuardedOperation::Write);
    Os::CopyFile(packageFile, source.Beside(Os::ExtractFileName(packageFile) + u".bak"), Os::TOverwrite::Never);
    // Set before the source is read and saved, so it holds even when one of those steps fails.
    FRun.PackageBackedUp = true;
    TDecodedText text = Os::TFileReader::DecodeFile(packageFile, Os::ReadBounds::TextFile);
    // Line by line, each keeping its own end.
    std::vector<String> lines = SplitAt(text.Text, u'\n');
    for (String& line : lines) {
      // Only a directive at the very start of a line counts; an indented one is kept as it is.
      if (!line.starts_with(u"{$")) continue;
      const bool hasReturn = line.ends_with(u'\r');
      const size_t end = line.find(u' ', 2);
      // A directive without a space, such as "{$R+}", has no separate name and is kept.
      if (end == String::npos) continue;
      // In "{$ASSERTIONS ON}" the space is at 12, so ten characters from position 2 give
      // "ASSERTIONS".
      if (std::optional<String> directive = PackageDirective(UpperCase(StringView(line).substr(2, end - 2))))
        line = *directive + (hasReturn ? u"\r" : u"");
    }
    Os::TFileWriter::SaveToFile(source, Join(lines, u"\n"), text.Format.Encoding, text.Format.Mark);
    return true;
  });
}

}  // namespace Norvik::DelphiPackage
