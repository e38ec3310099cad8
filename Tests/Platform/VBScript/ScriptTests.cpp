/*
 * Runs whole scripts and checks their echoes, the place and text of their errors, and how the
 * engine behaves towards its host. One table of scripts serves three purposes: it is run for its
 * results, cut short at each length to test the parser, and run in part by several threads at
 * once. The other tests hold the engine themselves, to call procedures, keep an object beyond the
 * script's end or stop a script that would run forever.
 */
#include <thread>

#include "Fixture.h"

namespace Norvik::VBScript {
namespace {

using namespace Testing;

// Expected is the full text from Output: the echoes joined by blanks, then the error if one ended
// the script.
struct TScriptCase {
  StringView Script;
  StringView Expected;
};

// The thread test takes the first seven entries, so a script inserted among them changes what it
// runs. In the third entry x goes 0, 1, 2 through two calls of Inc. Inc (x) changes a mere copy,
// Keep adds 10 through its ByRef parameter, and Twice makes 24 of the 12. In the first, the
// counter takes 3, 1 and -1 and is left at -3, one step past the limit.
constexpr TScriptCase Scripts[] = {
    {uR"(Option Explicit ' branches
      Dim i, [my name] : Const Low = -1, Text = "t"
      Public total : Private other
      For i = 3 To Low Step -2
        If i > 2 Then
          Echo "big"
        ElseIf i > 0 Then Echo "small"
        Else
          Echo Text
        End If
        If i = 1 Then Echo "a" : Echo "b" Else Stop
        Select Case i
          Case 1, 3 : Echo "odd"
          Case Else : Echo "else"
        End Select
      Next
      Rem the counter goes one step further
      [My Name] = i + _
        0 : Echo [my name])",
     u"big odd small a b odd t else -3"},
    {uR"(Do While n < 2 : n = n + 1 : Loop : Echo n
      Do Until n = 4 : n = n + 1 : Loop : Echo n
      Do : n = n + 1 : Loop While False : Echo n
      Do : n = n + 1 : Loop Until n > 6 : Echo n
      While n > 0 : n = n - 4 : Wend : Echo n
      Do
        For Each x In Array(1, 2, 3)
          If x = 2 Then Exit For
        Next
        For i = 1 To 9 : While True : Exit Do : Wend : Next
      Loop
      Echo x & i : Randomize 1 : Debug.WriteLine "unseen", 1
      For Each x In Host : s = s & x & "," : Next : Echo s)",
     u"2 4 5 7 -1 21 2,4,5,7,-1,21,"},
    {uR"(Sub Inc(n) : n = n + 1 : Exit Sub : n = 0 : End Sub
      Sub Keep(ByVal n, ByRef m) : n = 0 : m = m + 10 : End Sub
      Function Factorial(n)
        Factorial = 1
        If n < 2 Then Exit Function
        Factorial = n * Factorial(n - 1) * Factorial
      End Function
      x = 0 : Inc x : Call Inc(x) : Inc (x) : Keep x, x : Twice x : Echo x
      a = Array(1, 2) : Inc a(1) : Echo a(1) : Echo (1 + 1) * Factorial(5))",
     u"24 3 240"},
    {uR"(Dim fixed(1, 2), dynamic()
      fixed(1, 2) = "x" : copy = fixed : Erase fixed : Echo copy(1, 2) & fixed(1, 2) & UBound(fixed, 2)
      ReDim dynamic(1) : dynamic(1) = Array(1, 2) : ReDim Preserve dynamic(5) : dynamic(1)(0) = 7 : Echo Join(dynamic(1), "")
      Sub Shrink(element) : ReDim dynamic(0) : element = 1 : End Sub
      On Error Resume Next
      ReDim fixed(3) : Echo Err.Number
      ReDim Preserve copy(2, 2) : Echo Err.Number
      ReDim huge(100000, 100000) : Echo Err.Number
      Shrink dynamic(5) : Echo Err.Number)",
     u"x2 72 10 9 7 9"},
    {uR"(Class Box
        Private FValue, FOther : Public Items(1)
        Private Sub Class_Initialize : FValue = 1 : End Sub
        Private Sub Class_Terminate : Echo "end" & Value : End Sub
        Public Default Property Get Value : Value = FValue : End Property
        Property Let Value(v) : FValue = v : Exit Property : End Property
        Property Set Other(o) : Set FOther = o : End Property
        Function End_() : Set End_ = Me : End Function
      End Class
      Set o = New Box : o.Value = o + 1 : Echo "is" & o : Set o = Nothing : Echo "gone"
      Set o = New Box
      With o
        .Value = 3 : .Items(1) = "i" : Set .Other = .End_() : Echo .Items(1) & TypeName(.End_)
      End With
      Set o = Nothing
      On Error Resume Next : x = (New Box).FValue : Echo Err.Number)",
     u"is2 end2 gone iBox end1 438 end3"},
    {uR"(x = "global"
      Sub Test
        Dim x : x = "local"
        Execute "Echo x : y = 1" : ExecuteGlobal "Function Made(a) : Made = x & a : End Function" : Echo Eval("y + 1")
      End Sub
      Test : Set f = GetRef("Made") : Echo f("!") & IsEmpty(y))",
     u"local 2 global!True"},
    {uR"vb(Set r = New RegExp : r.Pattern = "(\w)(\d)" : r.Global = True
      Set all = r.Execute("a1 b2")
      Echo all.Count & all(1).FirstIndex & all(1).SubMatches(0) & all.Item(1).SubMatches.Item(1) & all(0).Length
      Echo r.Replace("a1 b2", "$2$1") : r.Global = False : Echo r.Replace("a1 b2", "\1$$[$&$']")
      r.Pattern = "^\u0042$" : r.IgnoreCase = True : r.Multiline = True : Echo r.Test("a" & vbCrLf & "b")
      r.Pattern = "(" : r.Test "")vb",
     u"23b22 1a 2b \\1$[a1 b2] b2 True [6:25 Syntax error in regular expression]"},
    {uR"(Sub Inner : Err.Raise vbObjectError + 1, "me", "mine" : Echo "skipped" : End Sub
      Sub Forever : Forever : End Sub
      On Error Resume Next
      Inner : Echo Hex(Err) & Err.Source & Err.Description : Err.Clear : Echo Err.Number
      Fail : Echo Err.Source & Err.Description
      If 1 / 0 Then Echo Err.Description
      Forever : Echo Err.Number : Err.Clear
      s = "Execute s" : Execute s : Echo Err.Number
      On Error GoTo 0 : Echo Err.Number
      Err.Raise 5)",
     u"80040001memine 0 EConvertErrorit broke Division by zero 28 28 0 [10:7 Invalid procedure call or argument]"},
    {uR"(On Error Resume Next ' the language's numbers and texts
      x = y.z : Echo Err.Number & " " & Err.Description : Err.Clear
      Err.Raise &h8007000E : Echo Err.Number & " " & Err.Description : Err.Clear
      Err.Raise &h800A000D : Echo Err.Number & " " & Err.Description : Err.Clear
      For Each x In Empty : Echo "each" & Err.Number : Next : Err.Clear
      For i = 1 To "a" : Echo "for" & Err.Number : Next
      s = "" : If s = False Then Echo "false" Else Echo "not false")",
     u"424 Object required 7 Out of memory 13 Type mismatch each451 for13 not false"},
    {uR"(Function Twice(a) : Twice = a * 2 : End Function
      Class RegExp : Public Pattern : End Class
      Call (Twice)(1) : Call (((Twice)))(2) : y = (Twice)(3) : Echo y & (((Twice)))(4)
      Set r = New RegExp : Echo TypeName(r) & TypeName(CreateObject("VBScript.RegExp"))
      Set r = CreateObject("VBScript.RegExp") : r.Pattern = "a" : Echo r.Replace("xa", True) & r.Replace("xa", False))",
     u"68 IRegExp2IRegExp2 x-1x0"},
    {uR"(Sub Fresh : Echo VarType(a) : Dim a(2) : a(0) = a(0) & "x" : Echo VarType(a) & a(0) : End Sub
      Echo VarType(fixed) : Dim fixed(4) : Echo VarType(fixed) & UBound(fixed) : Fresh : Fresh
      For i = 1 To 2 : Dim kept(1) : kept(0) = kept(0) & i : Next : Echo kept(0)
      On Error Resume Next
      ReDim fixed("abc") : Echo Err.Number : Err.Clear
      ReDim Preserve fixed("abc") : Echo Err.Number : Err.Clear
      ReDim Preserve fixed(9) : Echo Err.Number : Err.Clear
      Call CInt(1) : Echo Err.Number : Err.Clear
      CStr 1 : Echo Err.Number : Err.Clear
      x = Randomize : Echo Err.Number : Err.Clear
      Randomize : Call Randomize(2) : Echo Err.Number)",
     u"0 82044 0 8204x 0 8204x 12 10 13 10 458 458 13 0"},
};

