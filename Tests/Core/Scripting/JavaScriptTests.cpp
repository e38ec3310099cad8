/*
 * Runs JavaScript snippets inside a real build and compares what they leave behind with an
 * expected text. Most tests are tables: each row becomes the BeforeAction script of a one-action
 * project, the project is built, and the row is judged by MyVar after a good build or by the
 * second error after a failed one. Tests that need a hook, registry entries or two events set
 * these up themselves before they build.
 */
#include "Core/Scripting/Fixture.h"
#include "Core/Scripting/ScriptFunctions.h"
#include "Platform/Automation/ProgIDTable.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::Testing {
namespace {

using TCases = std::initializer_list<std::pair<StringView, StringView>>;

/// Each script sets MyVar to the text beside it, or fails with that message. It finds an empty list in `l`.
void ExpectOutcomes(TCases cases) {
  // The rows share one project, which is built anew for each of them.
  TScriptRun run;
  for (const auto& [script, expected] : cases) {
    EXPECT_EQ(run.Outcome(u"var l = TStringList.Create(); " + script), expected) << ToUtf8(script);
  }
}

void ExpectValues(TCases cases) {
  TScriptRun run;
  for (const auto& [expression, expected] : cases) {
    // String() turns an array into comma-joined text, so [1, 7] is expected as "1,7". It looks at
    // its first argument alone, which is why a row with several steps wraps them in parentheses as
    // one comma expression.
    EXPECT_EQ(run.Outcome(u"MyVar = String(" + expression + u")"), expected) << ToUtf8(expression);
  }
}

TEST(JavaScript, ReachesMembersWithAndWithoutParentheses) {
  // In the first row the list holds "a=bc" after the += and has one line, so the sum is "a=bc" + 1
  // + 1, joined as text. The undefined l.nosuch joins as an empty item. A script's own
  // ExtractFileExt wins over the built-in one. The emoji takes two UTF-16 units, hence length 4
  // for three visible characters.
  ExpectOutcomes({
      {uR"(l.Values("a") = "b"; l.Values("a") += "c"; myvar = l(0) + l.count + l.Count())", u"a=bc11"},
      {uR"(l.Add("x"); l(0) = "y"; l.Text() += "z"; MyVar = l.CommaText)", u"y,z"},
      {u"Action.Parent.Description = 'top'; MyVar = WScript.Parent().ChildActions(0).Parent.Description", u"top"},
      {u"MyVar = [GetCurrentDir == GetCurrentDir(), typeof l, l.nosuch, 'count' in l, Action].join()",
       u"true,function,,true,[object Object]"},
      {u"l.Text = 'a\\nb'; MyVar = ''; for (var e = new Enumerator(l); !e.atEnd(); e.moveNext()) MyVar += e.item()",
       u"ab"},
      {u"function ExtractFileExt() { return 'own'; } MyVar = ExtractFileExt('a.b') + CZConstants.mrYES + MRNO",
       u"own67"},
      {u"CZVars.MyVar = 'é€😀'; MyVar += MyVar.length + '\\ud83d\\ude00'", u"é€😀4😀"},
  });
}

TEST(JavaScript, RewritesOnlyAssignmentsToCalls) {
  // Text that merely looks like an assignment to a call must survive in strings, regular
  // expressions and comments. A slash after "if (l)" starts a regular expression, while the
  // slashes after a++ divide: 8 / 2 / 9 * 9 is 4, since a is already 9 when (a) is read.
  ExpectOutcomes({
      {uR"(MyVar = "f(1) = 2" + 'g("\'") = 3')", uR"(f(1) = 2g("'") = 3)"},
      {uR"(MyVar = /[/]f(1) = 2/.source; if (l) /f(1) = 2/.test(""); // it's f(1) = 2)", uR"([\/]f(1) = 2)"},
      {u"var a = 4; if (a) (a) = 8; l.Values('k') /* ) */ = a++ / 2 / (a) * 9; MyVar = l(0)", u"k=4"},
      {u"l.Add('1'); MyVar = [l(0) == 1, l(0) >= 1, l(0) <= 0, l(0) != 1].join(); l(0) <<= 2; MyVar += l(0)",
       u"true,true,false,false4"},
  });
}

TEST(JavaScript, ReportsErrorsWithTheirSource) {
  // The first line of a message tells the kind of failure: a fixed heading for errors of the
  // script itself, or the exception's class name for those of a called function. The row with
  // toString throws again while its error is being turned into text, and still has to yield a
  // message.
  ExpectOutcomes({
      {u"nosuch", u"JavaScript runtime error\r\nReferenceError: identifier 'nosuch' undefined"},
      {u"SkipAction = 'abc'", u"Could not convert variant of type (String) into type (Boolean)"},
      {u"throw 5", u"JavaScript runtime error\r\n5"},
      {u"throw {toString: function () { throw 1; }}", u"JavaScript runtime error\r\nException thrown and not caught"},
      {u"mrOK = 2", u"JavaScript runtime error\r\nError: Member not found: mrOK"},
      {u"l.nosuch = 2", u"JavaScript runtime error\r\nError: Member not found: nosuch"},
      {u"SaveProject()", u"Exception\r\nThis function is not available when running from the command line."},
      {u"try { l(3) } catch (e) { MyVar = e.number + ' ' + (e instanceof Error) }", u"9999 true"},
      {u"try { (function f() { f(); f(); })() } catch (e) { MyVar = e.name }", u"RangeError"},
  });
}

TEST(JavaScript, HasTheGlobalFunctions) {
  WriteTestFile(u"lines.txt", "one\ntw\xC3\xB6\n");
  // truncate just sets the length, so the file is sparse and takes up next to no disk space.
  Shell("truncate -s 2G endless");  // one line of 2 GB, which would not fit beside a build
  // Version parts are pinned as they come: '8' yields nothing, '8.1' the major part alone, and the
  // build part takes all that follows the third dot. Months count from 0 in JavaScript, so month 1
  // is February. Dates are days since 1899-12-30, which makes 1900-01-01 day 2 and noon add 0.5.
  // An unattended MessageBox answers with its default button, here No, which is 7.
  ExpectValues({
      {u"['8', '8.1', '8.1.2', '8.1.2.3.4'].map(function (v) {"
       u" return [ExtractMajorVer(v), ExtractMinorVer(v), ExtractReleaseVer(v), ExtractBuildVer(v)].join('|'); })",
       u"|||,8|||,8|1|2|,8|1|2|3.4"},
      {uR"(RunProcess("sh", "-c \"exit 3\"", true, true, ""))", u"Exception\r\nError running process, exit code: 3"},
      {uR"(RunProcess("cat", "lines.txt", true, true, TestFolder))", u"one\r\ntwö\r\n"},
      {u"[MessageBox('a', 'b', mbOK), MessageBox('a', 'b', mbYESNOCANCEL + mbICONQUESTION + mbDEFBUTTON2)]", u"1,7"},
      {u"BrowseForFile('a', '', '', '') + BrowseForDirectory('a', '')", u""},
      {u"CZFormatDateTime('yyyy-mm-dd hh:nn', new Date(2020, 1, 29, 13, 5))", u"2020-02-29 13:05"},
      {u"[StrToDate('1900-01-01'), StrToDateTime('1900-01-01 12:00')]", u"2,2.5"},
      {uR"([ExtractFileDrive('C:\\a'), ExtractFileDrive('\\\\h\\s\\a'), ExtractFileDrive('/a')])", uR"(C:,\\h\s,)"},
      {u"DecryptString(EncryptString('a')) + _DecryptStringWithKey(1, _EncryptStringWithKey(1, 'b', 'k'), 'k')", u"ab"},
      {u"(SetValueInIniFile(TestFolder + '/a.ini', 's', 'k', 'v'), GetValueFromIniFile(TestFolder + '/a.ini', 's', "
       u"'k', ''))",
       u"v"},
      {u"FileToStringsObject(TestFolder + '/lines.txt').Item(1)", u"twö"},
      {u"FileToStringsObject('none')", u"EFileNotFoundException\r\nFile [none] not found"},
      {u"(r = CreateFileReader(), r.Open(TestFolder + '/lines.txt'), [r.ReadLine(), r.AtEnd, r.ReadAll(), r.AtEnd])",
       u"one,false,twö\n,true"},
      {u"(r = CreateFileReader(), r.Open(TestFolder + '/endless'), r.ReadLine())",
       u"EFileTooLarge\r\nCannot read file \"" + TestPath(u"endless") +
           u"\". It holds more than 128 MB, the most for a text file"},
      {u"Action.ExpandExpression('%TestFolder%') == TestFolder", u"true"},
  });
}

