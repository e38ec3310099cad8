#include "PlugIns/FileAndMiscPackage/Pages.h"

#include "Core/Pages/PropertyEditors.h"
#include "PlugIns/FileAndMiscPackage/Programs/RunProgramAction.h"
#include "PlugIns/FileAndMiscPackage/Programs/ShellExecute.h"

namespace Norvik::FilePackage {
namespace {

constexpr StringView SelectProgram = u"Select Program File", SelectStartDirectory = u"Select Start Directory";

constexpr TFileDialogTexts ProgramDialog{
    .DefaultExtension = u".exe", .Filter = u"Program Files (*.exe)|*.exe|All Files (*.*)|*.*", .Title = SelectProgram};

class TStartDirectoryEditor final : public TSelectDirectoryEditor {
  String GetTitle() const override { return String(SelectStartDirectory); }
};

void CodePageChoice(TPageBuilder& page) {
  Ui::TChoice& choice = page.Choice(u"Output Codepage", {},
                                    {{u"Default (OEM)", TCustomRunProgramAction::OemCodePage},
                                     {u"Ansi", TCustomRunProgramAction::AnsiCodePage},
                                     {u"UTF8", TEncoding::Utf8.CodePage()},
                                     u"Custom"});
  constexpr int Custom = 3;
  Ui::TNumber& number = page.Number({}, {}, INT32_MIN, INT32_MAX);
  number.Name = u"OutputCodePage";
  page.OnUpdate([&] { number.Visible = choice.GetIndex() == Custom; });
  page.Bind({u"OutputCodePage",
             [&](const Variant& stored) {
               number.SetValue(stored.AsInt64());
               choice.SetValue(stored);
               if (choice.GetIndex() < 0) choice.SetIndex(Custom);
             },
             [&](const Variant&) { return choice.GetIndex() == Custom ? number.GetValue() : choice.GetValue(); },
             [](const Variant&) { return TEncoding::Windows1252.CodePage(); }});
}

/// What follows the program or the command.
void RunOptions(TPageBuilder& page) {
  page.Folder(u"Start in:", u"StartInDir", SelectStartDirectory);
  page.Section(u"Options");
  Ui::TCheck& wait = page.Check(u"Wait for completion", u"WaitForCompletion");
  Ui::TGroup& exitCode = page.Row([&] {
    Ui::TCheck& check = page.Check(u"Program exit code must be", u"EnableReturnCodeCheck");
    page.EnabledWhen(page.Choice({}, u"ReturnCodeComparator",
                                 {u"less than", u"less than or equal to", u"equal to", u"not equal to",
                                  u"greater than or equal to", u"greater than"}),
                     check);
    page.EnabledWhen(page.Number({}, u"ReturnCodeToCheck"), check);
  });
  page.EnabledWhen(exitCode, wait);

  // There is no output to log of a program that is not waited for.
  Ui::TCheck& log = page.Check(u"Log output", {});
  page.EnabledWhen(log, wait);
  page.Bind({u"CaptureOutput", [&](const Variant& stored) { log.SetChecked(stored.AsBoolean() && wait.IsChecked()); },
             [&](const Variant&) { return log.IsChecked() && wait.IsChecked(); },
             [](const Variant&) { return false; }});
  page.Check(u"Hide window", u"HideWindow");
  page.Row([&] { CodePageChoice(page); });
}

String FileSpecHint(TPageBuilder& page, StringView text) {
  if (text.empty()) return u"Full path to the file to perform the action on.";
  try {
    const String expanded = page.Expander()->ExpandStringWithDefaultValues(text, TExpandErrors::Raise);
    return expanded.empty() ? u"<Empty Variable>" : expanded;
  } catch (const Exception& error) {
    return error.Message();
  }
}

}  // namespace

void RunProgramFrame(TPageBuilder& page) {
  page.Name(u"Program");
  page.Section(u"Program file");
  page.File({}, u"ProgramName",
            {.Title = SelectProgram,
             .Filter = u"Program Files (*.exe,*.com)|*.exe;*.com|Batch Files (*.bat)|*.bat|All Files (*.*)|*.*"});
  page.Section(u"Execute parameters");
  page.Text(u"Parameters:", u"Params");
  RunOptions(page);
}

void RunDosCmdFrame(TPageBuilder& page) {
  page.Name(u"Program");
  page.Section(u"DOS command");
  page.Text(u"Command:", u"Params");
  RunOptions(page);
}

void RunDOSReadme(TPageBuilder& page) {
  page.Name(u"Read Me");
  page.Section(u"Important - Read Me");
  page.Label(
      u"This action is meant for the shell's built-in commands and for batch files. To run an executable program, use "
      u"the \"Execute Program\" action.");
  page.Label(u"The shell's $( and % are written $$( and %%.");
}

void ShellExecuteFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"File spec");
  Ui::TEdit& file = page.File({}, u"FileSpec");
  file.OnHint += [&](Ui::TControl&, Ui::THint& hint) { hint.Text = FileSpecHint(page, file.GetText()); };
  page.OnValidate += [&](bool& isValid) { isValid = isValid && ValidateFileSpec(file.GetText()); };
  page.Combo(u"Action:", u"Action", {u"edit", u"explore", u"find", u"open", u"print", u"properties"});
  page.Section(u"Options");
  page.Text(u"Parameters:", u"Parameters");
  page.Text(u"Working dir:", u"WorkingDir");
  page.Check(u"Wait for ShellExecute to complete", u"WaitForCompletion").Hint =
      u"Waits up to one minute for the ShellExecute to complete.  Recommended anytime the action is used inside a "
      u"loop.";
}

void CloseProcessFrame(TPageBuilder& page) {
  page.Name(u"Close Process");
  page.Section(u"Process");
  page.Text(u"Process ID of process to close:", u"ProcessID");
  page.Section(u"Message");
  page.Radio(u"SendWMClose", {u"Send WM_QUIT message", false});
  page.Radio(u"SendWMClose", {u"Send WM_CLOSE message (will confirm closing unsaved documents)", true});
  page.Section(u"Options");
  page.Row([&] {
    page.Check(u"Terminate process if it has not ended after", u"Timeout");
    page.Number({}, u"TimeoutLimit", 1, 1000);
    page.Label(u"seconds.");
  });
}

void RegisterProgramEditors() {
  RegisterPropertyEditor<TFileDialogEdit<ProgramDialog>>(u"string", &RunProgramAction(), u"ProgramName");
  RegisterPropertyEditor<TStartDirectoryEditor>(u"string", &RunProgramAction(), u"StartInDir");
}

}  // namespace Norvik::FilePackage
