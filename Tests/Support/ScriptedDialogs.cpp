/*
 * Installs a back end for dialogs that answers from the script's queues instead of showing
 * anything. Each request is recorded, then takes the front answer of its queue; an empty queue
 * gives no answer, which each kind of dialog turns into its own default.
 */
#include "Support/ScriptedDialogs.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Testing {

class TScriptedDialogs::TBackEnd final : public TWeakReferencedObject, public Ui::IBackEnd {
 public:
  explicit TBackEnd(TScriptedDialogs& script) : FScript(script) {}

  Ui::TModalResult ShowMessage(const Ui::TMessageBox& box) override {
    FScript.LastMessage = box;
    return Answer(box.Text, FScript.Buttons).value_or(box.DefaultResult());
  }
  std::optional<String> AskText(StringView title, StringView, StringView) override {
    return Answer(title, FScript.Texts);
  }
  std::optional<Ui::TFileChoice> ChooseFiles(const Ui::TFileDialog& dialog) override {
    FScript.LastFileDialog = dialog;
    return Answer(dialog.Title, FScript.Files);
  }
  std::optional<String> ChooseFolder(StringView title, StringView) override { return Answer(title, FScript.Texts); }
  void RunForm(Ui::TForm& form) override {
    // Without an answer the form is left untouched.
    if (const auto work = Answer(form.Caption, FScript.Forms)) (*work)(form);
  }
  void ShowHelp(int context) override { FScript.Shown.push_back(u"Help " + IntToStr(context)); }

 private:
  template <class T>
  std::optional<T> Answer(StringView shown, std::deque<T>& answers) {
    FScript.Shown.emplace_back(shown);
    if (answers.empty()) return std::nullopt;
    // Moved out first, because `pop_front` destroys the element.
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  TScriptedDialogs& FScript;
};

// The back end keeps a reference to this object, so the destructor has to uninstall it.
TScriptedDialogs::TScriptedDialogs() { Ui::SetBackEnd(New<TBackEnd>(*this)); }

}  // namespace Norvik::Testing
