/*
 * Checks the YAML library from text to tree and back: reading, strict JSON reading, writing, path
 * queries and typed access. Most tests are tables of a text and its expected result, where the
 * tree is compared as compact JSON and a parse error as its message. Writing is checked by reading
 * the output again, partly with Python and jq as independent judges. Random inputs come from fixed
 * seeds, so a failure repeats. Several tests pin the limits that keep small texts with many
 * aliases or merges from growing without bound.
 */
#include <random>

#include "Libraries/Yaml/JsonWriter.h"
#include "Libraries/Yaml/Path.h"
#include "Libraries/Yaml/Yaml.h"
#include "Platform/Files/FileSystem.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Yaml {
namespace {

using namespace Testing;

constexpr TYAMLParserOptions JsonMode{.JSONMode = true};

// Compact output has one spelling for each tree, which makes two trees comparable as strings.
String Json(TYAMLValue& value) {
  TYAMLEmitOptions compact;
  compact.PrettyPrint = false;
  return TYAML::WriteToJSONString({value, compact});
}

/// The tree as compact JSON, or the error.
String Read(StringView text, TYAMLParserOptions options = {}) {
  // Only parse errors become a result. Another kind of exception passes through and fails the
  // test.
  try {
    return Json(*TYAML::LoadFromString(text, options)->Root);
  } catch (const EYAMLParseException& error) {
    return error.Message();
  }
}

using TCases = std::initializer_list<std::pair<StringView, StringView>>;

TEST(YamlReading, BuildsTheTree) {
  // Some rules these pairs hold: block scalars come back with \r\n whatever the text used. In >2
  // the indentation is two, so a line with three blanks keeps one. A merge does not replace a key
  // that is already there, so x stays 0 and only y is added, while a quoted '<<' is an ordinary
  // key. A set ignores case and drops A after a. Reading stops after the first document, so the
  // unfinished rest behind ... raises nothing.
  const TCases cases = {
      {u"a: x, y\nb: 2", uR"({"a":"x, y","b":2})"},
      {u"k:\n- a: 1\nz: 2", uR"({"k":[{"a":1}],"z":2})"},
      {u"- a:\r\n  b: 1", uR"([{"a":null,"b":1}])"},
      {u"-\n- b\n- - c\n  - d", uR"([null,"b",["c","d"]])"},
      {u"a: |\nb: 1", uR"({"a":"","b":1})"},
      {u"a:\n  b: 1\n\n  # c\n\n  d: 2", uR"({"a":{"b":1,"d":2}})"},
      {u"a: !!str &x 5\nb: *x\nc: &e\nd: 1", uR"({"a":"5","b":"5","c":null,"d":1})"},
      {u"[--flag, 5%, 10 - 20, 0other, ...x, 1_000, 1_x, 0x1F, .5]",
       uR"(["--flag","5%","10 - 20","0other","...x",1000,"1_x",31,".5"])"},
      {u"[yes, OFF, TRUE, ~, -.inf, 1e5]", uR"([true,false,"TRUE",null,null,100000])"},
      {u"t: 10:30:00\nl:\n- 2001-12-14 21:59:43.10\n- 2024-03-05 at noon",
       uR"({"t":"10:30:00","l":["2001-12-14 21:59:43.10","2024-03-05 at noon"]})"},
      {u"a: |+ # why\n  x\n    y\n\nb: >-\n  p\n  q\n\n  r\n", uR"({"a":"x\r\n  y\r\n\r\n","b":"p q\r\nr"})"},
      {u"- \"\\u00e9\\U0001F600\\\n   z\"\n- 'it''s'", uR"(["é\uD83D\uDE00z","it's"])"},
      {u"b: &b {x: 1, y: 2}\nc:\n  x: 0\n  <<: *b\n  '<<': 3", uR"({"b":{"x":1,"y":2},"c":{"x":0,"y":2,"<<":3}})"},
      {u"%YAML 1.1\n# c\n--- !!set\n? a\n? A\n? b\n...\nrest: [", uR"(["a","b"])"},
      {u"%YAML 1.2 # c\n---\na: \"x\\\ty\"", uR"({"a":"x\ty"})"},
      {u"!!str 23: x\n&k key: v\nj: *k\nf: {&f in: 1, !!str 2: *f}",
       uR"({"23":"x","key":"v","j":"key","f":{"in":1,"2":"in"}})"},
      {u"&m\nk: v", uR"({"k":"v"})"},
      {u"- &m !!map\n  &k !!str key: v\n- *k\n- *m\n- &s\n  !!str\n  x\n- *s",
       uR"([{"key":"v"},"key",{"key":"v"},"x","x"])"},
      {u"!!map\n!!str &k key: v\nj: *k", uR"({"key":"v","j":"key"})"},
      {u"a: >2\n   more\n  less\nb: >1\n  x\n y\n", uR"({"a":" more\r\nless\r\n","b":" x\r\ny\r\n"})"},
      {u"a: |\n  x\n     \n  y\n", uR"({"a":"x\r\n   \r\ny\r\n"})"},
      {u">\n \t\n detected", uR"("\t\r\ndetected")"},
      {u"- |\n  x\n- |+\n  y\n\n- >\n  z", uR"(["x\r\n","y\r\n\r\n","z"])"},
      {u"foo: |\n  x\n   ", uR"({"foo":"x\r\n \r\n"})"},
      {u"- !!str\n- !!str", uR"(["",""])"},
      {u"-", u"[null]"},
      {u"a: 1.5e+9999", uR"(Number out of range for a double: "1.5e+9999" at line 1, column 4)"},
      {u"[123e-10000000]", uR"(Number out of range for a double: "123e-10000000" at line 1, column 2)"},
      {u"a: x\n  y", u"Unexpected token in value context : Value at line 2, column 3"},
      {u"a:\n\tb: 1", u"Tabs are not allowed for indentation in YAML at line 2, column 1"},
      {u"a: !!int x", u"Unexpected parsing error at line 1, column 11"},
      {u"a: !!int 1 - 3", u"Unexpected parsing error at line 1, column 15"},
      {u"[1] x", u"Unexpected text after closing bracket at line 1, column 5"},
  };
  // The text is printed on failure, since the line number is the same for the whole table.
  for (const auto& [text, tree] : cases) EXPECT_EQ(Read(text), tree) << ToUtf8(text);

  // Two markers in a row enclose an empty document, whose root is null rather than missing.
  const TYAMLDocuments documents = TYAML::LoadAllFromString(u"a: 1\n---\n---\nb: 2");
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_TRUE(documents[1]->Root->IsNull());
  // Positions count from the start of the whole text, not of the document at fault.
  EXPECT_RAISES(EYAMLParseException, TYAML::LoadAllFromString(u"a: 1\n--- !!int 1 - 3"),
                u"Unexpected parsing error at line 2, column 16");
}

TEST(YamlReading, RefusesWhatItCannotReadAsMeant) {
  // Whole messages are compared, so the position counts as well. It points at the offending
  // character: in |10 the first digit is a valid indicator and the second, in column 6, is
  // refused. Two anchors in a row fail when both belong to one node, as in &n followed by &v x.
  // They are accepted further down where the second belongs to the first key of the mapping.
  const TCases cases = {
      {u"a: 1\n... b", u"Unexpected content after document end marker at line 2, column 5"},
      {u"a: |0\n  x", u"Invalid indentation indicator in block scalar header at line 1, column 5"},
      {u"a: |10\n  x", u"Invalid indentation indicator in block scalar header at line 1, column 6"},
      {u"%YAML 1.2\n", uR"(Directives must be followed by a document start marker "---" at line 2, column 1)"},
      {u"%YAML 1.2\na: 1", uR"(Directives must be followed by a document start marker "---" at line 2, column 1)"},
      {u"[-]", u"Invalid plain scalar in flow collection at line 1, column 2"},
      {u"{a: ?}", u"Invalid plain scalar in flow collection at line 1, column 5"},
      {u"k1: v1\n k2: v2", u"Bad indentation of a mapping entry at line 2, column 2"},
      {u"a:\n   k1: v1\n  k2: v2", u"Bad indentation of a mapping entry at line 3, column 3"},
      {u"a:\n  k1: v1\n   k2: v2", u"Bad indentation of a mapping entry at line 3, column 4"},
      {u"key: - a", uR"(A block collection cannot start on the line of its key or of "---" at line 1, column 6)"},
      {u"key: a: 1", uR"(A block collection cannot start on the line of its key or of "---" at line 1, column 10)"},
      {u"--- - a", uR"(A block collection cannot start on the line of its key or of "---" at line 1, column 5)"},
      {u"--- a: 1", uR"(A block collection cannot start on the line of its key or of "---" at line 1, column 5)"},
      {u"-\t- a", u"Tabs are not allowed for indentation in YAML at line 1, column 3"},
      {u"?\tk: v", u"Tabs are not allowed for indentation in YAML at line 1, column 3"},
      {u"a: \"x\ny\"", u"The continuation lines of a quoted scalar must be indented at line 2, column 1"},
      {u"a:\n  b: 'x\n  y'", u"The continuation lines of a quoted scalar must be indented at line 3, column 1"},
      {u"- \"x\\\ny\"", u"The continuation lines of a quoted scalar must be indented at line 2, column 1"},
      {u"\"x\n---\ny\"", u"A document marker cannot stand inside a quoted scalar at line 2, column 1"},
      {u"a: 'x\n...\n'", u"A document marker cannot stand inside a quoted scalar at line 2, column 1"},
      {u"&a &b x", u"A node can have only one anchor at line 1, column 4"},
      {u"top: &n\n  &v x", u"A node can have only one anchor at line 2, column 3"},
      {u"!a !b x", u"A node can have only one tag at line 1, column 4"},
      {u"- !a &x !b y", u"A node can have only one tag at line 1, column 9"},
      {u"a: 1\n\"c\n d\": 1", u"An implicit key cannot run over several lines at line 2, column 1"},
      {u"['a\n b': 1]", u"An implicit key cannot run over several lines at line 1, column 2"},
      {u"f: [a,\nb]", u"The lines of a flow collection must be indented at line 2, column 1"},
      {u"- [a,\n b,\nc]", u"The lines of a flow collection must be indented at line 3, column 1"},
      {u"k: {\nk\n:\nv\n}", u"The lines of a flow collection must be indented at line 2, column 1"},
      {u"&a.b x", u"Invalid anchor name at line 1, column 3"},
      {u"- &a x\n- *a.b", u"Invalid alias name at line 2, column 5"},
  };
  // An accepted text would yield its JSON here and so fail against the expected message.
  for (const auto& [text, error] : cases) EXPECT_EQ(Read(text), error) << ToUtf8(text);
  // What stays readable beside them.
  const TCases readable = {
      {u"a: 1\n... # end\n", uR"({"a":1})"},
      {u"a:\n  k1: v1\nk2: v2", uR"({"a":{"k1":"v1"},"k2":"v2"})"},
      {u"- a: 1\n  b: 2\n- - c\n- k: 10:30:00", uR"([{"a":1,"b":2},["c"],{"k":"10:30:00"}])"},
      {u"-\ta\n- http://x:80/a\n- [a,\tb: 1]", uR"(["a",{"http":"//x:80/a"},["a",{"b":1}]])"},
      {u"--- |\n  x\n--- [a, {b: c}]", uR"("x\r\n")"},
      {u"a: \"x\n  y\"\nb: 'd\n\n e'", uR"({"a":"x\n  y","b":"d\n\n e"})"},
      {u"a: &m\n  &k b: 1\nc: *k", uR"({"a":{"b":1},"c":"b"})"},
      {u"f: [a,\n# c\n\n b]\nk: {\n k\n :\n v\n }", uR"({"f":["a","b"],"k":{"k":"v"}})"},
      {u"- &x a\n- [*x, {y: *x}]", uR"(["a",["a",{"y":"a"}]])"},
  };
  for (const auto& [text, tree] : readable) EXPECT_EQ(Read(text), tree) << ToUtf8(text);
}

TEST(YamlReading, JsonModeIsStrict) {
  const TCases cases = {
      {u"[abc]", u"Invalid literal value"}, {u"[1 2]", u"Invalid literal value"}, {u"[- 1]", u"SequenceItem"},
      {u"[1,2,]", u"trailing comma"},       {u"\"a\" x", u"Unexpected token"},    {u"[0x1F]", u"does not support hex"},
      {u"[01]", u"leading zeros"},          {u"{a: 1}", u"keys must be quoted"},  {u"\"\\a\"", u"is not supported"},
  };
  // Only a part of each message is compared, without the position.
  for (const auto& [text, error] : cases) EXPECT_THAT(Read(text, JsonMode), HasText(error)) << ToUtf8(text);
  // JSON knows no indentation, even where its keys stand without braces.
  EXPECT_EQ(Read(u"\"a\": [\n1]", JsonMode), uR"({"a":[1]})");
}

TEST(YamlReading, LoadsWhatPythonWritesThroughAPipe) {
  // Written with tabs, the text has 13 bytes before the first x, so the two-byte and four-byte
  // characters start at byte 8183 and one emoji lies across byte 8192. A reader that takes such a
  // block at a time must not decode its two halves apart.
  WriteTestFile(u"write.py", R"py(import json
d = {"k": ["x" * 8170 + "é😀" * 9, -1.5e-7, None, True, {}, []], "": {"q\"": "a\nb"}}
with open("want", "w") as file: json.dump(d, file)
with open("data.JSON", "w", encoding="utf-8") as file: json.dump(d, file, indent="\t", ensure_ascii=False)
)py");
  // Opening a pipe for writing waits for a reader, so the script has to run in the background. It
  // completes the file want before it opens the pipe, so want is ready when the comparison runs.
  Shell("mkfifo data.JSON; python3 write.py >/dev/null 2>&1 &");
  TYAML::WriteToJSONFile(*TYAML::LoadFromFile(TestPath(u"data.JSON")), OwnPath(u"got"));
  // jq brings both files to one layout and one spelling of numbers and escapes.
  EXPECT_EQ(Shell("jq -c . got").Output, Shell("jq -c . want").Output);
  // Reading the JSON file must not leave the shared default options in JSON mode.
  EXPECT_FALSE(TYAML::DefaultParserOptions().JSONMode);
}

TEST(YamlReading, HostileInputOnlyRaisesParseErrors) {
  // Deep nesting must end in an error and not in an exhausted stack.
  EXPECT_THAT(Read(String(100'000, u'[')), BeginsWith(u"Maximum nesting depth exceeded"));
  String chain = u"- &a0 []\n";
  // Each line wraps the one before through its alias, so the tree gets about 2000 levels deep
  // although no line of the text nests further than two.
  for (int i = 1; i < 2000; ++i) chain += Format(u"- &a%d [*a%d]\n", i, i - 1);
  EXPECT_THAT(Read(chain), BeginsWith(u"Maximum nesting depth exceeded"));

  // The pieces are fragments with a meaning in the syntax, cut at semicolons. The null character
  // is appended separately, because a string taken from a literal would end at it.
  const std::vector<String> pieces =
      SplitAt(String(u"a;: ;:;- ;? ;\n;\r; ;[;];{;};,;|;>2;\";';\\;&a ;*a;!!int ;!!set ;<<;#;---;%TAG ;0x;1e;"
                     u"2024-03-05;T;\x01;") +
                  u'\0',
              u';');
  // A fixed seed gives the same 20,000 texts on each run.
  std::mt19937 random(1);
  for (int round = 0; round < 20'000; ++round) {
    String text;
    // Joins 0 to 11 pieces, so the empty text occurs too.
    for (int n = random() % 12; n > 0; --n) text += pieces[random() % pieces.size()];
    try {
      // The result does not matter. A text may be accepted or refused, but an exception of another
      // type would leave the test as a failure.
      TYAML::LoadFromString(text, {.JSONMode = round % 4 == 0});
    } catch (const EYAMLParseException&) {
    }
  }
}

TEST(YamlReading, MergesThatWouldCopyTooMuchAreRefused) {
  // Each merge copies the whole mapping, here 20,000 entries.
  String text = u"base: &b\n";
  for (int i = 0; i < 20'000; ++i) text += Format(u"  k%d: v\n", i);
  for (int i = 0; i < 20'000; ++i) text += Format(u"m%d:\n  <<: *b\n", i);
  EXPECT_EQ(Read(text), u"Merge keys would copy more than 100000 entries at line 20013, column 9");
  // Cut off before m4, the text stays under the bound, and the last merge must have copied its
  // entries in full.
  EXPECT_EQ(TYAML::LoadFromString(text.substr(0, text.find(u"m4:")))->Root->GetValue(u"m3")->GetCount(), 20'000);
}

TEST(YamlWriting, LaysOutBlocksTagsAndComments) {
  // Tags, comments, quotes and large numbers keep the form they had in the text. An empty mapping
  // in a block goes as {} on a line of its own.
  const TCases cases = {
      {u"{a: 1, b: [x, y]}", u"a: 1\nb:\n  - x\n  - y\n"},
      {u"a: !t v\nn: 18446744073709551615\nm: !!map\n  k: .nan # odd\n",
       u"a: !t v\nn: 18446744073709551615\nm: !!map\n  k: .nan # odd\n"},
      {u"l:\n  # first\n  - a:\n      b: {}\n    c: \"t\\t\"",
       u"l:\n  # first\n  - a:\n      b:\n        {}\n    c: \"t\\t\"\n"},
  };
  for (const auto& [text, written] : cases)
    EXPECT_EQ(TYAML::LoadFromString(text)->ToYAMLString(), AdjustLineBreaks(written));

  const TYAMLDocuments documents = TYAML::LoadAllFromString(u"- \"a\\nb\"\n- \" a\\nb\"\n--- 2");
  // The literal style is used only where it fits. The second text starts with a blank, which would
  // be taken for indentation, so it stays in double quotes.
  documents[0]->Options.BlockScalarStyle = TYAMLBlockScalarStyle::bssLiteral;
  EXPECT_EQ(TYAML::WriteToString(documents),
            AdjustLineBreaks(u"---\n- |\n  a\n  b\n- \" a\\nb\"\n...\n\n---\n2\n...\n"));
}

/// Lines of ten aliases, each of the line before.
String Fanning(int lines) {
  // Written out in full, line l0 stands for 10 texts and each further line for ten times as many:
  // three lines reach 1000 in the last one, ten lines reach 10^10, while the text itself stays
  // short.
  String text = u"l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < lines; ++i) {
    text += Format(u"l%d: &l%d [", i, i);
    for (int n = 0; n < 10; ++n) text += Format(n == 0 ? u"*l%d" : u", *l%d", i - 1);
    text += u"]\n";
  }
  return text;
}

TEST(YamlWriting, ASharedValueIsWrittenOnceAndThenAsAnAlias) {
  using enum TYAMLOutputFormat;
  // The anchor goes to the place where a value is met first, and the later places become aliases.
  // This holds for scalars as well as for collections.
  const TCases cases = {
      {u"a: &x [1, 2]\nb: *x\nc: &s text\nd: [*s, *x]",
       u"a: &x\n  - 1\n  - 2\nb: *x\nc: &s text\nd:\n  - *s\n  - *x\n"},
      {u"- &m {k: v}\n- *m\n- &q [1]\n- *q", u"- &m\n  k: v\n- *m\n- &q\n  - 1\n- *q\n"},
      {u"- k: &m {a: 1}\n  j: *m", u"- k: &m\n    a: 1\n  j: *m\n"},
  };
  for (const auto& [text, written] : cases) {
    const Ref<TYAMLDocument> document = TYAML::LoadFromString(text);
    EXPECT_EQ(document->ToYAMLString(), AdjustLineBreaks(written));
    // The aliases must read back to the same tree in each layout, not only in the block form
    // compared above.
    for (const TYAMLOutputFormat format : {yofBlock, yofFlow, yofMixed}) {
      document->Options.Format = format;
      EXPECT_EQ(Read(document->ToYAMLString()), Json(*document->Root)) << ToUtf8(document->ToYAMLString());
    }
  }

  // Values shared in code get names that no anchor of the document has taken.
  const Ref<TYAMLDocument> document = TYAML::LoadFromString(u"a1: &a1 [1]\nb: *a1");
  // One object under two keys has no anchor from a text, so the writer has to invent one. a1 is
  // taken, and the name becomes a2.
  const Ref<TYAMLValue> shared = New<TYAMLValue>(nullptr, u"s");
  document->Root->AsMapping().SetItem(u"c", shared);
  document->Root->AsMapping().SetItem(u"d", shared);
  EXPECT_EQ(document->ToYAMLString(), AdjustLineBreaks(u"a1: &a1\n  - 1\nb: *a1\nc: &a2 s\nd: *a2\n"));

  const String small = TYAML::LoadFromString(Fanning(3))->ToYAMLString();
  EXPECT_EQ(Read(small), Read(Fanning(3)));
  const String written = TYAML::LoadFromString(Fanning(10))->ToYAMLString();
  // Ten lines stand for 10^10 texts, so an output below 1000 characters proves that the writer did
  // not expand the aliases.
  EXPECT_LT(written.size(), 1000u);
  EXPECT_EQ(TYAML::LoadFromString(written)->ToYAMLString(), written);
}

TEST(YamlWriting, JsonRefusesWhatSharedValuesWouldMakeTooLarge) {
  const Ref<TYAMLDocument> small = TYAML::LoadFromString(Fanning(3));
  // l0 takes 10 x 3 + 9 commas + 2 brackets = 41 characters, l1 takes 10 x 41 + 11 = 421 and l2
  // takes 4221. With three keys of 5 characters, two commas and two braces this makes 4702.
  EXPECT_EQ(Json(*small->Root).size(), 4702u);
  const Ref<TYAMLDocument> fanning = TYAML::LoadFromString(Fanning(10));
  EXPECT_RAISES(EJSONTooLarge, TYAML::WriteToJSONString(*fanning),
                u"The JSON text would hold more than 10000000 values, since some stand in many places");
  EXPECT_RAISES(EJSONTooLarge, TYAML::WriteToJSONFile(*fanning, OwnPath(u"f.json")), HasText(u"10000000"));
  // The refusal must come before the file is created, so that no partial file is left.
  EXPECT_FALSE(Os::FileExists(TestPath(u"f.json")));

  // Few values, but each a long text: a thousand characters in a million places.
  String text = u"a: &a " + String(1000, u'x') + u"\n";
  // Six lines, b to g, each hold ten aliases of the line before, so g stands for 10^6 copies of
  // the text. That is well below the bound of 10,000,000 values, so here the length has to trigger
  // the refusal.
  for (char16_t name = u'b'; name <= u'g'; ++name) {
    const String aliases = Join(std::vector<String>(10, u"*" + String(1, name - 1)), u", ");
    text += String(1, name) + u": &" + String(1, name) + u" [" + aliases + u"]\n";
  }
  const Ref<TYAMLDocument> longTexts = TYAML::LoadFromString(text);
  EXPECT_RAISES(EJSONTooLarge, TYAML::WriteToJSONFile(*longTexts, OwnPath(u"f.json")),
                u"The JSON text would be longer than 100000000 characters");
  EXPECT_FALSE(Os::FileExists(TestPath(u"f.json")));
}

// Builds a random value. At depth 0 only null, a text or a number can be drawn, which ends the
// recursion. Deeper down, kinds 3 and 4 give a sequence, 5 and 6 a mapping.
Ref<TYAMLValue> RandomTree(std::mt19937& random, int depth) {
  // Texts that would read back as something else without quotes, such as a boolean, a date, a
  // number, an item mark or a merge key.
  const StringView texts[] = {u"True", u"2024-03-05", u"0o17", u"- x",   u"$(X)", u"",       u"<<",
                              u"1_0",  u"a b",        u"-",    u"--- x", u"it's", u"a\r\nb", u"é"};
  const auto text = [&] { return texts[random() % std::size(texts)]; };
  const int kind = random() % (depth > 0 ? 7 : 3);
  if (kind == 0) return TYAMLValue::CreateNull();
  if (kind == 1) return New<TYAMLValue>(nullptr, text());
  if (kind == 2) return New<TYAMLValue>(nullptr, static_cast<int>(random() % 9) - 4);

  const auto sequence = New<TYAMLSequence>();
  const auto mapping = New<TYAMLMapping>();
  // Both collections receive the same children, and the kind decides at the end which one is
  // returned.
  for (int n = random() % 4; n > 0; --n) {
    const Ref<TYAMLValue> child = RandomTree(random, depth - 1);
    sequence->AddItem(child);
    mapping->SetItem(text(), child);
    if (random() % 4 == 0) {  // written once, and then as an alias
      sequence->AddItem(child);
      mapping->SetItem(u"again", child);
    }
  }
  return kind < 5 ? Ref<TYAMLValue>(sequence) : Ref<TYAMLValue>(mapping);
}

// Checks that the measuring pass and the writing pass agree to the character. The size limits
// depend on this, since they are applied before anything is written.
TEST(YamlWriting, JsonIsMeasuredAsItIsWritten) {
  std::mt19937 random(11);
  for (int i = 0; i < 30; ++i) {
    const auto roots = std::vector<Ref<TYAMLValue>>{RandomTree(random, 4), RandomTree(random, 3)};
    std::vector<TYAMLValue*> values{roots[0].Get(), roots[1].Get()};
    for (const bool isPretty : {false, true}) {
      for (const auto form : {TJSONWriterImpl::TRoots::OneAfterAnother, TJSONWriterImpl::TRoots::AsArray}) {
        TYAMLEmitOptions options;
        options.PrettyPrint = isPretty;
        // Runs through the sizes 1 to 4, and the line break below alternates between one and two
        // characters, so neither length can be assumed when measuring.
        options.SetIndentSize(1 + i % 4);
        TYAMLStringWriter sink;
        sink.NewLine = i % 2 ? u"\n" : u"\r\n";
        TJSONWriterImpl writer(sink, options);
        // The same writer measures first and writes afterwards. If measuring put anything into the
        // sink, the sizes would differ.
        const TJSONWriterImpl::TMeasure measure = writer.Measure(values, form);
        writer.WriteRoots(values, form);
        EXPECT_EQ(measure.Characters, sink.ToString().size()) << ToUtf8(sink.ToString());
      }
    }
  }
}

TEST(YamlWriting, TreesReadBackEqualHereAndInPython) {
  using enum TYAMLOutputFormat;
  std::mt19937 random(7);
  const auto trees = New<TYAMLSequence>();
  // Each tree sits under a key of its own mapping, so a failed comparison covers roots of each
  // kind in a nested position.
  for (int i = 0; i < 40; ++i) trees->AddMapping()->SetItem(u"t", RandomTree(random, 4));
  TYAML::WriteToJSONFile(*trees, OwnPath(u"want.json"));

  // Three layouts with three indentations give nine files. Each is read back here, and Python then
  // reads them all with its own parser.
  for (const TYAMLOutputFormat format : {yofBlock, yofFlow, yofMixed}) {
    for (const int indent : {1, 2, 4}) {
      TYAMLEmitOptions options;
      options.Format = format;
      options.SetIndentSize(indent);
      const String file = TestPath(Format(u"%d-%d.yaml", static_cast<int>(format), indent));
      TYAML::WriteToFile({*trees, options}, OwnPath(file));
      EXPECT_EQ(Json(*TYAML::LoadFromFile(file)->Root), Json(*trees)) << ToUtf8(file);
    }
  }
  WriteTestFile(u"compare.py", R"py(import glob, json, yaml
print(sum(yaml.safe_load(open(name, "rb")) == json.load(open("want.json", "rb")) for name in glob.glob("*.yaml")))
)py");
  // The script adds up the comparisons, each counting as 1 when equal, so 9 means that no file
  // differs from the JSON.
  EXPECT_EQ(Shell("python3 compare.py").Output, "9\n");
}

TEST(YamlPath, Selects) {
  const auto document = TYAML::LoadFromString(
      u"n: [0, 1, 2, 3, 4]\nid: top\nitems: [{id: a, price: 5, note: ''}, {id: b, price: 12.5, tags: [x, y]}, {id: "
      u"c}]");
  // A repeated index selects its entry twice, and one past the end selects nothing. In filters a
  // missing field still takes part: c has no price and passes @.price < 10, and b has no note and
  // passes @.note == ''. A field standing alone asks whether it is there, which is why c drops out
  // of the second condition.
  const TCases cases = {
      {u"$.n[-3:-1]", u"[2,3,4]"},
      {u"$.n[3:1]", u"[3,4]"},
      {u"$.n[::2]", u"[0,2,4]"},
      {u"$['n'][1,1,99999999999]", u"[1,1]"},
      {u"$..id", uR"(["top","a","b","c"])"},
      {u"$..*", u"[]"},
      {u"$.items[?(@.price < 10)].id", uR"(["a","c"])"},
      {u"$.items[?(@.note == '' && @.price)].id", uR"(["a","b"])"},
      {u"$.items[?(@.tags size 2 || !(@.price))].id", uR"(["b","c"])"},
      {u"$.items[?(@.tags empty false)].price", u"[12.5]"},
      {u"$.n[?(@ >= $.n[3])]", u"[3,4]"},
  };
  for (const auto& [path, matches] : cases) EXPECT_EQ(Json(*document->Query(path)), matches) << ToUtf8(path);

  EXPECT_RAISES(EYAMLPathError, document->Query(u"$[-1]"), u"Negative array index in YAML path not allowed.");
  EXPECT_RAISES(EYAMLPathError, document->Query(u"$[1:2:3:4]"), u"Too many slice arguments in YAML path.");
  // A long run of open brackets has to end in the ordinary filter error instead of one recursion
  // per bracket.
  EXPECT_RAISES(EYAMLPathError, document->Query(u"$[?" + String(100'000, u'(')),
                u"Invalid filter expression in YAML path.");
}

TEST(YamlModel, TypedAccessAndOwnership) {
  Ref<TYAMLDocument> document =
      TYAML::LoadFromString(u"a: &x [0xFFFFFFFF, 18446744073709551615, 922337203685477.5807]\nb: *x");
  TYAMLMapping& root = document->AsMapping();
  // Holds the list by a counted reference, which keeps it alive when the document goes away below.
  const Ref<TYAMLSequence> list(&root.GetArray(u"a"));
  // An alias is the same object as its anchor, not a copy, so a change through one name shows
  // under the other.
  EXPECT_EQ(root.Find(u"b"), list.Get());
  // Eight hex digits are read as a signed 32-bit number, so 0xFFFFFFFF becomes -1 even for a
  // 64-bit request.
  EXPECT_EQ(list->Get<int64_t>(0), -1);
  EXPECT_EQ(list->Get<uint64_t>(1), UINT64_MAX);
  // The largest currency value has 19 digits. A detour through a double, which holds about 16,
  // would change the last ones.
  EXPECT_EQ(list->Get<TCurrency>(2).TenThousandths, INT64_MAX);
  EXPECT_RAISES(Exception, list->Get<double>(0), u"Value is not a float");
  // The list has three entries, so 3 is the first index out of range.
  EXPECT_RAISES(EArgumentOutOfRangeException, list->Set(3, true), u"Index > 3");
  EXPECT_EQ(root.GetObject<int>(u"missing"), 0);
  // The mapping started with a and b. Asking for the missing name returned 0 but also left an
  // entry for it, which makes three.
  EXPECT_EQ(root.GetCount(), 3);
  // Frees the tree, so root must not be used from here on. The list survives through its own
  // reference and must no longer point to its former parent.
  document = nullptr;
  EXPECT_FALSE(list->GetParent());

  const auto set = New<TYAMLSet>();
  set->AddValue(u"a");
  // Replacing a by b frees the name a, so A can be added afterwards, while B is dropped as equal
  // to b. The order stays that of insertion.
  set->Set(0, u"b");
  for (const StringView text : {u"A", u"B"}) set->AddValue(text);
  EXPECT_EQ(Json(*set), uR"(["b","A"])");
}

TEST(YamlModel, TimestampsFollowTheLocalZone) {
  // The sign in TZ counts westwards, so EET-2 lies two hours ahead of UTC and 14:07:09Z becomes
  // 16:07:09 local time.
  setenv("TZ", "EET-2", 1);
  tzset();
  const auto document = TYAML::LoadFromString(u"t: 2024-03-05T14:07:09Z");
  TYAMLMapping& root = document->AsMapping();
  const TDateTime local = root.GetObject<TDateTime>(u"t");
  EXPECT_EQ(DateTimeToStr(local), u"2024-03-05 16:07:09");
  // A local time is written with its offset, so the text still names the same instant, and reading
  // it as UTC gives 14:07:09 again.
  root.SetObject(u"t", local);
  EXPECT_EQ(document->ToYAMLString(), u"t: !!timestamp 2024-03-05T16:07:09+02:00\r\n");
  EXPECT_EQ(TimeToStr(root.GetObject<TUtcDateTime>(u"t").Value), u"14:07:09");
  // The zone belongs to the whole process, so it is removed again before later tests run.
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace Norvik::Yaml
