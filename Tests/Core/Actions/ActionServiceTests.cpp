/*
 * Registers action types with the service and checks how they are grouped, looked up, removed and
 * given icons, and what a notifier hears of it. Most tests share a fixture that starts each of
 * them with an empty service. Custom types are told apart by their id, from which the helper
 * derives the package and the stored name.
 */
#include "Core/Actions/ActionService.h"
#include "Platform/Os/SystemInfo.h"
#include "Support/ActionDriver.h"

namespace Norvik::Testing {
namespace {

using namespace Core;

class ActionTypes : public testing::Test {
 protected:
  // Two types may share name and category, so the package made from the id, such as "package 2",
  // shows which one a lookup found.
  void RegisterCustom(StringView id, StringView name, StringView category, int iconSize = 16) {
    Service->RegisterCustomAction({.Name = String(name),
                                   .Category = String(category),
                                   .Package = u"package " + id,
                                   .ActionClass = &TFunctionAction::Class(),
                                   .Bitmap = {"bytes", iconSize, iconSize},
                                   .CustomActionID = String(id),
                                   .SerializeAs = u"custom." + id});
  }

  const Ref<TCoreActionService> Service{New<TCoreActionService>()};
};

TEST_F(ActionTypes, CategoriesAreFoundWithoutCaseAndSortedWithIt) {
  Service->RegisterAction<TFunctionAction>(u"archive");
  // Registering the same class again adds no category, so just two are counted below.
  Service->RegisterAction<TFunctionAction>(u"Second time");
  RegisterCustom(u"1", u"Pack", u"Zip");
  RegisterCustom(u"2", u"Unpack", u"ARCHIVE");
  const auto categories = Service->GetCategories();
  ASSERT_EQ(categories.size(), 2u);
  // ARCHIVE joined archive under the spelling that came first. Upper case sorts before lower case,
  // which puts Zip ahead.
  EXPECT_EQ(categories[0].Name + u" " + categories[1].Name, u"Zip archive");
  EXPECT_EQ(categories[1].Actions.size(), 2u);
  EXPECT_EQ(Service->GetActionPackageByName(u"FUNCTION"), u"Core");
}

TEST_F(ActionTypes, UnregisteringRemovesOnlyThatType) {
  Service->RegisterAction<TFunctionAction>(u"Tools");
  RegisterCustom(u"1", u"Same", u"Tools");
  RegisterCustom(u"2", u"Same", u"Tools");
  // Name and category fit both types, so the id alone decides that package 2 stays.
  Service->UnregisterCustomAction(u"Same", u"Tools", u"1");
  EXPECT_EQ(Service->GetActionPackageByName(u"Same"), u"package 2");
  Service->UnregisterCustomAction(u"Same", u"Tools", u"");
  EXPECT_EQ(Service->GetActionNameByTypeID(u"2"), u"");
  const auto remaining = Service->GetCategories()[0].Actions;
  ASSERT_EQ(remaining.size(), 1u);
  EXPECT_EQ(remaining[0]->Name, u"Function");
}

TEST_F(ActionTypes, IconsFollowTheStockImagesAndReuseAFreedSlot) {
  // Slot 15 is the first after the stock images. The 32 pixel icon gets -1 and uses up no slot.
  // Once type 1 is gone, its slot goes to type 2, and type 3 takes 16.
  RegisterCustom(u"1", u"A", u"Tools");
  RegisterCustom(u"big", u"B", u"Tools", 32);
  EXPECT_EQ(Service->GetImageIndexByTypeID(u"1"), 15);
  EXPECT_EQ(Service->GetImageIndexByTypeID(u"big"), -1);
  Service->UnregisterCustomAction(u"A", u"Tools", u"1");
  RegisterCustom(u"2", u"C", u"Tools");
  RegisterCustom(u"3", u"D", u"Tools");
  EXPECT_EQ(Service->GetImageIndexByTypeID(u"2"), 15);
  EXPECT_EQ(Service->GetImageIndexByTypeID(u"3"), 16);
}

TEST(ActionIcons, ComeByNameFromTheLibraryThatRegistersInTheIDE) {
  Os::SetIsIDE();
  const TIconResource icons[] = {{u"Mine", CoreIcons().front().Png}};
  // A new service for each call keeps earlier icons from moving the index. The package name and
  // its icons must be set before the action is registered, since that is when the icon is looked
  // up.
  const auto indexOf = [&](StringView package, StringView icon) {
    const auto service = New<TCoreActionService>();
    service->SetCurrentPackageName(package);
    if (package == u"P") service->SetPackageIcons(icons);
    service->RegisterAction<TFunctionAction>(u"Tools", icon);
    return service->GetImageIndex(TFunctionAction::Class());
  };
  EXPECT_EQ(indexOf(u"P", u"MINE"), 15);
  // An icon is sought in the current package alone: P does not fall back to the icon that Core
  // has.
  EXPECT_EQ(indexOf(u"P", u"HCOMMENT"), -1);
  EXPECT_EQ(indexOf(u"Q", u"Mine"), -1);
  EXPECT_EQ(indexOf(u"Core", u"hcomment"), 15);
  EXPECT_EQ(indexOf(u"Core", u"NOSUCHICON"), -1);
}

TEST_F(ActionTypes, ACustomTypeNeedsAStoredName) {
  EXPECT_RAISES(Exception, Service->RegisterCustomAction({.Name = u"X", .Category = u"Tools"}),
                u"Action [X] had no serialize as value");
  // The refused type must not leave its category behind.
  EXPECT_TRUE(Service->GetCategories().empty());
}

TEST_F(ActionTypes, ANotifierHearsOfEarlierAndLaterChanges) {
  struct TPalette final : TWeakReferencedObject, IActionRegistrationNotifier {
    String Heard;
    void BeginCustomActionsUpdate() override { Heard += u"{"; }
    void BeginUpdate() override { Heard += u"("; }
    void ActionRegistered(const TCZActionTypeData& type) override { Heard += u"+" + type.Name; }
    void ActionUnregistered(StringView id) override { Heard += u"-" + id; }
    void EndUpdate() override { Heard += u")"; }
    void EndCustomActionsUpdate() override { Heard += u"}"; }
  };
  RegisterCustom(u"1", u"A", u"Z");
  RegisterCustom(u"2", u"B", u"Y");
  const auto palette = New<TPalette>();
  // The replay comes as one update and in category order, so B of Y is heard before A of Z, though
  // A was registered first.
  Service->AddNotifier(palette, TCoreActionService::TReplay::Yes);
  Service->BeginCustomActionsUpdate();
  Service->UnregisterCustomAction(u"A", u"Z", u"1");
  RegisterCustom(u"3", u"C", u"Z");
  Service->EndCustomActionsUpdate();
  // Removals are heard by id and additions by name, each in its own "(" and ")" inside the braces
  // of the custom update.
  EXPECT_EQ(palette->Heard, u"(+B+A){(-1)(+C)}");
}

}  // namespace
}  // namespace Norvik::Testing
