// What a script's values are found as, among the variables in scope: each line "Name=Text" sets a project variable to
// what the text expands to, with its record, as Set Variable does; each line "@Text" is what a custom iterator gives
// for an item, found by value and set to the variable "Item" with what was found, as the iterator sets its variable for
// each item; the last line is a value that a script sets within a run, found by value, judged as a path that receives
// files, and cut into items that are judged as a step hands them on.

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/ScriptValues.h"
#include "Fuzz.h"
#include "Platform/Files/DeletionGuard.h"

using namespace Norvik;
using namespace Norvik::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> lines = SplitAt(Fuzz::TextOf(data, size), u'\n');
  if (lines.empty()) return 0;
  const Ref<TVariableNamespace> variables = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  variables->AddVariable({.Name = u"Item", .Type = TVariableType::btString});
  for (size_t index = 0; index + 1 < lines.size(); ++index) {
    const String& line = lines[index];
    if (line.starts_with(u'@')) {
      const Os::TTracedText item = FindScriptValue(*variables, line.substr(1));
      variables->SetVariableValue(u"Item", item.Text(), item.Trace());
      continue;
    }
    const size_t equals = line.find(u'=');
    if (equals == String::npos || equals == 0) continue;
    const String name = line.substr(0, equals);
    Fuzz::Parse([&] {
      if (!variables->IsVariableDefined(name)) variables->AddVariable({.Name = name, .Type = TVariableType::btString});
      const Os::TTracedText value =
          TExpressionExpander::ExpandTraced(nullptr, variables.Get(), StringView(line).substr(equals + 1));
      variables->SetVariableValue(name, value.Text(), value.Trace());
    });
  }
  const TScriptRun run;
  const Os::TTracedText value = FindScriptValue(*variables, lines.back());
  Fuzz::Parse([&] {
    Os::GuardDestination(TExpressionExpander::WrittenPath(Os::WrittenForm(value), value), Os::TGuardedOperation::Write);
  });
  for (const Os::TTracedText& item : value.Split(u";"))
    Fuzz::Parse([&] { Os::GuardItem(TExpressionExpander::WrittenPath(Os::WrittenForm(item), item)); });
  return 0;
}