// The class script also fixes when objects end. Clearing the last variable runs Class_Terminate at
// once, so "end2" precedes "gone". The box in the With block refers to itself, so clearing o does
// not free it, and its "end3" appears after everything else, when the script is closed. "end1"
// belongs to the temporary box whose private field was asked for.
TEST(VBScriptRuns, Statements) {
  for (const auto& [script, expected] : Scripts) EXPECT_EQ(Output(script), expected) << ToUtf8(script);
}

TEST(VBScriptRuns, ErrorsNameTheirPlace) {
  // Places read [line:column text] and count from 1. An error inside executed text is reported at
  // the Execute statement, here 2:1, and not at its line within that text. Kept passes Option
  // Explicit because the host knows the name, while x does not.
  constexpr TScriptCase cases[] = {{u"Option Explicit\nKept = 1\n  x = 1", u"[3:3 Variable is undefined: 'x']"},
                                   {u"Sub A\n x = 1 / 0\nEnd Sub\nA", u"[2:2 Division by zero]"},
                                   {u"\nExecute vbLf & vbLf & \"x = (\"", u"[2:1 Expected expression]"},
                                   {u"Const c = 1 : c = 2", u"[1:15 Illegal assignment: 'c']"},
                                   {u"Missing 1", u"[1:1 Type mismatch: 'Missing']"},
                                   {u"x = y.Name", u"[1:1 Object required: 'y']"},
                                   {u"Echo 1\nEcho(1, 2)", u"[2:11 Cannot use parentheses when calling a Sub]"},
                                   {u"Dim a, A", u"[1:8 Name redefined]"},
                                   {u"If x Then\n", u"[2:1 Expected 'End']"},
                                   {u"Exit For", u"[1:6 Invalid 'exit' statement]"},
                                   {u"x = \"a", u"[1:5 Unterminated string constant]"},
                                   {u"x = 1 2", u"[1:7 Expected end of statement]"}};
  for (const auto& [script, expected] : cases) EXPECT_EQ(Output(script), expected);
}