TEST(JavaScript, CallsTheHooksOfAHost) {
  String clipboard;
  // The hook is global and captures a local by reference. Declared after that local, this guard is
  // destroyed first and unhooks before the text is gone, even if the test ends early.
  const Finally clear([] { Core::CZCopyToClipBoardMethod.Set({}); });
  Core::CZCopyToClipBoardMethod.Set([&](StringView text) { clipboard = text; });
  // This test sets no hook for the caption, and the call must then pass without failing the build.
  EXPECT_TRUE(TScriptRun().Before(u"CZSetCaption('unheard'); CopyToClipBoard('copied')").Build());
  EXPECT_EQ(clipboard, u"copied");
}

TEST(JavaScript, CreatesObjectsOfALibraryInTheRegistry) {
  const String id = u"{0a0a0a0a-0000-0000-0000-000000000001}";
  // Creation by name takes two lookups: the name leads to a class id, and the id to the path of
  // the library. Both sit in the unnamed value of their key.
  Os::TRegistry classes(Os::TRootKey::ClassesRoot);
  classes.Write(u"Sample.Greeter\\CLSID", {}, Os::TRegistryValue(id));
  classes.Write(u"CLSID\\" + id + u"\\InprocServer32", {}, Os::TRegistryValue(BinaryPath(u"libSampleServer.so")));

  ExpectValues({
      {u"new ActiveXObject('sample.greeter').Greet('you')", u"Hello you"},
      {u"new ActiveXObject('Sample.Greeter').Apply(function (n) { return n + 1; })", u"21"},
      {u"(e = new Enumerator(new ActiveXObject('Sample.Greeter')), e.moveNext(), e.item())", u"10"},
      {u"(r = new ActiveXObject('VBScript.RegExp'), r.Pattern = 'b+', r.Replace('abbc', '-'))", u"a-c"},
      {u"new ActiveXObject('No.Such')", u"EOleSysError\r\nInvalid class string"},
  });
  EXPECT_EQ(CreateRegisteredObject(id).As<IDispatch>()->Call(u"Greet", {u"id"}), Variant(u"Hello id"));
}

TEST(JavaScript, AnObjectThatOutlivesItsRunFailsCleanly) {
  TScriptRun run;
  // The comparison checks that a variable hands back the very same object and not a copy.
  // AfterAction then reads it in a later run, when the script that made the object has ended.
  run.Before(u"var own = {n: 1}; MyVar = own; if (MyVar !== own) throw 'lost'").On(u"AfterAction", u"MyVar.n");
  EXPECT_FALSE(run.Build());
  EXPECT_EQ(run.Errors().at(0), u"Error Executing script : AfterAction");
  EXPECT_THAT(run.Errors().at(1), HasText(u"The object belongs to a script that has ended"));
}

}  // namespace
}  // namespace Norvik::Testing
