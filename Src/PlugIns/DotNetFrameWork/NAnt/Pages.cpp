/*
 * Lays out the page of the NAnt action and the page of its options. Each control is tied to a
 * setting by name, so the names here have to match the properties that the action and the options
 * class declare.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

void NAntFrame(TPageBuilder& page) {
  page.Name(u"NAnt");
  page.File(
      u"Build file:", u"BuildFile",
      {.Filter = u"Build Files (*.build)|*.build|XML Files (*.xml)|*.xml|Text Files (*.txt)|*.txt|All files|*.*"});
  page.Text(u"Targets", u"Targets");
  page.Note(u"separate multiple targets with spaces");
  page.Group(u"Properties", [&] { page.NameValues({}, u"Properties", u"Property", u"Value"); });
  page.Text(u"Target framework:", u"Framework");
  page.Choice(u"Logging level:", u"LogLevel", {u"Quiet", u"Normal", u"Verbose", u"Debug"});
  // The items stand in the order of TNAntIndent, with "<default>" before "0".
  page.Choice(u"Indentation level:", u"IndentLevel", {u"<default>", u"0", u"1", u"2", u"3", u"4", u"5", u"6"});
  page.Check(u"Suppress display of logo banner", u"NoLogo");
  Ui::TCheck& toLog = page.Check(u"Output to log file", u"OutputToLog");
  // The file can be edited while the box above is checked.
  page.EnabledWhen(page.File(u"Log file:", u"LogFile", {.Kind = Ui::TFileDialog::TKind::Save}), toLog);
}

void NAntOptionsFrame(TPageBuilder& page) {
  page.Name(u"NAnt");
  ToolLocations(page, u"NAnt location", {{{}, u"NAntLocation", u"NAnt (nant.exe)|nant.exe"}});
}

}  // namespace Norvik::DotNetFrameWork
