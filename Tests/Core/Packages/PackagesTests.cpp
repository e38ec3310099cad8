#include "Core/Actions/ActionService.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Packages/PackagesList.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

TEST(PackageLoader, RegistersAPlugInAndReportsMissingAndRepeatedOnes) {
  RegisterActionServiceTypes();
  const String plugIn = WriteTestFile(u"a.bpl", ReadTestFile(BinaryPath(u"SamplePlugIn.plugin")));
  const auto loader = CorePackageLoaderService();
  std::vector<TPackageErrorReason> reasons;
  loader->ErrorCallback = [&](TPackageErrorReason reason, StringView, StringView) { reasons.push_back(reason); };
  loader->LoadPackages({.Exclusive = plugIn + u";;b.txt;missing.bpl;sub/a.bpl"});

  EXPECT_EQ(reasons, (std::vector{TPackageErrorReason::erLoadingError, TPackageErrorReason::erAlreadyLoaded}));
  EXPECT_EQ(ActionService()->GetActionPackageByName(u"Sample"), plugIn);
  EXPECT_TRUE(loader->IsPackageLoaded(plugIn));
  TPackageLoadContext context;
  EXPECT_RAISES(EPackageError, loader->LoadPackage(u"missing.bpl", context), HasText(u"No such file"));
}

TEST(PackagesList, KeepsKnownDisabledAndRemovedPackages) {
  TCZOptionsStore::ForgetFiles();
  TCZPackagesList list;
  list.Add(u"PlugIns\\a.bpl", u"A", TCZPackagesList::TEnabled::No);
  list.Add(u"/opt/b.czapx", u"B");
  list.Add(u"/opt/c.czap", u"C");
  list.Delete(2);
  list.Save();

  TCZOptionsStore::ForgetFiles();
  TCZPackagesList loaded;
  loaded.Load();
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetFileName(0), BinaryPath(u"PlugIns/a.bpl"));
  EXPECT_FALSE(loaded.IsPackageEnabled(u"a.bpl"));
  EXPECT_EQ(loaded.KnownPackageIndex(u"/opt/b.czap"), 1);
  EXPECT_TRUE(loaded.IsRemovedActionDefPackage(u"/elsewhere/c.czap"));
}

}  // namespace
}  // namespace Norvik::Core
