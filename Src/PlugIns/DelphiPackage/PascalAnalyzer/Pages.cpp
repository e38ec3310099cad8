/*
 * Lays out two pages for Pascal Analyzer, one over the properties of TPALOptions and one over
 * those of the action. Controls are tied to properties by name strings, so renaming a property
 * means changing its string here as well. Both pages take their target compilers from the same
 * list, which keeps the names and values alike.
 */
#include "PlugIns/DelphiPackage/Pages/Pages.h"

#include "Forms/PathEditor.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

namespace Norvik::DelphiPackage {
namespace {

/// The target compilers by the names that the tool gives them.
std::vector<Ui::TItem> CompilerItems() {
  std::vector<Ui::TItem> items;
  // Each item's value is the ordinal, the form in which the options store the compiler. The loop
  // covers the whole enum, so a new compiler appears without a change here.
  for (int ordinal = 0; ordinal < static_cast<int>(EnumInfo<TPALCompilerVersion>().Names().size()); ++ordinal)
    items.emplace_back(PALCompilerName(static_cast<TPALCompilerVersion>(ordinal)), Variant(ordinal));
  return items;
}

}  // namespace

void PALOptionsFrame(TPageBuilder& page) {
  page.Name(u"Pascal Analyzer Options");
  page.Folder(u"Pascal analyzer location", u"PALLocation", u"Select Pascal Analyzer Location");
  page.Check(u"Include PAL command line in Corzelle build log", u"PALDebugLogging");
  page.Check(u"Quiet mode", u"Quiet");
  // A version that the list does not offer, such as the tool's 9, stays as it is.
  page.Choice(u"PAL version :", u"PALVersion", {{u"Version 2", Variant(2)}, {u"Version 3", Variant(3)}});
  page.Choice(u"Target compiler :", u"DefaultCompiler", CompilerItems());
}

void PALActionFrame(TPageBuilder& page) {
  page.Name(u"Command Options");
  page.File(u"Project/Source file :", u"ProjectFile",
            {.Title = u"Select Pascal Analyzer Project/Delphi Source File",
             .Filter = u"Pascal Analyzer Projects (*.pap)|*.pap|Embarcadero Source Files (*.dpr,*.dpk,*.pas)|*.dpr;"
                       u"*.dpk;*.pas|All Files (*.*)|*.*"});
  page.Choice(u"Target compiler :", u"Compiler", CompilerItems());
  // The captions follow the order of TPALParseOption: poAll, poMain, poUsed. A change of order on
  // one side needs the same on the other.
  page.Radios(u"Parse files :", u"ParseFiles", {u"All files", u"Main file only", u"Main file && used units"});
  page.Check(u"Include DFM files :", u"IncludeFormFiles");
  page.Check(u"Quiet mode :", u"Quiet");
  page.Text(u"Conditionals :", u"Conditionals");
  page.File(u"Limits file :", u"LimitsFile", {.Title = u"Limits File", .Filter = u"All Files (*.*)|*.*"});
  page.Text(u"Reports folder :", u"ReportRoot");
  // Here too the captions keep the enum's order, from Default to XML.
  page.Choice(u"Report Format :", u"ReportFormat", {u"Default", u"Text", u"HTML", u"XML"});
  // Both lists use the semicolon that the action's folder properties are separated by.
  for (const auto& [caption, property, title] :
       {std::tuple<StringView, StringView, StringView>{u"Search folders :", u"SearchFolders", u"Search Folders"},
        {u"Exclude folders :", u"ExcludeFolders", u"Exclude Folders"}})
    Forms::PathList(page, caption, property, {.Caption = title, .Title = title, .Separator = u';'});
}

}  // namespace Norvik::DelphiPackage
