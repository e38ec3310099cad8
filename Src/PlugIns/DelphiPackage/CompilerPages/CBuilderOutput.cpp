#include "PlugIns/DelphiPackage/CompilerPages/ShownVersion.h"

namespace Norvik::DelphiPackage {
namespace {

/// Whether the three boxes of C++ output are enabled: the C++ object files switch them on, C object files and all
/// C++Builder files off, and DCUs leave them as they were.
struct TCBuilderState {
  bool Boxes = true;
};

}  // namespace

void CBuilderOutputFrame(TPageBuilder& page) {
  using enum TCompilerVersion;
  using enum TLinkerOutputType;
  page.Name(u"CBuilder");
  const TShownVersion& shown = ShownVersion(page);
  auto& state = page.State<TCBuilderState>();
  Ui::TCheck *dcus = nullptr, *cObjects = nullptr, *cppObjects = nullptr, *all = nullptr;
  page.Group(u" Linker output ", [&] {
    constexpr StringView output = u"Options.LinkerOutput";
    dcus = &page.Radio(output, {u"Generate DC&Us", loGenerateDCU});
    cObjects = &page.Radio(output, {u"Generate C &object files", loGenerateCOBJ});
    cppObjects = &page.Radio(output, {u"&Generate C++ object files", loGenerateCPlusObj});
    all = &page.Radio(output, {u"&Generate All C++ Builder files", loGenerateAllCBuilder});
  });
  for (Ui::TCheck* output : {cObjects, cppObjects, all}) {
    output->OnChange += [&state, output, cppObjects] {
      if (output->IsChecked()) state.Boxes = output == cppObjects;
    };
  }
  // Before Delphi 2006 there are no C++Builder files, and a version that has them has no other platform.
  page.OnRead += [dcus, all, &shown] {
    if (shown.Version < Delphi2006 && all->IsChecked()) dcus->SetChecked(true);
  };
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
}

}  // namespace Norvik::DelphiPackage
