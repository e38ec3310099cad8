#pragma once

#include <deque>

#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Testing {

/// Plays the user while it lives. A dialog takes the next answer of its kind, and is cancelled when there is none.
class TScriptedDialogs {
 public:
  TScriptedDialogs();
  TScriptedDialogs(const TScriptedDialogs&) = delete;
  ~TScriptedDialogs() { Ui::SetBackEnd(nullptr); }

  /// For message boxes, which otherwise get their default button.
  std::deque<Ui::TModalResult> Buttons;
  /// For input boxes and folder dialogs.
  std::deque<String> Texts;
  std::deque<Ui::TFileChoice> Files;
  /// Each works a modal form, and closes it.
  std::deque<std::function<void(Ui::TForm&)>> Forms;

  /// The text of every message and the title of every other dialog, in order.
  std::vector<String> Shown;
  Ui::TMessageBox LastMessage;
  Ui::TFileDialog LastFileDialog;

 private:
  class TBackEnd;
};

/// Clicks the control that has this name or caption.
inline void Click(Ui::TControl& within, StringView name) { within.Find(name).Click(); }

}  // namespace Norvik::Testing
