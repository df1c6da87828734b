/*
 * Reads, replaces, moves, removes and lists files; operations that can report a failure do so
 * through fail(), which fills the caller's Error if there is one. A write goes to a temporary file
 * beside its target and is then renamed over it, so a reader finds either the old contents or the
 * new. Writes, moves and removals hold a CountChange, which tells readers that kept contents may
 * be stale. tidyStartUpTree clears temporaries left by writes that were cut short, so it must run
 * while no write is under way in its folder.
 */
#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/base/file_changes.h"
#include "platform/base/file_descriptor.h"

namespace base::files {
namespace {

// Temporary files of atomic writes: ".<name>.tmp-" and mkostemp's six random characters.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;

namespace fs = std::filesystem;

// Guards both hooks, since a std::function must not be copied while another thread assigns it.
std::mutex g_hookMutex;
BeforeRenameHook g_beforeRename;
WriteFaultHook g_writeFault;
// Counts a change once it has happened (or failed), never before: a reader that saw the old count
// and then read the file must find the count moved if the file changed behind its read.
struct CountChange {
  ~CountChange() { countChange(); }
};

bool fail(Error* error, long code, const std::string& path, int errorNumber) {
  if (error) *error = Error(kErrorDomain, code, path + ": " + std::strerror(errorNumber));
  return false;
}

long codeForErrno(int errorNumber, long otherwise) {
  // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
  return errorNumber == ENOENT || errorNumber == ENOTDIR ? kNoSuchFileError : otherwise;
}

// A rename survives a power loss only once the folder holding the name is synced. A failure here
// goes unreported: the new file is already in place.
void syncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

bool createDirectories(const std::string& path, Error* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  // Parents first; each folder made here is private from the start.
  fs::path made;
  // Reported when no mkdir failed otherwise and the path is still no folder: if the last part is a
  // plain file, mkdir gives EEXIST, the loop passes over it and the final check fails with this
  // value.
  int failure = EEXIST;
  for (const auto& part : fs::path(path)) {
    made /= part;
    // A path with a trailing slash ends in an empty part.
    if (part.empty() || fs::is_directory(made, ec)) continue;
    // EEXIST is let through because another thread or process may make the folder between the
    // check and this call.
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      failure = errno;
      break;
    }
  }
  if (fs::is_directory(path, ec)) return true;
  return fail(error, kWriteError, path, failure);
}

bool writeAtomically(const std::string& path, std::span<const std::uint8_t> contents, Error* error,
                     mode_t permissions, Durability durability) {
  // Declared first and so destroyed last, after the rename or the failure, whichever return is
  // taken.
  CountChange counted;
  WriteFaultHook fault;
  {
    // The copy lets the hook run without the lock; a hook that sets a hook itself would otherwise
    // deadlock.
    std::lock_guard lock(g_hookMutex);
    fault = g_writeFault;
  }
  if (const int injected = fault ? fault(path) : 0) return fail(error, kWriteError, path, injected);
  fs::path target(path);
  // The temporary shares the target's folder because rename cannot cross file systems. For
  // "docs/a.json" the template is "docs/.a.json.tmp-XXXXXX".
  std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string temporary = folder + "/." + target.filename().string() + std::string(kTemporaryMark) +
                          std::string(kTemporaryRandomLength, 'X');
  // Replaces the X's in place, so `temporary` holds the real name from here on.
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, codeForErrno(errno, kWriteError), path, errno);

  const bool durable = durability == Durability::Durable;
  // mkostemp creates the file for its owner only, so the wanted permissions are set here,
  // unaffected by the umask. The sync has to come before the rename, or a power loss could leave
  // the target's name on a file whose data never reached the disk.
  bool written =
      ::fchmod(fd, permissions) == 0 && writeAll(fd, contents) && (!durable || ::fsync(fd) == 0);
  // Kept before close, which may overwrite errno.
  int writeErrno = errno;
  // Close can report a late write error; it counts only if nothing failed before, so the first
  // error is the one reported.
  if (::close(fd) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return fail(error, kWriteError, path, writeErrno);
  }

  BeforeRenameHook hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_beforeRename;
  }
  // A refusal stops here as if the process had died: the target is untouched and the temporary
  // stays in the folder.
  if (hook && !hook(path)) return fail(error, kWriteError, path, EIO);

  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int renameErrno = errno;
    ::unlink(temporary.c_str());
    return fail(error, kWriteError, path, renameErrno);
  }
  if (durable) syncFolder(folder);
  return true;
}

