/*
 * Builds the page that chooses which platform SDK a compile uses: the project's, a settings file,
 * or paths entered by hand. Two labels repeat the compiler version and platform that the action
 * holds, and these two values together with the chosen source decide which controls are enabled.
 * The conditions are functions that read the shared shown version afresh, so nothing here keeps a
 * copy of it.
 */
#include "Forms/PathEditor.h"
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"

namespace Norvik::DelphiPackage {

void PlatformSDKFrame(TPageBuilder& page) {
  using enum TPlatformSDKType;
  using enum TPlatform;
  page.Name(u"Platform SDK");
  const TShownVersion& shown = ShownVersion(page);
  DelphiEditFrame(page, {}, [&] {
    // Both pointers are filled by the rows below and then copied into the update handler, so that
    // handler has to be registered after the rows; earlier it would copy null.
    Ui::TLabel* version = nullptr;
    Ui::TLabel* platform = nullptr;
    page.Row([&] {
      page.Label(u"Compiler Version :");
      version = &page.Label({});
      version->Name = u"lblCompilerVersion";
    });
    page.Row([&] {
      page.Label(u"Platform :");
      platform = &page.Label({});
      platform->Name = u"lblPlatform";
    });
    page.OnUpdate([version, platform, &shown] {
      version->Caption = VersionRow(shown.Version).ProductName;
      platform->Caption = PlatformToString(shown.Platform);
    });

    Ui::TChoice& source =
        page.Choice({}, u"PlatformSDKType",
                    {u"Use Project SDK Settings", u"Use Custom SDK Settings File", u"Use Custom SDK Settings"});
    Ui::TEdit& file = page.File(u"SDK Settings File :", u"PlatformSDKFile",
                                {.Title = u"Select SDK Settings File", .Filter = u"SDK files (*.sdk)|*.sdk"});
    Ui::TEdit& root = page.Folder(u"SDK Root :", u"PlatformSDKSysRoot", u"Select Sys Root Folder");
    Ui::TEdit& libraries = Forms::PathList(page, u"Library Paths :", u"PlatformSDKLibPath",
                                           {.Caption = u"SDK Library Paths", .Title = u"Library Paths"});
    Ui::TEdit& frameworks = Forms::PathList(page, u"Framework Paths :", u"PlatformSDKFrameworkPath",
                                            {.Caption = u"SDK Framework Paths", .Title = u"Framework Paths"});

    // The SDK settings apply from XE5 on, and only to macOS and Linux.
    const auto applies = [&shown] {
      // With Win32 shown, for example, this is false for every version, and all five controls
      // below are disabled.
      return shown.Version >= TCompilerVersion::DelphiXE5 && (shown.Platform == OSX32 || shown.Platform == Linux64 ||
                                                              shown.Platform == OSX64 || shown.Platform == OSXARM64);
    };
    // Takes a copy of the test above, because the conditions are used after this function has
    // returned. The choice's value is compared with the enumerator's number, so the items must
    // yield those numbers; a choice without a value matches none.
    const auto chosen = [&source, applies](TPlatformSDKType type) {
      return applies() && source.GetValue() == Variant(static_cast<int>(type));
    };
    page.EnabledWhen(source, applies);
    page.EnabledWhen(file, [chosen] { return chosen(FileSDK); });
    page.EnabledWhen(root, [chosen] { return chosen(CustomSDK); });
    // Library paths belong to Linux and framework paths to macOS, so at most one of the two lists
    // is enabled. The plain "not Linux64" below suffices because the applies test has already
    // ruled out everything but macOS and Linux.
    page.EnabledWhen(libraries, [chosen, &shown] { return chosen(CustomSDK) && shown.Platform == Linux64; });
    page.EnabledWhen(frameworks, [chosen, &shown] { return chosen(CustomSDK) && shown.Platform != Linux64; });
  });
}

}  // namespace Norvik::DelphiPackage
