/*
 * Checks the expression language through tables in which a line pairs script text with the result
 * it must give. The two helpers wrap a line in a small script, run it through Output and compare
 * the echoed text, so a failure names the line at fault. Every line gets a new host and a new
 * engine, and no variable or random state passes from one to the next. Pictures are tested apart,
 * from hand-made file headers.
 */
#include "Fixture.h"

namespace Norvik::VBScript {
namespace {

/// Each line is an expression, " -> " and its type and text, or the number of its error.
void ExpectValues(StringView table) {
  // For "7 / 2 -> Double 3.5" the script stores 3.5 in v and echoes its type and text. For "1 / 0
  // -> 11" the assignment fails, Resume Next goes on, and Err makes it echo the number. Trim
  // removes the blank left over when the value has no text, as with Null.
  for (const String& line : SplitLines(Trim(table))) {
    const size_t arrow = line.find(u" -> ");
    const String script = u"On Error Resume Next : v = " + line.substr(0, arrow) +
                          u"\nIf Err Then Echo Err.Number Else Echo Trim(TypeName(v) & \" \" & v)";
    // The 4 is the length of the arrow with its two blanks.
    EXPECT_EQ(Output(script), line.substr(arrow + 4)) << ToUtf8(line);
  }
}

/// Each line is a statement, " -> " and the number of the error that it leaves.
void ExpectErrors(StringView table) {
  // An expected 0 means that the statement must pass without an error.
  for (const String& line : SplitLines(Trim(table))) {
    const size_t arrow = line.find(u" -> ");
    EXPECT_EQ(Output(u"On Error Resume Next : " + line.substr(0, arrow) + u"\nEcho Err.Number"), line.substr(arrow + 4))
        << ToUtf8(line);
  }
}

// The type matters as much as the value. &HFFFF fills 16 bits and reads as Integer -1, while the
// trailing & makes it Long 65535. Sums widen instead of overflowing: 32767 + 1 is a Long and
// 2147483647 + 1 a Double. A minus sign binds tighter than ^, so -2 ^ 2 is 4, and powers group
// from the left: 2 ^ -2 ^ 2 is 0.25 squared, 0.0625.
TEST(VBScriptExpressions, LiteralsAndOperators) {
  // Some results are several values run together. "8146-7-5" is 12 and 10 under And (8), Or (14),
  // Xor (6), Eqv (-7) and Imp (-5). Comparison depends on where a value comes from: the literal
  // "10" equals 10, but CStr(1) ranks above CInt(5) because a computed string is greater than a
  // computed number.
  ExpectValues(
      uR"(
    &HFFFF -> Integer -1
    &HFFFF& -> Long 65535
    &h10& -> Integer 16
    &HFFFFFFFF -> Integer -1
    &O17 -> Integer 15
    1.5E3 -> Double 1500
    1E15 -> Double 1E+15
    1e-94938484 -> Double 0
    &h01or&h02 -> Integer 3
    &H10Mod&O3 -> Integer 1
    "a""b" -> String a"b
    #Jan 31, 2020 1:02:03 PM# -> Date 2020-01-31 13:02:03
    -2 ^ 2 + 2 ^ -1 -> Double 4.5
    -3^2 & " " & - -2 ^ 3 & " " & 2 ^ -2 ^ 2 -> String 9 8 0.0625
    1 + 2 * 3 - +4 -> Integer 3
    7 / 2 -> Double 3.5
    7 \ 2 -> Integer 3
    -7 Mod 3 -> Integer -1
    1 / 0 -> 11
    32767 + 1 -> Long 32768
    2147483647 + 1 -> Double 2147483648
    1E308 * 10 -> 6
    CByte(200) + CByte(100) -> Integer 300
    CSng(1.5) * 2 -> Single 3
    CCur(0.1) + CCur(0.2) -> Currency 0.3
    #1/1/2020# + 1 -> Date 2020-01-02
    #1/3/2020# - #1/1/2020# -> Double 2
    "1" + 1 -> Double 2
    "1" + "1" -> String 11
    "1" & 1 -> String 11
    "a" + 1 -> 13
    Null + 1 -> Null
    Null & "a" -> String a
    Empty + 1 -> Integer 1
    1 < 2 And 2 <= 2 And 3 > 2 And 3 >= 3 And 1 <> 2 And "a" > "B" -> Boolean True
    "10" = 10 And Empty = "" And Empty = 0 -> Boolean True
    CStr(1) > CInt(5) -> Boolean True
    "" = True -> Boolean False
    "true" <> True -> Boolean True
    "True" = True -> Boolean True
    Null = Null -> Null
    Not 0 -> Integer -1
    Not 1 = 2 -> Boolean True
    Null And False -> Boolean False
    Null Or True -> Boolean True
    (12 And 10) & (12 Or 10) & (12 Xor 10) & (12 Eqv 10) & (12 Imp 10) -> String 8146-7-5
    Nothing Is Nothing And Not New RegExp Is Nothing -> Boolean True
    1 Is Nothing -> 424
    Nothing -> 91
    vbObjectError + vbRed & vbYesNo & Asc(vbTab) -> String -214722124949)");
}

// Halves round to the even neighbour, so CInt(2.5) and CInt(3.5) give 2 and 4. Hex shows the width
// of the type: -1 is FFFF as an Integer and FFFFFFFF as a Long. In "82048" the array's 8204 is
// 8192 for an array plus 12 for Variant, and the last 8 is a string.
TEST(VBScriptExpressions, Conversions) {
  // The Is functions are joined by And where all must accept and by Or where all must refuse, so
  // one wrong answer flips the line. Wide returns a 64-bit integer, which arrives as a Long if it
  // fits and as a Double if not.
  ExpectValues(
      uR"(
    CBool("true") And CBool(2) -> Boolean True
    CBool("#TRUE#") & CBool("#false#") -> String TrueFalse
    CBool("#1#") -> 13
    CByte(255.4) -> Byte 255
    CCur("$1,234.56789") -> Currency 1234.5679
    CDate("2020-01-31") -> Date 2020-01-31
    CDate("31 January 2020") -> Date 2020-01-31
    CDbl("1e2") -> Double 100
    CInt(2.5) & CInt(3.5) -> String 24
    CInt("a") -> 13
    CInt(40000) -> 6
    CInt(Null) -> 94
    CLng("&H10") -> Long 16
    CSng(1 / 3) -> Single 0.3333333
    CStr(#1/31/2020 1:02:03 PM#) -> String 2020-01-31 13:02:03
    Hex(-1) & " " & Hex(CLng(-1)) & " " & Oct(8) -> String FFFF FFFFFFFF 10
    IsArray(Array()) And IsDate("1/31/2020") And IsEmpty(x) And IsNull(Null) And IsNumeric(" 1.5 ") And IsObject(Nothing) -> Boolean True
    IsArray(1) Or IsDate("2/30/2020") Or IsEmpty("") Or IsNull(Empty) Or IsNumeric("") Or IsObject(1) -> Boolean False
    TypeName(Array()) & TypeName(Nothing) & VarType(Array()) & VarType("") -> String Variant()Nothing82048
    TypeName(Wide(1)) & TypeName(Wide(3E9)) -> String LongDouble)");
}

// The byte functions count two bytes per character: in "41983", "ab" has 4 bytes, ChrB(65) has 1,
// the third byte is 98, and "b" starts at byte 3. In "2400" InStr finds 2, then 4 from position 3
// without regard to case, then 0 twice.
TEST(VBScriptExpressions, TextAndArrays) {
  // Several lines fix which check comes first. Mid(Null, 2) is Null but Mid(Null, 0) is error 5,
  // so a bad start is reported before a Null text is passed through. Replace drops what lies
  // before its start: "aaaa" from 2, replaced once, gives "baa".
  ExpectValues(
      uR"(
    Asc("€") & Chr(128) & AscW("€") & ChrW(65) -> String 128€8364A
    Asc("") -> 5
    LenB("ab") & LenB(ChrB(65)) & AscB(MidB("ab", 3, 1)) & InStrB("ab", "b") -> String 41983
    ChrB(65) & ChrB(0) & LeftB("bc", 2) & RightB("bc", 2) -> String Abc
    Escape("a é€") & Unescape("%41%u20AC%x") -> String a%20%E9%u20ACA€%x
    InStr("abcb", "b") & InStr(3, "abcB", "b", 1) & InStr("a", "z") & InStr("", "") -> String 2400
    InStrRev("abcb", "b") & InStrRev("abcb", "B", 3, 1) -> String 42
    LCase("AÉ") & UCase("aé") & StrReverse("abc") -> String aéAÉcba
    Left("abc", 2) & Right("abc", 9) & Mid("abc", 2) & Mid("abc", 9, 1) & Len(123) -> String ababcbc3
    Mid("abc", 0) -> 5
    Left(Null, 1) -> Null
    Mid(Null, 2) -> Null
    Mid(Null, 0) -> 5
    Mid("abc", 1, Null) -> 94
    Mid("test", "a", Null) -> 94
    Right(Null, -1) -> 5
    InStrRev(Null, "a") -> Null
    InStrRev(Null, "a", 1, 5) -> 5
    InStrRev("abcd", Null, 2, 0) -> 94
    InStrRev(Null, "abcd", 2, 0) -> 94
    Join(Null) -> 94
    Join(Array(1, Null)) -> 13
    "[" & LTrim(" a ") & RTrim(" b ") & Trim("  ") & Space(1) & String(2, "xy") & String(1, 65) & "]" -> String [a  b xxA]
    Replace("aXbx", "x", "-", 1, -1, vbTextCompare) & Replace("aaaa", "a", "b", 2, 1) & Replace("aA", "a", "", , , 1) -> String a-b-baa
    StrComp("a", "B") & StrComp("a", "B", 1) & StrComp("a", "a") -> String 1-10
    Space(1E9) -> 14
    UBound(Split("a,b,", ",")) & UBound(Split("")) & LBound(Array(1)) -> String 2-10
    Join(Split("a b c", " ", 2), "|") & Join(Array(1, 2)) -> String a|b c1 2
    Join(Filter(Array("ab", "cd", "Ax"), "a", True, 1)) & Join(Filter(Array("ab", "cd"), "a", False)) -> String ab Axcd
    Array(1, 2)(2) -> 9
    Len("a", "b") -> 450)");
}

// RGB(1, 2, 300) cuts 300 down to 255, giving 1 + 2 * 256 + 255 * 65536 = 16712193. The bare Rnd
// can expect a fixed number because its engine is new. DateAdd stops at the end of a shorter
// month, so 31 January plus a month is 29 February 2020. In "110" DateDiff counts a year boundary
// and a Sunday crossed, but no full week.
TEST(VBScriptExpressions, NumbersDatesAndFormats) {
  // Parts out of range carry over: month 14, day 0 of 2020 is 31 January 2021, and 6 hours less 15
  // minutes is 05:45. A Null value to format gives 13, whereas a Null option gives 94, even beside
  // a value that is wrong itself. SetLocale returns the previous locale, hence 1033 twice.
  ExpectValues(
      uR"(
    Abs(-2) & Sgn(-0.5) & Fix(-2.7) & Int(-2.2) & Fix(-0.5) -> String 2-1-2-30
    Int(CCur(2.5)) -> Currency 2
    Round(2.5) & Round(3.5) & " " & Round(1.2345, 2) -> String 24 1.23
    Round(Atn(1) * 4, 5) -> Double 3.14159
    Round(True) -> Boolean True
    Abs(False) -> Integer 0
    Abs(True) & Fix(True) -> String 1-1
    Cos(0) + Sin(0) + Tan(0) + Exp(0) + Log(1) + Sqr(9) -> Double 5
    Sqr(-1) -> 5
    RGB(1, 2, 300) -> Long 16712193
    Rnd -> Single 0.7055475
    Rnd(-1) = Rnd(-1) And Rnd = Rnd(0) -> Boolean True
    Randomize(0) -> 13
    DateAdd("m", 1, DateSerial(2020, 1, 31)) -> Date 2020-02-29
    DateAdd("n", -1, #1/1/1800#) -> Date 1799-12-31 23:59:00
    DateAdd("yyyy", 9000, Now) -> 5
    DateAdd("d", 1, Null) -> 94
    DateAdd("q", 1, Null) -> Null
    DateAdd(Null, 1, Now) -> 94
    DateAdd("x", 1, Null) -> 5
    DateDiff("d", #1/1/2020#, #3/1/2020#) -> Long 60
    DateDiff("yyyy", #12/31/2019#, #1/1/2020#) & DateDiff("ww", #1/4/2020#, #1/5/2020#) & DateDiff("w", #1/4/2020#, #1/5/2020#) -> String 110
    DateDiff("d", #3/1/1600#, #3/1/2400#) & " " & Weekday(#7/4/1776#) & Weekday(#1/1/100#) -> String 292194 56
    DatePart("q", #5/1/2020#) & DatePart("y", #2/1/2020#) & DatePart("ww", #1/1/2021#, vbMonday, vbFirstFourDays) -> String 23253
    DateSerial(2020, 14, 0) & " " & TimeSerial(12 - 6, -15, 0) -> String 2021-01-31 05:45:00
    DateValue("1/31/2020 10:00") & " " & TimeValue("1/31/2020 4:35 PM") -> String 2020-01-31 16:35:00
    Year(#1/31/2020#) & Month(#1/31/2020#) & Day(#1/31/2020#) & Weekday(#1/31/2020#) & Weekday(#1/31/2020#, vbMonday) -> String 202013165
    Hour(#1:02:03 PM#) & Minute(#1:02:03 PM#) & Second(#1:02:03 PM#) -> String 1323
    MonthName(1) & MonthName(2, True) & WeekdayName(1) & WeekdayName(1, True, vbMonday) -> String JanuaryFebSundayMon
    MonthName(Null) -> 94
    MonthName("a", Null) -> 94
    MonthName(13) -> 5
    Weekday(Null) -> Null
    Weekday(Null, 9) -> 5
    TypeName(Date) & TypeName(Now) & TypeName(Time) & TypeName(Timer) -> String DateDateDateSingle
    FormatNumber(1234.5, 2) & FormatNumber(-0.5, 1, False, True) & FormatNumber(1000, 0, , , False) -> String 1,234.50(.5)1000
    FormatCurrency(-1234.5) & " " & FormatPercent(0.125, 1) -> String -$1,234.50 12.5%
    FormatNumber(Null) -> 13
    FormatNumber(.10, Null) -> 94
    FormatCurrency("a", , Null) -> 94
    FormatPercent(1, , , , Null) -> 94
    FormatDateTime(Null) -> 13
    FormatDateTime("a", Null) -> 94
    FormatNumber(1, 256) -> 5
    FormatDateTime(#1/31/2020 1:02:03 PM#, vbShortDate) & " " & FormatDateTime(#1:02:03 PM#, vbShortTime) -> String 2020-01-31 13:02
    GetLocale & SetLocale(0) -> String 10331033
    SetLocale(1031) -> 447)");
}

// A conversion called as a statement fails with 458 even for a good argument, but a bad argument
// is reported first with its own error. Hex does not belong to this group and simply drops its
// result.
TEST(VBScriptExpressions, AConversionAsAStatementConvertsFirst) {
  ExpectErrors(
      uR"(
    Call CByte("") -> 13
    Call CByte("-1") -> 6
    Call CBool("x") -> 13
    Call CCur("x") -> 13
    Call CCur(1E300) -> 6
    Call CDate("x") -> 13
    Call CDbl("x") -> 13
    Call CInt("x") -> 13
    CInt 40000 -> 6
    Call CLng("x") -> 13
    Call CLng(Null) -> 94
    Call CSng("x") -> 13
    Call CSng(1E300) -> 6
    Call CStr(Array(1)) -> 13
    CStr(Null) -> 94
    Call CByte(1) -> 458
    CStr "a" -> 458
    Call CByte(1, 2) -> 450
    Call Hex(Null) -> 0)");
}

// These results depend on the test host: it creates one class, answers 1 to a message box and
// gives no text for an input box, which the script sees as Empty. An error of the host that is no
// script error, as from Fail, arrives as 9999.
TEST(VBScriptExpressions, ThePlatform) {
  ExpectValues(
      uR"(
    TypeName(CreateObject("VBScript.RegExp")) & TypeName(GetObject("", "VBScript.RegExp")) -> String IRegExp2IRegExp2
    CreateObject("No.Such") -> 429
    CreateObject("VBScript.RegExp", "server") -> 429
    GetObject(, "VBScript.RegExp") -> 429
    GetObject("a.txt") -> 432
    Eval("1 = 1") -> Boolean True
    Eval("1 +") -> 1023
    MsgBox("a") & TypeName(InputBox("a")) -> String 1Empty
    ScriptEngine & ScriptEngineMajorVersion & ScriptEngineMinorVersion & ScriptEngineBuildVersion -> String VBScript580
    Host.Missing -> 438
    Host.Echo() -> 450
    Fail -> 9999)");
}

TEST(VBScriptExpressions, LoadPictureReadsTheHeaders) {
  using namespace std::string_literals;
  // The valid headers describe 96 by 48 pixels. At 96 pixels to the inch and 2540 units to the
  // inch, that gives 2540 by 1270. The bitmap stores its height as -48, for rows from top to
  // bottom, and must still report a positive size. The JPEG has a segment to skip and puts height
  // before width. The s suffix keeps the zero bytes, which would otherwise end the text.
  const std::pair<TBytes, StringView> cases[] = {
      {"GIF89a\x60\0\x30\0"s, u"1 2540 1270"},
      {"BM............\x28\0\0\0\x60\0\0\0\xD0\xFF\xFF\xFF"s, u"1 2540 1270"},
      {"\xFF\xD8\xFF\xE0\0\x04..\xFF\xC0\0\x11\x08\0\x30\0\x60"s, u"1 2540 1270"},
      {"\0\0\1\0\1\0\x60\x30"s, u"3 2540 1270"},
      {"GIF89a", u"[1:1 Invalid picture]"}};
  for (const auto& [bytes, expected] : cases) {
    Testing::WriteTestFile(u"picture", bytes);
    EXPECT_EQ(Output(u"With LoadPicture(\"" + Testing::TestPath(u"picture") +
                     u"\") : Echo .Type : Echo .Width : Echo .Height : End With"),
              expected);
  }
}

}  // namespace
}  // namespace Norvik::VBScript
