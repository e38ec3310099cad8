/*
 * Checks a project proxy that adds its own project objects to those of a root project. Lookups go
 * to the proxy's objects first and then to the root's, and a lock taken through the proxy holds
 * for users of the root as well.
 */
#include <future>

#include "Core/Project/ProjectDesignService.h"
#include "Core/Project/ProjectProxy.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/Fixture.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;

class ProjectProxy : public TProjectObjectTest {
 protected:
  static Ref<ICZFileSet> Register(ICZProject& project, StringView name) {
    const auto set = New<TCZFileSetObject>();
    set->SetName(name);
    project.GetProjectObjectService()->RegisterObject(*set);
    return set;
  }

  // Stands before Service and B, whose initialisers use it.
  const Ref<TProjectProxy> Proxy{New<TProjectProxy>(Project)};
  const Ref<IProjectObjectService> Service{Proxy->GetProjectObjectService()};
  const Ref<ICZFileSet> A{Register(*Project, u"A")};
  const Ref<ICZFileSet> B{Register(*Proxy, u"B")};
};

TEST_F(ProjectProxy, OwnObjectsComeFirstAndHideThoseOfTheRoot) {
  EXPECT_EQ(Proxy->GetVariables(), Project->GetVariables());
  EXPECT_THAT(Proxy->GetFileSetList(), ElementsAre(B, A));
  // The proxy's own service knows just B; the list above is the one that joins both levels.
  EXPECT_THAT(Proxy->GetFileSetService().As<TCZFileSetServiceImpl>()->GetFileSetList(), ElementsAre(B));
  EXPECT_EQ(Proxy->GetFileSetByIndex(Proxy->GetFileSetIndex(u"a")), A);
  EXPECT_FALSE(Proxy->GetFileSetByIndex(-1));
  EXPECT_EQ(Service->GetRegisteredObject(u"a", FileSetCategory).As<ICZFileSet>(), A);
  // A exists in the root alone, which does not count as a duplicate here, so the proxy may
  // register an object that hides it.
  EXPECT_FALSE(Service->IsDuplicateObject(u"A", FileSetCategory));

  const Ref<ICZFileSet> hiding = Register(*Proxy, u"a");
  EXPECT_THAT(Proxy->GetFileSetList(), ElementsAre(B, hiding));
  SetCZProjectObjectDesignServices(New<TCZProjectObjectDesignServiceImpl>(Project));
  EXPECT_THAT(TCoreFileSets::DesignService()->GetFileSetList(), ElementsAre(A));
  // The design services are shared by the whole process, so they must not keep this test's
  // project.
  SetCZProjectObjectDesignServices(nullptr);
}

TEST_F(ProjectProxy, ARootObjectIsLockedAndReleasedThroughIt) {
  const Ref<IDispatch> script = Service.As<IDispatch>();
  const Variant held = script->Call(u"aquireprojectobject", {u"A", FileSetCategory});
  // Asks the root project directly, so it waits only if the proxy has locked the root's own
  // object. A deferred launch would not start the wait at all.
  auto other = std::async(std::launch::async, [&] {
    const TAcquired<ICZFileSet> set(Project->GetProjectObjectService(), u"A", FileSetCategory);
    return set->GetBaseDirectory();
  });
  EXPECT_EQ(other.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  // Written before the release, so the waiting thread has to see it once it gets the object.
  A->SetBaseDirectory(u"finished");
  script->Call(u"ReleaseObject", {held});
  EXPECT_EQ(other.get(), u"finished");
}

}  // namespace
}  // namespace Norvik::Core