namespace {

bool isTemporaryName(std::string_view name) {
  const std::size_t suffix = kTemporaryMark.size() + kTemporaryRandomLength;
  // The suffix takes 5 + 6 = 11 characters, and the leading dot and a name of at least one more,
  // so the shortest match has 13, such as ".a.tmp-Ab12Cd".
  if (name.size() < 2 + suffix || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - suffix);
  return tail.starts_with(kTemporaryMark) &&
         std::all_of(tail.begin() + kTemporaryMark.size(), tail.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

void tidyStartUpTree(const std::string& folder) {
  auto makePrivate = [](const fs::path& path) {
    struct stat info {};
    // chmod follows links, so a link is left alone lest the mode of something outside the tree
    // change.
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return;
    const mode_t mode = info.st_mode & 07777;
    // Files keep only their owner's bits: 0644 becomes 0600 and 0755 becomes 0700.
    const mode_t wanted = S_ISDIR(info.st_mode) ? 0700 : mode & 0700;
    if (mode != wanted) ::chmod(path.c_str(), wanted);
  };
  makePrivate(folder);
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    if (it->is_regular_file(ec) && isTemporaryName(it->path().filename().string())) {
      ::unlink(it->path().c_str());
      continue;
    }
    // A folder is made accessible to its owner before the increment opens it, so the walk can
    // enter one that lacked those bits.
    makePrivate(it->path());
  }
}

bool writeAtomically(const std::string& path, std::string_view contents, Error* error,
                     mode_t permissions, Durability durability) {
  return writeAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()),
      error, permissions, durability);
}

std::optional<Bytes> readFile(const std::string& path, Error* error) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    fail(error, codeForErrno(errno, kReadError), path, errno);
    return std::nullopt;
  }
  Bytes bytes;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    // The size is only a hint that saves reallocations; the loop below reads to the actual end,
    // even if the file grew.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::uint8_t buffer[65536];
  while (true) {
    // A file of exactly 65536 bytes takes a second pass that reads 0. A folder opens without error
    // and fails here instead, as a read error.
    ssize_t count = readFully(fd.get(), buffer);
    if (count < 0) {
      fail(error, kReadError, path, errno);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
    // readFully stops short only at the end of the file.
    if (static_cast<std::size_t>(count) < sizeof buffer) break;
  }
  return bytes;
}

std::optional<std::string> readTextFile(const std::string& path, Error* error) {
  auto bytes = readFile(path, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool moveItem(const std::string& from, const std::string& to, Error* error) {
  CountChange counted;
  // renameat2 with RENAME_NOREPLACE refuses an existing target without a window between check and
  // move; where the file system lacks it, fall back to checking first.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return fail(error, kFileExistsError, to, EEXIST);
  // These two say that the flag or the call is unsupported; any other error is final.
  if (errno != EINVAL && errno != ENOSYS)
    return fail(error, codeForErrno(errno, kWriteError), from, errno);
  struct stat info {};
  // lstat sees a dangling link as an existing target, which stat would miss.
  if (::lstat(to.c_str(), &info) == 0) return fail(error, kFileExistsError, to, EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0)
    return fail(error, codeForErrno(errno, kWriteError), from, errno);
  return true;
}

bool removeItem(const std::string& path, Error* error) {
  CountChange counted;
  std::error_code ec;
  // remove_all treats a missing path as success, hence this check. It looks at the link itself, so
  // a dangling link can be removed too.
  if (!fs::exists(fs::symlink_status(path, ec))) return fail(error, kNoSuchFileError, path, ENOENT);
  fs::remove_all(path, ec);
  if (ec) return fail(error, kWriteError, path, ec.value());
  return true;
}

// Follows links, unlike the check in removeItem: a dangling link does not exist here.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

// A folder that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> contentsOfDirectory(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<DirectoryEntry> entriesOfDirectory(const std::string& folder) {
  std::vector<DirectoryEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (const dirent* found = ::readdir(dir)) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    struct stat info {};
    // Follows links, so a link to a folder counts as a folder. Where this fails, as for a dangling
    // link, the entry is still listed by name.
    if (::fstatat(::dirfd(dir), found->d_name, &info, 0) == 0) {
      entry.isDirectory = S_ISDIR(info.st_mode);
      entry.isRegularFile = S_ISREG(info.st_mode);
      if (entry.isRegularFile) entry.size = static_cast<std::uint64_t>(info.st_size);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

std::vector<std::string> subpathsOfDirectory(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  // A folder that may not be read is listed itself but not entered, instead of ending the walk.
  // Links to folders are not entered either.
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // Works on the text of the paths alone: "docs/a/b" under "docs" gives "a/b".
    paths.push_back(it->path().lexically_relative(folder).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// An empty function turns the hook off. A write that has already copied the former hook still
// calls it.
void setBeforeRenameHookForTesting(BeforeRenameHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_beforeRename = std::move(hook);
}

void setWriteFaultHookForTesting(WriteFaultHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_writeFault = std::move(hook);
}

}  // namespace base::files
