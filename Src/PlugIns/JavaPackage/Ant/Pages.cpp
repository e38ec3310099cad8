/*
 * Lays out three property pages for running Ant, one function to a page. Each call on the builder
 * adds a control and pairs its caption with the name of the setting it edits; an empty caption
 * leaves the section title or the check box above to label the field.
 */
#include "PlugIns/JavaPackage/Pages.h"

namespace Norvik::JavaPackage {

void AntFrame(TPageBuilder& page) {
  page.Name(u"Ant Options");
  page.File(u"Build file :", u"BuildFile", {.Filter = u"XML Files (*.xml)|*.xml|All Files (*.*)|*.*"});
  page.Section(u"Properties");
  page.NameValues({}, u"Properties", u"Property", u"Value");
  page.File(u"Property file :", u"PropFile",
            {.Filter = u"XML Files (*.xml)|*.xml|Text Files (*.txt)|*.txt|All files|*.*"});
  page.Section(u"Targets");
  page.Text({}, u"Targets");
  page.Note(u"separate multiple targets with spaces");
  page.Section(u"Warnings");
  page.Check(u"Fail if warnings or error messages are detected in log output", u"FailOnWarnings");
}

void AntLogFrame(TPageBuilder& page) {
  page.Name(u"Log Options");
  // The captions follow the order of TAntLogLevel: llQuiet, llNormal, llVerbose.
  page.Choice(u"Logging Level :", u"LogLevel", {u"Quiet", u"Normal", u"Verbose"});
  page.Check(u"Produce logging information without adornments (emacs option)", u"EmacsFlag");
  // Kept as a reference because the file field below depends on this box.
  Ui::TCheck& toFile = page.Check(u"Output to log file:", u"OutputToLog");
  // A save dialog, since the log may not exist yet.
  Ui::TEdit& logFile = page.File({}, u"LogFile",
                                 {.Title = u"Select Log File",
                                  .Filter = u"Log Files (*.log)|*.log|Text Files (*.txt)|*.txt|All files (*.*)|*.*",
                                  .DefaultExt = u".log",
                                  .Kind = Ui::TFileDialog::TKind::Save});
  page.EnabledWhen(logFile, toFile);
  Ui::TCheck& custom = page.Check(u"Custom logger class: (-logger)", u"CustomLogger");
  // The class name can be edited only while the box above is ticked.
  page.EnabledWhen(page.Text({}, u"LoggerClass"), custom);
}

void AntOptionsFrame(TPageBuilder& page) {
  page.Name(u"Apache Ant");
  page.File(u"Ant location", u"AntLocation",
            {.Title = u"Ant location", .Filter = u"Apache Ant (ant.bat, ant)|ant.bat;ant"});
}

}  // namespace Norvik::JavaPackage
