/*
 * Tests a chain of namespaces in which a name is looked for in Local first and then in its parent
 * Shared. The cases give variables defaults or values, change the chain, and read back through
 * Expand, which starts at Local. The process environment and the counts behind PasswordsExist and
 * MacrosExist outlive a single case, so a case that depends on them compares with an earlier
 * reading, or runs again in a process of its own. A parent link does not keep a namespace alive,
 * so each case holds what it links.
 */
#include <semaphore>

#include "Core/Messaging/Dispatcher.h"
#include "Core/Serialization/Clone.h"
#include "Core/Serialization/NVXMLReader.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Core/Variables/GlobalNamespaceManager.h"
#include "Core/Variables/VariableChangeMessage.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Format.h"
#include "Support/VariableChain.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TVariableType;
using testing::ElementsAre;
using Variables = TVariableChainTest;

TEST_F(Variables, ValuesKeepToTheirTypeAndFormat) {
  Shared->AddVariable({.Name = u"N", .Type = btInteger, .FormatString = u"%.4d", .DefaultValue = u"7"});
  // The name is found whatever its letter case, and the message has the declared spelling. The
  // refused text must leave the default 7 in place, which the format then shows as 0007.
  EXPECT_RAISES(EVariableTypeException, Local->SetVariableValue(u"n", u"abc"),
                BeginsWith(u"Variable N Is of Type Integer"));
  EXPECT_EQ(Expand(u"%N%"), u"0007");

  // Text becomes a number or a boolean only where all of it reads as one. Blanks before a number
  // are passed over and $ starts a hexadecimal one, so " $1F" gives 1 * 16 + 15 = 31, while 0x1F,
  // 1.0.3 and a lone blank stay text.
  const std::pair<StringView, Variant> defaults[] = {
      {u"42", 42},  {u"1.10", 1.1}, {u"tRue", true}, {u"0x1F", u"0x1F"},     {u"1.0.3", u"1.0.3"}, {u"", u""},
      {u" -7", -7}, {u"+.5", 0.5},  {u" $1F", 31},   {u"seed-5", u"seed-5"}, {u"falSE", false},    {u" ", u" "}};
  for (const auto& [text, value] : defaults) EXPECT_EQ(CreateDefaultValue(text), value) << ToUtf8(text);
}

TEST_F(Variables, ResetFollowsReferencesAndPostsEachChange) {
  std::vector<String> notices;
  TMessageTarget target;
  target.On<TCoreVariableChangeMessage>(
      [&](const auto& change) { notices.push_back(change.Name + u"=" + change.Value.AsString()); });
  const auto channel = New<TMessageChannel>();
  const auto dispatcher = New<TMessageDispatcher>(TMessageDispatcher::TDelivery::OwnThread);
  dispatcher->SetTarget(&target);
  dispatcher->SetChannel(channel);
  Shared->SetMessageChannel(channel);

  Shared->AddVariable({.Name = u"A", .Type = btString, .DefaultValue = u"%b%-a", .IsMacro = true});
  Shared->AddVariable({.Name = u"B", .Type = btString, .DefaultValue = u"$(Project.C.Trim)-b"});
  Shared->AddVariable({.Name = u"C", .Type = btString, .DefaultValue = u"1"});
  // A password's default is plain text: read as an expression, its open $( would fail the reset,
  // as the missing end does in the next test.
  Shared->AddVariable({.Name = u"P", .Type = btPassword, .DefaultValue = u"a%b$("});
  Local->ResetVariables();
  Local->SetVariableValue(u"P", u"new");
  // The handler fills the list when a message is delivered, which may be after the call that
  // posted it, so nothing may read the list before this wait returns.
  dispatcher->WaitUntilDelivered();
  dispatcher->SetChannel(nullptr);
  // A is declared first but needs B, which needs C, so the reset settles C=1, then B=1-b, then
  // A=1-b-a. Setting P posts its mask and then the macro A once more, although A does not mention
  // P. The stars do not follow the length: five characters gave four, and three gave five.
  EXPECT_THAT(notices, ElementsAre(u"C=1", u"B=1-b", u"A=1-b-a", u"P=****", u"P=*****", u"A=1-b-a"));
}

