// A plug-in whose pages use every kind of control and binding.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionService.h"
#include "Core/Options/OptionsService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/Pages/PageOwner.h"

namespace Norvik::Core {
namespace {

using namespace std::chrono_literals;

CZ_ENUM(TSampleMode, smCopy, smMove, smLink);

class TSampleLimits final : public TPersistent {
  CZ_CLASS(TSampleLimits, TPersistent)
 public:
  uint8_t Depth{3};
};

void TSampleLimits::Describe(TClassBuilder<TSampleLimits>& self) { CZ_PROPERTY(self, Depth); }

class TSampleAction final : public TCZAction {
  CZ_CLASS(TSampleAction, TCZAction)
 public:
  String TextFileName, VariableName, Secret, Folder, Echoed, Format = u"zip";
  TStringList Notes, Defines;
  TDateTime Due{EncodeDateTime({2020, 1, 2, 3, 4, 5, 678})};
  int32_t Count{5};
  bool Verbose{false};
  TSampleMode Mode{TSampleMode::smCopy}, Fallback{TSampleMode::smLink};
  TSet<TSampleMode> Allowed;
  Ref<TSampleLimits> Limits{New<TSampleLimits>()};
};

void TSampleAction::Describe(TClassBuilder<TSampleAction>& self) {
  self.StoredAs(u"action.sample.pages").Action({.Name = u"Sample", .HelpTopic = 7});
  CZ_PROPERTIES(self, TextFileName, VariableName, Secret, Folder, Echoed, Format, Notes, Defines, Due, Count, Verbose,
                Mode, Fallback, Allowed, Limits);
}

class TSampleOptions final : public TCZOptionsObject {
  CZ_CLASS(TSampleOptions, TCZOptionsObject)
 public:
  String Location;
};

void TSampleOptions::Describe(TClassBuilder<TSampleOptions>& self) {
  self.Options({.Category = u"Samples", .Name = u"Sample Options", .Key = u"Samples\\Pages"});
  CZ_PROPERTY(self, Location);
}

/// What a page offers its siblings, to hear of the folder.
struct TFolderListener {
  Ui::TEvent<StringView> OnFolder;
};

void DescribeDetailsPage(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"Filename", u"TextFileName", {.Title = u"Select File", .Filter = TextFiles});
  page.Variable(u"Variable", u"VariableName");
}

void DescribeFieldsPage(TPageBuilder& page) {
  page.Name(u"Fields");
  page.Section(u"Source && target");
  Ui::TEdit& folder = page.Folder(u"&Folder", u"Folder");
  page.Password(u"Password", u"Secret");
  page.Row([&] {
    page.Date(u"Due on", u"Due");
    page.Time(u"at", u"Due");
  });
  page.Choice(u"Format", u"Format", {u"zip", {u"Tape archive", u"tar"}});
  page.Section(u"Options");
  Ui::TCheck& verbose = page.Check(u"&Verbose", u"Verbose");
  page.EnabledWhen(page.Number(u"Lines to show", u"Count", 1, 99), verbose);
  page.Number(u"Depth", u"Limits.Depth");
  page.Choice(u"Fall back to", u"Fallback");
  page.Row([&] {
    page.Radios(u"Mode", u"Mode", {u"Copy", u"Move", u"Link"});
    page.Group(u"Allowed", [&] {
      page.Member(u"Moving", u"Allowed", TSampleMode::smMove);
      page.Member(u"Linking", u"Allowed", TSampleMode::smLink);
    });
  });
  page.Note(u"The next page hears of the folder a moment after it was typed.");

  Ui::TTimer& settled = page.Controls().AddTimer([&] {
    page.Owner().Broadcast<TFolderListener>([&](TFolderListener& sibling) { sibling.OnFolder(folder.GetText()); });
  });
  folder.OnChange += [&] {
    if (folder.Edited) settled.Start(20ms);
  };
}

void DescribeListsPage(TPageBuilder& page) {
  page.Name(u"Lists");
  Ui::TEdit& echo = page.Text(u"Folder heard", u"Echoed");
  echo.ReadOnly = true;
  page.State<TFolderListener>().OnFolder += [&](StringView folder) { echo.SetText(folder); };
  page.Lines(u"Notes", u"Notes");
  page.NameValues(u"Defines", u"Defines");
  page.Row([&] {
    page.Current().Add<Ui::TImage>().Picture = CoreIcons().front().Png;
    page.Current().Add<Ui::TFiles>({}, Ui::TFiles::TStyle::Tree);
  });
}

void DescribeOptionsPage(TPageBuilder& page) {
  page.Name(u"Sample");
  page.File(u"Location", u"Location");
}

}  // namespace

extern "C" void Initialize() {}

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->RegisterAction<TSampleAction>(u"Samples");
  OptionsService().RegisterOptions(TSampleOptions::Class());
  if (!context.GetIsIDE()) return;
  ActionService()->RegisterPropertyPages(TSampleAction::Class(),
                                         {DescribeDetailsPage, DescribeFieldsPage, DescribeListsPage});
  OptionsService().RegisterOptionPages(TSampleOptions::Class(), {DescribeOptionsPage});
}

}  // namespace Norvik::Core
