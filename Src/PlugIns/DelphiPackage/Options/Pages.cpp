/*
 * Builds the option pages for the Delphi defaults: one of general settings and six of library
 * paths, the latter all made by LibraryPathsPage from a range of versions. Controls are tied to
 * the options by property name, so the names used here must match those that
 * TCZDelphiOptions::Describe registers. The registry check box exists on one page only, and its
 * state reaches the others by a broadcast into the TUseRegistry that each of them keeps.
 */
#include "PlugIns/DelphiPackage/Pages/Pages.h"

#include "Core/Pages/PageOwner.h"
#include "Forms/PathEditor.h"
#include "Platform/Text/Conversions.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TCompilerVersion;

/// The versions whose IDE environment variables can be imported, as the box of each says.
constexpr std::pair<TCompilerVersion, StringView> EnvironmentBoxes[] = {
    {Delphi6, u"Delphi 6"},
    {BCB6, u"BCB 6"},
    {Delphi7, u"Delphi 7"},
    {Delphi2005, u"Delphi 2005"},
    {Delphi2006, u"BDS 2006"},
    {Delphi2007, u"BDS 2007"},
    {Delphi2009, u"RadStudio 2009"},
    {Delphi2010, u"RadStudio 2010"},
    {DelphiXE, u"RadStudio XE"},
    {DelphiXE2, u"RadStudio XE2"},
    {DelphiXE3, u"RadStudio XE3"},
    {DelphiXE4, u"RadStudio XE4"},
    {DelphiXE5, u"RadStudio XE5"},
    {DelphiXE6, u"RadStudio XE6"},
    {DelphiXE7, u"RadStudio XE7"},
    {DelphiXE8, u"RadStudio XE8"},
    {Delphi10Seattle, u"RadStudio 10 Seattle"},
    {Delphi10Berlin, u"RadStudio 10.1 Berlin"},
    {Delphi10Tokyo, u"RadStudio 10.2 Tokyo"},
    {Delphi10_3, u"RadStudio 10.3 Rio"},
    {Delphi10_4, u"RadStudio 10.4 Sydney"},
    {Delphi11, u"RadStudio 11"},
    {Delphi12, u"RadStudio 12"},
    {Delphi13, u"RadStudio 13"},
};
// The 24 boxes fill four columns of six; a 25th would start a fifth, which the std::min in the
// loop cuts short.
constexpr size_t BoxesInAColumn = 6;

constexpr TPlatform AllPlatforms[] = {TPlatform::Win32,   TPlatform::Win64, TPlatform::Win64x,  TPlatform::OSX32,
                                      TPlatform::Linux64, TPlatform::OSX64, TPlatform::OSXARM64};

void DelphiOptFrame(TPageBuilder& page) {
  page.Name(u"General Options");
  page.Choice(u"Default compiler version:", u"DefaultCompilerVersion", VersionItems(TVersionChoice::DelphiThenBCB));
  page.Group(u"Load environment variables at startup from :", [&] {
    page.Row([&] {
      for (size_t first = 0; first < std::size(EnvironmentBoxes); first += BoxesInAColumn) {
        page.Group({}, [&] {
          for (size_t index = first; index < std::min(first + BoxesInAColumn, std::size(EnvironmentBoxes)); ++index) {
            const auto& [version, caption] = EnvironmentBoxes[index];
            // A version in the table needs a non-empty EnvVarsKey, because Describe registers no
            // property for an empty one.
            page.Check(caption, EnvVarsKey(version));
          }
        });
      }
    });
  });
  LocaleChoice(page, u"Default locale ID :", u"DefaultLocale");
  page.Row([&] {
    Ui::TNumber& codePage = page.Number(u"Default code page :", u"DefaultCodePage", 0, UINT16_MAX);
    Ui::TLabel& name = page.Label({});
    name.Name = u"lblCodePage";
    // The captures refer to the controls themselves and not to the local references, so the
    // handler stays valid after this function returns, for as long as the controls live.
    const auto showName = [&codePage, &name] {
      name.Caption = TUnicodeUtils::CodePageToString(static_cast<int>(codePage.GetValue()));
    };
    // OnChange covers edits, OnRead the value that the page opens with.
    codePage.OnChange += showName;
    page.OnRead += showName;
  });
  page.Group(u"Microsoft resource compiler", [&] {
    page.File(u"Location", u"ResourceCompilerLocation",
              {.Title = u"Select File", .Filter = u"MS Resource Compiler (rc.exe)|rc.exe"});
  });
}

