// svn:externals: each line read as Pin Externals reads what a repository holds, and a relative URL resolved.

#include "Fuzz.h"
#include "PlugIns/Subversion/Externals/ExternalsLine.h"

using namespace Norvik;
using namespace Norvik::SubversionPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TFolderInfo folder{u"svn://host:3690/repo/trunk/sub", u"svn://host:3690/repo"};
  for (const String& line : SplitLines(Fuzz::TextOf(data, size))) {
    Fuzz::Parse([&] {
      if (const std::optional<TSVNExternalPropertyEntry> external = ParseLine(line)) Resolve(external->Url, folder);
    });
  }
  return 0;
}
