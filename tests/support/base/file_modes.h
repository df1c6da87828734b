#pragma once
// What of a folder tree other users of the machine could read: folders that are not owner-only
// (0700) and files with any group or other permission. Links are not followed.

#include <string>
#include <vector>

namespace qvtest {

// "<path below root> <octal mode>" of each such entry, the root itself included, sorted.
std::vector<std::string> entriesOpenToOthers(const std::string& root);

}  // namespace qvtest
