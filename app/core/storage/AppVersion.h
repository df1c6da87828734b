#pragma once
// How the cache manager compares the running application version with the stored one.

#include <optional>
#include <string>

namespace storage {

// True when `running` counts as a version change worth recording against `stored` (none counts as
// older than any version). Digit runs compare by value ("4.10" is newer than "4.9"). A beta
// ("4.2 beta 3") is judged by the part before " beta" and must be strictly newer; a release that
// equals the stored version still counts.
bool isRecordableVersion(const std::string& running, const std::optional<std::string>& stored);

}  // namespace storage
