/*
 * Checks how package definitions are read from and written to files, byte strings and single XML
 * elements. Most tests feed the loader a small document and look at the definition it fills,
 * including what it does with missing, unknown or malformed parts. Others save a definition and
 * read the result back, or compare the saved text itself. The loaders fill an object that the
 * caller supplies and raise on failure, so some tests also look at what that object holds
 * afterwards.
 */
#include "Core/CustomActions/PackageFile.h"
#include "Core/Init.h"
#include "Platform/Files/FileSystem.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class PackageFiles : public testing::Test {
 protected:
  PackageFiles() { InitCore(); }

  // Writes the text to the same file on each call and loads it into a fresh definition. Exceptions
  // pass through, which the tests of refused input rely on.
  static TCZUserActionPackageDef Read(const std::string& xml, TPackageReadOptions options = {}) {
    TCZUserActionPackageDef package;
    LoadFromXMLFile(package, WriteTestFile(u"p.czap", xml), options);
    return package;
  }
};

TEST_F(PackageFiles, AHandWrittenPackageSurvivesSavingAndLoading) {
  TCZUserActionPackageDef package;
  LoadFromXMLFile(package, SourcePath(u"Tests/Core/CustomActions/Fixtures/Everything.czap"));
  EXPECT_EQ(package.Author, u"A&B");
  EXPECT_EQ(package.Copyright, u"(c) 2026 <Tools>");
  EXPECT_EQ(package.Description, u"Tools for\r\ndeploying");
  EXPECT_EQ(package.CommonScripts.size(), 2u);
  ASSERT_EQ(package.PropertyPages.size(), 1u);
  EXPECT_EQ(package.PropertyPages[0].Kind, TPageKind::Shared);
  EXPECT_EQ(package.PropertyPages[0].ControlEvents.at(0).Script, u"Page.Changed = True");
  EXPECT_EQ(package.Options.OptionsLocation, TCZOptionsSaveLocation::olUser);

  // The checked access raises when no action was read, so the test fails cleanly instead of
  // reading past the end of the list.
  const TCZUserActionDef& action = package.Actions.at(0);
  EXPECT_EQ(action.CodePage, 65001);
  EXPECT_EQ(action.Properties.Find(u"Path")->StringPropertySubtype, TCZStringPropertySubtype::stFilePath);
  EXPECT_EQ(action.Properties.Find(u"Path")->FileFilter, u"Archives|*.zip");
  EXPECT_TRUE(action.Properties.Find(u"Key")->Encrypted);
  EXPECT_TRUE(action.Events.at(0).Parameters.Find(u"Skip")->IsVar);
  EXPECT_EQ(action.PropertyPages.at(0).Kind, TPageKind::SharedPageProxy);
  EXPECT_EQ(action.Scripts.Find(u"GetExecutablePath")->Script, u"return \"/bin/true\";");
  // Helpers is not an event of the action's base type, so it comes after the scripts that are.
  EXPECT_EQ(action.Scripts.back().Name, u"Helpers");

  SaveToXMLFile(package, OwnPath(u"a.czap"));
  // A separate parser confirms that the file is well-formed; loading it below would only show that
  // the loader accepts it.
  EXPECT_EQ(Shell("xmllint --noout a.czap").Status, 0);
  const std::string saved = ReadTestFile(u"a.czap");
  // The file escapes the author twice, so A&B becomes A&amp;B and then A&amp;amp;B. Line ends are
  // written as they are, not as character references.
  EXPECT_THAT(saved, AllOf(HasSubstr("author=\"A&amp;amp;B\""), HasSubstr("\r\n  <propertypages>"),
                           Not(HasSubstr("&#13;")), HasSubstr("<edit name=\"Path\" caption=\"Path\"/>")));
  TCZUserActionPackageDef again;
  LoadFromXMLFile(again, TestPath(u"a.czap"));
  SaveToXMLFile(again, OwnPath(u"b.czap"));
  // Saving what was just loaded must give the same bytes, which shows up any saved value that
  // loading drops or changes.
  EXPECT_EQ(ReadTestFile(u"b.czap"), saved);
}

