/*
 * Checks which texts may become a path that the program treats as its own. ProductFile takes a
 * path only below the product's folders, while ProjectOwnFile swaps the extension of the project's
 * name, and Plus and WithExtension derive further names from that result. A refusal is an
 * exception, so no path comes back from it.
 */
#include "Platform/Files/OwnPath.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

TEST(OwnPath, AProductFileLiesBelowTheProductsOwnFolders) {
  const String temporary = IncludeTrailingPathDelimiter(TPathUtils::GetTemporaryPath());
  for (const String& path :
       {GetProductUserFolder() + u"Registry/HKCU.txt", GetProductIniFileName(), temporary + u"x"}) {
    SCOPED_TRACE(ToUtf8(path));
    EXPECT_EQ(ProductFile(path).Path(), path);
  }
  // A user's path, and one that climbs out of a product's folder, are not the program's own.
  for (const String& path : {String(u"/etc/hosts"), temporary + u"../etc/hosts",
                             GetProductUserFolder() + u"a/../../../etc/cron.d/x", TestPath(u"a.txt")}) {
    SCOPED_TRACE(ToUtf8(path));
    EXPECT_RAISES(Exception, ProductFile(path), HasText(u"Not a file of the product's own folders"));
  }
}

TEST(OwnPath, WhatIsMadeFromAnOwnNameStaysBesideIt) {
  const TOwnPath log = ProjectOwnFile(TestPath(u"p.czp8"), u".cz8log");
  EXPECT_EQ(log.Path(), TestPath(u"p.cz8log"));
  // Plus adds after the extension and WithExtension replaces it: p.cz8log gives p.cz8log-journal,
  // then p.cz8lck.
  EXPECT_EQ(log.Plus(u"-journal").Path(), TestPath(u"p.cz8log-journal"));
  EXPECT_EQ(log.WithExtension(u".cz8lck").Path(), TestPath(u"p.cz8lck"));
  // A delimiter in the added part could name another folder, so both calls refuse it.
  EXPECT_RAISES(Exception, log.Plus(u"/../../etc/hosts"), HasText(u"cannot lead elsewhere"));
  EXPECT_RAISES(Exception, log.WithExtension(u"x/y"), HasText(u"Not an extension"));
  EXPECT_RAISES(Exception, ProjectOwnFile(u"", u".cz8log"), HasText(u"No project file"));
}

}  // namespace
}  // namespace Norvik::Os
