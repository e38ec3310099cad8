/*
 * Builds the page that chooses what the linker generates and where C++ files go. The radio buttons
 * share one option, and their changes keep a flag that, with the platform shown, enables the check
 * boxes. `ShownVersion` is called first, so its handlers have updated the version before this
 * page's own handlers use it to replace a choice that the version lacks.
 */
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"

namespace Norvik::DelphiPackage {
namespace {

/// Whether the three boxes of C++ output are enabled: the C++ object files switch them on, C object files and all
/// C++Builder files off, and DCUs leave them as they were.
struct TCBuilderState {
  bool Boxes{true};
};

}  // namespace

void CBuilderOutputFrame(TPageBuilder& page) {
  using enum TCompilerVersion;
  using enum TLinkerOutputType;
  page.Name(u"CBuilder");
  const TShownVersion& shown = ShownVersion(page);
  auto& state = page.State<TCBuilderState>();
  // Declared out here because the handlers at the end need these two buttons after the frame is
  // built.
  Ui::TCheck *dcus = nullptr, *all = nullptr;
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usLinker}, [&] {
    Ui::TCheck *cObjects = nullptr, *cppObjects = nullptr;
    page.Group(u" Linker output ", [&] {
      constexpr StringView output = u"Options.LinkerOutput";
      dcus = &page.Radio(output, {u"Generate DC&Us", loGenerateDCU});
      cObjects = &page.Radio(output, {u"Generate C &object files", loGenerateCOBJ});
      cppObjects = &page.Radio(output, {u"&Generate C++ object files", loGenerateCPlusObj});
      all = &page.Radio(output, {u"&Generate All C++ Builder files", loGenerateAllCBuilder});
    });
    // The DCU button is left out on purpose: going from C++ object files to DCUs keeps the boxes
    // enabled, and going there from C object files keeps them disabled.
    for (Ui::TCheck* output : {cObjects, cppObjects, all}) {
      output->OnChange += [&state, output, cppObjects] {
        // The button that loses the choice changes too; without this test it could overwrite the
        // flag set by the one that gains it.
        if (output->IsChecked()) state.Boxes = output == cppObjects;
      };
    }
    page.EnabledWhen(*all, [&shown] { return shown.Version >= Delphi2006; });
    const auto objects = [&shown] { return shown.Platform != TPlatform::Win64x; };
    page.EnabledWhen(*cObjects, objects);
    page.EnabledWhen(*cppObjects, objects);
    page.Group({}, [&] {
      for (const auto& [caption, property] :
           {std::pair<StringView, StringView>{u"Include na&mespaces", u"Options.IncludeNamespaces"},
            {u"Export &all symbols", u"Options.ExportAllSymbols"},
            {u"Generate .hpp files", u"Options.GenerateHPP"}})
        page.EnabledWhen(page.Check(caption, property), [&state, objects] { return state.Boxes && objects(); });
    });
    page.Group({},
               [&] {
                 page.Folder(u"Obj/Lib output directory :", u"Options.OBJOutputDir");
                 page.Folder(u"BPI output directory :", u"Options.BPIOutputDir");
                 page.Folder(u"HPP output directory :", u"Options.HPPOutputDir");
               })
        .EnableWhen([&shown] { return shown.Version >= Delphi2009; });
  });
  // Before Delphi 2006 there are no C++Builder files.
  const auto noneBefore2006 = [dcus, all, &shown] {
    // Disabling a button does not clear it, so the choice itself has to move to DCUs.
    if (shown.Version < Delphi2006 && all->IsChecked()) dcus->SetChecked(true);
  };
  page.OnRead += noneBefore2006;
  frame.DelphiVersionChange += [noneBefore2006](TCompilerVersion, TPlatform, const String&, bool) { noneBefore2006(); };
  frame.LoadSettingsFromProject += [&page, noneBefore2006](const String&, TDelphiCompilerOptions& settings) {
    ShowSettings(page, settings);
    // Comes after the settings are shown, since they may have just selected the choice that an
    // older version lacks.
    noneBefore2006();
  };
}

}  // namespace Norvik::DelphiPackage
