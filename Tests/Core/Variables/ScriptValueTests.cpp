#include "Core/Variables/ScriptValues.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Convert.h"
#include "Support/VariableChain.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TVariableType;

/// The references that each level of the lead of `text` starts with, its own first.
std::vector<String> Leads(const Os::TTracedText& text) {
  std::vector<String> leads;
  Os::FindLead(text, [&](const Os::TLeadLevel& level) {
    leads.push_back(level.Written);
    return false;
  });
  return leads;
}

class ScriptValues : public TVariableChainTest {
 protected:
  ScriptValues() {
    Os::SetEnvironmentVariable(u"CZ_SCRIPT_ENV", u"");
    for (const TVariableDefinition& definition : std::initializer_list<TVariableDefinition>{
             {.Name = u"Out", .Type = btString},
             {.Name = u"D", .Type = btString, .DefaultValue = u"%Out%/etc"},
             {.Name = u"E", .Type = btString, .DefaultValue = u"%Out%/etc/ssl"},
             {.Name = u"Slash", .Type = btString, .DefaultValue = u"%Out%/"},
             {.Name = u"Word", .Type = btString, .DefaultValue = u"%Out%q"},
             {.Name = u"Plain", .Type = btString, .DefaultValue = u"xyz"},
             // What a reference gives of them, and not their stored text, is what a script sees.
             {.Name = u"Macro", .Type = btString, .DefaultValue = u"%Out%/usr/share/doc", .IsMacro = true},
             {.Name = u"CZ_SCRIPT_ENV", .Type = btString, .DefaultValue = u"%Out%/var/lib", .MakeEnv = true},
             {.Name = u"Formatted", .Type = btString, .FormatString = u"%s/x", .DefaultValue = u"%Out%/srv"},
             // Led by a literal, with the same or a longer text than D's and E's, before and after them by name.
             {.Name = u"Nothing", .Type = btString},
             {.Name = u"A0", .Type = btString, .DefaultValue = u"/etc%Nothing%"},
             {.Name = u"Z0", .Type = btString, .DefaultValue = u"/etc/ssl/certs%Nothing%"},
             {.Name = u"Root", .Type = btString, .DefaultValue = u"/opt"},
             {.Name = u"Opt", .Type = btString, .DefaultValue = u"%Root%/app"},
             {.Name = u"Written", .Type = btString, .DefaultValue = u"/opt/app/bin%Nothing%"},
         }) {
      Shared->AddVariable(definition);
    }
    Shared->ResetVariables();
  }
  ~ScriptValues() override { Os::RemoveEnvironmentVariable(u"CZ_SCRIPT_ENV"); }

  Os::TTracedText Expanded(StringView text) {
    return TExpressionExpander::ExpandTraced(Project, Local, text, TExpandErrors::Raise);
  }
  /// What a script's text is taken as having been written.
  String Found(StringView text) { return Os::WrittenForm(FindScriptValue(*Local, String(text))); }
};

