#include "PlugIns/DotNetFrameWork/Pages.h"

#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/DemeanorOptions.h"
#include "PlugIns/DotNetFrameWork/Obfuscators/XenoCodeOptions.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TDemeanorCategory;
using enum TDemeanorNamingOption;
using enum TXenoCodePreset;
using enum TXenoCodeVersion;

/// Opens a file dialog at `start`, expanded, and types the chosen file into `edit`.
void BrowseInto(TPageBuilder& page, Ui::TEdit& edit, StringView start, StringView filter) {
  const Ui::TFileDialog dialog{Ui::TFileDialog::TKind::Open, u"Select File", String(filter), {}};
  if (const std::optional<String> file = TUIFunctions::Browse(page.Expander().Get(), start, dialog)) edit.Type(*file);
}

/// The buttons of a list of names that the user types: an add, an edit and a delete. A name that is listed already is
/// not taken again.
struct TNameListButtons {
  Ui::TButton* Add{nullptr};
  Ui::TButton* Edit{nullptr};
  Ui::TButton* Delete{nullptr};
};

bool IsListed(const Ui::TTable& list, StringView name) {
  return std::ranges::any_of(list.Rows, [&](const Ui::TRow& row) { return SameText(row.Text(), name); });
}

}  // namespace

// Dotfuscator

void DotfuscatorFrame(TPageBuilder& page) {
  page.Name(u"Settings");
  page.File(u"Configuration file", u"ConfigurationFile",
            {.Filter = u"Configuration files (*.xml)|*.xml|All files (*.*)|*.*"});
  page.Section(u"Options");
  page.Choice(u"Verbosity:", u"Verbosity", {u"Quiet", u"Normal", u"Verbose"});
  page.Check(u"Investigate only", u"InvestigateOnly");
  page.Check(u"Show window (for community edition as it pops up a dialog)", u"ShowDotfuscatorWindow");
  page.Section(u"Properties:");
  page.NameValues({}, u"Properties");
}

void DotfuscatorOptionsFrame(TPageBuilder& page) {
  page.Name(u"Dotfuscator");
  ToolLocations(page, u"Dotfuscator location", {{{}, u"DotfuscatorExe", u"Dotfuscator.Exe|Dotfuscator.Exe"}});
}

// Demeanor

void DemeanorPEFrame(TPageBuilder& page) {
  page.Name(u"Settings");
  page.Section(u"Files && directories");
  Ui::TEdit& assembly = page.File(u"Assembly:", u"AssemblyName",
                                  {.Filter = u"Assembly files (*.exe;*.dll)|*.exe;*.dll|All files (*.*)|*.*"});
  Ui::TEdit& output = page.Folder(u"Output folder:", u"OutputFolder");
  Ui::TEdit& report =
      page.File(u"Report file:", u"ReportFile", {.Filter = u"Report files (*.xml)|*.xml|All files (*.*)|*.*"});
  // A new assembly suggests where its obfuscated copy and its report go, unless the user said so already.
  assembly.OnChange += [&assembly, &output, &report] {
    const String file = assembly.GetText();
    if (!assembly.Edited || file.empty()) return;
    if (output.GetText().empty()) output.SetText(Os::ExtractFilePath(file) + u"Demeanor");
    if (report.GetText().empty() && !output.GetText().empty())
      report.SetText(Os::IncludeTrailingPathDelimiter(output.GetText()) +
                     Os::ChangeFileExt(Os::ExtractFileName(file), u"") + u"Report.xml");
  };
  page.Section(u"Options");
  page.Check(u"Obfuscate all", u"ObfuscateAll");
  page.Check(u"Compiler controlled", u"CompilerControlled");
  page.Check(u"Obfuscate metadata insitu", u"InSitu");
  page.Check(u"Force parameters", u"ForceParameters");
  page.Check(u"Verbose", u"Verbose");
  page.Section(u"Naming method");
  page.Row([&] {
    for (const Ui::TItem& item : {Ui::TItem{u"Names", dnoName}, {u"Numbers", dnoNumeric}, {u"Unicode", dnoUnicode}})
      page.Radio(u"Naming", item);
  });
  page.Section(u"Elements");
  for (const auto& [caption, category] : {std::pair<StringView, TDemeanorCategory>{u"Enumerations", dcEnumerations},
                                          {u"Events", dcEvents},
                                          {u"Fields", dcFields},
                                          {u"Method", dcMethods},
                                          {u"Parameters", dcParameters},
                                          {u"Properties", dcProperties},
                                          {u"Types", dcTypes},
                                          {u"Resources", dcResources}})
    page.Member(caption, u"ObfuscateCategories", category);
}

