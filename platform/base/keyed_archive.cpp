/*
 * Reads a record of whatever class the archive names, turning unreadable bytes into nullptr.
 */
#include "platform/base/keyed_archive.h"

namespace base {

std::shared_ptr<Model> unarchiveModel(std::span<const std::uint8_t> bytes) {
  auto decoded = unarchive<std::shared_ptr<Model>>(bytes);
  return decoded ? *decoded : nullptr;
}

}  // namespace base
