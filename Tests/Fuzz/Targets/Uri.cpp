// URIs: parse, and write back what was parsed.

#include "Libraries/Uri/Uri.h"

#include "Fuzz.h"

using namespace Norvik;
using namespace Norvik::Uri;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  String error;
  // A null reference means the text did not parse, so nothing is written back.
  if (const Ref<IUri> uri = TUriFactory::TryParseWithError(Fuzz::TextOf(data, size), error)) {
    Fuzz::Parse([&] {
      // The returned values are dropped; the calls only exercise the code behind them.
      uri->ToString();
      uri->GetLocalPath();
      uri->GetPathAndQuery();
    });
  }
  return 0;
}
