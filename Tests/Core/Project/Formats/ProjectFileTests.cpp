/*
 * Saves and loads whole projects in the current text, XML and zipped formats and checks what must
 * hold for all of them. FillProject loads the shared project with values that each format finds
 * hard to store. Other tests cover which extension selects which format, failed saves, the limits
 * on depth and unpacked size, encryption, and what each reader tolerates. Files are written into
 * the test's directory, where shell tools check them independently of the reader. Several tests
 * change the project between two saves, so the order of their steps matters.
 */
#include "Core/Project/Fixture.h"
#include "Core/Project/Formats/StoredValues.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/Formats/XmlFormat.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Zip/Archive.h"
#include "Support/OwnPath.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using enum Crypto::TCryptoAlgorithm;

constexpr StringView CurrentFormats[] = {u"p.czp8", u"p.czx8", u"p.czz8"};

// A count of zero gives no bytes. The large inputs below are built with it, so that no test data
// has to be stored.
TBytes Repeat(TBytesView piece, int count) {
  TBytes bytes;
  while (count-- > 0) bytes += piece;
  return bytes;
}

// Gives itself no stored name and is never registered, so a project that contains it cannot be
// saved.
class TUnregistered final : public TCZAction {
  CZ_CLASS(TUnregistered, TCZAction)
};

void TUnregistered::Describe(TClassBuilder<TUnregistered>&) {}

class ProjectFile : public TProjectTest {
 protected:
  void FillProject() {
    Project->SetCryptoAlgorithm(AES256);
    Project->GetVariables()->AddVariable(
        {.Name = u"Pin", .Type = TVariableType::btPassword, .DefaultValue = u"hunter2"});
    // The script holds "endscript" in a comment, the very word that closes a script block in the
    // text format.
    Project->GetProjectGlobalScript(u"JavaScript")->Script = u"a = 1;\r\n// endscript here";
    const Ref<ITarget> build = Project->GetActionLists()->AddNewActionList(u"Build");
    build->GetParameters()->AddNewParameter(u"N")->SetParamType(TTargetParamType::paInteger);
    const auto dependency = Project->GetActionLists()->GetStartActionList()->GetDependencies()->Add(build->TargetID);
    // Each value collides with some syntax: a keyword, a trailing escape, quotes and operators, a
    // text that already looks like an entity, a lone blank, and the end of a CDATA section with a
    // line break.
    for (const StringView value : {u"end", u"a\\", u"\"+=>", u"&amp;", u" ", u"]]>\r\n"}) {
      dependency->GetParams()->AddParamValue(u"N", value);
      const auto action = AddSample(RootOf(*Project), value);
      action->Extra = value;
      action->Secret = u"hunter2";
      // Trimmed, because an item of the list is one line and the last value ends in a line break.
      // The empty second item checks that a blank line at the end survives.
      action->Lines = {String(Trim(value)), u""};
    }
  }
};

TEST_F(ProjectFile, EachFormatKeepsAWholeProjectAndHidesItsPasswords) {
  FillProject();
  // The search for the password below compares single bytes. In UTF-16 each letter takes two, so
  // the search would find nothing even if the password stood there in clear.
  SetFileEncoding(u"UTF-8");
  for (const StringView name : CurrentFormats) {
    SCOPED_TRACE(ToUtf8(name));
    Save(*Project, name);
    const Ref<ICZProject> read = Load(name);

    // The text form serves as the measure for all formats: two projects count as equal when they
    // are written alike.
    EXPECT_EQ(ToUtf8(WriteTextProject(*read)), ToUtf8(WriteTextProject(*Project)));
    EXPECT_EQ(read->GetVariables()->GetVariable(u"Pin")->GetDefaultValue(), u"hunter2");
    EXPECT_EQ(FirstSampleOf(*read).Secret, u"hunter2");
    EXPECT_EQ(FirstSampleOf(*read).GetProject(), read.Get());
    EXPECT_THAT(ReadTestFile(name), Not(HasSubstr("hunter2")));
  }
}

