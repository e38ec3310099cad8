/*
 * Checks the option pages and the action pages of the outside tools: what they show for a stored
 * value, which controls they enable, and what Apply writes back. The option tests work on an
 * object held by the options service, so they set what they stored back to empty at the end. The
 * action tests open an outline and read the result through Applied, which applies the pages first,
 * or through ValueOf, which only reads and so needs an Apply before it.
 */
#include "Core/Options/OptionsService.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Support/Pages.h"
#include "Support/ScriptedDialogs.h"
#include "Support/Test.h"

namespace Norvik::DotNetFrameWork {
namespace {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

// The plug-in is loaded first, because the options object looked up here belongs to it.
Ref<TCZOptionsObject> ToolOptions(StringView category, StringView name) {
  LoadPlugInWithPages(u"CZDotNetFrameWork.bpl");
  return OptionsService().GetOptionsObject(category, name);
}

TEST(ToolOptionPages, ShowWhatASearchFindsAndStoreOnlyWhatIsTyped) {
  const Ref<TCZOptionsObject> options = ToolOptions(u"Unit Testing", u"NUnit");
  const TPropertyInfo& location = options->ClassType().GetProperty(u"NUnitLocation");
  // Starts from an empty location, so that the page has to search for the program.
  location.SetValue(*options, Variant(u""));
  // The launcher of the tool folder is what an empty location finds here.
  const String found = BinaryPath(u"DotNet/v4.0/nunit-console.exe");
  {
    const auto owner = New<TPageOwner>(*options);
    Ui::TGroup& page = owner->FindPage(u"NUnit")->Controls();
    EXPECT_EQ(page.Find<Ui::TEdit>(u"NUnitLocation").GetText(), found);
    EXPECT_EQ(page.Find<Ui::TEdit>(u"NUnitLocation").Caption, u"Version 2.6");
    // The path that was found is only displayed. Storing it would pin the location and end the
    // search on later runs, so Apply must leave the option empty.
    EXPECT_TRUE(owner->Apply());
    EXPECT_EQ(location.GetValue(*options).AsString(), u"");
    // Only this edit was typed into, so this is the one location that Apply stores.
    page.Find<Ui::TEdit>(u"NUnit30Location").Type(u"/opt/nunit3/nunit3-console.exe");
    EXPECT_TRUE(owner->Apply());
  }
  EXPECT_EQ(options->ClassType().GetProperty(u"NUnit30Location").GetValue(*options).AsString(),
            u"/opt/nunit3/nunit3-console.exe");
  // The options object outlives the page, so the typed path is cleared again for the tests that
  // follow.
  options->ClassType().GetProperty(u"NUnit30Location").SetValue(*options, Variant(u""));
}

TEST(ToolOptionPages, BrowseWithEachProgramsFilter) {
  const Ref<TCZOptionsObject> options = ToolOptions(u".Net Tools", u"XenoCode");
  TScriptedDialogs dialogs;
  dialogs.Files.push_back({{u"/opt/xc/xcc.exe"}});
  const auto owner = New<TPageOwner>(*options);
  Ui::TGroup& page = owner->FindPage(u"XenoCode")->Controls();
  Click(page.Find<Ui::TEdit>(u"XenoCode2005Exe"), u"File...");
  EXPECT_EQ(dialogs.LastFileDialog.Title, u"Select the XenoCode executable");
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"XenoCode Command Line Exe(xcc.exe)|xcc.exe|All files|*.*");
  EXPECT_TRUE(owner->Apply());
  EXPECT_EQ(options->ClassType().GetProperty(u"XenoCode2005Exe").GetValue(*options).AsString(), u"/opt/xc/xcc.exe");
  options->ClassType().GetProperty(u"XenoCode2005Exe").SetValue(*options, Variant(u""));
}

constexpr StringView Package = u"CZDotNetFrameWork.bpl";

// Gives the property's own value without applying the pages, so edits that are still pending do
// not show.
String ValueOf(TOpenedPages& pages, StringView property) {
  return pages.Action().ClassType().GetProperty(property).GetValue(pages.Action()).AsString();
}

// The version decides which way of selecting tests is visible: a where expression for Version30, a
// category mask for the first entry of the list.
TEST(NUnitPages, ShowTheSelectionOfTheChosenRunner) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"nunit.run NUnitVersion=Version30");
  Ui::TGroup& page = owner.FindPage(u"NUnit Options")->Controls();
  EXPECT_FALSE(page.Find(u"CategoryMask").IsVisible());
  EXPECT_FALSE(page.Find(u"NoThread").IsVisible());
  EXPECT_TRUE(page.Find(u"WhereExpression").IsVisible());
  page.Find<Ui::TChoice>(u"NUnitVersion").Choose(0);
  EXPECT_TRUE(page.Find(u"CategoryMask").IsVisible());
  // The mask is visible but stays disabled until a kind such as Exclude says how it is used.
  EXPECT_FALSE(page.Find(u"CategoryMask").IsEnabled());
  Click(page, u"Exclude");
  EXPECT_TRUE(page.Find(u"CategoryMask").IsEnabled());
  EXPECT_FALSE(page.Find(u"WhereExpression").IsVisible());
  EXPECT_EQ(pages.Applied(u"CategoryMaskType"), u"Exclude");
}

