#pragma once

#include <random>

namespace Norvik::FilePackage {

/// Seeded once from the system. Each thread has its own, so parallel branches need no lock.
inline std::mt19937_64& RandomGenerator() {
  thread_local std::mt19937_64 generator(std::random_device{}());
  return generator;
}

}  // namespace Norvik::FilePackage
