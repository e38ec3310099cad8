// The expression language: each line before the last "Name=Value" makes a project variable of that text, and the last
// line is expanded with them, so that values may refer to each other.

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"
#include "Core/Variables/VariableNamespace.h"
#include "Fuzz.h"

using namespace Norvik;
using namespace Norvik::Core;

namespace {

/// A project of variables alone.
class TBareProject final : public TWeakReferencedObject, public IExpressionProject {
 public:
  String GetName() const override { return u"/builds/App.czp8"; }
  Crypto::TCryptoAlgorithm GetCryptoAlgorithm() const override { return Crypto::TCryptoAlgorithm::Blowfish; }
  Ref<IExpressionPropertySet> FindPropertySet(StringView) override { return nullptr; }
  Ref<IExpressionFileSet> FindFileSet(StringView) override { return nullptr; }
  std::vector<String> GetObjectNames() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<String> lines = SplitAt(Fuzz::TextOf(data, size), u'\n');
  if (lines.empty()) return 0;
  const Ref<TBareProject> project = New<TBareProject>();
  const Ref<TVariableNamespace> shared = New<TVariableNamespace>(u"Project", TVariableScope::vtProject);
  const Ref<TVariableNamespace> local = New<TVariableNamespace>(u"Local", TVariableScope::vtLocal, shared);
  shared->SetProject(project.Get());
  for (size_t index = 0; index + 1 < lines.size() && index < 64; ++index) {
    const size_t equals = lines[index].find(u'=');
    if (equals == String::npos || equals == 0) continue;
    Fuzz::Parse([&] {
      shared->AddVariable({.Name = lines[index].substr(0, equals), .Type = TVariableType::btString})
          ->SetAsString(lines[index].substr(equals + 1));
    });
  }
  Fuzz::Parse([&] { TExpressionExpander::TryExpand(project.Get(), local.Get(), lines.back()); });
  return 0;
}