TEST_F(PackageFiles, RefusesWhatItCannotRead) {
  TCZUserActionPackageDef package;
  EXPECT_RAISES(EActionPackageError, LoadFromFile(package, TestPath(u"none.czap")), u"File not found");
  EXPECT_RAISES(EActionPackageError, LoadFromXMLFile(package, TestPath(u"none.czap")), u"File not found");
  // The version is unsupported here as well, yet the missing name is what gets reported.
  EXPECT_RAISES(EActionPackageError, Read("<p czversion='81'/>"), u"Missing action package name attribute");
  EXPECT_RAISES(EActionPackageError, LoadFromFile(package, WriteTestFile(u"n.czap", "<p name='N' czversion='81'/>")),
                u"Invalid Action Package Version: 81");
  // The name had already been stored when the version was refused, so a failed load can leave the
  // definition partly filled.
  EXPECT_EQ(package.Name, u"N");
  EXPECT_EQ(Read("<p name='N' czversion='81'/>", {.CheckVersion = false}).Name, u"N");
  EXPECT_EQ(package.PackageVersion, 80);

  // The wording depends on how the random bytes fail, so the test asks only for some message from
  // an exception of this type.
  const String reason = MessageOf<EActionPackageError>(
      [&] { LoadFromFile(package, WriteTestFile(u"r.czapx", "\x13\x99\xfe\x01random bytes, not a package")); });
  EXPECT_THAT(reason, AllOf(Not(u""), Not(u"(nothing raised)")));
  EXPECT_RAISES(Exception, Read("<p name='N'><action type='Perl'/></p>"), u"Unknown CZUserActionType : Perl");
}

TEST_F(PackageFiles, ReadsWhatItMustAndLeavesTheRest) {
  // The root may have any name, and element and attribute names such as CommonScript and Language
  // are found in this spelling too. The script without a language is skipped, as is the disabled
  // action A.
  const TCZUserActionPackageDef package = Read(R"(<any name="N">
      <CommonScript>text<Script Language="JavaScript"><![CDATA[a]]></Script><Script><![CDATA[b]]></Script></CommonScript>
      <action name="A" typeenabled="0"/>
      <action name="B" codepage="abc" type="Script">
        <scripts>
          <script name="onexecute" scripttype="0"><scriptcode><![CDATA[mine]]></scriptcode></script>
          <script name="OnValidate" scripttype="1"><scriptcode><![CDATA[stored]]></scriptcode></script>
        </scripts>
      </action></any>)");
  EXPECT_EQ(package.GetCommonScript(u"javascript"), u"a");
  EXPECT_EQ(package.CommonScripts.size(), 1u);
  ASSERT_EQ(package.Actions.size(), 1u);

  const TCZUserActionDef& action = package.Actions[0];
  EXPECT_EQ(action.Category, u"Custom");
  // A code page that is not a number does not stop the load; the action has 1 instead.
  EXPECT_EQ(action.CodePage, 1);
  EXPECT_EQ(action.DescriptionFormat, u"{Action Name}");
  EXPECT_EQ(action.Scripts.Find(u"OnValidate")->Script, u"stored");
  // The stored text replaces the default one, but the kind stays Function, whatever scripttype the
  // file gives.
  EXPECT_EQ(action.Scripts.Find(u"OnValidate")->ScriptType, TScriptKind::Function);
  // Script names are matched with their case, so onexecute does not replace OnExecute. The default
  // keeps its text, and the stored script is appended with a single Context parameter.
  EXPECT_EQ(action.Scripts[0].Name, u"OnExecute");
  EXPECT_EQ(action.Scripts[0].Script, u"return true;");
  EXPECT_EQ(action.Scripts.back().Name, u"onexecute");
  ASSERT_EQ(action.Scripts.back().Params.size(), 1u);
  EXPECT_EQ(action.Scripts.back().Params[0].Name, u"Context");

  EXPECT_EQ(Read("<p name='N'><action typeenabled='0'/></p>", {.IncludeDisabled = true}).Actions.size(), 1u);
}

