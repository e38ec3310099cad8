/*
 * Computes MD5 piece by piece, so a file never has to be in memory as a whole. MD5Update cuts the
 * input into 64-byte blocks and keeps the rest pending, MD5Transform mixes each block into the
 * state, and MD5Final pads the rest and writes out the state. Call MD5Final once, after the last
 * MD5Update.
 */
#include "PlugIns/FileAndMiscPackage/Checksums/MD5.h"

#include <bit>
#include <cmath>

#include "Platform/Files/File.h"
#include "Platform/Rtl/BinaryText.h"

namespace Norvik::FilePackage {
namespace {

// One row for each round of 16 steps; the four shifts repeat within it.
constexpr int Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

/// The integer part of 2^32 times |sin(i + 1)|.
const std::array<uint32_t, 64> Sines = [] {
  std::array<uint32_t, 64> sines;
  for (size_t i = 0; i < sines.size(); ++i)
    sines[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
  return sines;
}();

// The type sets the length: a 32-bit 0x12345678 becomes the bytes 78 56 34 12.
void AppendLittleEndian(TBytes& bytes, std::unsigned_integral auto value) {
  for (size_t i = 0; i < sizeof value; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

void THashAlgMD5Engine::MD5Update(TBytesView bytes) {
  FLength += bytes.size();
  while (!bytes.empty()) {
    const TBytesView piece = bytes.substr(0, BlockSize - FPending.size());
    bytes.remove_prefix(piece.size());
    // Only possible with nothing pending, so whole blocks are hashed without a copy.
    if (piece.size() == BlockSize) {
      MD5Transform(piece);
    } else if (FPending.append(piece).size() == BlockSize) {
      MD5Transform(std::exchange(FPending, {}));
    }
  }
}

TBytes THashAlgMD5Engine::MD5Final() {
  // With 3 bytes pending, 116 % 64 gives 52 zeros: 3 + 1 + 52 + 8 = 64. With 56 pending it gives
  // 63, filling two blocks. Doubling BlockSize keeps the unsigned subtraction from wrapping.
  TBytes padding = "\x80" + TBytes((2 * BlockSize - 9 - FPending.size()) % BlockSize, '\0');
  // Must come before MD5Update, which adds the padding to FLength.
  AppendLittleEndian(padding, FLength * 8);
  MD5Update(padding);
  TBytes digest;
  for (const uint32_t word : FState) AppendLittleEndian(digest, word);
  return digest;
}

void THashAlgMD5Engine::MD5Transform(TBytesView block) {
  const auto word = [bytes = reinterpret_cast<const uint8_t*>(block.data())](int index) {
    const uint8_t* at = bytes + 4 * (index % 16);
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
  };
  auto [a, b, c, d] = FState;
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    uint32_t sum = a + Sines[i];
    // Step 17, for example, is in round 1 and takes word 86 % 16 = 6 with shift 9.
    switch (i / 16) {
      case 0: sum += ((b & c) | (~b & d)) + word(i); break;
      case 1: sum += ((b & d) | (c & ~d)) + word(5 * i + 1); break;
      case 2: sum += (b ^ c ^ d) + word(3 * i + 5); break;
      default: sum += (c ^ (b | ~d)) + word(7 * i); break;
    }
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, Shifts[i / 16][i % 4]);
  }
  FState = {FState[0] + a, FState[1] + b, FState[2] + c, FState[3] + d};
}

String HashFile(StringView fileName) {
  THashAlgMD5Engine engine;
  try {
    Os::TFile file(fileName, Os::TOpenMode::Read);
    // The size is a multiple of 64, so full reads leave nothing pending.
    TBytes buffer(256 << 10, '\0');
    while (const size_t count = file.Read(buffer)) engine.MD5Update({buffer.data(), count});
  } catch (const Os::EOSError&) {
    throw EHashError(u"Hash of file " + fileName + u" failed");
  }
  return BytesToHex(engine.MD5Final());
}

}  // namespace Norvik::FilePackage
