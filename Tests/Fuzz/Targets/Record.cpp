// What a value was written with, as the steps of a build keep it: each line before the last, "Name=Text", sets a
// project variable to what the text expands to, with its record, as Set Variable does, so that a value may be written
// from the one before it; the last line is expanded so, judged as a path that receives files, and cut into lines that
// are judged as the items that a step hands on. A line "=Text" before it is judged so at its place, as a step of a
// loop judges the path that it uses each turn.

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Fuzz.h"
#include "Platform/Files/DeletionGuard.h"

using namespace Norvik;
using namespace Norvik::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> lines = SplitAt(Fuzz::TextOf(data, size), u'\n');
  if (lines.empty()) return 0;
  const Ref<TVariableNamespace> variables = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  const auto judge = [&](StringView written) {
    Fuzz::Parse([&] {
      Os::TTracedText path = TExpressionExpander::ExpandTraced(nullptr, variables.Get(), written);
      std::vector<Os::TTracedText> items = path.Split(u";");
      Fuzz::Parse([&] {
        Os::GuardDestination(TExpressionExpander::WrittenPath(written, std::move(path)), Os::TGuardedOperation::Write);
      });
      for (Os::TTracedText& item : items) {
        Fuzz::Parse([&] {
          const String writtenItem = Os::WrittenForm(item);
          Os::GuardItem(TExpressionExpander::WrittenPath(writtenItem, std::move(item)));
        });
      }
    });
  };
  for (size_t index = 0; index + 1 < lines.size(); ++index) {
    const size_t equals = lines[index].find(u'=');
    if (equals == 0) judge(StringView(lines[index]).substr(1));
    if (equals == String::npos || equals == 0) continue;
    const String name = lines[index].substr(0, equals);
    Fuzz::Parse([&] {
      if (!variables->IsVariableDefined(name)) variables->AddVariable({.Name = name, .Type = TVariableType::btString});
      const Os::TTracedText value =
          TExpressionExpander::ExpandTraced(nullptr, variables.Get(), StringView(lines[index]).substr(equals + 1));
      variables->SetVariableValue(name, value.Text(), value.Trace());
    });
  }
  judge(lines.back());
  return 0;
}
