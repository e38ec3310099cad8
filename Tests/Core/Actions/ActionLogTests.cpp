/*
 * Runs actions against a test context and compares the entries that reach it, then checks how a
 * path is expanded and guarded. An action comes from Add or AddLogging, gets its work, scripts or
 * monitors, and is driven by Run, or by StartAction and EndAction around direct calls. The path
 * tests hand the result of ExpandPath, which keeps the written text and its leads beside the
 * expanded text, to the guards and look for EGuardedPath. The monitor tests attach a monitor with
 * Watch and read its effect from the run's result, the log and the variable V.
 */
#include "Core/Actions/ActionRunner.h"
#include "Core/Actions/OutputMonitor.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Finally.h"
#include "Support/ActionDriver.h"
#include "Support/Dispatch.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using enum TCZActionStatus;
using enum TStatusTag;
using testing::ElementsAre;

using ActionLog = TActionTest;

/// The path's own lead, if it has one: what the references that it starts with were written as, and what they gave.
struct TOwnLead {
  // Takes in what stands before the first reference too: for "/%Out%/usr/share/doc" it is
  // "/%Out%", with the separator.
  String Written;
  // The same span once expanded. With Out empty, that path gives "/" here and not empty text.
  String Value;
};
// Gives nothing both for a path without a lead and for one whose first level is not its own, so a
// test can compare presence before it compares the texts.
std::optional<TOwnLead> OwnLead(const Os::TWrittenPath& path) {
  // The predicate accepts whatever level it is shown, so the search ends at the first one and does
  // not go on to the levels inside the values.
  const std::optional<Os::TLeadLevel> first = Os::FindLead(path.Traced(), [](const Os::TLeadLevel&) { return true; });
  if (!first || !first->IsOwn) return std::nullopt;
  // Start and End are offsets into the expanded text, with End just past the lead: "%Full%/usr"
  // expands to "/srv/usr", and 0 to 4 cuts out "/srv".
  return TOwnLead{first->Written, path.Expanded().substr(first->Start, first->End - first->Start)};
}

// Suppression keeps messages out of the log but not out of the action's own error list, which
// joins its texts with CR LF and puts none after the last.
TEST_F(ActionLog, SuppressedErrorsStillCount) {
  TFunctionAction& action = Add();
  action.SuppressStatusMessages = true;
  // Fail has to return false for the second call to be reached. A true from the first would end
  // the expression and leave the count at 1.
  action.Work = [](auto& self) { return self.Fail(u"a") || self.Fail(u"b"); };
  Run(action);
  EXPECT_THAT(Context->Entries(), ElementsAre());
  EXPECT_EQ(action.GetErrorCount(), 2);
  EXPECT_EQ(action.GetErrors(), u"a\r\nb");
}

// A group's closing entry carries the gravest tag sent inside it, not the last one. The warning
// sits in the inner group, yet the outer one ends with Warning too, and the Information message
// after it lowers neither.
TEST_F(ActionLog, GroupsEndWithTheHighestTagInThem) {
  TFunctionAction& action = Add();
  TActionRunState run;
  // The run is opened by hand, not by Run, so that the test can send messages and open and close
  // groups while it is under way.
  TActionRunner::StartAction(action, *Context, run);
  action.StartMessageGroup(u"outer");
  action.StartMessageGroup(u"inner");
  // The lone LF becomes CR LF and the break at the end is dropped, so the entry reads "a\r\nb".
  action.SendMessage(u"a\nb\r\n", Warning);
  action.SendMessage(u"c");
  // Two groups are open and three closes are sent. The third finds nothing to close and must add
  // no entry.
  for (int close = 0; close < 3; ++close) action.EndMessageGroup();
  TActionRunner::EndAction(action, true);
  EXPECT_THAT(Context->Entries(), ElementsAre(u"<group outer>", u"<group inner>", u"Warning: a\r\nb", u"Information: c",
                                              u"<end Warning>", u"<end Warning>"));
}