TEST_F(ProjectFile, ATextThatIsCutShortDoesNotLoad) {
  FillProject();
  const String text = WriteTextProject(*Project);
  // Cuts once before and once after each line break. The text ends in "end" without a line break,
  // so even the last cut loses the end of the project and must fail.
  for (size_t end = text.find(u'\r'); end != String::npos; end = text.find(u'\r', end + 1)) {
    EXPECT_THROW(ReadTextProject(text.substr(0, end)), Exception) << end;
    EXPECT_THROW(ReadTextProject(text.substr(0, end + 2)), Exception) << end;
  }
}

TEST_F(ProjectFile, TheExtensionDecidesTheKind) {
  using enum TProjectFileVersion;
  using enum TProjectFileType;
  const std::pair<StringView, TProjectFileKind> cases[] = {
      {u"a.CZP8", {cz8, dsl}},       {u"a.czx8", {cz8, xml}},   {u"a.czz8", {cz8, dsl, true}},
      {u"a.czp", {cz1, nvxml}},      {u"a.czx3", {cz3, nvxml}}, {u"a.abz5", {cz5, nvxml, true}},
      {u"a.czz", {cz1, nvxml, true}}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(GetProjectFileKind(name), kind) << ToUtf8(name);
  // A missing digit means version 1, but a written "1" is refused, as is a version above 8. In
  // "a.czp5/b" the extension belongs to a directory and does not count.
  for (const StringView name : {u"a.czp9", u"a.czp1", u"a.txt", u"a.nvxml", u"a.czp5/b"}) {
    EXPECT_RAISES(Exception, TProjectReaderFactory::CreateReader(name), u"Invalid project file format");
  }

  // The writer accepts "txt" and "nvxml", which the reader refused above, and keeps the
  // extension's case as given.
  for (const StringView name : {u"p.txt", u"p.nvxml", u"q.CZX8"}) Save(*Project, name);
  // The writer's own extension replaces the one in the path, so this saves "p.czx8" and no "p.xml"
  // appears in the listing.
  TProjectWriterFactory::CreateWriter(u".czx8")->WriteToFile(*Project, OwnPath(u"p.xml"));
  EXPECT_EQ(Shell("LC_ALL=C ls").Output, "p.czx8\np.nvxml\np.txt\nq.CZX8\n");
  EXPECT_THAT(DecodeText(ReadTestFile(u"p.txt")).Text, BeginsWith(u"project\r\n"));
  EXPECT_THAT(DecodeText(ReadTestFile(u"p.nvxml")).Text, HasText(u"\r\n  <Object Class=\"TCZProject\""));
}

TEST_F(ProjectFile, ASaveThatFailsLeavesTheFile) {
  for (const StringView name : {u"p.czp8", u"p.czx8", u"p.czz8", u"p.czp5"}) WriteTestFile(name, "before");
  EXPECT_RAISES(Exception, Save(*Project, u"p.czp5"), u"Invalid project file format");

  New<TUnregistered>()->SetParent(&RootOf(*Project));
  // The message names the path down to the object, which lets a user find the action in a large
  // project.
  EXPECT_RAISES(Exception, Save(*Project, u"p.czp8"),
                u"project: targets: target: rootaction: No serializationType for TUnregistered");
  EXPECT_THROW(Save(*Project, u"p.czz8"), Exception);
  EXPECT_RAISES(Exception, Save(*Project, u"p.czx8"), HasText(u"TUnregistered"));
  // Each of the four files still holds "before", so a save must not touch its target until the
  // whole project has been written out.
  EXPECT_EQ(Shell("cat *").Output, Repeat("before", 4));
}

TEST_F(ProjectFile, WhatIsNestedTooDeeplyIsNeitherLoadedNorSaved) {
  constexpr int Depth = 100'000;
  // The project opens a block of its own, hence one "end" more than there are actions.
  const TBytes text = "project begin\n" + Repeat("test.sample\nbegin\n", Depth) + Repeat("end\n", Depth + 1);
  const TBytes objects = "<NVXML>" + Repeat("<Object Class=\"TCZAction\">", Depth) + Repeat("</Object>", Depth);
  const std::pair<StringView, TBytes> files[] = {
      {u"p.czp8", text},
      {u"p.czp8", "project begin\n" + Repeat("x.y\nbegin\n", Depth)},
      {u"p.czz8", Zip::PackEntry(u"project.czp8", text, u"")},
      {u"p.czx8", "<corzelle><project>" + Repeat("<test.sample>", Depth) + Repeat("</test.sample>", Depth) +
                      "</project></corzelle>"},
      {u"p.czp7", objects + "</NVXML>"},
      {u"p.czp", objects + "</NVXML>"}};
  for (const auto& file : files) {
    EXPECT_RAISES(Exception, Load(file.first, file.second), testing::AnyOf(HasText(u"deep"), HasText(u"depth")));
  }

  Ref<ICZAction> innermost(&RootOf(*Project));
  // The project, its targets, the target and the root action take the first four levels, so the
  // loop ends with the innermost action exactly at MaxObjectDepth. That still saves and loads; the
  // one action added afterwards is too many.
  for (int depth = 4; depth < MaxObjectDepth; ++depth) innermost = AddSample(*innermost);
  for (const StringView name : CurrentFormats) {
    Save(*Project, name);
    EXPECT_TRUE(Load(name));
  }
  AddSample(*innermost);
  EXPECT_THROW(Save(*Project, u"p.czp8"), Exception);
  EXPECT_RAISES(Exception, Save(*Project, u"p.czx8"), testing::AnyOf(HasText(u"deep"), HasText(u"depth")));
}

TEST_F(ProjectFile, ACompressedProjectThatWouldUnpackToTooMuchIsRefusedByName) {
  // The two lines around the blanks take 14 and 4 bytes, so the entry unpacks to 18 bytes more
  // than RatioCheckedAbove, which is the 16777234 in the message. A run of blanks packs to almost
  // nothing and so has a huge ratio.
  const TBytes blanks = "project begin\n" + TBytes(Zip::RatioCheckedAbove, ' ') + "end\n";
  EXPECT_RAISES(Zip::EZipTooLarge, Load(u"p.czz8", Zip::PackEntry(u"project.czp8", blanks, u"")),
                HasText(u"p.czz8 is refused: its entry \"project.czp8\" unpacks to 16777234 bytes from "));
}

TEST_F(ProjectFile, TheContainerIsEncryptedOnlyWithAnEditPassword) {
  // Saved before the password is set, so that the same project gives one open and one locked
  // container.
  Save(*Project, u"open.czz8");
  Project->SetEditPassword(u"edit");
  Project->SetCryptoAlgorithm(AES256);
  Save(*Project, u"locked.czz8");

  EXPECT_EQ(Shell("unzip -t open.czz8 project.czp8").Status, 0);
  EXPECT_NE(Shell("unzip -P wrong -t locked.czz8").Status, 0);
  // Unpacks "project.czp8" into the test's directory for the next line to load, hence the
  // assertion that stops the test when it fails.
  ASSERT_EQ(Shell("unzip -P 'qe5tdkrbuyvn;' locked.czz8").Status, 0);
  EXPECT_EQ(Load(u"project.czp8")->GetEditPassword(), u"edit");
  EXPECT_EQ(Load(u"locked.czz8")->GetEditPassword(), u"edit");
}

TEST_F(ProjectFile, XmlValuesAreEscapedTwice) {
  // The first pass turns "a<b" into "a&lt;b", and the second escapes the ampersand of that.
  Project->SetName(u"a<b");
  // The lone carriage return becomes a full line break, and none may be written as a numeric
  // character reference.
  Project->SetProjectNotes(u"one\r\ntwo\rthree");
  AddSample(RootOf(*Project))->Extra = u"last\r\n";
  Save(*Project, u"p.czx8");

  EXPECT_EQ(Shell("xmllint --xpath 'name(/*)' p.czx8").Output, "corzelle\n");
  EXPECT_THAT(
      DecodeText(ReadTestFile(u"p.czx8")).Text,
      AllOf(HasText(u"<name>a&amp;lt;b</name>"), HasText(u"<![CDATA[one\r\ntwo\r\nthree]]>"), Not(HasText(u"&#"))));
}

TEST_F(ProjectFile, TheXmlReaderSkipsWhatIsUnknownAndRefusesWhatIsMisplaced) {
  // The root and the property names are read in any case, an unknown property and an unregistered
  // class are passed over, and a second project is ignored. With the hook set below, the same text
  // raises because of its class.
  const TBytes lenient = "<CORZELLE><project><Name>A</Name><other/><x.y/></project><project/></CORZELLE>";
  EXPECT_EQ(Load(u"p.czx8", lenient)->GetName(), u"A");
  EXPECT_THAT(TargetNames(*Load(u"p.czx8", "<corzelle><project/></corzelle>")), ElementsAre(u"Default"));
  EXPECT_RAISES(Exception, Load(u"p.czx8", "<other><project/></other>"), u"Invalid project file");
  for (const char* content :
       {"", "<x.y/>", "<target/>", "<!-- c --><project/>", "<project><!-- c --></project>", "<"}) {
    EXPECT_THROW(Load(u"p.czx8", "<corzelle>" + TBytes(content) + "</corzelle>"), Exception) << content;
  }

  RaiseForUnknownClasses();
  EXPECT_RAISES(Exception, Load(u"p.czx8", lenient), u"class : x.y not registered");
  EXPECT_RAISES(Exception, Load(u"p.czx8", "<corzelle><x.y/></corzelle>"), u"class not found for : x.y");
}

TEST_F(ProjectFile, OnlyTheTextFormatFallsBackOnBlowfish) {
  AddSample(RootOf(*Project))->Secret = u"hunter2";
  // Both copies get a crypto level inserted that was not in force when the secret was encrypted.
  // The text reader still recovers the value, while the XML reader leaves the property empty.
  const String text = ReplaceAll(WriteTextProject(*Project), u"  projectid", u"  cryptolevel = 1\r\n  projectid");
  const String xml =
      ReplaceAll(WriteXmlProject(*Project).ToString(), u"<projectid>", u"<cryptolevel>1</cryptolevel><projectid>");

  EXPECT_EQ(FirstSampleOf(*ReadTextProject(text)).Secret, u"hunter2");
  EXPECT_EQ(FirstSampleOf(*ReadXmlProject(Xml::TDocument::Parse(xml))).Secret, u"");
}

TEST_F(ProjectFile, AValueThatIsNoCipherTextReadsAsClearTextWhereThatWasOnceStored) {
  for (const auto algorithm : {Blowfish, AES256}) {
    Project->SetCryptoAlgorithm(algorithm);
    AddSample(RootOf(*Project))->Token = u"CIPHER";
    // Encrypting the same text again must give the same cipher text, since this is what is
    // searched for and replaced in the XML.
    const String cipher = Crypto::TCryptoUtils::EncryptString(algorithm, u"CIPHER", Crypto::TPassPhrase::ActionSecret);
    // Words, and Base64 that deciphers to no typed text.
    for (const StringView clear : {u"hunter22", u"p@ss", u"abcd", u"QUJDRA=="}) {
      String text = WriteTextProject(*Project);
      // "token = " is eight characters long, so this is the start of the value, which runs to the
      // end of its line.
      const size_t value = text.find(u"token = ") + 8;
      text.replace(value, text.find(u'\r', value) - value, clear);
      const String xml = ReplaceAll(WriteXmlProject(*Project).ToString(), cipher, clear);
      EXPECT_EQ(FirstSampleOf(*ReadTextProject(text)).Token, clear) << ToUtf8(clear);
      EXPECT_EQ(FirstSampleOf(*ReadXmlProject(Xml::TDocument::Parse(xml))).Token, clear) << ToUtf8(clear);
    }
    // The counterpart: real cipher text is still deciphered and not taken for clear text.
    EXPECT_EQ(FirstSampleOf(*ReadTextProject(WriteTextProject(*Project))).Token, u"CIPHER");
    // Leaves the next algorithm with a single sample, so that FirstSampleOf finds the new one.
    RootOf(*Project).RemoveChildren();
  }
}

TEST_F(ProjectFile, AnXmlCopyKeepsProtectedValues) {
  FillProject();
  EXPECT_EQ(CopyXMLObject(FirstSampleOf(*Project), Project).As<TSampleAction>()->Secret, u"hunter2");
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
