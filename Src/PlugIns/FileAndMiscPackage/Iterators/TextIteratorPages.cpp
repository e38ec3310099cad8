/*
 * Lays out the property pages of the text file, INI file and list iterators. Controls are tied to
 * properties, and options to enum values, by strings that must match the names in the actions; the
 * compiler does not check them.
 */
#include "Forms/VariableEditor.h"
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void ReadTextFileIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"Filename", u"TextFileName", {.Filter = u"Text files (*.txt)|*.txt|All Files|*.*"});
  page.Variable(u"Variable", u"CZVariable");
}

void IniFileIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"Ini file", u"IniFilename",
            {.Title = u"Select Ini File",
             .Filter = u"Configuration Files(*.ini)|*.ini|All Files|*.*",
             .DefaultExt = u"*.ini"});
  // This option and the one for iiValues set the same property, so they are alternatives. The
  // controls after each belong to its mode.
  Option(page, u"IteratorMode", u"iiSections", u"Iterate sections");
  page.Variable(u"Variable:", u"SectionsVar");
  Option(page, u"IteratorMode", u"iiValues", u"Iterate section values");
  page.Text(u"Section:", u"SectionName");
  page.Variable(u"Variable for name:", u"NameVariable");
  page.Variable(u"Variable for value:", u"ValueVariable");
}

void ListIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Row([&] {
    page.Variable(u"Variable", u"CZVariable");
    page.Button(u"Variables...", Forms::ShowVariableEditor);
  });
  page.Lines(u"List of items", u"ListOfItems");
  page.Check(u"Skip blank entries", u"SkipBlankLines");
}

void ListIteratorSeparatorFrame(TPageBuilder& page) {
  page.Name(u"List Separator");
  Option(page, u"ListSeparator", u"lsCRLF", u"Newline (CRLF)");
  Option(page, u"ListSeparator", u"lsTab", u"Tab");
  Ui::TCheck& isCustom = Option(page, u"ListSeparator", u"lsCharacter", u"Custom separator:");
  // The action reads SeparatorChar only for lsCharacter, so the text can be edited only while that
  // option is chosen.
  page.EnabledWhen(page.Text({}, u"SeparatorChar"), isCustom);
}

}  // namespace Norvik::FilePackage
