/*
 * Builds the property pages of the Java compiler action: the general options, the settings of the
 * compiler that the chosen JDK uses, and the pages for the Jikes and Borland settings. The two
 * main pages know each other only through TCustomSettings, which the options page reaches by a
 * broadcast of the page owner when the compiler type changes. The custom page then swaps the
 * settings object it holds and builds an inner page for it. The chosen JDK and the held settings
 * object reach the action in the OnWrite handlers.
 */
#include "PlugIns/JavaPackage/Pages.h"

#include "Core/Pages/PageOwner.h"
#include "Forms/PathEditor.h"
#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"

namespace Norvik::JavaPackage {
namespace {

/// What the page "Custom Settings" offers the page "Options", which tells it when the JDK's compiler changes.
struct TCustomSettings {
  /// Fresh settings of that compiler.
  std::function<void(StringView compilerType)> CompilerChanged;
  /// The action's own settings again.
  std::function<void()> ReReadSettings;
};

/// The choice of JDK, and the label that names its compiler.
struct TJDKChoice {
  Ui::TChoice& JDKs;
  Ui::TLabel& Compiler;
};

TJDKChoice AddCompilerOptions(TPageBuilder& page) {
  using Forms::PathList;
  page.Section(u"Java compiler options");
  page.Folder(u"Base directory :", u"BaseDirectory", u"Select Base Project Directory");
  PathList(page, u"Source path :", u"SourcePath",
           {.Caption = u"Source Path", .Title = u"Selected directories", .FileSpec = u"*.java;*.jar"});
  page.Folder(u"Destination  directory :", u"DestDirectory", u"Select Destination Directory");
  // The choice is bound to no property and starts without items, because FollowTheJDK fills, reads
  // and writes it by hand.
  Ui::TChoice& jdks = page.Choice(u"JDK/Compiler :", {});
  Ui::TLabel& compiler = page.Label(u"Compiler : ");
  return {jdks, compiler};
}

/// Assertions need a target of 1.4 or later.
void AddSwitches(TPageBuilder& page) {
  page.Section(u"Switches");
  page.Check(u"Disable warning messages", u"DisableWarnings");
  page.Check(u"Deprecation", u"Deprecation");
  page.Check(u"Verbose", u"Verbose");
  // Target is stored before Assertions, which only a target of 1.4 or later keeps.
  Ui::TChoice& target =
      page.Choice(u"Target :", u"Target", {u"Default", u"1.1", u"1.2", u"1.3", u"1.4", u"1.5", u"1.6", u"1.7", u"1.8"});
  Ui::TCheck& assertions = page.Check(u"Assertions", u"Assertions");
  page.Text(u"Encoding :", u"Encoding");
  target.OnChange += [&target, &assertions] {
    const bool canAssert = target.GetIndex() > 2;
    if (!canAssert) assertions.SetChecked(false);
    assertions.Enabled = canAssert;
  };
}

void AddPaths(TPageBuilder& page) {
  using Forms::PathList;
  page.Section(u"Paths");
  PathList(page, u"Class path :", u"ClassPath",
           {.Caption = u"Class Path", .Title = u"Selected directories", .FileSpec = u"*.jar"});
  PathList(page, u"Boot class path :", u"BootClassPath",
           {.Caption = u"Boot Class Path", .Title = u"Selected directories", .FileSpec = u"*.jar"});
  page.Text(u"Extension directories :", u"ExtDirs");
  page.Text(u"JVM options :", u"JVMOptions");
  page.Text(u"Additional arguments :", u"AdditionalArgs");
  page.Text(u"Source files :", u"SourceFiles");
}

/// Answers the box that says whether any kind is generated; the kinds follow it.
Ui::TCheck& AddDebugInformation(TPageBuilder& page) {
  page.Section(u"Debug information");
  // No property stands behind this box; KeepDebugInformation derives it from whether DebugOptions
  // is empty.
  Ui::TCheck& debugInfo = page.Check(u"Generate debug info", {});
  Ui::TGroup& kinds = page.Row([&] {
    // The three boxes share one property, and each stands for one element of its set.
    page.Member(u"Source", u"DebugOptions", TJavaDebugOption::doSource);
    page.Member(u"Lines", u"DebugOptions", TJavaDebugOption::doLines);
    page.Member(u"Vars", u"DebugOptions", TJavaDebugOption::doVars);
  });
  page.EnabledWhen(kinds, debugInfo);
  return debugInfo;
}

/// Offers the machine's JDKs, and tells the page "Custom Settings" when another one brings another compiler. An action
/// whose JDK was deleted shows the default one.
void FollowTheJDK(TPageBuilder& page, TCZJavaCompilerAction& action, TJDKChoice choice) {
  // The handlers below run long after this function has returned, so the type lives in the page's
  // state and not in a local.
  auto& shown = page.State<String>();  // the compiler type that the custom page shows
  const auto showCompiler = [&compiler = choice.Compiler, &shown] { compiler.Caption = u"Compiler : " + shown; };
  Ui::TChoice& jdks = choice.JDKs;
  jdks.OnChange += [&page, &action, &jdks, &shown, showCompiler] {
    const Ref<IJDKInfo> jdk = FindJDK(jdks.GetText());
    // A text that names no JDK of the options leaves the label and the custom page as they are.
    if (!jdk) return;
    // Two JDKs with the same compiler type share their settings, so moving between them keeps what
    // the custom page shows.
    if (jdk->CompilerType != shown) {
      // Going back to the action's own JDK brings back its stored settings. If the action uses JDK
      // A and the user picks B with another compiler, the page gets fresh settings; picking A
      // again calls ReReadSettings instead.
      const bool isOwn = jdk->Name == action.JDK;
      page.Owner().Broadcast<TCustomSettings>([&](TCustomSettings& custom) {
        isOwn ? custom.ReReadSettings() : custom.CompilerChanged(jdk->CompilerType);
      });
      shown = jdk->CompilerType;
    }
    showCompiler();
  };
  page.OnRead += [&action, &jdks, &shown, showCompiler] {
    const Ref<ICZJDKOptions> options = JDKOptions();
    TStringList names;
    if (options) options->GetJDKList(names);
    const Ref<IJDKInfo> fallback = options ? options->getDefaultJDK() : nullptr;
    // The condition groups as (found or no fallback). A name that is still listed stays, a deleted
    // one gives way to the default JDK, and without a default the old name is kept.
    const String chosen = FindJDK(action.JDK) || !fallback ? action.JDK : fallback->Name;
    // Set before SetText below, so that a change event from it finds the same type and broadcasts
    // nothing.
    if (const Ref<IJDKInfo> jdk = FindJDK(chosen)) shown = jdk->CompilerType;
    std::vector<Ui::TItem> items;
    for (int i = 0; i < names.Count(); ++i) items.emplace_back(names[i]);
    jdks.SetItems(std::move(items));
    jdks.SetText(chosen);
    showCompiler();
  };
  // Without a selected item the action stores an empty JDK name.
  page.OnWrite += [&action, &jdks] { action.JDK = jdks.GetIndex() >= 0 ? jdks.GetText() : String(); };
}

/// Without the box, the action keeps no kind of debug information.
void KeepDebugInformation(TPageBuilder& page, TCZJavaCompilerAction& action, Ui::TCheck& debugInfo) {
  page.OnRead += [&action, &debugInfo] { debugInfo.SetChecked(!action.DebugOptions.IsEmpty()); };
  page.OnWrite += [&action, &debugInfo] {
    // An unticked box wins over ticks that the kinds may still carry.
    if (!debugInfo.IsChecked()) action.DebugOptions = {};
  };
}

}  // namespace

void JavaCompFrame(TPageBuilder& page) {
  auto& action = page.Subject<TCZJavaCompilerAction>();
  page.Name(u"Options");
  // The sections appear in the order of these calls. The last two only attach handlers, and need
  // the controls that the earlier ones return.
  const TJDKChoice choice = AddCompilerOptions(page);
  AddSwitches(page);
  AddPaths(page);
  Ui::TCheck& debugInfo = AddDebugInformation(page);
  FollowTheJDK(page, action, choice);
  KeepDebugInformation(page, action, debugInfo);
}

void JavaCustFrame(TPageBuilder& page) {
  auto& action = page.Subject<TCZJavaCompilerAction>();
  page.Name(u"Custom Settings");
  Ui::TLabel& none = page.Label(u"This Compiler does not have any Custom Options");
  // Stays empty until show puts the controls of the inner page into it.
  Ui::TGroup& host = page.Group({}, [] {});

  struct THeld {
    Ref<ICZJavaCompilerSettings> Settings;
    // Declared after Settings, so it is destroyed first, while the object it was built for still
    // exists.
    std::unique_ptr<TPageBuilder> Page;
  };
  auto& held = page.State<THeld>();
  const auto show = [&](Ref<ICZJavaCompilerSettings> settings) {
    // The old inner page goes before its controls and its settings, since it was built on both.
    held.Page.reset();
    // Runs over a copy of the children, because removing a control may change the group's own
    // list.
    for (const Ref<Ui::TControl>& control : std::vector(host.Children())) control->Remove();
    held.Settings = std::move(settings);
    // Null settings, or settings without a page class, give null here. The label then shows and
    // the group stays empty, but the settings are still held and go to the action on write.
    const TPropertyPageClass describe =
        held.Settings ? CZJavaCompilerFactory().GetSettingsPageClass(held.Settings->ClassName()) : nullptr;
    none.Visible = !describe;
    if (!describe) return;
    held.Page = std::make_unique<TPageBuilder>(page.Owner(), *held.Settings, host);
    describe(*held.Page);
    // The inner page is a builder of its own, so it is read here by hand, after describe has made
    // its controls, and written by hand in OnWrite.
    held.Page->Read();
  };
  auto& custom = page.State<TCustomSettings>();
  // The handlers copy show, because this local is gone when they run; what it captures belongs to
  // the page or its state.
  custom.CompilerChanged = [&, show](StringView compilerType) {
    show(CZJavaCompilerFactory().CreateSettings(compilerType));
  };
  custom.ReReadSettings = [&, show] { show(action.GetCompilerSettings()); };

  page.OnRead += [&, show] { show(action.GetCompilerSettings()); };
  page.OnWrite += [&] {
    // The inner page is written first, so that the settings carry the user's values when the
    // action takes them.
    if (held.Page) held.Page->Write();
    action.SetCompilerSettings(held.Settings);
  };
}

void JikesSettingFrame(TPageBuilder& page) {
  page.Section(u"Jikes custom compiler settings");
  // Each pair is a caption and a property name. The name is what ties a box to its property, so
  // spellings such as "FullDependancyNoZip" must stay in step with the settings class.
  constexpr std::pair<StringView, StringView> checks[] = {
      {u"Incremental compile", u"IncrementalMode"},
      {u"Do not invoke bytecode compiler", u"NoByteCodeCompiler"},
      {u"Report errors immediately", u"EmacErrorReporting"},
      {u"List errors in emacs form", u"ListErrorsInEmacsFormat"},
      {u"Full dependence check, except zip/jars", u"FullDependancyNoZip"},
      {u"Generate makefile dependencies", u"GenerateMakeFileDependancies"},
      {u"Pedantic compilation", u"Pedantic"},
      {u"Full dependence check, including zip/jars", u"FullDependancyInclZip"},
      {u"Treat cautions as errors", u"CautionsAsErrors"},
      {u"Do not discard comments from lexer output", u"DoNotDiscardComments"},
      {u"Do not write LineNumber table", u"NoLineNumberTable"},
  };
  for (const auto& [caption, property] : checks) page.Check(caption, property);
  page.Text(u"Dependency report file :", u"DependancyReportFile");
  page.Text(u"Map name to type keyword", u"KeyWordMap");
}

void BCJSettingFrame(TPageBuilder& page) {
  // No handlers are needed here, as the property names tie each control to the subject of the
  // builder.
  page.Section(u"Borland custom compiler settings");
  page.Check(u"Quiet", u"Quiet");
  page.Check(u"Obfuscate", u"Obfuscate");
  page.Text(u"Exclude :", u"Exclude");
}

}  // namespace Norvik::JavaPackage
