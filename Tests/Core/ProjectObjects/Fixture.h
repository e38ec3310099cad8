/*
 * Gives tests of project objects a started action and a round trip through a project file. The
 * round trip hangs a holder action, with the object as its child, under the root action of a new
 * project, writes that project, reads it back and takes the object from the holder found there.
 * The holder's class has to be registered before a file is read, which the suite set-up does after
 * the core is initialised.
 */
#pragma once

#include "Core/Actions/ActionRunner.h"
#include "Core/Init.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Support/ActionDriver.h"
#include "Support/Dispatch.h"
#include "Support/OwnPath.h"

namespace Norvik::Testing {

/// Stores one object as its child, as the actions that define project objects do.
class THolderAction final : public Core::TCZAction {
  CZ_CLASS(THolderAction, Core::TCZAction)
 public:
  Ref<Core::ISerializable> Held;

  void GetChildren(const Core::TSerializeChildProc& visit) override { visit(*Held); }
  void AddChildObject(const Ref<Core::ISerializable>& child) override { Held = child; }
};

inline void THolderAction::Describe(Core::TClassBuilder<THolderAction>& self) { self.StoredAs(u"test.holder"); }

/// Has an action that is running.
class TProjectObjectTest : public TActionTest {
 protected:
  static void SetUpTestSuite() {
    Core::InitCore();
    Core::TSerializationRegistry::RegisterClass<THolderAction>();
  }
  void SetUp() override { Core::TActionRunner::StartAction(Action, *Context, Run); }
  void TearDown() override { Core::TActionRunner::EndAction(Action, true); }

  /// The object as it comes back from a project file of that name.
  template <class T>
  static Ref<T> SaveAndLoad(const Ref<T>& object, StringView fileName) {
    const auto rootOf = [](auto project) { return project->GetActionLists()->GetStartActionList()->GetRootAction(); };
    const auto project = New<Core::TCZProject>();
    const auto holder = New<THolderAction>();
    holder->Held = object;
    holder->SetParent(rootOf(project));
    Core::TProjectWriterFactory::CreateWriter(fileName)->WriteToFile(*project, OwnPath(TestPath(fileName)));
    const auto loaded = Core::TProjectReaderFactory::CreateReader(fileName)->LoadFromFile(TestPath(fileName));
    // The reference form of dynamic_cast throws when the first child has another class, so a
    // holder lost on the way fails the test at once.
    return dynamic_cast<THolderAction&>(*rootOf(loaded)->ChildActions().at(0)).Held.template As<T>();
  }

  Core::ICZAction& Action{Add()};
  Core::TActionRunState Run;
};

}  // namespace Norvik::Testing