TEST_F(PackageFiles, APageKeepsWhatItsElementLacks) {
  TCZUserActionPropertyPageDef page;
  page.AddControlEvent(u"Path", u"OnChange", u"Sender");
  page.GetWriteDataScript()->SetScript(u"old");
  // Builds a page element with controls and a ReadData script, and puts the given children between
  // them.
  const auto element = [](const std::string& children) {
    return Xml::TDocument::Parse(FromUtf8("<propertypage name='P'><controls><x/></controls>" + children +
                                          "<scripts><script name='ReadData'><scriptcode><![CDATA[r]]></scriptcode>"
                                          "</script></scripts></propertypage>"));
  };
  // The document is a temporary that lives until the end of this statement, so the page has to
  // copy what it needs. With no controlevents element the page keeps its event, but WriteData,
  // missing from the scripts element, is emptied.
  LoadFromXML(element("").Root(), page);
  EXPECT_EQ(page.ControlEvents.size(), 1u);
  EXPECT_EQ(page.ControlsXMLSource, u"<controls><x/></controls>");
  EXPECT_EQ(page.GetReadDataScript()->Script, u"r");
  EXPECT_EQ(page.GetWriteDataScript()->Script, u"");

  // Now the element is there, so its two events replace the old one instead of joining it, which
  // would give three.
  LoadFromXML(element("<controlevents><controlevent name='A'/><controlevent name='B'/></controlevents>").Root(), page);
  EXPECT_EQ(page.ControlEvents.size(), 2u);
  EXPECT_EQ(page.ControlEvents[0].Name, u"A");
}

TEST_F(PackageFiles, AMemberStandsAloneInItsOwnDocument) {
  // Three kinds of page are written differently: the proxy only as a name and a flag, the default
  // kind without a language, and the one with a script with its language.
  TCZUserActionPropertyPageDef proxy(TPageKind::SharedPageProxy), own, option(TPageKind::WithScript);
  proxy.Name = u"Shared";
  EXPECT_EQ(
      GetXML(proxy),
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<propertypage name=\"Shared\" sharedpageproxy=\"True\"/>\r\n");
  EXPECT_THAT(GetXML(own), AllOf(Not(HasText(u"language=")), HasText(u"<controls/>")));
  EXPECT_THAT(GetXML(option), HasText(u"language=\"JavaScript\""));
  TCZUserPropertySetDef set;
  // A property set starts directly with its element, without the XML declaration that a page gets.
  // An unnamed one carries the type name it was created with.
  EXPECT_THAT(GetXML(set), BeginsWith(u"<propertyset typename=\"New Property Set - Rename Me!\""));
}

TEST_F(PackageFiles, SavingRaisesVersionsAndKeepsAPassword) {
  TCZUserActionPackageDef package;
  package.Name = u"P";
  package.AddAction(u"A").AutoIncVer = true;
  SaveToBytes(package, {});
  const TBytes saved = SaveToBytes(package, u"Word");
  // The version is raised in the definition that was passed in, not just in the saved bytes, so
  // saving changes its argument.
  EXPECT_EQ(package.Actions[0].ActionVersion, 2);

  TCZUserActionPackageDef same, other;
  LoadFromBytes(same, saved, u"Word");
  // The password is compared with its case: Word opens the package and word does not.
  EXPECT_RAISES(EActionPackageError, LoadFromBytes(other, saved, u"word"), u"Incorrect password");
  EXPECT_EQ(other.Actions.size(), 1u);
}

TEST_F(PackageFiles, AnExportReplacesTheFileOrLeavesItAlone) {
  TCZUserActionPackageDef package;
  package.Name = u"P";
  // The target exists already, so the export has to replace it; the load that follows would fail
  // on the old content.
  const String target = WriteTestFile(u"p.czapx", "old");
  ExportActionPackage(package, {}, OwnPath(target));
  TCZUserActionPackageDef exported;
  LoadFromFile(exported, target);
  EXPECT_EQ(exported.Name, u"P");

  Shell("chmod a-w p.czapx");
  const std::string before = ReadTestFile(u"p.czapx");
  EXPECT_RAISES(Exception, ExportActionPackage(package, {}, OwnPath(target)), u"Cannot overwrite read only file!");
  // The refusal must come before anything is written, so the file is compared byte for byte with
  // its earlier content.
  EXPECT_EQ(ReadTestFile(u"p.czapx"), before);
}

}  // namespace
}  // namespace Norvik::Core
