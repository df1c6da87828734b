/*
 * Computes the hash from which JsonObjectMap picks a slot: whole eight-byte words of the name go
 * in first, then a last word of leftover bytes and length, then the closing rounds. The key lasts
 * as long as the process, so hashes must not be stored or compared between runs.
 */
#include "platform/base/json_object_map.h"

#include <array>
#include <cstring>
#include <random>

namespace base {
namespace {

// SipHash-1-3: quick on short names and, with a secret key, hard to aim collisions at.
struct SipKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// The static is initialised once even when several threads arrive together; a second key would
// make existing indexes miss their members.
const SipKey& processKey() {
  static const SipKey key = [] {
    std::random_device device;
    auto draw = [&] { return (std::uint64_t{device()} << 32) | device(); };
    return SipKey{draw(), draw()};
  }();
  return key;
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }
  void absorb(std::uint64_t word) {
    v3 ^= word;
    round();
    v0 ^= word;
  }
};

std::uint64_t littleEndianWord(const unsigned char* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
  return word;
}

}  // namespace

std::uint64_t memberNameHash(std::string_view name) {
  const SipKey& key = processKey();
  SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
             key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  // An 11-byte name gives 8 here: one full word, and three bytes left for the last one.
  std::size_t whole = name.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(littleEndianWord(bytes + i));
  std::array<unsigned char, 8> last{};
  if (name.size() > whole) std::memcpy(last.data(), bytes + whole, name.size() - whole);
  // The length, modulo 256, takes the top byte, so names differing only in trailing zero bytes
  // still hash apart.
  last[7] = static_cast<unsigned char>(name.size());
  s.absorb(littleEndianWord(last.data()));
  s.v2 ^= 0xff;
  for (int i = 0; i < 3; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace base