TEST(VBScriptRuns, TheHostCallsInAndKeepsObjects) {
  const auto host = New<TTestHost>();
  auto run = CreateBackEnd(*host);
  // Parsing alone must not run anything, so Kept stays empty until a script is started.
  run->Parse(u"Kept = 1");
  EXPECT_TRUE(host->Kept.IsEmpty());
  run->Start(u"Class C : Public N : End Class : Sub Go(a, b) : a = 1 : b = 2 : Set Kept = New C : End Sub");
  // The second argument refers to `result`, so what Go assigns to b arrives there. The first is a
  // plain value, and the assignment to a has no effect on `result`.
  Variant result, arguments[] = {0, Variant::ReferenceTo(result)};
  // An unknown procedure is reported by the return value and not by an exception. The next call
  // finds Go as "go", as names ignore case.
  EXPECT_FALSE(run->Call(u"Missing", {}));
  EXPECT_TRUE(run->Call(u"go", arguments));
  EXPECT_EQ(result.AsInteger(), 2);

  const auto kept = host->Kept.AsObject().As<IDispatch>();
  kept->Put(u"N", 5);
  EXPECT_EQ(run->Evaluate(u"Kept.N + 1").AsInteger(), 6);
  // `kept` still holds the object after the engine is gone. Its methods need the engine, so a call
  // must fail with a clear error instead of reaching freed state.
  run.reset();
  EXPECT_RAISES(EDispatchError, kept->Call(u"N"), u"The script that made this object has ended");
}

