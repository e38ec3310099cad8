/*
 * Pins down the text format from both sides: how values are laid out, quoted and escaped when
 * written, and how leniently and with which messages they are read. ReadSample wraps a few lines
 * into a complete project, so most cases need to state only the property in question. Expected
 * messages hold exact lines and columns, counted from 1 in the text given, so a changed input line
 * shifts them. Two tests capture the process's output, because some problems are reported there
 * while the load goes on.
 */
#include "Core/Project/Fixture.h"
#include "Core/Project/Formats/TextFormat.h"

namespace Norvik::Core::ProjectTesting {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

class TextFormat : public TProjectTest {
 protected:
  /// A project whose only action has these lines in its block.
  static Ref<ICZProject> ReadSample(StringView lines) {
    return ReadTextProject(u"project begin\ntarget\nbegin\nname = Default\nrootaction\nbegin\ntest.sample\nbegin\n" +
                           lines + u"\nend\nend\nend\nend");
  }
};

TEST_F(TextFormat, WritesSortedPropertiesInTheDefaultEncoding) {
  Project->SetName(u"Demo");
  Project->SetProjectID(u"{1}");
  Project->SetProjectNotes(u"a b\r\nc=d");
  Save(*Project, u"p.czp8");

  const TBytes bytes = ReadTestFile(u"p.czp8");
  // These two bytes are the mark of little-endian UTF-16, the encoding in force when a test does
  // not choose another.
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
  const String text = DecodeText(bytes).Text;
  // The second piece of the notes starts below the first quote: two blanks, "projectnotes" and " =
  // " make 17 columns. "Demo" needs no quotes, while the blank and the line break make the notes
  // quoted, and "=" is escaped even within quotes.
  EXPECT_THAT(text,
              BeginsWith(u"project\r\nbegin\r\n  name = Demo\r\n  projectid = {1}\r\n"
                         u"  projectnotes = \"a b\" +\r\n                 \"c\\=d\"\r\n  targets\r\n  begin\r\n"));
  EXPECT_TRUE(text.ends_with(u"\r\n  end\r\nend"));
}

TEST_F(TextFormat, WritesEachKindOfValue) {
  const auto action = AddSample(RootOf(*Project), u"BEGIN");
  action->Code = u"  if (a) {\n\n  b = \"c\";\n}\n";
  action->Lines = {u"x"};
  action->Flag = false;
  action->Extra = u"e+";
  // The sample's properties stand five levels deep, at two blanks each. Removing those ten blanks
  // puts them at the start of a line with a bare "\n", while the less indented lines that follow
  // the block keep "\r\n".
  const String text = ReplaceAll(WriteTextProject(*Project), u"\r\n          ", u"\n");

  // A script is indented by two blanks a line, the empty line included, and the reader takes them
  // off again.
  EXPECT_THAT(text, HasText(u"\ncode >\nbeginscript\n  if (a) {\n  \n    b = \"c\";\n  }\nendscript\n"));
  EXPECT_THAT(text, HasText(u"\nlines = \"x\" +\n        \"\"\n"));
  // The flag differs from its default and is written, and the ratio has no default and is written
  // even as 0. The kind is at its default and is left out.
  EXPECT_THAT(text, AllOf(HasText(u"\nflag = false\n"), HasText(u"\nratio = 0\n"), Not(HasText(u"kind"))));
  // A keyword is quoted in whatever case it stands, or it would be read as the start of a block.
  // Custom properties carry the prefix "as." and follow the others.
  EXPECT_THAT(text, HasText(u"\ntext = \"BEGIN\"\nas.extra = e\\+\r\n"));
}

TEST_F(TextFormat, WhatWouldEndAValueEarlyReadsBack) {
  const auto action = AddSample(RootOf(*Project));
  // The length is given for the first value because a literal's text would otherwise end at the
  // null character.
  for (const String& value : {String(u"a\0b", 3), String(u" x = 1 // EndScript here\r\n"), String(u"\\\\+ \\\"")}) {
    action->Text = action->Code = value;
    const Ref<ICZProject> read = ReadTextProject(WriteTextProject(*Project));
    EXPECT_EQ(FirstSampleOf(*read).Text, value);
    // The value that starts with a backslash comes back from its script with a line break added.
    // The second already ends in one, and the one with the null character returns unchanged.
    EXPECT_EQ(FirstSampleOf(*read).Code, value.starts_with(u'\\') ? value + LineBreak : value);
  }
}

TEST_F(TextFormat, AValueLongerThanTheLimitIsRefused) {
  // Two lines that are each half the limit, and their line break.
  String lines = u"text = \"";
  lines.append(MaxValueLength / 2, u'x').append(u"\" +\n\"").append(MaxValueLength / 2, u'x') += u'"';
  // Each quoted piece is within the limit, so the check has to count the joined value, which the
  // line break takes two characters over.
  EXPECT_RAISES(Exception, ReadSample(lines), HasText(u"Expected a value of at most 67108864 characters"));
}

TEST_F(TextFormat, LoadsAHandWrittenFile) {
  // Mixed case, tabs, bare line feeds, an unknown property and blank lines at the end must all
  // pass. The path is unquoted and its backslashes stand for themselves, and "paNumber" is an
  // alias of paInteger.
  const Ref<ICZProject> read = Load(u"p.CZP8", R"(PROJECT
Begin
	Name = Café
	unknown = "is skipped"
	targets
	begin
		target
		begin
			name = Build
			target.parameters
			begin
				target.parameter
				begin
					name = N
					paramtype = paNumber
				end
			end
		end
	end
	variable
	begin
		name = Out
		defaultvalue = C:\Build\bin
	end
end

 	
)");

  EXPECT_EQ(read->GetName(), u"Café");
  // The file names no Default target; the reader adds one and puts it first.
  EXPECT_THAT(TargetNames(*read), ElementsAre(u"Default", u"Build"));
  const Ref<ITarget> build = read->GetActionLists()->GetListByName(u"Build");
  EXPECT_EQ(build->GetParameters()->GetParamByName(u"N")->GetVariableType(), TVariableType::btInteger);
  EXPECT_EQ(build->GetRootAction()->GetVariableDefaultValue(u"Out"), u"C:\\Build\\bin");
  EXPECT_TRUE(read->ValidateProjectIDs().IsEmpty());
}

/// A stray "end" closes the project early, and what follows it would be lost without a word.
TEST_F(TextFormat, RefusesAnythingButBlanksAfterTheProjectsEnd) {
  const StringView stray =
      u"project\r\nbegin\r\n  targets\r\n  begin\r\n  end\r\nend\r\n  variables\r\n  begin\r\n  end\r\nend\r\n";
  EXPECT_RAISES(Exception, Load(u"p.czp8", ToUtf8(stray)),
                AllOf(HasText(u"p.czp8, line 7: this follows the end of the project at line 6 and would be lost; an "
                              u"\"end\" too many probably closes the project early.\r\n"),
                      HasText(u"Error 1 [7],[3] [Expression Error]: Expected the end of the file after the project's "
                              u"end but got \"variables\".")));
  // Even an empty pair of quotes counts as content here, while the list further down shows that
  // blanks, tabs and line breaks do not.
  for (const StringView after : {u"end\nx", u"end\n\n\t x", u"end \nend", u"end\r\n\"\""}) {
    EXPECT_RAISES(Exception, ReadTextProject(u"project begin\n" + after), HasText(u"after the project's end"));
  }
  for (const StringView after : {u"end", u"end\n", u"end \r\n\r\n \t\n", u"end\n\n"}) {
    EXPECT_NO_THROW(ReadTextProject(u"project begin\n" + after)) << ToUtf8(after);
  }
}

TEST_F(TextFormat, DefaultGoesFirst) {
  const auto read = ReadTextProject(
      u"project begin targets\nbegin target\nbegin name = A\nend\n"
      u"target\nbegin name = default\nend\nend\nend");
  // The name is recognized in any case and keeps its own spelling; it moves ahead of "A" although
  // it came second.
  EXPECT_THAT(TargetNames(*read), ElementsAre(u"default", u"A"));
  EXPECT_TRUE(read->GetActionLists()->GetListByIndex(0)->IsMain);
  // A variable cannot stand among the targets, so the message blames the block that was left open
  // and names both lines.
  EXPECT_RAISES(
      Exception, ReadTextProject(u"project begin targets\nbegin variable\nbegin end\nend\nend"),
      u"line 1: the block \"targets\" that begins here is still open where \"variable\" begins at line 2; an \"end\" "
      u"is probably missing in it.");
}

TEST_F(TextFormat, ReadsValuesLeniently) {
  // Each row is read into a sample, and the member pointer selects the property to compare. Joined
  // pieces always meet with "\r\n", whichever line break the file has, and a "+" with nothing
  // after it ends the value. "as.text" addresses a custom property, so the declared Text stays
  // empty. In the script up to four blanks come off each line, two more than before "beginscript":
  // "end" keeps two of its six, and the brace with three loses them all.
  const struct {
    StringView Lines;
    String TSampleAction::*Property;
    StringView Expected;
  } cases[] = {
      {u"text = \"a\" +\r\n\r\n \"b\"+\r\"c\"", &TSampleAction::Text, u"a\r\nb\r\nc"},
      {u"text = \"a\" +\nflag = false", &TSampleAction::Text, u"a"},
      {u"text = \\\\+", &TSampleAction::Text, u"+"},
      {u"text = project", &TSampleAction::Text, u"project"},
      // Values that look plain but are not all read as they stand.
      {u"text = \"a\\\"b\"  \nflag = false", &TSampleAction::Text, u"a\"b"},
      {u"text = a\"b\\+\"\r", &TSampleAction::Text, u"a\"b+\""},
      {u"text = \"a\r\nb\"", &TSampleAction::Text, u"a\r\nb"},
      {u"ratio = none\ntext = after", &TSampleAction::Text, u"after"},
      {u"AS.Extra = x", &TSampleAction::Extra, u"x"},
      {u"as.text = x", &TSampleAction::Text, u""},
      {u"secret = ?", &TSampleAction::Secret, u""},
      {u"code >\n  beginscript\n    a \"b\n      end\n   }\n  endscript", &TSampleAction::Code,
       u"a \"b\r\n  end\r\n}\r\n"},
      {u"code > beginscript a endscript", &TSampleAction::Code, u"a "},
      {u"code >\nbeginscript\n  endscript", &TSampleAction::Code, u""},
  };
  for (const auto& row : cases) EXPECT_EQ(FirstSampleOf(*ReadSample(row.Lines)).*row.Property, row.Expected);
}

TEST_F(TextFormat, SaysSoWhenAnEnumerationHasNoSuchValue) {
  // This message goes to standard output, unlike the warnings about unknown properties, which the
  // next test finds on standard error.
  testing::internal::CaptureStdout();
  const Ref<ICZProject> read = ReadTextProject(
      u"project begin\nvariable\nbegin\nname = P\nvariabletype = Password\nend\nvariable\nbegin\nname = Q\n"
      u"variabletype = BTPASSWORD\nend\nend");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\"Password\" is no value of VariableType, which keeps its value. Its values are btVariant, btString, "
            "btInteger, btDouble, btDateTime, btBoolean, btPassword.\n");
  // "Password" without its prefix matches no value, so the variable keeps its initial type;
  // "BTPASSWORD" matches because case is ignored.
  EXPECT_EQ(read->GetVariables()->ResolveVariable(u"P")->GetVariableType(), TVariableType::btVariant);
  EXPECT_EQ(read->GetVariables()->ResolveVariable(u"Q")->GetVariableType(), TVariableType::btPassword);
}

