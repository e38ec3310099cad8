#include <gmock/gmock.h>

#include "Support/Sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  Norvik::Testing::InstallSandbox();
  return RUN_ALL_TESTS();
}
