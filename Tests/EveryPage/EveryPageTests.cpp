// Guards every page of every plug-in: opening it and pressing OK must change nothing and show nothing.

#include "Core/Actions/ActionService.h"
#include "Core/Options/OptionsService.h"
#include "Platform/Files/FileSystem.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using TFaults = std::vector<std::string>;

/// A value that a page is meant to change.
struct TIntendedChange {
  StringView Class;
  StringView Page;
  StringView Property;
  StringView Reason;
};

// An entry excuses a change only if class, page and property all match. Page is the name given to
// ReportChanges, so these entries cover what writing a page changes, and the same change while
// reading or activating is still reported.
const std::vector<TIntendedChange> IntendedChanges = {
    {u"TCZRobocopyMirrorAction", u"Options", u"IncludeSubDirs", u"one box stands for this and IncludeEmptyDirs"},
    {u"THM3Action", u"Options", u"CompileDocxHelp", u"Help & Manual 3 has no such format"},
    {u"THM3Action", u"Options", u"CompileEPub", u"Help & Manual 3 has no such format"},
    {u"THM3Action", u"Options", u"CompileMobiHelp", u"Help & Manual 3 has no such format"},
    {u"TCZHM4Action", u"Options", u"CompileDocxHelp", u"Help & Manual 4 has no such format"},
    {u"TCZHM4Action", u"Options", u"CompileEPub", u"Help & Manual 4 has no such format"},
    {u"TCZHM4Action", u"Options", u"CompileMobiHelp", u"Help & Manual 4 has no such format"},
    {u"TDelphiCompilerAction", u"Project", u"Platform", u"a version offers only its own platforms, before XE2 Win32"},
    {u"TDelphiCompilerAction", u"CBuilder", u"LinkerOutput", u"C++Builder files need Delphi 2006 or later"},
    {u"TDelphiCompilerAction", u"CBuilder", u"Options.LinkerOutput", u"C++Builder files need Delphi 2006 or later"},
};

bool IsIntended(TPersistent& subject, StringView page, StringView property) {
  return std::ranges::any_of(IntendedChanges, [&](const TIntendedChange& change) {
    return change.Class == subject.ClassName() && change.Page == page && change.Property == property;
  });
}

class TPageCheck {
 public:
  TPageCheck(TPersistent& subject, TPageList pages) : FSubject(subject), FPages(std::move(pages)) {}

  // The second trip finds what the first can't: a control that writes False whatever it read
  // passes while the property is False, but not once it is True. An exception skips the remaining
  // steps and becomes a fault itself; earlier faults and the dialogs are still reported.
  TFaults Run() {
    try {
      RoundTrip();
      SetOtherValues();
      RoundTrip();
    } catch (const std::exception& error) {
      Report(ExceptionMessage(error));
    }
    for (const String& dialog : FDialogs.Shown) Report(u"a dialog appeared: " + dialog);
    return FFaults;
  }

 private:
  // Compares the stored form after building the owner, after activating its pages and after
  // writing each page. ReportChanges makes the state it has just seen the new baseline, so a
  // change is reported once, under the step that made it.
  void RoundTrip() {
    FStored = StoredFormOf(FSubject);
    const auto owner = New<TPageOwner>(FSubject, FPages);
    ReportChanges(u"(while reading)");
    for (int index = 0; index < owner->GetPageCount(); ++index) owner->ActivatePage(index);
    ReportChanges(u"(while activating)");
    for (int index = 0; index < owner->GetPageCount(); ++index) {
      owner->GetPage(index).Write();
      ReportChanges(owner->GetPage(index).PageName());
    }
  }

  // The owner here serves only to list the bindings. Its pages are not written, so the values set
  // on the object stay, and the next RoundTrip builds new pages that have to read them.
  void SetOtherValues() {
    const auto owner = New<TPageOwner>(FSubject, FPages);
    std::map<String, Variant> initialValues;
    for (int index = 0; index < owner->GetPageCount(); ++index) {
      for (const TBinding& binding : owner->GetPage(index).Bindings()) {
        if (!binding.Sample) continue;
        const TBoundProperty property = TBoundProperty::Find(FSubject, binding.Path).value();
        // emplace keeps what was first stored under a path, so this is the value from before any
        // change here. If a property starts at 0 and one control sets 1, a second control whose
        // sample for 1 is 0 is skipped, and 1 stays.
        const Variant& initial = initialValues.emplace(binding.Path, property.GetValue()).first->second;
        // Several controls may share a property, and none is to put the first value back.
        if (const Variant other = binding.Sample(property.GetValue()); other != initial) property.SetValue(other);
      }
    }
  }

