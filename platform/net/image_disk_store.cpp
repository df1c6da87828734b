/*
 * Keeps byte strings as files in one folder and holds their total size to a limit by deleting the
 * least recently used. An index of sizes and use numbers is built from the folder by the first
 * call that needs it, then updated under the mutex as files are read, written and removed. File
 * times carry the order of use over to the next store object that indexes the folder.
 */
#include "platform/net/image_disk_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/files.h"
#include "platform/security/digest.h"

namespace fs = std::filesystem;

namespace net {

ImageDiskStore::ImageDiskStore(std::string directory, std::uint64_t limitBytes)
    : directory_(std::move(directory)), limit_(limitBytes) {}

std::string ImageDiskStore::pathFor(const std::string& key) const {
  // A key may be long or contain slashes; its digest gives a file name of 32 hex digits, the
  // length indexIfNeeded() looks for.
  return directory_ + "/" + security::md5Hex(key);
}

void ImageDiskStore::indexIfNeeded() const {
  if (indexed_) return;
  indexed_ = true;
  std::error_code error;
  struct Found {
    std::string name;
    std::uint64_t size;
    fs::file_time_type modified;
  };
  std::vector<Found> found;
  for (const auto& entry : fs::directory_iterator(directory_, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    if (name.size() != 32) continue;  // leftovers of interrupted writes are not entries
    found.push_back(
        {name, static_cast<std::uint64_t>(entry.file_size(error)), entry.last_write_time(error)});
  }
  // Files written or read longer ago count as used longer ago.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.modified < b.modified; });
  // In a new store, three files get the use numbers 1, 2 and 3, oldest first, so trim() begins
  // with the oldest.
  for (const auto& file : found) {
    entries_[file.name] = {file.size, ++useCounter_};
    total_ += file.size;
  }
}

bool ImageDiskStore::contains(const std::string& key) const {
  std::error_code error;
  // Needs neither lock nor index: store() renames finished files into place, so a half-written one
  // does not appear under this name.
  return fs::is_regular_file(pathFor(key), error);
}

std::optional<std::string> ImageDiskStore::load(const std::string& key) {
  std::lock_guard lock(mutex_);
  indexIfNeeded();
  const std::string path = pathFor(key);
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  auto entry = entries_.find(fs::path(path).filename().string());
  if (entry != entries_.end()) entry->second.lastUse = ++useCounter_;
  std::error_code error;
  // The use counter lives only in this object; a later index sorts by the file time.
  fs::last_write_time(path, fs::file_time_type::clock::now(), error);
  return content.str();
}

void ImageDiskStore::store(const std::string& key, const std::string& data) {
  std::lock_guard lock(mutex_);
  indexIfNeeded();
  std::error_code error;
  base::files::createDirectories(directory_);
  const std::string path = pathFor(key);
  // Writing under another name first leaves the earlier file intact if the write fails. The
  // process id keeps two processes from sharing a temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    // The user's alone, as everything in the sandbox.
    base::files::FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (!file || !base::files::writeAll(file.get(), std::span(bytes, data.size()))) {
      fs::remove(temporary, error);
      return;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return;
  }
  Entry& entry = entries_[fs::path(path).filename().string()];
  // The replaced size is taken out first: with a total of 500, replacing 120 bytes by 80 gives
  // 460.
  total_ = total_ - entry.size + data.size();
  entry = {data.size(), ++useCounter_};
  trim();
}

void ImageDiskStore::trim() {
  while (total_ > limit_ && !entries_.empty()) {
    // With a limit of 100 and files of 40, 30 and 50 bytes, used in that order, the 40 goes and 80
    // remain.
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    std::error_code error;
    fs::remove(directory_ + "/" + oldest->first, error);
    total_ -= oldest->second.size;
    entries_.erase(oldest);
  }
}

void ImageDiskStore::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  indexIfNeeded();
  const std::string path = pathFor(key);
  std::error_code error;
  fs::remove(path, error);
  auto entry = entries_.find(fs::path(path).filename().string());
  if (entry != entries_.end()) {
    total_ -= entry->second.size;
    entries_.erase(entry);
  }
}

void ImageDiskStore::clear() {
  std::lock_guard lock(mutex_);
  std::error_code error;
  fs::remove_all(directory_, error);
  entries_.clear();
  total_ = 0;
  // With the folder removed, the empty index needs no scan; store() creates the folder again.
  indexed_ = true;
}

std::uint64_t ImageDiskStore::limitBytes() const {
  std::lock_guard lock(mutex_);
  return limit_;
}

void ImageDiskStore::setLimitBytes(std::uint64_t limit) {
  std::lock_guard lock(mutex_);
  limit_ = limit;
  // Before the index is built total_ does not count the files already in the folder, so trim()
  // could not judge them.
  indexIfNeeded();
  trim();
}

std::uint64_t ImageDiskStore::sizeBytes() const {
  std::lock_guard lock(mutex_);
  indexIfNeeded();
  return total_;
}

}  // namespace net
