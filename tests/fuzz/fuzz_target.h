#pragma once
// One fuzz entry point per parser of outside data. Each file in this folder declares its entry
// point with QV_FUZZ_TARGET(name) { ... } and reads `input`, the bytes under test. An entry point
// must not leak, keep state between inputs or write outside its own scratch sandbox.
//
// Built two ways from the same file:
//   - the `fuzz` preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) makes one
//     program fuzz_<name> per entry point, run by scripts/fuzz.sh;
//   - the normal build links every entry point into fuzz_replay, which the test command runs over
//     each seed in corpus/<name>/ and each saved reproducer in crashes/<name>/.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace qvfuzz {

using Input = std::span<const std::uint8_t>;
using Body = void (*)(Input);

inline std::string_view text(Input input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// Records an entry point for fuzz_replay; answers true so it can initialise a static.
bool registerTarget(const char* name, Body body);

// Stops the run as a crash would, so that the fuzzer keeps the input that broke a property.
inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace qvfuzz

#ifdef QV_LIBFUZZER
#define QV_FUZZ_TARGET(name)                                                          \
  static void qvFuzzBody(qvfuzz::Input input);                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    qvFuzzBody(qvfuzz::Input(data, size));                                            \
    return 0;                                                                         \
  }                                                                                   \
  static void qvFuzzBody(qvfuzz::Input input)
#else
#define QV_FUZZ_TARGET(name)                                   \
  static void qvFuzzBody_##name(qvfuzz::Input input);          \
  [[maybe_unused]] static const bool qvFuzzRegistered_##name = \
      qvfuzz::registerTarget(#name, &qvFuzzBody_##name);       \
  static void qvFuzzBody_##name(qvfuzz::Input input)
#endif