TEST(NUnitPages, KeepAFrameworkVersionOnlyWhileOneIsSet) {
  TOpenedPages typed;
  TPageOwner& owner = typed.Open(Package, u"nunit.run SetFrameworkVer=true FrameworkVer=%NetVer%");
  Ui::TGroup& page = owner.FindPage(u"NUnit Options")->Controls();
  // A variable is not one of the listed versions, and the choice must still keep it as text.
  EXPECT_EQ(page.Find<Ui::TChoice>(u"FrameworkVer").GetText(), u"%NetVer%");
  EXPECT_TRUE(owner.Apply());
  EXPECT_EQ(ValueOf(typed, u"FrameworkVer"), u"%NetVer%");
  // The click removes the tick, and the next Apply empties the version along with it.
  Click(page, u"SetFrameworkVer");
  EXPECT_TRUE(owner.Apply());
  EXPECT_EQ(ValueOf(typed, u"FrameworkVer"), u"");

  // Ticked without a version, the newest installed one is offered.
  TOpenedPages fresh;
  TPageOwner& freshOwner = fresh.Open(Package, u"nunit.run");
  Ui::TGroup& other = freshOwner.FindPage(u"NUnit Options")->Controls();
  Click(other, u"SetFrameworkVer");
  const Ui::TChoice& versions = other.Find<Ui::TChoice>(u"FrameworkVer");
  // The last entry is compared below, and back() on an empty list would be undefined.
  ASSERT_FALSE(versions.Items().empty());
  EXPECT_TRUE(freshOwner.Apply());
  EXPECT_EQ(ValueOf(fresh, u"FrameworkVer"), versions.Items().back().Text);
}

TEST(SandCastlePages, AddTheTypedFileToTheList) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"sandcastle.xsltransform TransformFiles=a.xsl");
  Ui::TGroup& page = owner.FindPage(u"XslTransform Options")->Controls();
  Ui::TEdit& file = page.Find<Ui::TEdit>(u"TransformFile");
  // The edit is still empty, so this click must add nothing; the list below ends with two entries,
  // not three.
  Click(file, u"Add");
  file.Type(u"b c.xsl");
  Click(file, u"Add");
  // Add empties the edit, ready for the next file.
  EXPECT_EQ(file.GetText(), u"");
  EXPECT_TRUE(owner.Apply());
  // The blank in "b c.xsl" does not split the entry, as entries are separated by line breaks. Each
  // one ends with CR LF.
  EXPECT_EQ(ValueOf(pages, u"TransformFiles"), u"a.xsl\r\nb c.xsl\r\n");
}

TEST(DemeanorPages, SuggestWhereTheObfuscatedAssemblyGoes) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"demeanor.run");
  Ui::TGroup& page = owner.FindPage(u"Settings")->Controls();
  // Both suggestions are derived from this path: the folder C:\bin with Demeanor below it, and in
  // that the name App with "Report.xml" added.
  page.Find<Ui::TEdit>(u"AssemblyName").Type(u"C:\\bin\\App.exe");
  EXPECT_EQ(page.Find<Ui::TEdit>(u"OutputFolder").GetText(), u"C:\\bin\\Demeanor");
  EXPECT_EQ(page.Find<Ui::TEdit>(u"ReportFile").GetText(), u"C:\\bin\\Demeanor\\AppReport.xml");
  // What the user gave stays.
  page.Find<Ui::TEdit>(u"OutputFolder").Type(u"out");
  page.Find<Ui::TEdit>(u"AssemblyName").Type(u"lib/Other.dll");
  EXPECT_EQ(page.Find<Ui::TEdit>(u"OutputFolder").GetText(), u"out");
  // This field was never typed into, yet it keeps the first suggestion: only an empty field is
  // filled, so a second assembly does not change it.
  EXPECT_EQ(page.Find<Ui::TEdit>(u"ReportFile").GetText(), u"C:\\bin\\Demeanor\\AppReport.xml");
}