/// What the box "Use registry for library paths" of the first page tells every page of paths.
struct TUseRegistry {
  // Starts as the option itself does, until the page is read.
  bool Checked{true};
};

/// A page of the library paths that the options keep for the versions from `first` to `last`.
void LibraryPathsPage(TPageBuilder& page, StringView name, TCompilerVersion first, TCompilerVersion last) {
  page.Name(name);
  auto& useRegistry = page.State<TUseRegistry>();
  // Each page reads the option for itself, so the broadcast below has to carry only later clicks
  // on the box.
  page.OnRead += [&page, &useRegistry] { useRegistry.Checked = page.Subject<TCZDelphiOptions>().UseRegForLibraryPath; };
  // Delphi12 marks the page that carries the box. If the first range in DelphiOptionPages begins
  // elsewhere, this test must follow, or the box disappears.
  if (first == Delphi12) {
    Ui::TCheck& box = page.Check(u"Use registry for library paths", u"UseRegForLibraryPath");
    box.OnChange += [&page, &box] {
      // Passes on the state of the box before it is saved, so the path groups of the other pages
      // react at once.
      page.Owner().Broadcast<TUseRegistry>([&box](TUseRegistry& state) { state.Checked = box.IsChecked(); });
    };
  }
  const auto pathLine = [&page](StringView caption, TCompilerVersion version, TPlatform platform) {
    Forms::PathList(page, caption, LibraryPathKey(version, platform),
                    {.Caption = u"Library Path", .Title = u"Library Paths", .Separator = u';'});
  };
  Ui::TGroup& paths = page.Group({}, [&] {
    // Walks the ordinals, so each version that the enumeration places between `first` and `last`
    // is included.
    for (int ordinal = static_cast<int>(first); ordinal <= static_cast<int>(last); ++ordinal) {
      const auto version = static_cast<TCompilerVersion>(ordinal);
      std::vector<TPlatform> platforms;
      for (const TPlatform platform : AllPlatforms) {
        // The same test guards the registration in Describe, so each line made here has a property
        // behind it.
        if (HasLibraryPathKey(version, platform)) platforms.push_back(platform);
      }
      const StringView product = VersionRow(version).ProductName;
      if (platforms.empty()) continue;
      // A lone platform needs no group, and the product name becomes the caption of the line.
      // Versions before DelphiXE2 look like this, having Win32 at most.
      if (platforms.size() == 1) {
        pathLine(product, version, platforms.front());
        continue;
      }
      page.Group(product, [&] {
        for (const TPlatform platform : platforms) pathLine(PlatformToString(platform), version, platform);
      });
    }
  });
  paths.Name = u"gbPaths";
  // Disables the whole group while the registry supplies the paths; the check box lies outside it
  // and stays usable.
  page.EnabledWhen(paths, [&useRegistry] { return !useRegistry.Checked; });
  page.Note(
      u"When you add a \"Compile Delphi Project\" action, the settings above determine the initial library path. To "
      u"always default to the Delphi IDE's library path, check the Use Registry check box");
}

}  // namespace

TOptionPages DelphiOptionPages() {
  const auto paths = [](StringView name, TCompilerVersion first, TCompilerVersion last) {
    // The builder runs later, so the range is captured by value; the name is a view of a literal
    // and stays valid.
    return [name, first, last](TPageBuilder& page) { LibraryPathsPage(page, name, first, last); };
  };
  // The ranges must not overlap, or a path would get two editors. A new version has no path line
  // until one of them includes it.
  return {DelphiOptFrame,
          paths(u"Lib Paths", Delphi12, Delphi13),
          paths(u"Lib Paths 2", Delphi10_3, Delphi11),
          paths(u"Lib Paths 3", DelphiXE8, Delphi10Tokyo),
          paths(u"Lib Paths 4", DelphiXE4, DelphiXE7),
          paths(u"Lib Paths 5", DelphiXE, DelphiXE3),
          paths(u"Lib Paths 6", Delphi3, Delphi2010)};
}

}  // namespace Norvik::DelphiPackage