TEST_F(TextFormat, NamesEachUnknownPropertyWithTheNearestKnownOneAndGoesOn) {
  testing::internal::CaptureStderr();
  // An older name that the table still reads, an unknown class and a custom property are no misspellings.
  const Ref<ICZProject> read = ReadTextProject(
      u"project begin\nnmae = P\ntargets\nbegin\ntarget\nbegin\nuniqueid = T\nNAME = Build\ntargte = x\n"
      u"unknown.kind\nbegin\nnmae = x\nend\nend\nend\nas.thing = y\nend",
      u"p.czp8");
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "warning: p.czp8, line 2: project has no property \"nmae\" (did you mean \"name\"?); it is skipped.\n"
      "warning: p.czp8, line 9: target has no property \"targte\" (did you mean \"targetid\"?); it is skipped.\n");
  EXPECT_EQ(read->GetName(), u"");
  // "uniqueid" is read into TargetID, so the older name is translated and not just tolerated.
  EXPECT_EQ(read->GetActionLists()->GetListByName(u"Build")->TargetID, u"T");
}

TEST_F(TextFormat, ReportsBadSyntaxWithItsPlace) {
  // The numbers are line and column. In "name = end" the value starts after seven characters,
  // hence column 8; after the ten characters of a quoted "x" the missing "end" is reported at
  // column 11. One row expects a second error, so the parser has to go on after the first.
  const std::pair<StringView, StringView> cases[] = {
      {u" project\nbegin\nend", u"[1],[1] [Expression Error]: Expected project but got \"White Space\"."},
      {u"", u"Expected project but got"},
      {u"project\nname = x", u"[2],[1] [Expression Error]: Expected begin but got \"name\"."},
      {u"project begin\nname = two words\nend", u"Expected begin but got \"end\"."},
      {u"project begin\nname =\nend", u"[2],[7] [Expression Error]: Expected Text but got \"CRLF\"."},
      {u"project begin\nname x\nend", u"Expected = or > or CRLF but got \"x\"."},
      {u"project begin\nname = end\nend", u"[2],[8] [Expression Error]: Expected Text but got \"end\"."},
      {u"project begin\nname = +x\nend", u"[2],[8] [Expression Error]: Expected Text but got \"+\"."},
      {u"project begin\nname = \"x\"", u"[2],[11] [Expression Error]: Expected end but got \"\"."},
      {u"project begin\nname=x\nend",
       u"[2],[1] [Expression Error]: Expected a blank on each side of = but got \"name=x\"."},
      {u"project begin\nname > x\nend", u"Expected beginscript but got \"x\"."},
      {u"project begin\nname > beginscript\nend", u"Expected endscript but got"},
      {u"project begin\nend end", u"Expected CRLF but got \"end\"."},
      {u"project begin\nunknown =\nname =\nend", u"\r\nError 2 [3],[7]"},
      // Where "begin" and "end" stand alone on their lines, they are read without their tokens.
      {u"project begin\ntargets\nbegin\nname x\nend\nend", u"[4],[6] [Expression Error]: Expected = or > or CRLF"},
      {u"project begin\r\ntargets\r\n  begin\r\n  end\r\nname x\r\nend", u"[5],[6] [Expression Error]: Expected ="},
      {u"project begin\ntargets\nbegin\ntarget\nbegin \nend\nend end", u"[7],[5] [Expression Error]: Expected CRLF"},
  };
  for (const auto& row : cases) {
    EXPECT_RAISES(Exception, ReadTextProject(row.first),
                  AllOf(HasText(u"Error parsing project. Errors Reported: Error 1 ["), HasText(row.second)));
  }
}

