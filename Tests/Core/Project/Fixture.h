#pragma once

#include "Core/Project/Formats/ProjectFile.h"
#include "Support/Test.h"

namespace Norvik::Core::ProjectTesting {

using namespace Testing;

/// An action with a property of each kind that the formats tell apart, and custom ones.
class TSampleAction final : public TCZAction, public ICustomPropertyObject {
  CZ_CLASS(TSampleAction, TCZAction)
 public:
  String Text;
  String Secret;
  /// Older files held it in clear.
  String Token;
  String Code;
  TStringList Lines;
  bool Flag{true};
  double Ratio{0};
  TTargetParamType Kind{TTargetParamType::paString};
  String Extra;
  TCZActionType Type{TCZActionType::atStandardAction};

  TCZActionType GetActionType() const override { return Type; }
  bool HasProperty(StringView name) const override { return SameText(name, u"Extra"); }
  void UpdateProperty(StringView, StringView value) override { Extra = value; }
  void WriteProperties(ICustomPropertyWriter& writer) override {
    writer.WriteProperty(u"Extra", TCustomPropType::ptString, Extra);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
};

/// Registers the model's classes and those of the tests.
class TProjectTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void TearDown() override;

  /// Appends an action of a registered class.
  static Ref<ICZAction> AddAction(ICZAction& parent, StringView className);
  static Ref<TSampleAction> AddSample(ICZAction& parent, StringView text = {});
  /// The root action of "Default", and its first child.
  static ICZAction& RootOf(const ICZProject& project);
  static TSampleAction& FirstSampleOf(const ICZProject& project);
  static std::vector<String> TargetNames(const ICZProject& project);

  static void Save(ICZProject& project, StringView name);
  static Ref<ICZProject> Load(StringView name);
  /// Writes the file first.
  static Ref<ICZProject> Load(StringView name, TBytesView bytes);
  static void RaiseForUnknownClasses();

  const Ref<ICZProject> Project{New<TCZProject>()};
};

}  // namespace Norvik::Core::ProjectTesting
