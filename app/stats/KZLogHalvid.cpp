/*
 * Supplies the identifier by trying the process cache, then the keychain, then a local source, and
 * last by generating one. The length test decides at each stage whether to go on, so an empty or
 * damaged value counts as missing. A value from the last two stages is written to the keychain for
 * later runs.
 */
#include "app/stats/KZLogHalvid.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "app/stats/KZLogKeychain.h"
#include "platform/base/sandbox.h"

namespace {

std::mutex g_mutex;
std::string g_cached;
unsigned g_cachedGeneration = 0;

bool hasHalvidLength(const std::string& identifier) {
  return identifier.size() == KZLogHalvid::kLength;
}

}  // namespace

std::string KZLogHalvid::value() {
  // Held through the keychain work too, so that two first callers cannot each create and save a
  // different identifier.
  std::lock_guard lock(g_mutex);
  // A new sandbox is a new device as far as the keychain goes.
  if (g_cachedGeneration != base::Sandbox::generation()) {
    g_cached.clear();
    g_cachedGeneration = base::Sandbox::generation();
  }
  if (hasHalvidLength(g_cached)) return g_cached;

  KZLogKeychain keychain(kKeychainIdentifier);
  g_cached = keychain.load().value_or("");
  if (hasHalvidLength(g_cached)) return g_cached;
  g_cached = localHalvid().value_or("");
  if (!hasHalvidLength(g_cached)) g_cached = createUDID();
  keychain.save(g_cached);
  return g_cached;
}

std::string KZLogHalvid::createUDID() {
  static std::mutex randomMutex;
  static std::mt19937_64 random{std::random_device{}()};
  // This separate lock guards the generator, since createUDID() is public and can run without
  // value()'s lock.
  std::lock_guard lock(randomMutex);
  // A random (version 4) UUID's bytes.
  std::array<std::uint8_t, 16> uuid;
  for (auto& byte : uuid) byte = static_cast<std::uint8_t>(random());
  // Keeps the low four bits and sets the version: 0xab becomes 0x4b. The next line sets the
  // variant bits, turning 0xff into 0xbf.
  uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0f) | 0x40);
  uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3f) | 0x80);
  return udidFromUUID(uuid, static_cast<std::uint32_t>(random()));
}

std::string KZLogHalvid::udidFromUUID(const std::array<std::uint8_t, 16>& uuid,
                                      std::uint32_t random) {
  std::string identifier;
  char digits[9];
  for (auto byte : uuid) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(byte));
    identifier += digits;
  }
  // Sixteen bytes give 32 digits and these eight make 40, the length value() insists on. The
  // modulo changes only 4294967295, which becomes 0.
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random % 4294967295u));
  return identifier + digits;
}

std::optional<std::string> KZLogHalvid::localHalvid() { return std::nullopt; }
