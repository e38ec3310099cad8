/*
 * Checks how classes of XML objects are registered and how the objects of the edited project are
 * listed by type. The listing asks the process-wide design services for the objects, so a test
 * that sets those has to clear them at its end.
 */
#include "Core/IoC/IoC.h"
#include "Core/ProjectObjects/DesignService.h"
#include "Core/ProjectObjects/XmlObject.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

class TConfigObject final : public TCZXMLObject {
  CZ_CLASS(TConfigObject, TCZXMLObject)
};

void TConfigObject::Describe(TClassBuilder<TConfigObject>& self) { self.With(TXMLObjectType{u"Config"}); }

struct TEditedProject : TWeakReferencedObject, IProjectObjectDesignService {
  // The order counts: the test below names the second object, which is the Config one.
  std::vector<Ref<IProjectObject>> Objects{New<TCZXMLObject>(), New<TConfigObject>()};
  std::vector<Ref<IProjectObject>> GetObjectList(StringView category) override {
    EXPECT_EQ(category, u"XMLObject");
    return Objects;
  }
};

TEST(XmlObject, EachTypeIsRegisteredOnce) {
  const auto registry = TCoreIoC::Resolve<ICZXMLObjectTypeRegistry>();
  registry->RegisterClass(TConfigObject::Class());
  registry->RegisterClass(TConfigObject::Class());
  // The base class is there without being registered by the test, and the second registration of
  // the Config class adds nothing.
  EXPECT_THAT(registry->GetClassList(), testing::ElementsAre(&TCZXMLObject::Class(), &TConfigObject::Class()));
  EXPECT_EQ(registry->GetClass(u"basexmlobject"), TSerializationRegistry::FindClass(u"xmlobject").ClassType);
}

TEST(XmlObject, TheEditedProjectsObjectsAreListedByType) {
  const auto services = New<TCZXMLObjectDesignServices>();
  // No project is being edited yet, which gives an empty list and no error.
  EXPECT_TRUE(services->GetXMLObjectList({}).Items.empty());

  const auto project = New<TEditedProject>();
  project->Objects[1]->SetName(u"Settings");
  SetCZProjectObjectDesignServices(project);
  EXPECT_EQ(services->GetXMLObjectList({}).Items.size(), 2u);
  // BaseXMLObjects, with its extra s, is not a type name and must not match the base object, so
  // CONFIG alone selects one of the two.
  const TCZXMLObjectList configs = services->GetXMLObjectList(u"BaseXMLObjects,CONFIG");
  EXPECT_EQ(configs.Items.size(), 1u);
  EXPECT_TRUE(configs.FindXMLObjectByName(u"settings"));
  SetCZProjectObjectDesignServices(nullptr);
}

}  // namespace
}  // namespace Norvik::Core
