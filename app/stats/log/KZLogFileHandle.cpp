#include "app/stats/log/KZLogFileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "app/stats/log/KZLogFile.h"
#include "platform/base/clock.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"

namespace files = base::files;

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isLogFileName(const std::string& name) {
  return endsWith(name, KZLogFileHandle::kWriteSuffix) ||
         endsWith(name, KZLogFileHandle::kPostSuffix);
}

// A kind names one folder right under the root, nothing else.
bool isKindName(const std::string& kind) {
  return !kind.empty() && kind != "." && kind != ".." && kind.find('/') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
  return files::exists(path) && !files::isDirectory(path);
}

// The first bytes of the file, as many as there are up to the header's size.
security::Bytes readHeader(const std::string& path) {
  security::Bytes header(KZLogFile::kHeaderSize);
  files::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return {};
  ssize_t got = files::readFully(fd.get(), header);
  header.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return header;
}

// One stat: the writer asks at every append, and the trim for every pending file.
std::optional<std::uint64_t> regularFileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool hasValidHeader(const std::string& path) { return KZLogFile().isValid(readHeader(path)); }

std::string timeStamp(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", seconds);
  return text;
}

struct PendingFile {
  double created;
  std::string path;
  std::uint64_t size;
  bool operator<(const PendingFile& other) const {
    return std::tie(created, path) < std::tie(other.created, other.path);
  }
};

}  // namespace

KZLogFileHandle::KZLogFileHandle() : rootPath_(base::Sandbox::caches() + "/Logs") {}

KZLogFileHandle::KZLogFileHandle(std::string rootPath) : rootPath_(std::move(rootPath)) {}

bool KZLogFileHandle::addLog(security::Bytes record, const std::string& kind) {
  std::vector<security::Bytes> records;
  records.push_back(std::move(record));
  return addLogs(std::move(records), kind);
}

bool KZLogFileHandle::addLogs(std::vector<security::Bytes> records, const std::string& kind) {
  std::lock_guard lock(mutex_);
  if (rootPath_.empty() || records.empty() || !isKindName(kind)) return false;
  // A record that would overflow even an empty file is not written: the limit is on bytes.
  const std::size_t before = records.size();
  std::erase_if(records, [this](const security::Bytes& record) {
    return KZLogFile::kHeaderSize + sizeof(std::uint32_t) + record.size() > singleLogFileMaxSize_;
  });
  refusedRecords_ += before - records.size();
  const bool allTaken = records.size() == before;
  if (records.empty()) return false;
  KZLogFile file;
  file.setLogs(std::move(records));
  // A remembered file that no longer takes records (replaced behind our back) costs one more
  // choice, not the record.
  for (bool remembered = currentFiles_.contains(kind);; remembered = false) {
    auto path = availableLogFileLocked(kind);
    if (!path) return false;
    if (file.writeToFile(*path)) {
      currentFiles_[kind] = *path;
      return allTaken;
    }
    currentFiles_.erase(kind);
    if (!remembered) return false;
  }
}

std::optional<std::string> KZLogFileHandle::availableLogFileWithType(const std::string& kind) {
  std::lock_guard lock(mutex_);
  return availableLogFileLocked(kind);
}

std::optional<std::string> KZLogFileHandle::availableLogFileLocked(const std::string& kind) {
  if (rootPath_.empty() || !isKindName(kind)) return std::nullopt;
  if (auto current = currentFiles_.find(kind); current != currentFiles_.end()) {
    // Its header was good when it last took a record; the append checks it again.
    auto size = regularFileSize(current->second);
    if (size && *size < singleLogFileMaxSize_) return current->second;
    currentFiles_.erase(current);
  }
  const std::string folder = rootPath_ + "/" + kind;
  for (const auto& name : files::contentsOfDirectory(folder)) {
    if (!endsWith(name, kWriteSuffix)) continue;
    std::string path = folder + "/" + name;
    auto size = regularFileSize(path);
    if (!size || *size >= singleLogFileMaxSize_) continue;
    // A file that is not ours would refuse every record; a new file takes them instead.
    if (*size > 0 && !hasValidHeader(path)) continue;
    return path;
  }
  return newLogFilePathLocked(kind);
}

std::optional<std::string> KZLogFileHandle::newLogFilePathWithType(const std::string& kind) {
  std::lock_guard lock(mutex_);
  return newLogFilePathLocked(kind);
}