namespace {

constexpr StringView Standard = u"Standard";
constexpr StringView RegularExpression = u"Regular expression";

/// The lines of one kind of exclusion, in list order.
String ExclusionsOf(const Ui::TTable& list, StringView kind) {
  TStringList lines;
  for (const Ui::TRow& row : list.Rows) {
    if (row.Text(1) == kind) lines.Add(row.Text());
  }
  return lines.GetText();
}

/// Shows one kind of exclusion in the list that holds both, and takes it back.
void BindExclusions(TPageBuilder& page, Ui::TTable& list, StringView property, StringView kind) {
  page.Bind({String(property),
             [&list, kind](const Variant& stored) {
               TStringList lines;
               lines.SetText(stored.AsString());
               for (const String& line : lines) list.AddRow({line, String(kind)});
             },
             [&list, kind](const Variant& stored) -> std::optional<Variant> {
               const String lines = ExclusionsOf(list, kind);
               TStringList before;
               before.SetText(stored.AsString());
               if (lines == before.GetText()) return std::nullopt;
               return Variant(lines);
             },
             [](const Variant& stored) { return Variant(stored.AsString().empty() ? u"First\r\nSecond\r\n" : u""); }});
}

/// Asks for an exclusion; one that is listed already, whatever its case, is refused.
std::optional<String> AskExclusion(const Ui::TTable& list, StringView text) {
  const std::optional<String> answer = Ui::InputQuery(u"Exclude", u"Type or member:", text);
  if (!answer || answer->empty()) return std::nullopt;
  if (IsListed(list, *answer)) {
    Ui::ShowError(Format(u"\"%s\" is already in list", *answer));
    return std::nullopt;
  }
  return answer;
}

}  // namespace

void DemeanorExcludeFrame(TPageBuilder& page) {
  page.Name(u"Excluded Types and Members");
  Ui::TTable& list = page.List({}, {});
  list.Name = u"Exclusions";
  list.Columns = {{.Title = u"Type or Member"}, {.Title = u"Kind"}};
  list.MultiSelect = true;
  // Both lists show in one, the standard ones first; the shown one of the first clears what was there.
  page.Bind({u"Exclude", [&list](const Variant&) { list.Rows.clear(); }, [](const Variant&) { return std::nullopt; }});
  BindExclusions(page, list, u"Exclude", Standard);
  BindExclusions(page, list, u"RegularExpressions", RegularExpression);
  page.Row([&] {
    Ui::TButton& add = page.Button(u"Add", [] {});
    for (const auto& [caption, kind, prompt] :
         {std::tuple<StringView, StringView, StringView>{u"Standard...", Standard, u"[Name of type or member]"},
          {u"Regular Expression...", RegularExpression, u"[Regular expression for type or member]"}}) {
      add.AddItem(caption, [&list, kind, prompt] {
        if (const std::optional<String> text = AskExclusion(list, prompt)) {
          list.SetIndex(list.AddRow({*text, String(kind)}));
          list.Focus();
        }
      });
    }
    Ui::TButton& edit = page.Button(u"Edit...", [&list] {
      const int index = list.GetIndex();
      if (index < 0) return;
      if (const std::optional<String> text = AskExclusion(list, list.Row(index).Text())) {
        list.Cell(index).Text = *text;
        list.OnChange();
      }
    });
    Ui::TButton& remove = page.Button(u"Delete", [&list] { list.DeleteSelected(); });
    edit.EnableWhen([&list] { return list.GetIndex() >= 0; });
    remove.EnableWhen([&list] { return list.GetIndex() >= 0; });
  });
}

