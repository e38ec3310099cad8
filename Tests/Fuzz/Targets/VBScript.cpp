// VBScript: compile the text as statements and as an expression. Nothing runs, since a script may loop for ever.

#include "Fuzz.h"
#include "Platform/VBScript/Parser.h"

using namespace Norvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text = Fuzz::TextOf(data, size);
  for (const auto kind : {VBScript::TSourceKind::Statements, VBScript::TSourceKind::Expression}) {
    Fuzz::Parse([&] { VBScript::Compile(text, kind); });
  }
  return 0;
}
