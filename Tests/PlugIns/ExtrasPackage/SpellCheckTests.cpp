/*
 * Runs the spelling.check action from short outlines and judges it by its build result, its log,
 * its errors and warnings, and the files it leaves. The tests go from splitting text into words,
 * through counting and storing unknown words, to input that is missing or cannot be read. The
 * cases that use a real dictionary need the en_US files below /usr/share/hunspell. Settings are
 * joined as plain text, so each part must end with a blank before the next one follows.
 */
#include "Core/Packages/LoaderService.h"
#include "Fixture.h"

namespace Norvik::ExtrasPackage {
namespace {

using SpellCheck = TPackageTest;

// A case may name Dictionaries again after this text, and the later value then counts.
constexpr StringView English = u"Dictionaries=/usr/share/hunspell/en_US.dic ";
// With the default filters two unknown words remain: "Helo", which "helo" repeats, and "wrld". The
// tag, the address and abc123 are left out.
constexpr StringView Sample = u"SourceText=\"Helo helo wrld <b>Hello</b> http://x.y/zzq abc123 NASA\" ";

/// Without a dictionary every word is unknown, so the log shows each word, the first time that it is met in any case.
TEST_F(SpellCheck, FindsWordsAndLeavesOutWhatItsFiltersName) {
  // None switches three filters off, while All adds the uppercase filter to those three, which are
  // on by default.
  constexpr StringView None = u"IgnoreHTML=false IgnoreURL=false IgnoreNumbers=false", All = u"IgnoreUppercase=true";
  struct TCase {
    std::string_view Text;
    StringView Filters;
    std::vector<String> Words;
  };
  // A "<" with a blank after it opens no tag, so "< b >" still yields "b". A filtered word does
  // not count as met: with All, NASA is dropped and Nasa is listed, but with None, NASA comes
  // first and hides Nasa.
  const TCase cases[] = {
      {"don't 'quoted' it\u2019s end'", None, {u"don't", u"quoted", u"it\u2019s", u"end"}},
      {"<a href=\"x\">Link</a> &amp; 1 < b >", All, {u"Link", u"b"}},
      {"<a href=\"x\">Link</a> &amp;", None, {u"a", u"href", u"x", u"Link", u"amp"}},
      {"see www.x.org, (http://x.y/z) or me@x.org and @home", All, {u"see", u"or", u"and", u"home"}},
      {"NASA Nasa A1 x86 2024", All, {u"Nasa"}},
      {"NASA Nasa A1", None, {u"NASA", u"A1"}},
      {"Caf\u00e9 na\u00efve", None, {u"Caf\u00e9", u"na\u00efve"}},
  };
  for (const TCase& test : cases) {
    WriteTestFile(u"t.txt", test.Text);
    TTestRun run(u"spelling.check SourceFile=t.txt FailIfUnknownWordsFound=false LogUnknownWords=true " + test.Filters);
    run.Build();
    std::vector<String> words;
    // Cuts the word out of its message: 21 characters stand before it, the opening quote included,
    // and one quote after it. For "Helo" the message has 26 characters, and 26 - 22 leaves 4.
    for (const String& error : run.Errors()) words.push_back(error.substr(21, error.size() - 22));
    EXPECT_EQ(words, test.Words) << test.Text;
  }
}

TEST_F(SpellCheck, CountsEachUnknownWordOnceWhateverItsCase) {
  // The counts start from the sample's two unknown words. Checking numbers adds abc123, which
  // makes three; ignoring WRLD takes out "wrld" in spite of its case, which leaves one; and the
  // two word lists spare "Helo" and "wrld" but leave "helo", again one.
  const std::pair<StringView, StringView> cases[] = {
      {u"", u"Failing action because 2 unknown words found"},
      {u"IgnoreNumbers=false", u"Failing action because 3 unknown words found"},
      {u"IgnoreWordsInText=true IgnoreWordsText=WRLD", u"Failing action because 1 unknown words found"},
      {u"Dictionaries=\"/usr/share/hunspell/en_US.dic\\nwords.txt\\nmore.txt\"",
       u"Failing action because 1 unknown words found"},
  };
  WriteTestFile(u"words.txt", "Helo\n");  // which spares "HELO" but not "helo"
  WriteTestFile(u"more.txt", "wrld\n");
  for (const auto& [settings, error] : cases) {
    TTestRun run(u"spelling.check Source=scText " + Sample + English + settings);
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_THAT(run.Errors(), ElementsAre(error)) << run;
  }
  // With failing switched off the count becomes a warning, and the build succeeds although errors
  // were logged.
  TTestRun logged(u"spelling.check Source=scText FailIfUnknownWordsFound=false LogUnknownWords=true " + Sample +
                  English);
  EXPECT_TRUE(logged.Build()) << logged;  // and each logged word counts among its errors
  EXPECT_THAT(logged.Errors(), ElementsAre(u"Unknown word found: \"Helo\"", u"Unknown word found: \"wrld\""));
  EXPECT_THAT(logged.Warnings(), ElementsAre(u"2 unknown words found"));
}

TEST_F(SpellCheck, MergesTheUnknownWordsIntoTheirFileAlsoWhenItFails) {
  WriteTestFile(u"unknown.txt", "zzq\r\nwrld\r\nabc\r\n");
  TTestRun run(u"spelling.check Source=scText WriteUnknownWordsToFile=true UnknownWordFile=unknown.txt " + Sample +
               English);
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"Added unknown words to file unknown.txt"));
  // The merged list is sorted without regard to case, or "Helo" would stand before "abc". "wrld"
  // was in the file and in the text but appears once, and "zzq" stays although the check skipped
  // it as part of an address.
  EXPECT_EQ(ReadTestFile(u"unknown.txt"), "abc\r\nHelo\r\nwrld\r\nzzq\r\n");