TEST_F(Variables, OnlyARealCircleOrABadDefaultFailsTheReset) {
  for (int i = 0; i < 2000; ++i) {
    Shared->AddVariable({.Name = Format(u"V%d", i), .DefaultValue = Format(u"%%V%d%%", i + 1)});
  }
  const Ref<IVariable> last = Shared->AddVariable({.Name = u"V2000"});
  last->SetDefaultValue(u"end");
  Shared->ResetVariables();
  EXPECT_EQ(Expand(u"%V0%"), u"end");

  // V2000 now leads back to V1999, a real circle, where the 2000 steps before were only a long way
  // to an end.
  last->SetDefaultValue(u"%V1999%");
  EXPECT_RAISES(ECZVariableRecursionException, Shared->ResetVariables(), BeginsWith(u"Infinite loop"));
  last->SetDefaultValue(u"%V2000%");
  EXPECT_RAISES(EVariableResetException, Shared->ResetVariables(), u"Recursive Variable reference found : V2000");
  // The doubled $ makes the first part plain text, so the one open reference is $(b, and the
  // message must name b and not a.
  last->SetDefaultValue(u"$$(a $(b");
  EXPECT_RAISES(EVariableException, Shared->ResetVariables(), u"Missing end ) after : b");
}

TEST_F(Variables, AChildGetsTheStartEnvironmentUnchanged) {
  const TStringList start{u"VERSION=1.10", u"ZIP=007",      u"EMPTY=",       u"P=$(oops",
                          u"http_proxy=a", u"HTTP_PROXY=b", u"ODD=50% %ZIP%"};
  // The value of P tells the two runs apart. Without it the test starts its own binary again under
  // env, with each entry of the list in single quotes and a filter that picks this test alone; the
  // second run finds P and goes on below.
  if (Os::GetEnvironmentVariable(u"P") != u"$(oops") {
    // Only a new process can start with names that differ in nothing but case.
    const TShellResult again = Shell(ToUtf8(Format(u"env '%s' '%s' --gtest_filter='*.AChildGets*'",
                                                   Join(start.Lines(), u"' '"), BinaryPath(u"Core.Variables.Tests"))));
    EXPECT_THAT(again.Output, testing::HasSubstr("[  PASSED  ] 1 test"));
    return;
  }
  const auto manager = New<TGlobalVariablesNamespaceManager>();
  const auto environment = manager->GetEnvironmentVariableNamespace()->ThreadSafeClone();
  const auto system = manager->GetSystemVariableNamespace()->ThreadSafeClone();
  system->SetParentNamespace(environment);
  Shared->SetParentNamespace(system);
  Shared->AddVariable({.Name = u"Mine", .DefaultValue = u"v%VERSION%", .MakeEnv = true});

  Local->SetVariableValue(u"zip", u"changed");
  // Setting zip changes what %ZIP% finds, but the qualified name still gives 007. The two
  // spellings of the proxy are one variable here, and it gives b, the later of them.
  EXPECT_EQ(Expand(u"%ZIP% %Environment.ZIP% %http_proxy% %DOSCMD%"), u"changed 007 b /bin/sh");
  // Values from outside are text, not references.
  EXPECT_EQ(Expand(u"[%P%] [%ODD%] [%Environment.ODD%]"), u"[$(oops] [50% %ZIP%] [50% %ZIP%]");
  Local->ResetVariables();
  TStringList seen;
  ASSERT_EQ(Os::RunProcess(u"/usr/bin/env", u"", {.Output = &seen}), 0);
  // A child must get the text of the start: 1.10 and not 1.1, 007 and neither 7 nor "changed", and
  // both spellings of the proxy, although the variables merge them.
  EXPECT_THAT(seen.Lines(), testing::IsSupersetOf(start.Lines()));
  EXPECT_THAT(seen.Lines(), testing::Contains(u"Mine=v1.10"));
}

TEST_F(Variables, PasswordsAreMaskedButNeverStoredMasked) {
  Shared->AddVariable({.Name = u"Pwd", .Type = btPassword});
  Shared->AddVariable({.Name = u"M", .DefaultValue = u"%Pwd%", .MakeEnv = true, .IsMacro = true});
  Local->SetVariableValue(u"Pwd", u"secret");
  // M is no password itself, but its text holds one and is masked too. It follows Pwd without a
  // reset because it is a macro.
  EXPECT_EQ(TExpressionExpander::SafeExpandExpression(Project, Local, u"%Pwd% %M% %M.Trim% %Pwd.Trim%"),
            u"***** ***** ***** ****");
  EXPECT_EQ(Os::GetEnvironmentVariable(u"M"), u"secret");

  Local->SetVariableValue(u"Pwd", u"left%right");
  // The lone % fails the expansion, and a message that quoted the value would give the password
  // away, so not even the part after the % may show.
  EXPECT_RAISES(EInvalidExpressionException, Expand(u"%Pwd%"),
                testing::AllOf(HasText(u"*****"), testing::Not(HasText(u"right"))));

  Set(u"Token", u"t0ken");
  const Ref<IVariable> hiding = Local->AddVariable({.Name = u"Pwd", .DefaultValue = u"%Token%"});
  // The plain variable hides the parent's password from a look-up, but that value is still a
  // secret and must stay in the list.
  EXPECT_THAT(Local->GetSecrets(), ElementsAre(u"left%right"));
  hiding->SetVariableType(btPassword);
  hiding->Reset();
  EXPECT_THAT(Local->GetSecrets(), ElementsAre(u"t0ken", u"%Token%", u"left%right"));
}

