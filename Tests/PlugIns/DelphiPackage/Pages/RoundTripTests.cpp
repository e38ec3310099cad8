#include "PagesFixture.h"

namespace Norvik::DelphiPackage {
namespace {

/// Opening the pages and pressing OK leaves every property as it was, also what the lists do not offer.
TEST(DelphiCompilerPages, ChangeNothingOfAnActionThatTheyOnlyRead) {
  const auto unusual = [](TDelphiCompilerAction& action) {
    action.Options->NamespacePrefixes = u"Custom;Winapi;";
    action.Options->OBJOutputDir = u"obj";
    action.VersionInfo.Locale = 0x7FFF;
    action.VersionInfo.VersionInfoKeys.Clear();
    for (int key = 1; key <= 25; ++key) action.VersionInfo.VersionInfoKeys.Add(Format(u"Key%d=Value %d", key, key));
  };
  for (const StringView properties :
       {u"DelphiVersion=Delphi2007 ConfigName=Custom", u"DelphiVersion=Delphi12 Platform=Win64 ConfigName=Ship",
        u"DelphiVersion=BCB6 ConfigName=Debug"}) {
    TCompilerPages pages(properties, unusual);
    const TStoredForm before = StoredFormOf(pages.Action());
    for (int index = 0; index < pages.Owner->GetPageCount(); ++index) pages.Owner->ActivatePage(index);
    EXPECT_TRUE(pages.Owner->Apply());
    EXPECT_EQ(StoredFormOf(pages.Action()), before) << ToUtf8(properties);
  }
}

}  // namespace
}  // namespace Norvik::DelphiPackage
