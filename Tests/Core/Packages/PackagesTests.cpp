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
  std::vector<String> reports;
  loader->ErrorCallback = [&](TPackageErrorReason reason, StringView package, StringView error) {
    reports.push_back(EnumName(reason) + u" " + package + u" " + error);
  };
  loader->LoadPackages({.Exclusive = plugIn + u";;b.txt;missing.bpl;sub/a.bpl;=;" + plugIn + u"=Described"});

  const String missing = BinaryPath(u"missing.bpl"), repeated = BinaryPath(u"sub/a.bpl");
  EXPECT_EQ(reports, (std::vector<String>{
                         u"erLoadingError " + missing + u" cannot open shared object file: No such file or directory",
                         u"erAlreadyLoaded " + repeated + u" (" + repeated + u") ",
                         u"erAlreadyLoaded " + plugIn + u" (Described) ",
                     }));
  EXPECT_EQ(ActionService()->GetActionPackageByName(u"Sample"), plugIn);
  // The library's own description fills an entry that has none.
  EXPECT_EQ(loader->GetKnownPackages().front().Description, u"Sample Package");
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

TEST(PackagesList, DisablingTheEncipheredFormDisablesTheCustomPackage) {
  TCZPackagesList list;
  list.Add(u"/opt/d.czapx", u"Enciphered", TCZPackagesList::TEnabled::No);
  list.Add(u"/opt/d.czap", u"Plain");
  EXPECT_FALSE(list.IsPackageEnabled(u"/opt/d.czap"));
  list.Disable(u"/opt/d.czap");
  list.Enable(u"/opt/d.czap");
  EXPECT_TRUE(list.IsEnabled(0));
  EXPECT_TRUE(list.IsEnabled(1));
}

TEST(PackagesList, PlacesHoldAfterPackagesAreTakenOut) {
  TCZPackagesList list;
  for (const StringView path : {u"/opt/a.czap", u"/opt/b.bpl", u"/srv/a.czap", u"/opt/c.czap"}) list.Add(path, path);
  list.Disable(u"/opt/b.bpl");
  list.Disable(u"/opt/c.czap");
  list.Delete(0);
  // The other package of the same name takes the place of the first.
  EXPECT_EQ(list.KnownPackageIndex(u"a.czap"), 1);
  EXPECT_EQ(list.KnownPackageIndex(u"/opt/c.czap"), 2);
  EXPECT_EQ(list.KnownPackageIndex(u"/opt/a.czap"), -1);
  EXPECT_TRUE(list.IsRemovedActionDefPackage(u"A.CZAP"));
  list.Add(u"/new/a.czap", u"again");
  EXPECT_FALSE(list.IsRemovedActionDefPackage(u"a.czap"));
  EXPECT_EQ(list.KnownPackageIndex(u"/new/a.czap"), 3);
  list.Delete(0);
  EXPECT_TRUE(list.IsPackageEnabled(u"/srv/a.czap"));
  EXPECT_FALSE(list.IsPackageEnabled(u"/opt/c.czap"));
  list.Enable(u"/opt/c.czap");
  EXPECT_TRUE(list.IsEnabled(1));
  list.AddRemovedActionDefPAckage(u"/srv/a.czap");
  EXPECT_EQ(list.KnownPackageIndex(u"a.czap"), 1);
  EXPECT_EQ(list.GetCount(), 2);
}

}  // namespace
}  // namespace Norvik::Core