// While no variable is a password the chain is not searched; a variable that becomes one, or a clone of one, is seen at
// once, and one that stops being one or goes is not.
TEST_F(Variables, SecretsFollowTheVariablesThatArePasswordsNow) {
  const Ref<IVariable> key = Local->AddVariable({.Name = u"Key", .DefaultValue = u"k3y"});
  ASSERT_FALSE(IVariable::PasswordsExist());
  EXPECT_THAT(Local->GetSecrets(), testing::IsEmpty());
  key->SetVariableType(btPassword);
  key->Reset();
  EXPECT_THAT(Local->GetSecrets(), ElementsAre(u"k3y"));

  Ref<IVariable> copy = key->Clone();
  key->SetVariableType(btString);
  // The clone counts as a password although no namespace holds it, while the list of secrets has
  // only what the chain reaches.
  EXPECT_TRUE(IVariable::PasswordsExist());
  EXPECT_THAT(Local->GetSecrets(), testing::IsEmpty());
  Shared->AddVariable(copy);
  EXPECT_THAT(Local->GetSecrets(), ElementsAre(u"k3y"));
  Shared->RemoveVariable(u"Key");
  // The removal leaves this reference, so the count falls only when it is dropped.
  copy = nullptr;
  EXPECT_FALSE(IVariable::PasswordsExist());

  // Macros are counted the same way, so that a change looks for the macros that show it only while there are some.
  const bool hadMacros = IVariable::MacrosExist();
  Local->AddVariable({.Name = u"M", .DefaultValue = u"%Key%", .IsMacro = true})->SetIsMacro(false);
  EXPECT_EQ(IVariable::MacrosExist(), hadMacros);
  Local->GetVariable(u"M")->SetIsMacro(true);
  EXPECT_TRUE(IVariable::MacrosExist());
  // Here the macro goes with its flag still set, so its end has to take it off the count.
  Local->RemoveVariable(u"M");
  EXPECT_EQ(IVariable::MacrosExist(), hadMacros);
}

TEST_F(Variables, APasswordIsStoredUnderTheCipherOfItsRoot) {
  RegisterVariableTypes();
  Project->Algorithm = Crypto::TCryptoAlgorithm::AES256;
  Local->AddVariable({.Name = u"Pwd", .Type = btPassword, .DefaultValue = u"secret"});
  TNVXMLWriter writer;
  writer.WriteRootObject(*Local);
  const String xml = writer.SaveAsXMLString();
  EXPECT_THAT(xml, HasText(Crypto::TCryptoUtils::EncryptString(Project->Algorithm, u"secret")));
  EXPECT_THAT(xml, testing::Not(HasText(u"DefaultValue")));

  TNVXMLReader reader;
  reader.LoadFromXMLString(xml);
  // One copy is read from the text with Project, which holds the cipher, and the other is made
  // directly with none given; both must give back the clear text.
  for (const auto& copy : {reader.ReadRootObject(nullptr, Project), CopyNVXMLObject(*Local, nullptr)}) {
    EXPECT_EQ(copy.As<TVariableNamespace>()->GetVariable(u"Pwd")->GetDefaultValue(), u"secret");
  }
}

TEST_F(Variables, AProxySharesTheValueAndACloneDoesNot) {
  Set(u"A", u"outer");
  const auto clone = Shared->ThreadSafeClone();
  auto included = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  const Ref<IVariable> own = included->AddVariable({.Name = u"A", .IsMacro = true});
  // The variable that is already there becomes the proxy, so a reference taken earlier still leads
  // to the one in use.
  EXPECT_EQ(included->InsertProxyOf(*Shared->GetVariable(u"A"), TVariableScope::vtProject), own);

  included->AppendToVariable(u"A", u"+", Os::TTracedText::Data(u"inner"));
  TVariableAntiRecursion guard;
  // A's own default is empty, so a reset that did not pass over proxies would wipe the shared
  // value.
  included->ResetNonProxyVariables(nullptr, guard);
  EXPECT_EQ(Expand(u"%A%"), u"outer+inner");
  EXPECT_EQ(clone->GetVariableValue(u"A"), Variant(u"outer"));
  included->RemoveProxies();
  EXPECT_EQ(included->GetCount(), 0);

  included = nullptr;
  // The variable outlives its namespace, but as a macro it needs that namespace to expand its
  // text, so reading it must raise and not reach for what is gone.
  EXPECT_RAISES(Exception, own->GetAsString(), u"ExpanderFunc not assigned");
  EXPECT_RAISES(Exception, Shared->SetParentNamespace(Local), HasText(u"own parent"));
}

