/*
 * Turns the C# settings into arguments for csc.exe. Most go through the table `Rows`, which the
 * compiler row hands to the base class; `GetCommandLine` adds the few that belong on the command
 * line itself. The custom class holds what is shared with the project actions, and the final class
 * at the end exposes the settings as properties of an action of its own.
 */
#include "PlugIns/DotNetFrameWork/Compilers/CSharpCompilerAction.h"

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::DotNetFrameWork {
namespace {

using C = TCZCustomCSharpCompilerAction;
using R = TResponseRows<C>;

String FileAlignValue(const C& self) {
  // The sizes stand in the order of `TCSharpFileAlign`, whose value is the index: `fa4096` is 4
  // and gives "4096". A new enumerator needs its entry at the same place.
  constexpr StringView Sizes[] = {u"", u"512", u"1024", u"2048", u"4096", u"8192"};
  return String(Sizes[static_cast<int>(self.FileAlign)]);
}

/// The library folders in one line, the whole line in double quotes when it holds a blank.
String LibraryLine(StringView folders) {
  // The switch is part of the quoted text: "C:\My Libs" becomes "/lib:C:\My Libs" with the quotes
  // around all of it. This is why the table's row for the folders has no switch name of its own.
  const String line = u"/lib:" + String(folders);
  return Contains(line, u" ") ? u"\"" + line + u"\"" : line;
}

// `/checked+` and `/checked-` have opposite conditions, so exactly one of them is written and the
// compiler's own default never decides. The folders' row is left out when the text is blank, and
// its condition and value trim alike, so they cannot disagree.
const TSwitch<C> Rows[] = {
    {u"/filealign", [](const C& self) { return self.FileAlign != TCSharpFileAlign::faDefault; }, FileAlignValue},
    R::Output(u"/doc", &C::DocFile, u"Doc to XML File", [](const C& self) { return !self.Incremental; }),
    {u"/checked+", &C::Checked},
    {u"/checked-", [](const C& self) { return !self.Checked; }},
    {u"/fullpaths", &C::FullPaths},
    {u"/incremental+", &C::Incremental},
    {u"/unsafe", &C::CompileUnsafe},
    // A compact-framework project passes it on the command line instead.
    {u"/nostdlib", [](const C& self) { return self.NoSTDLib && !self.IsCompactFramework(); }},
    {u"/warn", always, [](const C& self) { return IntToStr(static_cast<int>(self.WarningLevel)); }},
    {{},
     [](const C& self) { return !Trim(self.LibLocations).empty(); },
     [](const C& self) { return Trim(self.LibLocations); },
     {u"Library Locations", TWrites::No},
     TRequired::Yes,
     TQuoted::qtNone,
     LibraryLine},
    R::List(u"/win32icon", &C::Icon, u"Icons"),
    R::List(u"/win32res", &C::Win32Resources, u"Win32 Resources"),
};

// csc writes messages such as "a.cs(3,5): error CS1002: ; expected", in which both texts occur:
// the end of the position and the prefix of the error number.
constexpr TCompilerRow CSharp = {u"csc.exe", u"): ", u"CS", &C::LanguageSwitches<C, Rows>};

}  // namespace

void C::Describe(TClassBuilder<C>&) {}

// The values repeat the initializers in the header, so that a reset leaves these settings as in a
// new action. A setting added there needs its line here, or it would survive a reset.
void C::ResetOptions() {
  Inherited::ResetOptions();
  FileAlign = TCSharpFileAlign::faDefault;
  DocFile.clear();
  NoSTDLib = false;
  Checked = false;
  FullPaths = false;
  Incremental = false;
  NoConfig = false;
  CompileUnsafe = false;
  WarningLevel = TDotNetWarningLevels::WarnLevel4;
}

const TCompilerRow& C::Compiler() const { return CSharp; }

bool C::GetCommandLine(ICommandLineBuilder& commandLine) {
  // csc ignores `/noconfig` inside a response file, so it has to be given here. For the compact
  // framework it is added whatever `NoConfig` says.
  if (NoConfig || IsCompactFramework()) commandLine.AddArgument(u"/noconfig", {}, TQuoted::qtNone);
  // The table leaves `/nostdlib` out under this same condition, so the switch is given once and
  // not in both places.
  if (IsCompactFramework()) commandLine.AddArgument(u"/nostdlib", {}, TQuoted::qtNone);
  return Inherited::GetCommandLine(commandLine);
}

namespace {

/// Every setting is a property of the action.
class TCZCSharpCompilerAction final
    : public TFilesCompilerAction<TCZCustomCSharpCompilerAction, TRecursedFiles::Count> {
  CZ_CLASS(TCZCSharpCompilerAction, TCZCustomCSharpCompilerAction)
};

}  // namespace

void TCZCSharpCompilerAction::Describe(TClassBuilder<TCZCSharpCompilerAction>& self) {
  self.StoredAs(u"action.csharp.compile")
      .Action({.Name = u"Microsoft C# Compiler", .HelpTopic = 2510, .QuickHelp = u"Plugins\\CSharpCompiler.html"});
  CZ_PROPERTIES(self, FileAlign, Optimize, DocFile, OutputFile, Target, Modules, LibLocations, NoSTDLib, References,
                Checked, Debug, FullPaths, SupressWarnings, WarningLevel, WarnAsError, Defines, LinkResources,
                Resources, Icon, Win32Resources, Incremental, MainClass, NoConfig, RecurseDir, RecurseFiles,
                CompileUnsafe, Files, ProjectDir, BaseAddress, CodePage, NoLogo, OutputInUTF8);
  // Marks the two properties that name files the compiler creates, as opposed to the paths it
  // reads.
  self.About(u"DocFile").Writes();
  self.About(u"OutputFile").Writes();
}

// The class is local to this file, so other code reaches it through its class information.
const TClassInfo& CSharpCompilerAction() { return TCZCSharpCompilerAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