void DemeanorOptionsFrame(TPageBuilder& page) {
  page.Name(u"Demeanor");
  ToolLocations(page, u"Demeanor location", {{{}, u"DemeanorExe", u"Demeanor.Exe|Demeanor.Exe"}});
}

// XenoCode

namespace {

const std::vector<Ui::TItem> XenoCodeVersions{{u"XenoCode 2004", XenoCode2004},
                                              {u"XenoCode 2005", XenoCode2005},
                                              {u"XenoCode 2006", XenoCode2006},
                                              {u"XenoCode 2007", XenoCode2007},
                                              {u"XenoCode 2008", XenoCode2008}};

/// The radio buttons of the version, so that the files can follow the version chosen.
struct TXenoCodeVersionRadios {
  std::vector<Ui::TCheck*> Radios;

  TXenoCodeVersion Chosen() const {
    for (size_t i = 0; i < Radios.size(); ++i) {
      if (Radios[i]->IsChecked()) return static_cast<TXenoCodeVersion>(i);
    }
    return XenoCode2008;
  }
};

StringView ConfigFilter(TXenoCodeVersion version) {
  switch (version) {
    case XenoCode2004: return u"XenoCode Configurations (*.xcConfig)|*.xcConfig|All files|*.*";
    case XenoCode2005: return u"XenoCode Configurations (*.xcproj)|*.xcproj|All files|*.*";
    case XenoCode2006:
    case XenoCode2007: return u"XenoCode Project (*.postbuild)|*.postbuild|All files|*.*";
    case XenoCode2008: break;
  }
  return {};
}

StringView MapFilter(TXenoCodeVersion version) {
  if (version == XenoCode2004) return u"XenoCode Map Files (*.map)|*.map|All files|*.*";
  return version == XenoCode2008 ? StringView() : u"XenoCode Map Files (*.xcmap)|*.xcmap|All files|*.*";
}

/// The text of `edit`, or when it is empty what stands in for it.
String OrElse(const Ui::TEdit& edit, StringView fallback) {
  return edit.GetText().empty() ? String(fallback) : edit.GetText();
}

}  // namespace

void XenoCodeFrame(TPageBuilder& page) {
  page.Name(u"Settings");
  auto& versions = page.State<TXenoCodeVersionRadios>();
  page.Section(u"Files && directories");
  Ui::TEdit& config = page.Text(u"Configuration File:", u"ConfigFile");
  config.AddButton(u"File...", u"Browse for File", [&page, &config, &versions] {
    BrowseInto(page, config, config.GetText(), ConfigFilter(versions.Chosen()));
  });
  Ui::TEdit& output = page.Text(u"Output folder:", u"OutputFolder");
  output.AddButton(u"Folder...", u"Browse for Folder", [&page, &config, &output] {
    String folder;
    if (TUIFunctions::BrowseForDirectory(page.Expander().Get(), OrElse(output, Os::ExtractFileDir(config.GetText())),
                                         folder, u"Select Assembly Output Folder"))
      output.Type(folder);
  });
  Ui::TEdit& map = page.Text(u"Map file:", u"MapFile");
  map.AddButton(u"File...", u"Browse for File", [&page, &config, &map, &versions] {
    BrowseInto(page, map, OrElse(map, Os::ChangeFileExt(config.GetText(), u".map")), MapFilter(versions.Chosen()));
  });
  Ui::TEdit& msi = page.Text(u"Path to source MSI package (XenoCode 2007 only):", u"MSIPath");
  msi.AddButton(u"File...", u"Browse for File", [&page, &config, &msi] {
    BrowseInto(page, msi, OrElse(msi, Os::ExtractFileDir(config.GetText())),
               u"MSI Packages (*.msi)|*.msi|All files|*.*");
  });
  page.Group(u"XenoCode version", [&] {
    for (const Ui::TItem& item : XenoCodeVersions) versions.Radios.push_back(&page.Radio(u"XenoCodeVersion", item));
  });
  page.Section(u"Path map (XenoCode 2007+ only)");
  page.Text(u"Path prefix pattern", u"PathPrefix");
  page.Text(u"Path replacement pattern", u"PathReplacement");
  // XenoCode 2006 and 2007 build projects; the others read configurations.
  page.OnUpdate([&config, &versions] {
    const TXenoCodeVersion version = versions.Chosen();
    config.Caption = version == XenoCode2006 || version == XenoCode2007 ? u"Project File:" : u"Configuration File:";
  });
}