// The break moves through all nine positions of the text, so a search that overlooks one offset
// shows up as a difference in the expected list.
TEST_F(ActionLog, EveryLineBreakIsFoundWhereverItStands) {
  TFunctionAction& action = Add();
  TActionRunState run;
  TActionRunner::StartAction(action, *Context, run);
  std::vector<String> expected;
  for (size_t place = 0; place < 9; ++place) {
    for (const char16_t c : {u'\n', u'\r', u'\t'}) {
      String text(9, u'x');
      text[place] = c;
      action.SendMessage(text);
      if (c == u'\t') {
        // A tab is a control character but no line break, so it has to come through unchanged
        // wherever it stands.
        expected.push_back(u"Information: " + text);
      } else {
        // With the break at place 2 this gives "xx", CR LF and six more x. At place 8 nothing
        // follows the break, which is dropped, and eight x remain.
        String lines = text.substr(0, place) + (place < 8 ? u"\r\n" + text.substr(place + 1) : String());
        expected.push_back(u"Information: " + lines);
      }
    }
    // A CR LF stays as it is, but at the end.
    String text(9, u'x');
    // One character gives way to two, so the text is now ten long. At place 8 the pair ends the
    // text and is cut off with nothing left of it.
    text.replace(place, 1, LineBreak);
    action.SendMessage(text);
    expected.push_back(u"Information: " + (place < 8 ? text : text.substr(0, place)));
  }
  // Neighbouring breaks are counted one by one: CR LF then LF is two, and so is CR CR. In the last
  // pair just one break is taken from the end, so "a\r\n\r\n" keeps its first.
  const std::pair<StringView, StringView> mixed[] = {
      {u"a\r\n\r\nb", u"a\r\n\r\nb"}, {u"a\r\n\nb", u"a\r\n\r\nb"}, {u"a\r\rb", u"a\r\n\r\nb"},
      {u"a\n\r\nb", u"a\r\n\r\nb"},   {u"a\r\n\r\n", u"a\r\n"},
  };
  for (const auto& [text, lines] : mixed) {
    action.SendMessage(text);
    expected.push_back(u"Information: " + lines);
  }
  TActionRunner::EndAction(action, true);
  EXPECT_EQ(Context->Entries(), expected);
}

// The script sees a message before it is logged and may change both its text and its tag. What the
// script itself sends is logged as it is and does not start the script again, which would
// otherwise never end.
TEST_F(ActionLog, OnStatusMessageRewritesMessagesButNotItsOwn) {
  Define(u"Log");
  TFunctionAction& action = AddLogging({u"one"});
  action.LogToVariable = u"Log";
  action.GetScriptByName(u"OnStatusMessage")->SetScript(u"rewrite");
  Context->RunScript = [](ICZAction& self, TBuildScript& script) {
    // The parameter holds the message as an automation object, so its properties are set by name
    // through IDispatch, and the action reads them back after the script returns.
    const Ref<IDispatch> message = AsDispatch(script.Params.GetParamByName(u"StatusMessage")->Value);
    ResultOf(*message, u"MessageText", {u"two"}, DISPATCH_PROPERTYPUT);
    ResultOf(*message, u"StatusTag", {2}, DISPATCH_PROPERTYPUT);
    // Sent while "one" is still held up in the handler, so it is logged ahead of the rewritten
    // message.
    self.Echo(u"nested");
    return true;
  };
  EXPECT_TRUE(Run(action));
  EXPECT_THAT(Context->Entries(), ElementsAre(u"Information: nested", u"Warning: two"));
  // The variable collects the rewritten text, each message ended by a line break, and leaves out
  // what the script sent.
  EXPECT_EQ(action.GetVariableAsString(u"Log"), u"two\r\n");
}

// The action's own work merely logs a line. The script's failure alone turns the result to false
// and the status to bsError, and its reason is the last entry.
TEST_F(ActionLog, ABrokenOnStatusMessageFailsTheActionAndSaysWhy) {
  TFunctionAction& action = AddLogging({u"one"});
  action.GetScriptByName(u"OnStatusMessage")->SetScript(u"broken");
  EXPECT_FALSE(Run(action));
  EXPECT_EQ(Context->Entries().back(), u"Error: OnStatusMessage script failed to compile.");
  EXPECT_EQ(action.GetActionStatus(), bsError);
}

// The order matters at the cut. The two line break characters become blanks, so "a", 2 blanks and
// 39 x make 42 characters. Masked first, "*****" and " an" bring that to 50, where the text is
// cut. Cut first, the entry would end in "hunter2-", eight characters of the password.
TEST_F(ActionLog, LoggedPropertiesAreMaskedBeforeTheyAreCut) {
  Define(u"Secret", u"hunter2-hunter2", TVariableType::btPassword);
  TFunctionAction& action = Add();
  action.LogActionProperties = true;
  action.ActionComment = u"a\r\n" + String(39, u'x') + u"hunter2-hunter2 and more";
  Run(action);
  EXPECT_THAT(Context->Entries(),
              testing::Contains(u"Information: ActionComment = a  " + String(39, u'x') + u"***** an..."));
  // This property was not set by the test, and no entry may mention it.
  EXPECT_THAT(Context->Entries(), testing::Not(testing::Contains(HasText(u"ActionTextColor"))));
}