// A thread keeps its last answers, and a namespace the list of its variables in the order of their names: every
// change of a chain must make them forget, even while the variables that they found live on.
TEST_F(Variables, ALookUpFollowsEveryChangeOfTheChain) {
  const auto found = [&] {
    const Ref<IVariable> variable = Local->ResolveVariable(u"a");
    return variable ? variable->GetAsString() : String(u"none");
  };
  const auto add = [](TVariableNamespace& variables, StringView value, StringView name = u"A") {
    const Ref<IVariable> variable = variables.AddVariable({.Name = String(name), .Type = btString});
    variable->SetAsString(value);
    return variable;
  };
  const auto listed = [](const TVariableNamespace& variables) {
    String names;
    for (const Ref<IVariable>& variable : variables.Variables()) names += variable->GetName() + u" ";
    return names;
  };
  const Ref<IVariable> shared = add(*Shared, u"project");
  EXPECT_EQ(found(), u"project");
  const Ref<IVariable> local = add(*Local, u"local");
  EXPECT_EQ(found(), u"local");
  EXPECT_EQ(Expand(u"%A%"), u"local");
  EXPECT_EQ(listed(*Local), u"A ");
  Local->RemoveVariable(u"A");
  EXPECT_EQ(found(), u"project");
  EXPECT_EQ(listed(*Local), u"");

  auto other = New<TVariableNamespace>(u"Other", TVariableScope::vtProject);
  const Ref<IVariable> own = add(*other, u"other");
  // A namespace outside the chain must not change an answer, although it has a variable of the
  // same name.
  EXPECT_EQ(found(), u"project");
  Local->SetParentNamespace(other);
  EXPECT_EQ(found(), u"other");
  const Ref<IVariable> before = add(*other, u"first", u"a0");
  EXPECT_EQ(listed(*other), u"A a0 ");
  other->InsertProxyOf(*shared, TVariableScope::vtProject);
  const Ref<IVariable> proxy = other->GetVariable(u"A");
  EXPECT_EQ(found(), u"project");
  EXPECT_EQ(listed(*other), u"A a0 ");
  EXPECT_EQ(other->Variables().front(), proxy);
  other->RemoveProxies();
  // Local's parent is now the other namespace, so Shared's variable is out of reach once the proxy
  // goes.
  EXPECT_EQ(found(), u"none");
  EXPECT_EQ(listed(*other), u"a0 ");
  other->RemoveVariable(u"a0");
  const Ref<IVariable> last = add(*other, u"other");
  EXPECT_EQ(found(), u"other");
  other = nullptr;  // the chain ends with the parent that went
  EXPECT_EQ(found(), u"none");

  Local->SetParentNamespace(Shared);
  EXPECT_EQ(found(), u"project");
  // The semaphores put the clearing between the two look-ups, so the second has to drop an answer
  // that its own thread keeps after a change made by another. They are declared before the thread,
  // which joins when it is destroyed, and so outlive it.
  std::binary_semaphore looked(0), changed(0);
  std::jthread reader([&] {
    EXPECT_EQ(found(), u"project");
    looked.release();
    changed.acquire();
    EXPECT_EQ(found(), u"none");
  });
  looked.acquire();
  Shared->Clear();
  changed.release();
}

TEST_F(Variables, ThreadsSetReadAndExpandAtOnce) {
  Set(u"A", u"");
  Shared->AddVariable({.Name = u"M", .DefaultValue = u"<%A%>", .MakeEnv = true, .IsMacro = true});
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < 200; ++n) {
        Local->AppendToVariable(u"A", u"", Os::TTracedText::Data(u"x"));
        // This thread has just added an x and nothing takes one away, so the text can never be
        // empty here, whatever the others do.
        EXPECT_THAT(Shared->GetVariableValue(u"M").AsString(), BeginsWith(u"<x"));
        EXPECT_THAT(Expand(u"%M%"), BeginsWith(u"<x"));
      }
    });
  }
  // Destroying the threads joins them. Then 4 threads with 200 appends each must have left 800
  // characters; an append lost between reading and writing would leave fewer.
  threads.clear();
  EXPECT_EQ(Expand(u"%A.Length%"), u"800");
}

}  // namespace
}  // namespace Norvik::Core