TEST(DemeanorPages, KeepBothKindsOfExclusionInOneList) {
  TScriptedDialogs dialogs;
  TOpenedPages pages;
  // The "\n" in the outline separates two plain names. With the regular expression they make three
  // rows, the expression coming last.
  TPageOwner& owner = pages.Open(Package, u"demeanor.run Exclude=\"A.B\\nC\" RegularExpressions=^D.*");
  Ui::TGroup& page = owner.FindPage(u"Excluded Types and Members")->Controls();
  Ui::TTable& list = page.Find<Ui::TTable>(u"Exclusions");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Row(2).Text(1), u"Regular expression");
  // One text answers each click. The first, "c", is refused because "C" is listed: case is
  // ignored, and so is the difference between a plain name and an expression.
  dialogs.Texts = {u"c", u"E+"};
  Click(page, u"Regular Expression...");
  EXPECT_THAT(dialogs.Shown, ElementsAre(u"Exclude", u"\"c\" is already in list"));
  Click(page, u"Regular Expression...");
  EXPECT_EQ(list.Count(), 4);
  // Row 0 is A.B, so the plain names shrink to C while the expressions keep both of theirs.
  list.SetSelection({0});
  Click(page, u"Delete");
  EXPECT_TRUE(owner.Apply());
  // The one list is divided by kind again when it is applied, each kind going to its own property.
  EXPECT_EQ(ValueOf(pages, u"Exclude"), u"C\r\n");
  EXPECT_EQ(ValueOf(pages, u"RegularExpressions"), u"^D.*\r\nE+\r\n");
}

TEST(SecretPages, EditTheSecretAsItIs) {
  // The same steps run for two tools, as each has its own page and property for its secret.
  for (const auto& [outline, pageName, property] :
       {std::tuple<StringView, StringView, StringView>{u"xenocode.run PassPhrase=hunter2", u"Options", u"PassPhrase"},
        {u"mage.run CertPassword=hunter2", u"Mage Options", u"CertPassword"}}) {
    TOpenedPages pages;
    TPageOwner& owner = pages.Open(Package, outline);
    Ui::TEdit& secret = owner.FindPage(pageName)->Controls().Find<Ui::TEdit>(property);
    EXPECT_EQ(secret.GetText(), u"hunter2") << ToUtf8(outline);
    // The edit holds the readable text, and its style is what hides it on the page.
    EXPECT_EQ(secret.Style, Ui::TEdit::TStyle::Password);
    secret.Type(u"swordfish");
    const String stored = pages.Applied(String(property));
    // The stored form must not contain the typed text, and decoding it must give exactly that text
    // back.
    EXPECT_EQ(stored.find(u"swordfish"), String::npos);
    EXPECT_EQ(Crypto::DecodeSecret(stored), u"swordfish");
  }
}

TEST(XenoCodePages, FollowTheVersionChosen) {
  TScriptedDialogs dialogs;
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"xenocode.run XenoCodeVersion=XenoCode2007 ConfigFile=p/app.postbuild");
  Ui::TGroup& page = owner.FindPage(u"Settings")->Controls();
  EXPECT_EQ(page.Find(u"ConfigFile").Caption, u"Project File:");
  // No file is queued here or for the map file below, as only the filter handed to the dialog is
  // examined.
  Click(page.Find(u"MSIPath"), u"File...");
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"MSI Packages (*.msi)|*.msi|All files|*.*");
  // The caption of the same edit changes with the version, from a project file to a configuration
  // file.
  Click(page, u"XenoCode 2004");
  EXPECT_EQ(page.Find(u"ConfigFile").Caption, u"Configuration File:");
  Click(page.Find(u"MapFile"), u"File...");
  EXPECT_EQ(dialogs.LastFileDialog.Filter, u"XenoCode Map Files (*.map)|*.map|All files|*.*");

  Ui::TGroup& options = owner.FindPage(u"Options")->Controls();
  dialogs.Texts = {u"one", u"two", u"three"};
  // Each click takes the next queued text. Three watermarks are the limit, after which the button
  // is disabled.
  for (int i = 0; i < 3; ++i) Click(options, u"&Add...");
  EXPECT_FALSE(options.Find(u"&Add...").IsEnabled());
  EXPECT_EQ(pages.Applied(u"Watermarks"), u"one\r\ntwo\r\nthree\r\n");
}