void XenoCodeOptFrame(TPageBuilder& page) {
  page.Name(u"Options");
  page.Choice(u"Presets:", u"Preset",
              {{u"Default", xcpUseDefault},
               {u"Aggressive", xcpAgressive},
               {u"Conservative", xcpConservative},
               {u"Size (only for XenoCode 2005)", xpcSize},
               {u"Metadata-only (only for XenoCode 2005)", xpcMeta},
               {u"Null", xcpNull}});
  SecretEdit(page, u"Passphrase:", u"PassPhrase");
  page.Section(u"Options");
  page.Check(u"Encrypt all strings", u"EncryptStrings");
  page.Check(u"Suppress marker (XenoCode 2007 only)", u"SuppressMarker");
  page.Section(u"Watermarks");
  Ui::TTable& marks = page.List({}, u"Watermarks");
  marks.MultiSelect = true;
  // XenoCode takes at most three watermarks.
  const auto ask = [&marks](StringView text) -> std::optional<String> {
    const std::optional<String> name = Ui::InputQuery(u"Watermarks", u"Name:", text);
    if (!name || name->empty() || IsListed(marks, *name)) return std::nullopt;
    return name;
  };
  const auto edit = [&marks, ask] {
    const int index = marks.GetIndex();
    if (index < 0) return;
    if (const std::optional<String> name = ask(marks.Row(index).Text())) {
      marks.Cell(index).Text = *name;
      marks.OnChange();
    }
  };
  marks.OnDoubleClick += edit;
  page.Row([&] {
    Ui::TButton& add = page.Button(u"&Add...", [&marks, ask] {
      if (const std::optional<String> name = ask({})) marks.SetIndex(marks.AddRow({*name}));
    });
    add.EnableWhen([&marks] { return marks.Count() < 3; });
    page.Button(u"&Edit...", edit).EnableWhen([&marks] { return marks.GetIndex() >= 0; });
    page.Button(u"&Delete", [&marks] { marks.DeleteSelected(); }).EnableWhen([&marks] {
      return marks.GetIndex() >= 0;
    });
  });
}

void XenoCodeOptionsFrame(TPageBuilder& page) {
  page.Name(u"XenoCode");
  // The version shown is the one that a new action takes, which settles a default never chosen.
  page.Subject<TCZXenoCodeOptions>().GetXenoCodeVersion();
  page.Radios(u"Default XenoCode version", u"XenoCodeVersion", XenoCodeVersions);
  constexpr StringView XBuild = u"XenoCode Command Line Exe(xbuild.exe)|xbuild.exe|All files|*.*";
  ToolLocations(
      page, u"XenoCode location",
      {{u"XenoCode 2004 location", u"XenoCode2004Exe", u"XenoCode Executable(xc.exe)|xc.exe|All files|*.*"},
       {u"XenoCode 2005 location", u"XenoCode2005Exe", u"XenoCode Command Line Exe(xcc.exe)|xcc.exe|All files|*.*"},
       {u"XenoCode 2006 location", u"XenoCode2006Exe", XBuild},
       {u"XenoCode 2007 location", u"XenoCode2007Exe", XBuild},
       {u"XenoCode 2008 location", u"XenoCode2008Exe", XBuild}},
      u"Select the XenoCode executable");
}

}  // namespace Norvik::DotNetFrameWork
