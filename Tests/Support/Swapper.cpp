/*
 * Exchanges two entries over and over, each time in one atomic step, so no swap leaves either name
 * missing.
 */
#include "Support/Swapper.h"

#include <fcntl.h>

#include <cstdio>

namespace Norvik::Testing {

TSwapper::TSwapper(const char* first, const char* second)
    : FThread([this, first, second] {
        while (!FStop) {
          if (renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE) == 0) ++FSwaps;
        }
      }) {}

TSwapper::~TSwapper() {
  // The loop ends only on this flag, so it must be set before the join.
  FStop = true;
  FThread.join();
}

}  // namespace Norvik::Testing