// An expansion that fails in the title is a warning. One asked for by the work is an error that
// names its first argument, "Source" or "Target", so the reader can tell which property was at
// fault.
TEST_F(ActionLog, FailedExpansionsAreReported) {
  TFunctionAction& action = Add();
  action.SetDescription(u"%Missing%");
  action.LogToVariable = u"Number";
  // An integer variable cannot take the text of a log, so writing the log to it fails after the
  // work is done, which makes that error the last entry.
  Define(u"Number", u"1", TVariableType::btInteger);
  action.Work = [](auto& self) {
    // True when the empty and the missing value both give nothing and the good one gives "1", so
    // the errors expected below do not stem from a false result of the work.
    return !self.TryExpandExpression(u"Source", u"") && !self.TryExpandExpression(u"Target", u"%Missing%") &&
           self.TryExpandExpression(u"Other", u"%Number%") == u"1";
  };
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(
      Context->Entries(),
      ElementsAre(BeginsWith(u"Warning: Expanding log title failed : "), u"Error: Source is empty",
                  BeginsWith(u"Error: Error expanding Target : "), BeginsWith(u"Error: Log to Variable failed : ")));
}

/// The table of the guard's rule for what a path starts with: the references before its first literal character, after
/// any separators and blanks, all of them, are refused when they give empty text, only separators, blanks or line
/// breaks, or name the root, by text once "." and ".." are taken away and a relative value is put after the folder
/// that the path starts from, or by identity; whatever follows. A value that was itself written starting with
/// references is judged by its own lead too.
TEST_F(ActionLog, APathKeepsItsWrittenTextAndTheReferencesThatStartIt) {
  Define(u"Out");
  Define(u"A");
  Define(u"S", u"/");
  Define(u"Blank", u"  ");
  Define(u"Full", u"/srv");
  Define(u"Inner", u"%Out%");
  const String link = TestFolder() + u"/root";
  // The link is made by a relative name, so the shell must be working in the test folder for the
  // path in link to name it. Tidying its text does not lead to "/"; it has to be recognised by
  // identity.
  ASSERT_EQ(Shell("ln -s / root").Status, 0);
  // A value may itself hold references: Deeper is written from Etc, and Etc from Out, which gives
  // the guard two inner levels to look through.
  const std::pair<StringView, StringView> values[] = {{u"RootDot", u"/."},
                                                      {u"RootUp", u"/.."},
                                                      {u"Doubled", u"//."},
                                                      {u"DotUp", u"/./.."},
                                                      {u"Back", u"\\."},
                                                      {u"Dot", u"."},
                                                      {u"DotSlash", u"./"},
                                                      {u"Up", u".."},
                                                      {u"Prefix", u"/usr"},
                                                      {u"UsrUp", u"/usr/.."},
                                                      {u"LF", u"\n"},
                                                      {u"CRLF", u"\r\n"},
                                                      {u"BlankDot", u" /."},
                                                      {u"Etc", u"%Out%/etc"},
                                                      {u"Deeper", u"%Etc%"},
                                                      {u"Built", u"%Full%/etc"},
                                                      {u"ProcRoot", u"/proc/self/root"},
                                                      {u"RootUsrUp", u"/proc/self/root/usr/.."},
                                                      {u"Quotes", u"\"\""},
                                                      {u"QuotedRoot", u"\"/.\""},
                                                      {u"QuotedEtc", u"\"%Out%/etc\""}};
  for (const auto& [name, value] : values) Define(name, value);
  Define(u"Link", link);
  // No length lets a lead pass: the whole value is tidied before it is judged.
  const String longRoot = u"/" + String(4'094, u'/') + u"tmp/..";
  // The opening quote belongs to the lead and the closing one follows it, so the expected value
  // has just the first quote.
  const String quotedLongRoot = u"'" + longRoot;
  // Two thousand dots are an ordinary name and not "..", so the "/.." at the end takes that name
  // away and leaves "/tmp", which is allowed.
  const String longDots = u"/tmp" + String(3'000, u'/') + String(2'000, u'.') + u"/..";
  Define(u"Long", longRoot);
  Define(u"LongDots", longDots);
  Project->GetVariables()->AddVariable({.Name = u"Macro", .DefaultValue = u"%Out%/etc", .IsMacro = true});
  // A member sees a value as it is; one that a reset expanded keeps the leads of its default.
  Define(u"EtcReset", u"%Out%/etc");
  Define(u"BuiltReset", u"%Full%/etc");
  // Reset puts the expanded default into the value, so EtcReset now holds "/etc" and ToUpper gives
  // "/ETC". The lead %Out% of the default must still be known afterwards.
  for (const StringView name : {u"EtcReset", u"BuiltReset"}) Project->GetVariables()->GetVariable(name)->Reset();
  // The current folder belongs to the whole process. It is read here, before the first change, and
  // put back even when an ASSERT leaves the test early.
  const Finally restore([before = Os::GetCurrentDir()] { Os::SetCurrentDir(before); });
  TFunctionAction& action = Add();
  // In the table "%%" stands for a literal percent sign: "%%/x" has no lead at all, and in
  // "%Out%%%/x" the lead ends before the sign, which leaves the relative path "%/x" and no
  // refusal.
  const struct {
    // An empty Lead means that no lead is expected, and LeadValue is then not compared. The views
    // borrow from link, longRoot and the other strings above, which must outlive the table.
    StringView Path, Lead, LeadValue;
    bool IsRefused;
    /// The folder that a relative path starts from; the test's own when empty.
    StringView StartsIn;
  } cases[] = {{u"%Out%/usr", u"%Out%", u"", true},
               {u" $(Out)\\etc\\**", u" $(Out)", u" ", true},
               {u"%Out.ToUpper%/x", u"%Out.ToUpper%", u"", true},
               {u"%Inner%/x", u"%Inner%", u"", true},
               // A relative word after them is the relative path it is, judged by where the build started.
               {u"%Out%usr", u"%Out%", u"", false},
               {u"%Out%usr/share/doc", u"%Out%", u"", true, u"/"},
               {u"%Out%%%/x", u"%Out%", u"", false},
               {u"%Out%.", u"%Out%", u"", true},
               {u"%Out%..", u"%Out%", u"", true},
               {u"%Out%", u"%Out%", u"", true},
               {u"%A%%Out%/usr/share/doc", u"%A%%Out%", u"", true},
               {u"%A%%S%usr/share/doc", u"%A%%S%", u"/", true},
               {u"$(S)%S%\\x", u"$(S)%S%", u"//", true},
               {u"%Blank%/usr", u"%Blank%", u"  ", true},
               {u"%Full%/usr", u"%Full%", u"/srv", false},
               {u"%S%%Full%", u"%S%%Full%", u"//srv", false},
               {u"%%/x", u"", u"", false},
               {u"a%Out%/x", u"", u"", false},
               {u"/usr/local/bin", u"", u"", false},
               // After leading separators the references are still the lead.
               {u"/%Out%/usr/share/doc", u"/%Out%", u"/", true},
               {u"//%Dot%/usr", u"//%Dot%", u"//.", true},
               {u"/%Prefix%/share", u"/%Prefix%", u"//usr", false},
               // Blanks and line breaks are nothing, and a blank before "/." does not hide it.
               {u"%LF%/etc/*.conf", u"%LF%", u"\n", true},
               {u"%CRLF%/etc/", u"%CRLF%", u"\r\n", true},
               {u"%BlankDot%/etc/hosts", u"%BlankDot%", u" /.", true},
               // What the references give is judged by the folder it names.
               {u"%RootDot%/usr/share/doc", u"%RootDot%", u"/.", true},
               {u"%RootUp%/usr/share/doc", u"%RootUp%", u"/..", true},
               {u"%Doubled%/etc/", u"%Doubled%", u"//.", true},
               {u"%DotUp%/etc", u"%DotUp%", u"/./..", true},
               {u"%Back%\\etc", u"%Back%", u"\\.", true},
               {u"%UsrUp%/etc", u"%UsrUp%", u"/usr/..", true},
               {u"%RootDot%%Out%/etc", u"%RootDot%%Out%", u"/.", true},
               {u"%Prefix%/share", u"%Prefix%", u"/usr", false},
               {u"%Prefix%%RootUp%/share", u"%Prefix%%RootUp%", u"/usr/..", true},
               {u"%Dot%/usr/share/doc", u"%Dot%", u".", true, u"/"},
               {u"%DotSlash%usr/share/doc", u"%DotSlash%", u"./", true, u"/"},
               {u"%Dot%%S%etc", u"%Dot%%S%", u"./", true, u"/"},
               {u"%Up%/etc", u"%Up%", u"..", true, u"/usr"},
               {u"%Up%/etc", u"%Up%", u"..", true, u"/"},
               {u"%Dot%/usr/share/doc", u"%Dot%", u".", false},
               {u"%DotSlash%usr", u"%DotSlash%", u"./", false},
               {u"%Dot%/etc", u"%Dot%", u".", false, u"/usr"},
               {u"%RootDot%x/etc", u"%RootDot%", u"/.", true},
               // ... and by what it is: the system's other names for the root.
               {u"%ProcRoot%/usr/share/doc", u"%ProcRoot%", u"/proc/self/root", true},
               {u"%RootUsrUp%/usr/share/doc", u"%RootUsrUp%", u"/proc/self/root/usr/..", true},
               {u"%Link%/usr/share/doc", u"%Link%", link, true},
               {u"%Long%/etc/hosts", u"%Long%", longRoot, true},
               {u"'%Long%'/etc/hosts", u"'%Long%", quotedLongRoot, true},
               {u"%LongDots%/etc", u"%LongDots%", longDots, false},
               {u"/proc/self/root/usr/share/doc", u"", u"", false},
               // A value written from another keeps the lead that it was written with, level by level.
               {u"%Etc%/hosts", u"%Etc%", u"/etc", true},
               {u"%Deeper%/*.conf", u"%Deeper%", u"/etc", true},
               {u"%Built%/hosts", u"%Built%", u"/srv/etc", false},
               // ... also through members, and from a macro's text, which is read anew each time.
               {u"%EtcReset.ToUpper%/HOSTS", u"%EtcReset.ToUpper%", u"/ETC", true},
               {u"%BuiltReset.ToUpper%/x", u"%BuiltReset.ToUpper%", u"/SRV/ETC", false},
               {u"%Macro%/hosts", u"%Macro%", u"/etc", true},
               // A double quote is nothing of a name, since a program's command line takes it away.
               {u"\"%Out%/etc/hosts\"", u"\"%Out%", u"\"", true},
               {u"%Quotes%/etc/hosts", u"%Quotes%", u"\"\"", true},
               {u"%QuotedRoot%/etc", u"%QuotedRoot%", u"\"/.\"", true},
               {u"%QuotedEtc%/hosts", u"%QuotedEtc%", u"\"/etc\"", true},
               {u"\"%Full%/usr\"", u"\"%Full%", u"\"/srv", false}};
  for (const auto& each : cases) {
    // The folder is part of the trace because a path may stand in the table more than once:
    // "%Dot%/usr/share/doc" is refused from "/" and allowed from the test's folder.
    SCOPED_TRACE(ToUtf8(each.Path + u" in " + each.StartsIn));
    // Must come before the expansion and the guards, since a relative lead is judged from the
    // current folder.
    ASSERT_TRUE(Os::SetCurrentDir(each.StartsIn.empty() ? TestFolder() : String(each.StartsIn)));
    const Os::TWrittenPath path = action.ExpandPath(each.Path);
    // The written text stays exactly as given, with its blanks, quotes and backslashes, because
    // the refusals quote it.
    EXPECT_EQ(path.Written(), each.Path);
    const std::optional<TOwnLead> lead = OwnLead(path);
    // An ASSERT, so that a lead missing or present against the table ends the test before the
    // texts are compared.
    ASSERT_EQ(!lead, each.Lead.empty());
    if (lead) {
      EXPECT_EQ(lead->Written, each.Lead);
      EXPECT_EQ(lead->Value, each.LeadValue);
    }
    // Keeping track of the leads must not change the result: a path expands to the same text as
    // any other expression.
    EXPECT_EQ(path.Expanded(), action.ExpandExpression(each.Path));
    // A destination and what an action hands on are judged by this rule alone.
    const auto isRefused = [](const std::function<void()>& guard) {
      // Just EGuardedPath counts as a refusal. Another exception leaves the lambda and fails the
      // test instead of passing for one.
      try {
        guard();
      } catch (const Os::EGuardedPath&) {
        return true;
      }
      return false;
    };
    EXPECT_EQ(isRefused([&] { Os::GuardDestination(path, Os::TGuardedOperation::Copy); }), each.IsRefused);
    EXPECT_EQ(isRefused([&] { Os::GuardSource(path); }), each.IsRefused);
  }
  ASSERT_TRUE(Os::SetCurrentDir(TestFolder()));
  // A is empty and S is "/", so the two references together give only the separator, and the
  // refusal names both as they were written.
  EXPECT_RAISES(Os::EGuardedPath, Os::GuardDestination(action.ExpandPath(u"%A%%S%etc/"), Os::TGuardedOperation::Move),
                HasText(LeadRefusal(u"The path \"%A%%S%etc/\" starts with %A%%S%, which gives only \"/\", so nothing "
                                    u"was moved to \"/etc/\".",
                                    u"%A%%S%", u"/etc/", TLeadRefused::NoFolder)));
  // The value "/." is not literally the root, so the message adds what it comes to. The path in it
  // is the expanded text, not the tidied one.
  EXPECT_RAISES(
      Os::EGuardedPath, Os::GuardPath(action.ExpandPath(u"%RootDot%/usr/share/doc"), Os::TGuardedOperation::Delete),
      HasText(LeadRefusal(u"The path \"%RootDot%/usr/share/doc\" starts with %RootDot%, which gives \"/.\", that is "
                          u"\"/\", so \"/./usr/share/doc\" was not deleted.",
                          u"%RootDot%", u"/./usr/share/doc", TLeadRefused::NoFolder)));
  // The refusal goes down the levels to the one at fault: %Deeper% gives %Etc%, and Etc's text
  // "%Out%/etc" is what starts with the empty reference.
  EXPECT_RAISES(Os::EGuardedPath, Os::GuardPath(action.ExpandPath(u"%Deeper%/hosts"), Os::TGuardedOperation::Delete),
                HasText(LeadRefusal(u"The path \"%Deeper%/hosts\" starts with a value written as \"%Out%/etc\", which "
                                    u"starts with %Out%, which is empty, so \"/etc/hosts\" was not deleted.",
                                    u"%Out%", u"/etc/hosts")));
  // From here "." names the root, so a lead that the test's own folder would let pass is refused.
  Os::SetCurrentDir(u"/");
  EXPECT_RAISES(Os::EGuardedPath, Os::GuardDestination(action.ExpandPath(u"%Dot%/etc/"), Os::TGuardedOperation::Copy),
                HasText(LeadRefusal(u"The path \"%Dot%/etc/\" starts with %Dot%, which gives \".\", that is \"/\", so "
                                    u"nothing was copied to \"./etc/\".",
                                    u"%Dot%", u"./etc/", TLeadRefused::NoFolder)));
  // A successful TryExpandPath keeps the lead as ExpandPath does, so its result can still be
  // guarded later. The next line shows that a path which expands to nothing gives no result.
  EXPECT_EQ(OwnLead(*action.TryExpandPath(u"Folder", u"%Out%/usr"))->Written, u"%Out%");
  EXPECT_FALSE(action.TryExpandPath(u"Folder", u"%Out%"));
}

/// An action that trims its path asks the expansion to: the guard judges the trimmed text, which is the one used, and
/// the lead's value as it stands in it.
TEST_F(ActionLog, APathThatIsTrimmedIsJudgedAsItIsUsed) {
  Define(u"LF", u"\n");
  Define(u"BlankDot", u" /.");
  Define(u"Home", u"  /srv/build");
  TFunctionAction& action = Add();
  const struct {
    // LeadValue is the part of the lead that survives the trimming. Home loses its two leading
    // blanks, so the lead's offsets have to move with the text to give "/srv/build".
    StringView Path, Expanded, LeadValue;
    bool IsRefused;
  } cases[] = {{u"%LF%/etc/*.conf", u"/etc/*.conf", u"", true},
               {u"%BlankDot%/etc/hosts ", u"/./etc/hosts", u"/.", true},
               {u"%Home%/out\r\n", u"/srv/build/out", u"/srv/build", false},
               {u"  %LF%", u"", u"", true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(ToUtf8(each.Path));
    const Os::TWrittenPath path = action.ExpandPath(each.Path, TTrim::Blanks);
    EXPECT_EQ(path.Expanded(), each.Expanded);
    const std::optional<TOwnLead> lead = OwnLead(path);
    // The lead must be there even when nothing is left of its value. For "  %LF%" the whole path
    // is trimmed away, and that case still has to be refused.
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->Value, each.LeadValue);
    if (each.IsRefused) {
      EXPECT_THROW(Os::GuardFileSpec(path, Os::TGuardedOperation::Delete, Os::TDepth::Folder), Os::EGuardedPath);
    } else {
      // What the guard returns is the trimmed path: "%Home%/out\r\n" comes back as
      // "/srv/build/out", without the break at its end.
      EXPECT_EQ(Os::GuardFileSpec(path, Os::TGuardedOperation::Delete, Os::TDepth::Folder).Path(), each.Expanded);
    }
  }
  // The message says "is empty" although LF holds a line break, because the lead's value is taken
  // after the trimming.
  EXPECT_RAISES(
      Os::EGuardedPath,
      Os::GuardDestination(action.ExpandPath(u"%LF%/etc/", TTrim::Blanks), Os::TGuardedOperation::Copy),
      HasText(u"The path \"%LF%/etc/\" starts with %LF%, which is empty, so nothing was copied to \"/etc/\"."));
}

class OutputMonitor : public TActionTest {
 protected:
  // Starting from a known text shows whether a monitor wrote to V at all, even when what it writes
  // is "0".
  OutputMonitor() { Define(u"V", u"unset"); }

  // Adds the monitor to the action's own list and returns a reference into it, so a caller can set
  // more, such as WholeWords, before the run. VariableName is filled in for every behaviour,
  // though some leave the variable alone.
  static TCZActionOutputMonitor& Watch(ICZAction& action, TMonitorBehaviour behaviour, StringView pattern,
                                       TMonitorMatchMode mode = TMonitorMatchMode::mmRegex) {
    TCZActionOutputMonitor& monitor = *action.OutputMonitors.emplace_back(New<TCZActionOutputMonitor>());
    monitor.Behaviour = behaviour;
    monitor.MatchString = pattern;
    monitor.MatchMode = mode;
    monitor.VariableName = u"V";
    return monitor;
  }
};
using enum TMonitorBehaviour;

TEST_F(OutputMonitor, EachBehaviour) {
  struct TCase {
    TMonitorBehaviour Behaviour;
    StringView Pattern;
    bool Result;
    // The entries of one run joined by "|", with a line break inside an entry shown as "/".
    StringView Log;
    StringView Variable{u"unset"};
  };
  // Finds r1, r2 and r3 in the first message and nothing in the second, so a case can tell first,
  // last and count apart.
  constexpr StringView hit = uR"(r(\d+))";
  // The tag of a message depends on whether it matched, but the result depends on the whole run:
  // with mbFailIfNotFound the unmatched "x" is an Error and the run still succeeds, since the
  // first message matched. Suppressing works line by line, so "r1|x" drops the line "r1 r2" and
  // keeps r3 from the same message. The variable gets the whole match, "r1", and not the captured
  // digit.
  const TCase cases[] = {
      {mbFailIfFound, hit, false,
       uR"-(Error: r1 r2/r3|Information: x|Error: Output Monitor : Failing because "r(\d+)" found.)-"},
      {mbFailIfNotFound, hit, true, u"Success: r1 r2/r3|Error: x"},
      {mbFailIfNotFound, u"q", false,
       uR"(Error: r1 r2/r3|Error: x|Error: Output Monitor : Failing because "q" not found.)"},
      {mbSucceedIfFound, u"x", true,
       uR"(Information: r1 r2/r3|Success: x|Success: Output Monitor : Succeeding because "x" found)"},
      {mbSucceedIfNotFound, u"q", true,
       uR"(Success: r1 r2/r3|Success: x|Success: Output Monitor : Succeeding because "q" not found)"},
      {mbSuppress, u"r1|x", true, u"Information: r3"},
      {mbSuppressNonMatching, u"x", true, u"Information: x"},
      {mbTerminateIfFound, u"x", false,
       uR"(Information: r1 r2/r3|Error: x|Error: Terminating...|Error: Ouptut Monitor : Terminated because "x" found.)"},
      {mbFirstMatchToVariable, hit, true,
       uR"-(Information: r1 r2/r3|Information: x|Information: Output Monitor : Matching string for "r(\d+)" written to variable V)-",
       u"r1"},
      {mbLastMatchToVariable, hit, true,
       uR"-(Information: r1 r2/r3|Information: x|Information: Output Monitor : Matching string for "r(\d+)" written to variable V)-",
       u"r3"},
      {mbAllMatchesToVariable, hit, true,
       uR"-(Information: r1 r2/r3|Information: x|Information: Output Monitor : 3 matches for "r(\d+)" written to variable V)-",
       u"r1\r\nr2\r\nr3"},
      {mbMatchCountToVariable, u"q", true,
       uR"(Information: r1 r2/r3|Information: x|Information: Output Monitor : 0 matches for "q". Count written to variable V)",
       u"0"},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(ToUtf8(EnumName(each.Behaviour)));
    TFunctionAction& action = AddLogging({u"r1 r2\r\nr3", u"x"});
    // Needed by mbTerminateIfFound, which otherwise reports that the action cannot be terminated.
    action.SetCanTerminate(true);
    // V is shared by the cases, so what an earlier one wrote must be cleared.
    action.SetVariable(u"V", u"unset");
    Watch(action, each.Behaviour, each.Pattern);
    std::vector<String> log;
    // Entries() keeps growing over the runs of a test, so the entries of this run are gathered in
    // a list of their own.
    Context->OnEntry = [&](StringView entry) { log.push_back(ReplaceAll(entry, LineBreak, u"/")); };
    EXPECT_EQ(Run(action), each.Result);
    EXPECT_EQ(ToUtf8(Join(log, u"|")), ToUtf8(each.Log));
    EXPECT_EQ(action.GetVariableAsString(u"V"), each.Variable);
  }
}

TEST_F(OutputMonitor, PlainAndWildcardPatterns) {
  using enum TMonitorMatchMode;
  // With WholeWords the case of letters is ignored, but "error C" is not found in "error C1083",
  // where a digit follows the C. In mmString a dot is just a dot, and %V% is expanded to "unset"
  // before the search. In the wildcard "?" takes the "i" and "*" takes ": too ".
  const std::tuple<TMonitorMatchMode, StringView, StringView, bool> wholeWordCases[] = {
      {mmString, u"error C", u"fatal ERROR C here", true},
      {mmString, u"error C", u"fatal error C1083", false},
      {mmString, u"a.c", u"abc", false},
      {mmString, u"%V%", u"it is unset", true},
      {mmWildcard, u"warn?ng*old", u"warning: too old", true}};
  for (const auto& [mode, pattern, line, isFound] : wholeWordCases) {
    TFunctionAction& action = AddLogging({String(line)});
    Watch(action, mbFailIfFound, pattern, mode).WholeWords = true;
    // mbFailIfFound turns a match into a failed run, so the result answers whether the pattern was
    // found.
    EXPECT_EQ(Run(action), !isFound) << ToUtf8(line);
  }
}

TEST_F(OutputMonitor, ABadPatternFailsTheAction) {
  TFunctionAction& action = AddLogging({u"line"});
  // An unclosed group is no valid regular expression. The line is logged all the same, although
  // the monitor was meant to suppress text, and the action then fails.
  Watch(action, mbSuppress, u"(");
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(Context->Entries(),
              ElementsAre(u"Information: line",
                          BeginsWith(u"Error: Output Monitor : An error occurred while monitoring output : ")));
}

// Both lines match, but the refusal to terminate is reported after the first one only. The work is
// not interrupted, so x2 is still logged, and the match fails the run at its end.
TEST_F(OutputMonitor, AnActionThatCannotBeTerminatedIsAskedOnce) {
  TFunctionAction& action = AddLogging({u"x1", u"x2"});
  Watch(action, mbTerminateIfFound, u"x");
  EXPECT_FALSE(Run(action));
  EXPECT_THAT(Context->Entries(),
              ElementsAre(u"Error: x1", u"Error: Output Monitor Error : Cannot terminate this action.", u"Error: x2",
                          u"Error: Output Monitor : Failing because \"x\" found. Unable to terminate action."));
}

TEST_F(OutputMonitor, EachAttemptIsJudgedAlone) {
  TFunctionAction& action = Add();
  action.Work = [](TFunctionAction& self) {
    // Executions already counts the attempt under way, so the first one says "bad" and the second
    // "good". If the match were carried over, the second would fail as well.
    self.Echo(self.Executions == 1 ? u"bad" : u"good");
    return true;
  };
  action.MaxRetryAttempts = 1;
  action.RetryPauseInterval = 0;
  Watch(action, mbFailIfFound, u"bad");
  EXPECT_TRUE(Run(action));
  EXPECT_EQ(action.Executions, 2);
}

}  // namespace
}  // namespace Norvik::Testing
