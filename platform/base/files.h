#pragma once
// File helpers for the sandbox: folders, atomic replacement, moves, removal and listings.
// Failures come back as false (or nothing) with a base::Error in the phone's file error domain.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/value_types.h"

namespace base::files {

inline constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kNoSuchFileError = 4;
inline constexpr long kReadError = 256;
inline constexpr long kWriteError = 512;
inline constexpr long kFileExistsError = 516;

// Creates `path` and its missing parents, each for the owner alone (0700); true when it is a
// folder afterwards. Folders that were there are left as they are.
bool createDirectories(const std::string& path, Error* error = nullptr);

// How far a replacement waits for the disk. `Durable`: the new file is on the disk before the
// rename and the rename after it, so a crash leaves the old file or the new one. `Cached`: the
// system writes both back in its own time, so the caller does not wait on a busy disk; a crash may
// lose the change or leave a cut file, which suits files that are made again and whose readers
// refuse what they cannot decode.
enum class Durability { Durable, Cached };

// Replaces the file at `path` with `contents`: written in full to a temporary file beside it,
// given `permissions` (the owner's alone unless asked), then renamed over the old one. A failure at
// any step leaves the old file as it was. The folder must exist.
bool writeAtomically(const std::string& path, std::span<const std::uint8_t> contents,
                     Error* error = nullptr, mode_t permissions = 0600,
                     Durability durability = Durability::Durable);
bool writeAtomically(const std::string& path, std::string_view contents, Error* error = nullptr,
                     mode_t permissions = 0600, Durability durability = Durability::Durable);

// Tidies the tree below `folder` as a start-up finds it (links are not followed): removes the
// temporary files that writeAtomically leaves when it is interrupted (".<name>.tmp-XXXXXX") and
// takes every permission of group and others away, so folders become 0700 and files at most 0700.
// Call when no write can be under way, at start-up.
void tidyStartUpTree(const std::string& folder);

// The whole file; nothing when it cannot be read (or is a folder).
std::optional<Bytes> readFile(const std::string& path, Error* error = nullptr);
std::optional<std::string> readTextFile(const std::string& path, Error* error = nullptr);

// Moves (renames) a file or folder. Fails, changing nothing, when `to` already exists.
bool moveItem(const std::string& from, const std::string& to, Error* error = nullptr);
// Removes a file, or a folder with everything in it. Fails when nothing is there.
bool removeItem(const std::string& path, Error* error = nullptr);

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// Size in bytes of a regular file; nothing for folders and missing files.
std::optional<std::uint64_t> fileSize(const std::string& path);

// Names of the entries directly in `folder`, sorted; empty when it cannot be read.
std::vector<std::string> contentsOfDirectory(const std::string& folder);
// An entry of a folder with what a stat tells of it (links followed).
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
  bool isRegularFile = false;
  std::uint64_t size = 0;  // regular files only
};
// The entries directly in `folder` with their kinds and sizes, sorted by name; empty when it
// cannot be read. Cheaper than a listing and a stat per path: each entry is looked up in the open
// folder, not from the root.
std::vector<DirectoryEntry> entriesOfDirectory(const std::string& folder);
// Paths relative to `folder` of everything below it, folders included ("a", "a/b.txt"), sorted.
std::vector<std::string> subpathsOfDirectory(const std::string& folder);

// Test hook, called by writeAtomically after the temporary file is complete and before the rename.
// Answering false abandons the write at that point, as a crash there would: the temporary file
// stays behind and the target keeps its old content. An empty function removes the hook.
using BeforeRenameHook = std::function<bool(const std::string& path)>;
void setBeforeRenameHookForTesting(BeforeRenameHook hook);

// Test hook for a full or read-only disk, asked by writeAtomically before it writes `path`: an
// error number (ENOSPC, EROFS, …) fails the write with that error before anything is written, as
// the system would; 0 lets it go on. An empty function removes the hook.
using WriteFaultHook = std::function<int(const std::string& path)>;
void setWriteFaultHookForTesting(WriteFaultHook hook);

}  // namespace base::files