  TTestRun clean(u"spelling.check Source=scText SourceText=Hello WriteUnknownWordsToFile=true UnknownWordFile=u.txt " +
                 String(English));
  EXPECT_TRUE(clean.Build()) << clean;
  EXPECT_THAT(clean.Log(), Contains(u"No unknown words found - file not updated"));
  EXPECT_THAT(clean.Log(), Contains(u"Spell check complete - no unknown words found"));
}

TEST_F(SpellCheck, GoesOnPastAFileOfASetThatCannotBeRead) {
  TPackageLoadContext context;
  // The outline needs actions from outside the package under test, so this package must be loaded
  // before the run is made.
  CorePackageLoaderService()->LoadPackage(BinaryPath(u"CZFile.bpl"), context);
  WriteTestFile(u"src/a.txt", "Hello wrld");
  WriteTestFile(u"src/b.txt", "Hello");
  // The set lists both files before rm takes a.txt away, so the check meets an entry that is gone.
  // Only a.txt holds an unknown word, which is why the log can still report none.
  TTestRun run(
      uR"(
fileset.define FileSetName=S
  fileset BaseDirectory=src
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=*.txt IncludedAttributes=FilesOnly
command.run Command="rm src/a.txt"
spelling.check Source=scFileSet SourceFileSet=S FailIfUnknownWordsFound=false )" +
      String(English));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Errors(), ElementsAre(BeginsWith(u"Error in ProcessFile : ")));
  EXPECT_THAT(run.Log(), Contains(u"Spell checking file: src/b.txt"));
  EXPECT_THAT(run.Log(), Contains(u"Spell check complete - no unknown words found"));
}

// ElementsAre allows exactly one error in each run, so a check that went on after the first
// missing thing would fail here.
TEST_F(SpellCheck, FailsBeforeCheckingWhenSomethingIsMissing) {
  const std::pair<StringView, String> cases[] = {
      {u"Source=scText Dictionaries=none.dic", u"Unable to find Dictionary file: none.dic"},
      {u"Source=scText Dictionaries=none.adm", u"Unable to find Dictionary file: none.adm"},
      {u"SourceFile=none.txt", u"Source file not found: none.txt"},
      {u"Source=scFileSet", u"FileSet name not set"},
      {u"Source=scFileSet SourceFileSet=S", u"File set object not found: S"},
      {u"Source=scText IgnoreWordsInFile=true IgnoreWordsFile=none.txt", u"Unable to find Ignore Words file: none.txt"},
  };
  for (const auto& [settings, error] : cases) {
    TTestRun run(u"spelling.check " + settings);
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_THAT(run.Errors(), ElementsAre(error));
  }
}

TEST_F(SpellCheck, FailsAtOnceOnAFifoWhereverItStands) {
  // Nobody writes to the FIFOs, so a check that opened one as libhunspell or a plain read does would wait for ever.
  Shell(
      "cp /usr/share/hunspell/en_US.aff main.aff; mkfifo main.dic; cp /usr/share/hunspell/en_US.dic words.dic;"
      "mkfifo words.aff fifo.txt");
  // The first two cases split a dictionary's pair of files: main.dic is a FIFO beside a regular
  // main.aff, and words.dic is regular beside a FIFO. In the second the refusal must name
  // words.aff, which the setting never mentions.
  const std::pair<StringView, StringView> cases[] = {
      {u"Source=scText Dictionaries=main.dic", u"main.dic"},
      {u"Source=scText Dictionaries=words.dic", u"words.aff"},
      {u"Source=scText Dictionaries=fifo.txt", u"fifo.txt"},
      {u"Source=scText IgnoreWordsInFile=true IgnoreWordsFile=fifo.txt", u"fifo.txt"},
      {u"SourceFile=fifo.txt", u"fifo.txt"},
  };
  for (const auto& [settings, file] : cases) {
    TTestRun run(u"spelling.check " + settings);
    EXPECT_FALSE(run.Build()) << run;
    // The expected text starts at the file's name, so it matches whatever folder the message puts
    // before it.
    EXPECT_THAT(run.Errors(), Contains(HasText(file + u"\". It is a FIFO, not a regular file"))) << run;
  }
}

}  // namespace
}  // namespace Norvik::ExtrasPackage
