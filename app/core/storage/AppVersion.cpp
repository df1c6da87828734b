#include "app/core/storage/AppVersion.h"

#include "platform/base/text.h"

namespace storage {

bool isRecordableVersion(const std::string& running, const std::optional<std::string>& stored) {
  if (!stored) return true;
  if (base::findText(running, "beta", base::CaseSensitivity::insensitive)) {
    // A beta without a blank before "beta" is judged as a whole.
    auto blank = base::findText(running, " beta", base::CaseSensitivity::insensitive);
    const std::string release = blank ? base::utf16Prefix(running, blank->location) : running;
    return base::compareNumeric(release, *stored) > 0;
  }
  return base::compareNumeric(running, *stored) >= 0;
}

}  // namespace storage