std::optional<std::string> KZLogFileHandle::newLogFilePathLocked(const std::string& kind) {
  if (rootPath_.empty() || !isKindName(kind)) return std::nullopt;
  const std::string folder = rootPath_ + "/" + kind;
  if (!files::isDirectory(folder) && !files::createDirectories(folder)) return std::nullopt;
  // Room for the new file, which may grow to the size limit.
  trimPendingFilesLocked(
      maxPendingFiles_ > 0 ? maxPendingFiles_ - 1 : 0,
      maxPendingBytes_ > singleLogFileMaxSize_ ? maxPendingBytes_ - singleLogFileMaxSize_ : 0);

  // Names must not repeat: a file begun in the same microsecond as another (or after the clock
  // went back) would otherwise append to it or block its rename at the hand-over.
  double stamp = base::now();
  for (int attempt = 0; attempt < 1000; ++attempt, stamp += 1e-6) {
    std::string base = folder + "/" + timeStamp(stamp);
    if (!files::exists(base + kWriteSuffix) && !files::exists(base + kPostSuffix))
      return base + kWriteSuffix;
  }
  return std::nullopt;
}

std::optional<KZLogFileHandle::PostMap> KZLogFileHandle::postLogs() {
  std::lock_guard lock(mutex_);
  if (rootPath_.empty()) return std::nullopt;
  currentFiles_.clear();
  trimPendingFilesLocked(maxPendingFiles_, maxPendingBytes_);

  PostMap ready;
  for (const auto& kind : files::contentsOfDirectory(rootPath_)) {
    const std::string folder = rootPath_ + "/" + kind;
    if (!files::isDirectory(folder)) continue;
    std::vector<std::string> taken;
    for (const auto& name : files::contentsOfDirectory(folder)) {
      if (!isLogFileName(name)) continue;
      std::string path = folder + "/" + name;
      if (!isRegularFile(path)) continue;
      if (!hasValidHeader(path)) {
        // Not ours, or never finished: it reads as no records, so it could never be sent.
        files::removeItem(path);
        continue;
      }
      if (endsWith(name, kWriteSuffix)) {
        std::string posted =
            path.substr(0, path.size() - std::string_view(kWriteSuffix).size()) + kPostSuffix;
        if (!files::moveItem(path, posted)) continue;
        path = std::move(posted);
      }
      taken.push_back(std::move(path));
    }
    if (!taken.empty()) ready.emplace(kind, std::move(taken));
  }
  return ready;
}

void KZLogFileHandle::trimPendingFilesLocked(std::size_t count, std::uint64_t bytes) {
  std::vector<PendingFile> pending;
  std::uint64_t total = 0;
  for (const auto& kind : files::contentsOfDirectory(rootPath_)) {
    const std::string folder = rootPath_ + "/" + kind;
    if (!files::isDirectory(folder)) continue;
    for (const auto& name : files::contentsOfDirectory(folder)) {
      if (!isLogFileName(name)) continue;
      std::string path = folder + "/" + name;
      const std::uint64_t size = regularFileSize(path).value_or(0);
      total += size;
      pending.push_back({std::strtod(name.c_str(), nullptr), std::move(path), size});
    }
  }
  if (pending.size() <= count && total <= bytes) return;
  std::sort(pending.begin(), pending.end());
  std::size_t left = pending.size();
  for (const auto& file : pending) {
    if (left <= count && total <= bytes) break;
    files::removeItem(file.path);
    total -= file.size;
    --left;
  }
}

std::shared_ptr<KZLogFile> KZLogFileHandle::logFileWithPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!isLogFileName(path)) return nullptr;
  return KZLogFile::logFileWithPath(path);
}

bool KZLogFileHandle::removeLogWithPath(const std::string& path) {
  if (path.empty() || files::isDirectory(path)) return false;
  return files::removeItem(path);
}

std::string KZLogFileHandle::rootPath() const {
  std::lock_guard lock(mutex_);
  return rootPath_;
}

void KZLogFileHandle::setRootPath(std::string rootPath) {
  std::lock_guard lock(mutex_);
  rootPath_ = std::move(rootPath);
  currentFiles_.clear();
}

std::uint64_t KZLogFileHandle::singleLogFileMaxSize() const {
  std::lock_guard lock(mutex_);
  return singleLogFileMaxSize_;
}

void KZLogFileHandle::setSingleLogFileMaxSize(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  singleLogFileMaxSize_ = bytes;
}

std::size_t KZLogFileHandle::maxPendingFiles() const {
  std::lock_guard lock(mutex_);
  return maxPendingFiles_;
}

void KZLogFileHandle::setMaxPendingFiles(std::size_t count) {
  std::lock_guard lock(mutex_);
  maxPendingFiles_ = count;
}

std::uint64_t KZLogFileHandle::maxPendingBytes() const {
  std::lock_guard lock(mutex_);
  return maxPendingBytes_;
}

void KZLogFileHandle::setMaxPendingBytes(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  maxPendingBytes_ = bytes;
}

std::uint64_t KZLogFileHandle::refusedRecordCount() const {
  std::lock_guard lock(mutex_);
  return refusedRecords_;
}
