/*
 * Gives tests of expression expansion a small chain of variable namespaces without a real project.
 * The fixture ties a fake project to the "Project" namespace and makes that the parent of "Local";
 * Set fills the former, while the expansions start from the latter, so a value has to be found
 * through the chain.
 */
#pragma once

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Support/Test.h"

namespace Norvik::Testing {

/// A project that is only a name, a cipher and some objects.
class TFakeProject final : public Core::TSerializableObject, public Core::IExpressionProject {
 public:
  Crypto::TCryptoAlgorithm Algorithm{Crypto::TCryptoAlgorithm::Blowfish};
  TTextMap<Ref<Core::IExpressionPropertySet>> PropertySets;
  TTextMap<Ref<Core::IExpressionFileSet>> FileSets;

  String GetName() const override { return u"/builds/App.czp8"; }
  Crypto::TCryptoAlgorithm GetCryptoAlgorithm() const override { return Algorithm; }
  Ref<Core::IExpressionPropertySet> FindPropertySet(StringView name) override { return PropertySets[String(name)]; }
  Ref<Core::IExpressionFileSet> FindFileSet(StringView name) override { return FileSets[String(name)]; }
  std::vector<String> GetObjectNames() override { return {}; }
};

/// The namespaces "Local" and "Project" of a fake project.
class TVariableChainTest : public testing::Test {
 protected:
  // Runs after the members below are built, so both pointers are set by now.
  TVariableChainTest() { Shared->SetProject(Project); }

  /// A string variable of the project, with its value set directly.
  void Set(StringView name, StringView value) {
    Shared->AddVariable({.Name = name, .Type = Core::TVariableType::btString})->SetAsString(value);
  }
  String Expand(StringView text, Core::TExpandErrors errors = Core::TExpandErrors::Raise) {
    return Core::TExpressionExpander::ExpandExpression(Project, Local, text, errors);
  }
  void ExpectExpansions(std::initializer_list<std::pair<StringView, StringView>> cases) {
    for (const auto& [text, expected] : cases) {
      const Core::TExpansion result = Core::TExpressionExpander::TryExpand(Project, Local, text);
      // Text and error are joined, so one expected string serves for a success and for a failure;
      // a case that yields both must expect the text followed by the error.
      EXPECT_EQ(ToUtf8(result.Text + result.Error), ToUtf8(expected)) << ToUtf8(text);
    }
  }

  const Ref<TFakeProject> Project{New<TFakeProject>()};
  // Must stay declared before Local, whose initializer passes it on as the parent.
  const Ref<Core::TVariableNamespace> Shared =
      New<Core::TVariableNamespace>(u"Project", Core::TVariableScope::vtProject);
  const Ref<Core::TVariableNamespace> Local =
      New<Core::TVariableNamespace>(u"Local", Core::TVariableScope::vtLocal, Shared);
};

}  // namespace Norvik::Testing