TEST_F(ScriptValues, AScriptsTextIsLedByTheValuesWithARecordThatItHolds) {
  const struct {
    StringView Text, Written;
  } cases[] = {
      {u"/etc/ssl/x", u"%E%/x"},               // the longest value first
      {u"/etc/hosts:/etc", u"%D%/hosts:%D%"},  // each place
      {u"xyz/usr", u"xyz/usr"},                // a value without a record is data
      {u"/usr", u"/usr"},                      // "/" stands in every path, so it is not looked for
      {u"", u""},                              // nor is the empty value
      {u"qb", u"%Word%b"},                     // a relative word is found, and judged where a path is made
      {u"/usr/share/doc/x", u"%Macro%/x"},     // a macro's value
      {u"/var/lib/x", u"%CZ_SCRIPT_ENV%/x"},   // the environment's, which MakeEnv mirrors
      {u"/srv/x", u"%Formatted%"},             // a formatted value as it reads
      {u"/etc/ssl/certs", u"%E%/certs"},       // a longer literal does not hide a value that leads nowhere
      {u"/opt/app/bin/x", u"%Written%/x"},     // but takes the place from one that leads somewhere
      {u"/etc/%Name%/x", u"%D%/%Name%/x"},     // a text that holds a reference keeps what is found in it
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(Found(text), written) << ToUtf8(text);

  Local->AddVariable({.Name = u"V", .Type = btString});
  SetVariableFromScript(*Local, u"V", u"/etc/ssl");
  TVariableAntiRecursion guard;
  EXPECT_EQ(Os::WrittenForm(Local->ResolveVariable(u"V")->Read(guard).Traced()), u"%E%");
  SetVariableFromScript(*Local, u"V", 7);
  EXPECT_EQ(Local->GetVariableValue(u"V").AsString(), u"7");

  // Where the value is expanded again, its literal text keeps the record that was found in it.
  Shared->AddVariable({.Name = u"Name", .Type = btString, .DefaultValue = u"hosts"})->Reset();
  SetVariableFromScript(*Local, u"V", u"/etc/%Name%");
  const Os::TTracedText used = Expanded(u"%V%");
  EXPECT_EQ(used.Text(), u"/etc/hosts");
  EXPECT_EQ(Leads(used), (std::vector<String>{u"%V%", u"%D%", u"%Out%"}));
}

TEST_F(ScriptValues, WhichRecordTakesAPlaceDoesNotHangOnTheOrderOfTheVariables) {
  // The same text as D's, from a literal, whether the chain lists it before D or after.
  for (const StringView name : {u"A1", u"Z1"}) {
    Local->AddVariable({.Name = name, .Type = btString, .DefaultValue = u"/etc%Nothing%"})->Reset();
    EXPECT_EQ(Found(u"/etc/x"), u"%D%/x") << ToUtf8(name);
    Local->RemoveVariable(name);
  }
  // A word that leads nowhere ("%Out%q") keeps its place from a longer one that a literal leads, as a path does.
  for (const StringView name : {u"A2", u"Z2"}) {
    Local->AddVariable({.Name = name, .Type = btString, .DefaultValue = u"qz%Nothing%"})->Reset();
    EXPECT_EQ(Found(u"qz/x"), u"%Word%z/x") << ToUtf8(name);
    Local->RemoveVariable(name);
  }
}

TEST_F(ScriptValues, AVariableThatANearerOneHidesIsNotFound) {
  Local->AddVariable({.Name = u"E", .Type = btString, .DefaultValue = u"%Out%/opt/x"})->Reset();
  EXPECT_EQ(Found(u"/opt/x/y"), u"%E%/y");
  EXPECT_EQ(Found(u"/etc/ssl/y"), u"%D%/ssl/y");
}

TEST_F(ScriptValues, WhatARunsExpansionsGaveIsFoundUntilTheRunEnds) {
  const Os::TTracedText expanded = Expanded(u"%Out%/home/x");
  NoteScriptExpansion(expanded);  // outside a run it is forgotten
  EXPECT_EQ(Found(u"/home/x/y"), u"/home/x/y");
  {
    const TScriptRun run;
    NoteScriptExpansion(expanded);
    // However many expansions follow it.
    for (int i = 0; i < 300; ++i) NoteScriptExpansion(Expanded(u"%Out%/tmp/" + IntToStr(i)));
    EXPECT_EQ(Found(u"/home/x/y"), u"%Out%/home/x/y");
    EXPECT_EQ(Found(u"/tmp/7"), u"%Out%/tmp/7");
    {
      const TScriptRun inner;
      EXPECT_EQ(Found(u"/home/x/y"), u"/home/x/y");
    }
    EXPECT_EQ(Found(u"/home/x/y"), u"%Out%/home/x/y");

    // A set finds them also in a chain where no value has a record, as most of a script's sets are.
    const auto alone = New<TVariableNamespace>(u"Alone", TVariableScope::vtProject);
    alone->AddVariable({.Name = u"V", .Type = btString, .DefaultValue = u"plain"})->Reset();
    TVariableAntiRecursion guard;
    SetVariableFromScript(*alone, u"V", u"/home/x/y");
    EXPECT_EQ(Os::WrittenForm(alone->ResolveVariable(u"V")->Read(guard).Traced()), u"%Out%/home/x/y");
    SetVariableFromScript(*alone, u"V", u"/srv/y");
    EXPECT_EQ(Os::WrittenForm(alone->ResolveVariable(u"V")->Read(guard).Traced()), u"/srv/y");
  }
  EXPECT_EQ(Found(u"/home/x/y"), u"/home/x/y");
}

TEST_F(ScriptValues, AValueThatChangesIsFoundAsItIsNow) {
  EXPECT_EQ(Found(u"/etc/x"), u"%D%/x");
  Shared->SetVariableValue(u"D", u"/data", Expanded(u"%Out%/data").Trace());
  EXPECT_EQ(Found(u"/data/x"), u"%D%/x");
  EXPECT_EQ(Found(u"/etc/x"), u"%A0%/x");  // the old value is no longer D's
  // One that held plain text when the values were gathered, and has a record since.
  Shared->SetVariableValue(u"Plain", u"/plain", Expanded(u"%Out%/plain").Trace());
  EXPECT_EQ(Found(u"/plain/x"), u"%Plain%/x");
  Shared->ResolveVariable(u"Out")->SetAsString(u"/srv");
  EXPECT_EQ(Found(u"/srv/usr/share/doc"), u"%Macro%");  // a macro is read again after any change
  Local->AddVariable({.Name = u"New", .Type = btString, .DefaultValue = u"%Out%/new"})->Reset();
  EXPECT_EQ(Found(u"/srv/new"), u"%New%");
}

}  // namespace
}  // namespace Norvik::Core
