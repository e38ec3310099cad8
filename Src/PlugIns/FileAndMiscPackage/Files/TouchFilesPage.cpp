/*
 * Builds the settings page of the touch action, binding controls to its stored properties by name.
 * The recursion box follows the choice of a file specification, and two change handlers keep the
 * alternative sources of the time apart.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void TouchFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"File source");
  const TFileSource source(page);
  source.FileSpec.Children().front()->Hint = u"Select File(s)";
  page.EnabledWhen(page.Check(u"Recurse directories", u"Recurse"), source.IsFileSpec);

  page.Section(u"Touch date/time");
  page.Row([&] {
    // The date box and the time box edit the same DateTime property, so neither holds a value of
    // its own.
    page.Date({}, u"DateTime").Hint = u"File Date";
    page.Time({}, u"DateTime").Hint = u"File Time";
  });
  page.Check(u"Touch date", u"TouchDate");
  page.Check(u"Touch time", u"TouchTime");
  page.Check(u"Touch read only files", u"TouchReadOnly");
  Ui::TCheck& useNow = page.Check(u"Use now for date/time", u"UseNow");
  Ui::TChoice& variable = page.Variable(u"Use Date/Time from Variable", u"VariableName",
                                        {.EditableOnly = true, .Types = {TVariableType::btDateTime}});
  // Ticking the box clears the variable, and entering a variable unticks the box. Both handlers
  // act only while Edited is set, and clearing the variable cannot untick the box, since the other
  // handler ignores an empty text.
  useNow.OnChange += [&] {
    if (useNow.Edited && useNow.IsChecked()) variable.SetText({});
  };
  variable.OnChange += [&] {
    if (variable.Edited && !variable.GetText().empty()) useNow.SetChecked(false);
  };

  page.Radios(u"Touch", u"TouchOperation", {u"Files only", u"Directories only", u"Files and directories"});
  page.Check(u"Log files affected", u"LogFilesAffected");
}

}  // namespace Norvik::FilePackage