  void ReportChanges(StringView page) {
    TStoredForm before = std::exchange(FStored, StoredFormOf(FSubject));
    TStoredForm after = FStored;
    // Works on a copy, so that the baseline in FStored stays true. With A=1 and B=2 before and
    // only A=1 after, B is reported as changed from '2' to '(gone)'.
    for (const auto& [property, value] : before) after.try_emplace(property, u"(gone)");
    for (const auto& [property, value] : after) {
      if (value == before[property] || IsIntended(FSubject, page, property)) continue;
      Report(u"Page \"" + page + u"\" changed " + property + u" from '" + before[property] + u"' to '" + value + u"'");
    }
  }

  void Report(StringView fault) { FFaults.push_back(ToUtf8(FSubject.ClassName() + u": " + fault)); }

  TPersistent& FSubject;
  const TPageList FPages;
  TScriptedDialogs FDialogs;
  TStoredForm FStored;
  TFaults FFaults;
};

// Must run after the plug-ins are loaded, since it sees only what is registered at that moment.
// Actions are created anew, while options objects come from the list itself.
std::vector<Ref<TPersistent>> EverythingRegistered() {
  std::vector<Ref<TPersistent>> subjects;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) subjects.push_back(type->ActionClass->CreateInstance());
  }
  for (int index = 0; index < OptionsList()->GetCount(); ++index) {
    subjects.push_back(OptionsList()->GetOptionsObjectByIndex(index));
  }
  return subjects;
}

TEST(EveryPage, LeavesItsObjectAsItWas) {
  LoadPlugInWithPages(u"SamplePages.plugin");
  for (const Os::TFolderEntry& plugIn : Os::ListFolder(BinaryPath(u"."), u"*.bpl")) LoadPlugInWithPages(plugIn.Name);

  size_t pageCount = 0;
  for (const Ref<TPersistent>& subject : EverythingRegistered()) {
    const TPageList pages = RegisteredPagesOf(*subject);
    pageCount += pages.size();
    if (pages.empty()) continue;
    for (const std::string& fault : TPageCheck(*subject, pages).Run()) ADD_FAILURE() << fault;
  }
  // Without this the test would also pass if no object had a page.
  EXPECT_GT(pageCount, 0u);
}

TEST(EveryPage, NamesThePageAndThePropertyOfAFault) {
  const auto faultsOf = [](const std::function<void(TPageBuilder&)>& describe) {
    const auto named = [&](TPageBuilder& page) {
      page.Name(u"Faulty");
      describe(page);
    };
    return TPageCheck(*NewSampleAction(), {named}).Run();
  };
  using testing::ElementsAre;

  // The upper-cased text stays in the control until the page is written, so the fault names the
  // page and not "(while reading)".
  EXPECT_THAT(faultsOf([](TPageBuilder& page) {
                Ui::TEdit& folder = page.Text(u"Folder", u"Folder");
                page.OnRead += [&folder] { folder.SetText(UpperCase(folder.GetText())); };
              }),
              ElementsAre("TSampleAction: Page \"Faulty\" changed Folder from 'Sample' to 'SAMPLE'"));
  EXPECT_THAT(faultsOf([](TPageBuilder& page) { page.Text(u"Folder", u"Foldr"); }),
              ElementsAre("TSampleAction: Page \"Faulty\": TSampleAction has no property Foldr"));
  EXPECT_THAT(faultsOf([](TPageBuilder& page) { page.Check(u"Folder", u"Folder"); }),
              ElementsAre("TSampleAction: Page \"Faulty\": Folder is a string, which does not fit its control"));
  // Both round trips activate the page, so the dialog can appear more than once, which Contains
  // allows.
  EXPECT_THAT(faultsOf([](TPageBuilder& page) { page.OnPageActivate += [] { Ui::ShowError(u"Boo"); }; }),
              testing::Contains("TSampleAction: a dialog appeared: Boo"));
}

}  // namespace
}  // namespace Norvik::Core
