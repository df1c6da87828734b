// Keyed archives as stored on disk: records of any registered class, lists and plain values.

#include <zlib.h>

#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void readAs(qvfuzz::Input bytes) {
  if (auto model = base::unarchiveModel(bytes)) (void)base::archivedData(model);
  (void)base::unarchive<base::Json>(bytes);
  (void)base::unarchive<std::vector<std::string>>(bytes);
  (void)base::unarchive<std::optional<std::int64_t>>(bytes);
}

}  // namespace

QV_FUZZ_TARGET(keyed_archive) {
  readAs(input);
  // Mutations rarely keep the checksum right: read the input once more with its last four bytes
  // replaced by the checksum of the rest, so the reader's structure checks are reached.
  if (input.size() < 4) return;
  std::vector<std::uint8_t> sealed(input.begin(), input.end() - 4);
  const uLong crc = ::crc32(0, sealed.data(), static_cast<uInt>(sealed.size()));
  for (int shift = 0; shift < 32; shift += 8)
    sealed.push_back(static_cast<std::uint8_t>(crc >> shift));
  readAs(sealed);
}
