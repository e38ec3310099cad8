#pragma once

#include "Core/Options/OptionsService.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Kernel/Environment.h"
#include "PlugIns/JavaPackage/Options/JDKDiscovery.h"
#include "Support/PlugInTest.h"
#include "Support/StandIn.h"

namespace Norvik::JavaPackage {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The real JDK that Debian's default-jdk-headless installs.
inline constexpr StringView RealJDK = u"/usr/lib/jvm/default-java";

/// Relative paths start from the test's folder. The package looks for JDKs as it loads, so `Prepare` stores the JDKs
/// and sets the environment first.
class TJavaTest : public TPlugInTest {
 protected:
  TJavaTest() : TPlugInTest(u"CZJava.bpl") { Os::RemoveEnvironmentVariable(u"JAVA_HOME"); }

  void SetUp() override {
    Prepare();
    TPlugInTest::SetUp();
    // The package looks once, as it loads; each test looks again, as though it were the first to load it.
    DiscoverJDKs();
    OptionsList()->LoadOptions();
  }
  virtual void Prepare() {}

  /// Lines of the machine's options section "JDK".
  static void StoreJDKs(std::string_view lines) {
    WriteTestFile(Os::GetProductIniFileName(), "[JDK]\n" + std::string(lines));
    TCZOptionsStore::ForgetFiles();
  }

  /// With "\n" for line breaks.
  static std::string MachineOptions() {
    std::string text = ReadTestFile(Os::GetProductIniFileName());
    std::erase(text, '\r');
    return text;
  }

  /// A new object of a stored class, as a designer makes it.
  static Ref<TSerializableObject> NewObject(StringView storedName) {
    const TClassInfo* type = TSerializationRegistry::FindClass(storedName).ClassType;
    EXPECT_TRUE(type) << ToUtf8(storedName);
    return type->CreateInstance().As<TSerializableObject>();
  }

  static Variant Get(TPersistent& object, StringView property) {
    return object.ClassType().FindProperty(property)->GetValue(object);
  }
  static void Set(TPersistent& object, StringView property, const Variant& value) {
    object.ClassType().FindProperty(property)->SetValue(object, value);
  }
  /// The compiler settings of a Java compiler action; null for none.
  static TSerializableObject* SettingsOf(TSerializableObject& action) {
    TSerializableObject* settings = nullptr;
    action.GetChildren([&](ISerializable& child) {
      if (child.ClassType().ClassName().find(u"CompilerSettings") != String::npos) settings = &child;
    });
    return settings;
  }
};

}  // namespace Norvik::JavaPackage
