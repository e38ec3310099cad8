#include "Core/Variables/ScriptValues.h"
#include "Support/VariableChain.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TVariableType;

class ScriptValues : public TVariableChainTest {
 protected:
  ScriptValues() {
    for (const auto& [name, value] : {std::pair(u"Out", u""),
                                      {u"D", u"%Out%/etc"},
                                      {u"E", u"%Out%/etc/ssl"},
                                      {u"Slash", u"%Out%/"},
                                      {u"Word", u"%Out%a"},
                                      {u"Plain", u"xyz"}}) {
      Shared->AddVariable({.Name = name, .Type = btString, .DefaultValue = value});
    }
    Shared->ResetVariables();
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
      {u"ab", u"%Word%b"},                     // a relative word is found, and judged where a path is made
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(Found(text), written) << ToUtf8(text);

  Local->AddVariable({.Name = u"V", .Type = btString});
  SetVariableFromScript(*Local, u"V", u"/etc/ssl");
  TVariableAntiRecursion guard;
  EXPECT_EQ(Os::WrittenForm(Local->ResolveVariable(u"V")->Read(guard).Traced()), u"%E%");
  SetVariableFromScript(*Local, u"V", 7);
  EXPECT_EQ(Local->GetVariableValue(u"V").AsString(), u"7");
}

TEST_F(ScriptValues, WhatARunsExpansionsGaveIsFoundUntilTheRunEnds) {
  TVariableAntiRecursion guard;
  Shared->AddVariable({.Name = u"Opt", .Type = btString, .DefaultValue = u"%Out%/opt/x", .IsMacro = true});
  const Os::TTracedText expanded = Shared->ResolveVariable(u"Opt")->Read(guard).Traced();
  NoteScriptExpansion(expanded);  // outside a run it is forgotten
  EXPECT_EQ(Found(u"/opt/x/y"), u"/opt/x/y");
  {
    const TScriptRun run;
    NoteScriptExpansion(expanded);
    EXPECT_EQ(Found(u"/opt/x/y"), u"%Out%/opt/x/y");
    {
      const TScriptRun inner;
      EXPECT_EQ(Found(u"/opt/x/y"), u"/opt/x/y");
    }
    EXPECT_EQ(Found(u"/opt/x/y"), u"%Out%/opt/x/y");
  }
  EXPECT_EQ(Found(u"/opt/x/y"), u"/opt/x/y");
}

}  // namespace
}  // namespace Norvik::Core
