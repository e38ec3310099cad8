#pragma once

// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Core/Pages/PageOwner.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"
#include "Support/TestClock.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {

using namespace Core;
using namespace Testing;

inline std::vector<String> TextsOf(const std::vector<Ui::TItem>& items) {
  std::vector<String> texts;
  for (const Ui::TItem& item : items) texts.push_back(item.Text);
  return texts;
}

/// The registered pages of one compiler action, after the timer of the Project page has run.
class TCompilerPages {
 public:
  explicit TCompilerPages(StringView properties) {
    Owner = &FPages.Open(u"CZDelphiW32.bpl", u"delphi.compile " + String(properties));
    Settle();
  }

  Ui::TGroup& Page(StringView name) { return Owner->FindPage(name)->Controls(); }
  TCZAction& Action() const { return FPages.Action(); }
  String Applied(const String& property) { return FPages.Applied(property); }
  /// Lets the timers of the pages run.
  void Settle() {
    FClock.Advance(std::chrono::seconds(1));
    Owner->RunTimers();
  }

  TPageOwner* Owner;

 private:
  TTestClock FClock;
  TOpenedPages FPages;
};

}  // namespace Norvik::DelphiPackage
