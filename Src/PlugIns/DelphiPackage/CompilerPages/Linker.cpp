/*
 * Builds the linker page of the compiler action: map file, output options, three memory sizes and
 * a description. Most controls are tied to their property by its path alone, while the sizes get a
 * binding of their own, since they are stored as numbers but shown as "$" and hexadecimal digits.
 * The same parser serves writing and validation, so a text that validation rejects is also one
 * that is never stored. Loading from a project passes its settings to the page as a whole.
 */
#include "Platform/Rtl/Convert.h"
#include "PlugIns/DelphiPackage/CompilerPages/CompilerPage.h"

namespace Norvik::DelphiPackage {
namespace {

/// The sizes of the linker, which the page shows in hexadecimal, and what validation says of a text that is none.
struct TSize {
  StringView Caption, Property, Invalid;
};
// The order matters: validation pairs the entry at an index with the edit built from it.
constexpr TSize Sizes[] = {
    {u"Mi&n stack size:", u"MinStackSize", u"Invalid integer value for Stack Size: "},
    {u"Ma&x stacksize:", u"MaxStackSize", u"Invalid integer value for Max Stack Size: "},
    {u"&Image base:", u"ImageBase", u"Invalid integer value for Image Base: "},
};

/// As the run-time library's integer parser reads it: decimal, or hexadecimal after "$"; nothing beyond 32 bits.
std::optional<uint32_t> ParseSize(StringView text) {
  // Parsing in 64 bits lets the range test see what 32 bits would lose: "$FFFFFFFF" passes as
  // 4294967295, while "$100000000" and "-1" give nothing.
  const std::optional<int64_t> value = TryStrToInt64(text);
  if (!value || *value < 0 || *value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

// Pads to eight digits, so 4096 shows as "$00001000", which ParseSize reads back as 4096.
String SizeText(int64_t value) { return u"$" + IntToHex(static_cast<uint64_t>(value), 8); }

}  // namespace

void DelphiLinkerFrame(TPageBuilder& page) {
  using enum TCompilerVersion;
  page.Name(u"Linker");
  const TShownVersion& shown = ShownVersion(page);
  std::vector<Ui::TEdit*> sizes;
  TCZDelphiEditFrame& frame = DelphiEditFrame(page, {TCZUseProjectSetting::usLinker}, [&] {
    page.Radios(u" Map file ", u"Options.Mapfile", {u"O&ff", u"&Segments", u"&Publics", u"&Detailed"});
    page.Group(u" EXE and DLL options ", [&] {
      page.Check(u"Generate &console application", u"Options.ConsoleApp");
      page.Check(u"Include &TD32 debug info", u"Options.IncludeTD32");
      // Strictly later than Delphi 2010; that version itself leaves the box disabled.
      page.EnabledWhen(page.Check(u"Place in separate TDS file.", u"Options.ExternalTD32"),
                       [&shown] { return shown.Version > Delphi2010; });
      page.Check(u"Include &remote debug symbols", u"Options.IncludeRemoteSymbols");
    });
    page.Group(u" Memory sizes ", [&] {
      for (const TSize& size : Sizes) {
        Ui::TEdit& edit = page.Text(size.Caption, {});
        const String path = u"Options." + size.Property;
        edit.Name = path;
        // A text that is no number keeps the value that was stored; validation has shown why.
        page.Bind({path, [&edit](const Variant& stored) { edit.SetText(SizeText(stored.AsInt64())); },
                   [&edit](const Variant& stored) -> std::optional<Variant> {
                     const std::optional<uint32_t> typed = ParseSize(edit.GetText());
                     // Numbers are compared, not texts, so retyping "$00001000" as "4096" counts
                     // as no change.
                     if (!typed || *typed == stored.AsInt64()) return std::nullopt;
                     return Variant(*typed);
                   },
                   [](const Variant& stored) { return Variant(stored.AsInt64() == 4096 ? 8192 : 4096); }});
        sizes.push_back(&edit);
      }
    });
    page.Group(u" Description ", [&] { page.Text(u"&EXE description:", u"Options.ExeDescription"); });
  });
  frame.LoadSettingsFromProject +=
      [&page](const String&, TDelphiCompilerOptions& settings) { ShowSettings(page, settings); };
  // The handler copies the list, which is local to this function, so it must be added after the
  // frame has filled it. Each bad size gets its own message, and the flag is only ever cleared,
  // which keeps a failure found by another handler.
  page.OnValidate += [sizes](bool& valid) {
    for (size_t index = 0; index < sizes.size(); ++index) {
      if (ParseSize(sizes[index]->GetText())) continue;
      Ui::ShowError(Sizes[index].Invalid + sizes[index]->GetText());
      valid = false;
    }
  };
}

}  // namespace Norvik::DelphiPackage