TEST(NDocPages, OfferTheDocumentersOfTheVersionChosen) {
  TOpenedPages pages;
  TPageOwner& owner =
      pages.Open(Package, u"ndoc.run NDocMode=ndocAssemblies NDocVersion=NDoc13 Documenter=docVSDotNet2003");
  Ui::TGroup& documenter = owner.FindPage(u"Documenter")->Controls();
  Ui::TChoice& choice = documenter.Find<Ui::TChoice>(u"Documenter");
  EXPECT_EQ(choice.GetText(), u"VS.NET 2003");
  // This version offers eight documenters, the one named in the outline among them.
  EXPECT_EQ(choice.Items().size(), 8u);
  Ui::TGroup& options = owner.FindPage(u"NDoc Options")->Controls();
  EXPECT_TRUE(options.Find(u"Verbose").IsEnabled());
  // With a project file in use, the settings for a run on single assemblies are disabled.
  Click(options, u"Use NDoc project file");
  EXPECT_FALSE(options.Find(u"Verbose").IsEnabled());
  EXPECT_FALSE(options.Find(u"NamespaceSummFile").IsEnabled());
  // The older version does not offer the chosen documenter, so the choice falls back to
  // unspecified. Its property grid is disabled and docDefault is stored, instead of a documenter
  // the tool would not know.
  Click(options, u"1.2");
  EXPECT_EQ(choice.GetText(), u"<unspecified>");
  EXPECT_FALSE(documenter.Find(u"DocumenterProperties").IsEnabled());
  EXPECT_EQ(pages.Applied(u"Documenter"), u"docDefault");
  EXPECT_EQ(pages.Applied(u"NDocMode"), u"ndocUseProjectFile");
}

// Two documenters can have a property of the same name, so the grid has to keep a separate set of
// values for each.
TEST(NDocPages, KeepTheValuesOfEachDocumenter) {
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"ndoc.run NDocMode=ndocAssemblies Documenter=docMSDN");
  Ui::TGroup& page = owner.FindPage(u"Documenter")->Controls();
  Ui::TTable& grid = page.Find<Ui::TTable>(u"DocumenterProperties");
  ASSERT_EQ(grid.Row(0).Text(), u"OutputDirectory");
  grid.TypeCell(0, 1, u"C:\\doc");
  // The new documenter has an OutputDirectory too, and it must come up empty rather than with the
  // path typed for the other one.
  page.Find<Ui::TChoice>(u"Documenter").Choose(1);
  EXPECT_EQ(grid.Row(0).Text(), u"OutputDirectory");
  EXPECT_EQ(grid.Row(0).Text(1), u"");
  // Entry 4 is docMSDN again, as the applied value confirms, and its typed path is back.
  page.Find<Ui::TChoice>(u"Documenter").Choose(4);
  EXPECT_EQ(grid.Row(0).Text(1), u"C:\\doc");
  EXPECT_EQ(pages.Applied(u"Documenter"), u"docMSDN");
  // Rows left empty are stored as well, as "name=". Only the start is compared, so the properties
  // after these two are left open.
  EXPECT_TRUE(ValueOf(pages, u"MSDNProps").starts_with(u"OutputDirectory=C:\\doc\r\nTextFileFullName=\r\n"));
}

TEST(NDocPages, EditTheAssembliesWithTheirDocumentation) {
  TScriptedDialogs dialogs;
  TOpenedPages pages;
  TPageOwner& owner = pages.Open(Package, u"ndoc.run NDocMode=ndocAssemblies Assemblies=\"bin/a.dll=bin/a.xml\"");
  Ui::TGroup& page = owner.FindPage(u"NDoc Options")->Controls();
  Ui::TTable& list = page.Find<Ui::TTable>(u"Assemblies");
  // The part after "=" is the documentation file, shown in brackets by its name alone, without the
  // folder.
  EXPECT_EQ(list.Row(0).Text(), u"bin/a.dll (a.xml)");
  dialogs.Forms.push_back([](Ui::TForm& form) {
    // An assembly is required before OK is enabled; the documentation may stay empty, as it does
    // here.
    EXPECT_FALSE(form.Find(u"OK").IsEnabled());
    form.Find<Ui::TEdit>(u"Assembly").Type(u"b.dll");
    form.Find(u"OK").Click();
  });
  Click(page, u"Add");
  EXPECT_EQ(list.Row(1).Text(), u"b.dll");
  list.SetIndex(0);
  // Remove asks for confirmation, so the Yes has to be queued before the click.
  dialogs.Buttons.push_back(Ui::TModalResult::Yes);
  Click(page, u"Remove");
  // Entry 0 was removed, which leaves the added one. It keeps its "=" although no documentation
  // follows.
  EXPECT_EQ(pages.Applied(u"Assemblies"), u"b.dll=\r\n");
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
