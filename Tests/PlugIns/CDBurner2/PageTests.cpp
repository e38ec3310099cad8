#include "Core/Pages/PageOwner.h"
#include "Fixture.h"
#include "PlugIns/CDBurner2/Options.h"
#include "PlugIns/CDBurner2/Pages.h"

namespace Norvik::CDBurner2 {
namespace {

using Pages = TDiscTest;

TEST_F(Pages, AnAliasWithBlanksSurvivesTheOptionsPage) {
  SetMachineOptions(
      "[CDBurning]\nBurnerAlias0=My Burner\nBurner0=/dev/sr0 PRODUCT\nBurnerAlias1=Test\n"
      "Burner1=stdio:/tmp/a [1].img WARP DRIVE\n");
  const Ref<ICZCDOptions> options = CDOptions();
  const auto owner = New<TPageOwner>(*options, TPageList{CDOptionsFrame});
  ASSERT_TRUE(owner->Apply());
  EXPECT_EQ(options->BurnerAliases.GetText(), u"My Burner\r\nTest\r\n");
  EXPECT_EQ(options->BurnerList.GetText(), u"/dev/sr0 PRODUCT\r\nstdio:/tmp/a [1].img WARP DRIVE\r\n");
  EXPECT_FALSE(options->IsModified());
}

}  // namespace
}  // namespace Norvik::CDBurner2
