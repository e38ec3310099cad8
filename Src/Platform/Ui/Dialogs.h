#pragma once

// The one dialog service. Without a back end nothing blocks: a message goes to standard error and gets its default
// button, and every other dialog is cancelled. Tests script the answers (Tests/Support/ScriptedDialogs.h).

#include "Platform/Ui/Controls.h"

namespace Norvik::Ui {

enum class TMessageKind { Plain, Information, Warning, Error, Confirmation };

struct TMessageBox {
  String Text;
  String Title;
  TMessageKind Kind{TMessageKind::Information};
  std::vector<TModalResult> Buttons{TModalResult::Ok};
  /// An index into `Buttons`; the first stands in for one that is not there.
  int DefaultButton{0};

  TModalResult DefaultResult() const;
};

enum class TOpenOption { AllowMultiSelect, FileMustExist, OverwritePrompt };
using TOpenOptions = TSet<TOpenOption>;

struct TFileDialog {
  enum class TKind { Open, Save };

  TKind Kind{TKind::Open};
  String Title;
  /// "Text|*.txt;*.log|All files|*.*".
  String Filter;
  /// For a new name without one that is chosen under the first entry. A leading "*" and "." are dropped, and it is
  /// ignored when a wildcard remains.
  String DefaultExt;
  String InitialDir;
  String FileName;
  TOpenOptions Options;
  int HelpContext{0};
  /// The entry of the filter that is in use at first, from 0.
  int FilterIndex{0};
};

struct TFileChoice {
  std::vector<String> Files;
  /// The entry of the filter that was in use, from 0.
  int FilterIndex{0};
};

struct TFilterEntry {
  String Text;
  /// Never empty. "*" stands for all files.
  std::vector<String> Patterns;

  /// That of the first pattern, with its dot; empty when it holds a wildcard.
  String Extension() const;
};
/// There is at least one entry. "*.*" and a filter without "|" mean all files.
std::vector<TFilterEntry> ParseFilter(StringView filter);
/// Appends `extension` to a name that has none, unless there is such a file.
String CompleteFileName(StringView name, StringView extension);

/// What shows dialogs and forms. An answer of nothing means that the user cancelled.
class IBackEnd : public virtual IInterface {
 public:
  virtual TModalResult ShowMessage(const TMessageBox& box) = 0;
  virtual std::optional<String> AskText(StringView title, StringView prompt, StringView text) = 0;
  /// The default extension is bare: "txt", or empty.
  virtual std::optional<TFileChoice> ChooseFiles(const TFileDialog& dialog) = 0;
  virtual std::optional<String> ChooseFolder(StringView title, StringView folder) = 0;
  /// Returns when the form has a result.
  virtual void RunForm(TForm& form) = 0;
  virtual void ShowHelp(int context) = 0;
};

/// Null is none, which is how a process starts.
void SetBackEnd(Ref<IBackEnd> backEnd);
Ref<IBackEnd> GetBackEnd();
/// Loads libCZQt.so, beside the program, and makes it the back end, for the calling thread. Raises when it cannot be
/// loaded.
void LoadQtBackEnd();

TModalResult ShowMessage(const TMessageBox& box);
void ShowInformation(StringView text);
void ShowError(StringView text);
/// Yes or No; without a back end, No.
bool Confirm(StringView question);
std::optional<String> InputQuery(StringView title, StringView prompt, StringView text = {});
/// A choice has at least one file.
std::optional<TFileChoice> ChooseFiles(TFileDialog dialog);
std::optional<String> ChooseFile(TFileDialog dialog);
std::optional<String> ChooseFolder(StringView title, StringView folder = {});
void ShowHelp(int context);

}  // namespace Norvik::Ui
