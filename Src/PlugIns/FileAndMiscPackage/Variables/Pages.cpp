#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

TStringList StoredList(TPageBuilder& page, StringView property) {
  return TStringList::FromText(TBoundProperty::Find(page.Subject(), property)->GetValue().AsString());
}

/// One column of the checked rows.
TStringList CheckedTexts(const Ui::TTable& table, int column) {
  TStringList texts;
  for (const Ui::TRow& row : table.Rows) {
    if (row.Cells[0].Checked) texts.Add(row.Text(column));
  }
  return texts;
}

/// The property stays as it is until the table is edited.
void WriteChecked(TPageBuilder& page, Ui::TTable& table, int column, StringView property) {
  page.OnWrite += [&, column, property] {
    if (table.Edited) TBoundProperty::Find(page.Subject(), property)->SetValue(CheckedTexts(table, column).GetText());
  };
}

void FileOrVariable(TPageBuilder& page, StringView prefix, StringView verb) {
  Ui::TCheck& isFile = Option(page, prefix + u"Type", u"rfFile", verb + u" File");
  page.EnabledWhen(page.File({}, prefix + u"File", AnyFile), isFile);
  Ui::TCheck& isVariable = Option(page, prefix + u"Type", u"rfVariable", verb + u" Variable");
  page.EnabledWhen(page.Variable({}, prefix + u"Variable"), isVariable);
}

}  // namespace

void VariablesSaveLoadForm(TPageBuilder& page) {
  const bool loads = &page.Subject().ClassType() == &VariablesLoadAction();
  page.Name(u"Details");
  page.Section(u"INI file");
  page.File({}, u"INIFile", {.Filter = u"Ini Files (*.ini)|*.INI"});
  page.Section(u"Variables");
  if (!loads) page.Check(u"Save all", u"SaveAll");
  Ui::TTable& grid = page.Current().Add<Ui::TTable>();
  grid.Columns = {{{}, Ui::TCellKind::Check}, {u"Variable"}};
  WriteChecked(page, grid, 1, u"Variables");
  if (loads) {
    grid.Columns.push_back({u"Type", Ui::TCellKind::Choice, {u"String", u"Integer", u"Boolean"}});
    WriteChecked(page, grid, 2, u"VariableTypes");
  }
  Ui::TLabel& count = page.Label({});
  page.OnUpdate([&] { count.Caption = Format(u"%d variables selected", CheckedTexts(grid, 1).Count()); });
  page.OnRead += [&, loads] {
    const TStringList names = StoredList(page, u"Variables"),
                      types = loads ? StoredList(page, u"VariableTypes") : TStringList();
    grid.Rows.clear();
    for (const TListedVariable& variable : page.Action()->GetVariablesList({.EditableOnly = loads})) {
      const int index = names.IndexOf(variable.Name);
      grid.Cell(grid.AddRow({{}, variable.Name, index >= 0 && index < types.Count() ? types[index] : u"String"}))
          .Checked = index >= 0;
    }
  };
}

void VariablesSaveOptionsFrame(TPageBuilder& page) {
  page.Name(u"Save Options");
  page.Section(u"Save options");
  page.Text(u"INI file section name", u"SectionName");
  page.Check(u"Erase section before saving", u"EraseSection");
  page.Password(u"Encryption Key (leave blank to save unencrypted)", u"EncryptionKey");
}

void VariablesLoadOptionsFrame(TPageBuilder& page) {
  page.Name(u"Load Options");
  page.Section(u"Load options");
  page.Text(u"INI file section name", u"SectionName");
  page.Check(u"Fail if variable not defined", u"FailIfVariableNotDefined");
  page.CheckNot(u"Fail if INI file not found", u"IgnoreFileNotFound");
  page.Password(u"Encryption Key (leave blank if not encrypted) ", u"EncryptionKey");
  page.Section(u"If variable not in INI file");
  Ui::TCheck& ignores = page.Radio({}, u"Ignore");
  Ui::TCheck& fails = FlagOption(page, ignores, u"FailIfVariableNotInIniFile", u"Fail action");
  Ui::TCheck& writes = FlagOption(page, ignores, u"CreateVarInINIifNotExists", u"Write variable to INI");
  page.OnRead += [&] { ignores.SetChecked(!fails.IsChecked() && !writes.IsChecked()); };
}

void LogVarFrame(TPageBuilder& page) {
  page.Name(u"Log Variables");
  page.Section(u"Variables to log");
  Ui::TCheck& logsSelected = page.Radio(u"LogAllVariables", {u"Log selected variables", false});
  page.Radio(u"LogAllVariables", {u"Log all defined variables", true});
  Ui::TGroup& selection = page.Group({}, [&] {
    Ui::TTable& list = page.Current().Add<Ui::TTable>();
    list.Columns = {{{}, Ui::TCellKind::Check}};
    page.Row([&] {
      for (const bool checks : {true, false}) {
        page.Button(checks ? u"Check All" : u"Uncheck All", [&list, checks] {
          for (Ui::TRow& row : list.Rows) row.Cells[0].Checked = checks;
          list.Edited = true;
        });
      }
    });
    page.Check(u"Fail if any variables do not exist at runtime", u"FailIfNotDefined");
    page.OnRead += [&] {
      const TStringList names = StoredList(page, u"VariablesToLog");
      list.Rows.clear();
      for (const TListedVariable& variable : page.Action()->GetVariablesList())
        list.Cell(list.AddRow({variable.Name})).Checked = names.Contains(variable.Name);
    };
    WriteChecked(page, list, 0, u"VariablesToLog");
  });
  page.EnabledWhen(selection, logsSelected);
}

void ReplaceVariablesFrame(TPageBuilder& page) {
  page.Name(u"Replace Variables");
  page.Section(u"Source Data");
  FileOrVariable(page, u"Source", u"Load From");
  page.Section(u"Variable Replacement");
  page.Check(u"Fail if any variables do not exist", u"FailOnVariableErrors");
  page.Check(u"Ignore $(Variable) expressions", u"IgnoreDollarExpressions");
  page.Check(u"Ignore %Variable% expressions", u"IgnorePercentExpressions");
  page.Section(u"Destination Output");
  Ui::TCheck& writesBack = page.Check(u"Write back to source", u"WriteBackToSource");
  page.EnabledWhen(page.Group({}, [&] { FileOrVariable(page, u"Dest", u"Save To"); }),
                   [&] { return !writesBack.IsChecked(); });
  page.Check(u"Write the replaced data to the log", u"WriteToLog");
}

}  // namespace Norvik::FilePackage