TEST_F(TextFormat, PutsAnErrorDownToTheQuoteThatItsLineDoesNotClose) {
  // An unclosed quote makes the parser stumble somewhere further on, so this hint is put before
  // the error to show where the trouble began.
  const StringView never = u"line 2: the quote that opens here is never closed.\r\n";
  const StringView taken =
      u"line 2: the quote that opens here is not closed on its line, so it takes the text up to "
      u"the quote at line 3.\r\n";
  const std::pair<StringView, StringView> cases[] = {
      {u"project begin\nname = \"open\nend", never},
      // The next quote closes it, and the rest of that line is misread as a property, as a type, or as a value.
      {u"project begin\nname = \"open\nprojectnotes = \"two words\"\nend", taken},
      {u"project begin\nname = \"open\nprojectnotes = \"word\"\nend", taken},
      {u"project begin\nname = \"open\nprojectnotes = \"a\" +\n  \"b\"\nend", taken},
  };
  for (const auto& [text, hint] : cases) {
    EXPECT_RAISES(Exception, ReadTextProject(text),
                  BeginsWith(String(hint) + u"Error parsing project. Errors Reported: Error 1 ["))
        << ToUtf8(text);
  }
  // With the hook set, the misread line raises as an unknown class instead of a syntax error, and
  // the hint must come first there too.
  RaiseForUnknownClasses();
  EXPECT_RAISES(Exception, ReadTextProject(u"project begin\nname = \"open\nprojectnotes = \"word\"\nend"),
                BeginsWith(String(taken) + u"class : word\" not registered (line 3"));

  // A value over several lines may be quoted whole, and an error further on is its own.
  EXPECT_EQ(ReadTextProject(u"project begin\nprojectnotes = \"a\nb\"\nend")->GetProjectNotes(), u"a\nb");
  EXPECT_RAISES(Exception, ReadTextProject(u"project begin\nprojectnotes = \"a\nb\"\n\nname x\nend"),
                BeginsWith(u"Error parsing project. Errors Reported: Error 1 [5],[6]"));
}

TEST_F(TextFormat, SkipsAnUnknownClassUnlessTheHookObjects) {
  // The unknown block contains a property and an action that would be valid in the sample. If the
  // reader lost track of the nesting, "inner" or the nested action would end up there.
  const StringView lines = u"X.Y\nbegin\ntext = inner\ntest.sample\nbegin\nend\nend\ntext = outer";
  const Ref<ICZProject> read = ReadSample(lines);
  EXPECT_EQ(FirstSampleOf(*read).Text, u"outer");
  EXPECT_EQ(FirstSampleOf(*read).GetChildActionCount(), 0);

  RaiseForUnknownClasses();
  EXPECT_RAISES(Exception, ReadSample(lines), HasText(u"class : x.y not registered (line 9"));
}

}  // namespace
}  // namespace Norvik::Core::ProjectTesting
