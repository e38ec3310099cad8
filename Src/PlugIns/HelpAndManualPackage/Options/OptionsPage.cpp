/*
 * Builds the options page for the locations of HelpMan.exe, an edit with a browse button for each
 * row of a table whose property names are those of `TCZHM3Options`.
 */
#include "Core/Pages/DesignUtils.h"
#include "PlugIns/HelpAndManualPackage/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

struct TLocationEdit {
  StringView Caption, Property;
};

constexpr TLocationEdit LocationEdits[] = {
    {u"Help && Manual 3", u"HM3Location"}, {u"Help && Manual 4", u"HM4Location"},
    {u"Help && Manual 5", u"HM5Location"}, {u"Help && Manual 6", u"HM6Location"},
    {u"Help && Manual 7", u"HM7Location"}, {u"Help && Manual 8", u"HM8Location"},
    {u"Help && Manual 9", u"HM9Location"}, {u"Help && Manual 10", u"HM10Location"},
};

}  // namespace

void HM3OptFrame(TPageBuilder& page) {
  page.Section(u"HelpMan.exe location");
  for (const auto& [caption, property] : LocationEdits) {
    Ui::TEdit& edit = page.Text(caption, property);
    edit.Hint = u"Fully Qualified path to HelpMan.exe";
    // The handler runs after the loop has ended, so it captures the edit that the page returned
    // and not a local of the loop. Without a chosen name the edit keeps its text.
    edit.AddButton(u"File...", u"Click to Select File", [&page, &edit] {
      const Ui::TFileDialog dialog{.Title = u"Help & Manual Location",
                                   .Filter = u"Help & Manual  Compiler (HelpMan.exe)|HelpMan.exe"};
      if (const auto name = TUIFunctions::Browse(page.Expander(), edit.GetText(), dialog)) edit.Type(*name);
    });
  }
}

}  // namespace Norvik::HelpAndManualPackage