TEST(VBScriptRuns, NothingSwallowsAStop) {
  // None of these loops ends by itself, and Resume Next would pass over an ordinary error. The
  // stop therefore has to arrive as an exception that scripts cannot handle, also from within
  // Execute.
  for (const StringView loop : {u"Do : Loop", u"For i = 1 To 2 Step 0 : Next", u"Execute \"Do : Loop\""}) {
    const auto host = New<TTestHost>();
    // The flag may be set before the script starts or while it loops; both must end it. The thread
    // is joined before the host it writes to is released.
    const std::jthread stopper([&] { host->Stop = true; });
    EXPECT_THROW(CreateBackEnd(*host)->Start(u"On Error Resume Next : " + loop), EScriptInterrupted);
  }
  const auto host = New<TTestHost>();
  // Here the script raises the flag itself. After Halt neither the next statement nor the
  // terminator of the object still held may run, so nothing is echoed.
  EXPECT_THROW(CreateBackEnd(*host)->Start(
                   u"Class C : Sub Class_Terminate : Echo 1 : End Sub : End Class : Set o = New C : Halt : Echo 2"),
               EScriptInterrupted);
  EXPECT_TRUE(host->Echoed.empty());
}

TEST(VBScriptRuns, HostileTextsEndWithAnError) {
  for (const TScriptCase& each : Scripts) {
    // Parses every proper prefix of each script, starting with the empty one. A prefix may be
    // valid or raise a script error with a line from 1 up; another kind of exception fails the
    // test.
    for (size_t length = 0; length < each.Script.size(); ++length) {
      const auto host = New<TTestHost>();
      try {
        CreateBackEnd(*host)->Parse(each.Script.substr(0, length));
      } catch (const EScriptError& error) {
        EXPECT_GT(error.Line, 0);
      }
    }
  }
  // Deep nesting has to end in a script error and not in an overflow of the native stack.
  EXPECT_THAT(Output(u"x = " + String(100'000, u'(')), HasText(u"Out of memory"));
  // The 50000 blanks become as many "+1" after the 0. Such a long flat chain must still be
  // evaluated, unlike the nested brackets above.
  EXPECT_EQ(Output(u"Echo Eval(\"0\" & Replace(Space(50000), \" \", \"+1\"))"), u"50000");
  EXPECT_EQ(Output(uR"(Class Node : Public Link : End Class
      Set head = Nothing
      For i = 1 To 50000 : Set n = New Node : Set n.Link = head : Set head = n : a = Array(a) : Next
      Set n = Nothing : Set head = Nothing : Echo "freed" : Kept = a)"),
            u"freed [4:61 Out of stack space]");
}

// Every run has its own host and engine, so a wrong result here points to state shared behind
// them. The vector joins its threads when the test ends.
TEST(VBScriptRuns, ThreadsShareACompiledScript) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([] {
      for (const auto& [script, expected] : std::span(Scripts).first(7)) EXPECT_EQ(Output(script), expected);
    });
  }
}

}  // namespace
}  // namespace Norvik::VBScript
