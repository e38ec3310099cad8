#pragma once

// The pages live in a test program of their own: a process loads a plug-in once, and here as a designer does.

#include "Core/Pages/PageOwner.h"
#include "Platform/Rtl/Format.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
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

/// The registered pages of one compiler action, after the timer of the Project page has run. `prepare` may set what an
/// outline cannot.
class TCompilerPages {
 public:
  explicit TCompilerPages(StringView properties, const std::function<void(TDelphiCompilerAction&)>& prepare = {}) {
    LoadPlugInWithPages(u"CZDelphiW32.bpl");
    FProject = ProjectFromOutline(u"delphi.compile " + String(properties));
    FAction = FProject->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
    if (prepare) prepare(*FAction.As<TDelphiCompilerAction>());
    Owner = New<TPageOwner>(*FAction);
    Settle();
  }

  Ui::TGroup& Page(StringView name) { return Owner->FindPage(name)->Controls(); }
  TCZAction& Action() const { return *FAction; }
  /// A property of the action after OK.
  String Applied(const String& property) {
    EXPECT_TRUE(Owner->Apply());
    return StoredFormOf(*FAction).at(property);
  }
  /// Lets the timers of the pages run.
  void Settle() {
    FClock.Advance(std::chrono::seconds(1));
    Owner->RunTimers();
  }

  Ref<TPageOwner> Owner;

 private:
  TTestClock FClock;
  Ref<ICZProject> FProject;
  Ref<TCZAction> FAction;
};

}  // namespace Norvik::DelphiPackage
