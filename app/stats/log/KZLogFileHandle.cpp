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

// One stat: the writer asks at every append.
std::optional<std::uint64_t> regularFileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool hasValidHeader(const std::string& path) { return KZLogFile().isValid(readHeader(path)); }

// Bytes of the frame (its length and its record) at `offset`; the frames were made by
// KZLogFile::appendFrame, so a whole frame is always there.
std::size_t frameSizeAt(security::ByteView frames, std::size_t offset) {
  return sizeof(std::uint32_t) +
         KZLogFile::dataToInt(frames.slice(offset, sizeof(std::uint32_t)));
}

// Calls `visit` with each whole frame of `frames`, its length included.
template <typename Visit>
void forEachFrame(security::ByteView frames, Visit visit) {
  for (std::size_t offset = 0; offset < frames.size();) {
    const std::size_t size = frameSizeAt(frames, offset);
    visit(frames.slice(offset, size));
    offset += size;
  }
}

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
  security::Bytes frames;
  for (const auto& record : records) KZLogFile::appendFrame(frames, record);
  return addFrames(frames, kind);
}

bool KZLogFileHandle::addFrames(security::ByteView frames, const std::string& kind) {
  std::lock_guard lock(mutex_);
  if (rootPath_.empty() || frames.empty() || !isKindName(kind)) return false;
  // A record that would overflow even an empty file is not written: the limit is on bytes.
  const std::uint64_t largestFrame = singleLogFileMaxSize_ > KZLogFile::kHeaderSize
                                         ? singleLogFileMaxSize_ - KZLogFile::kHeaderSize
                                         : 0;
  security::Bytes fitting;
  bool allFit = true;
  forEachFrame(frames, [&](security::ByteView frame) {
    if (frame.size() <= largestFrame) return;
    allFit = false;
    ++refusedRecords_;
  });
  if (!allFit) {
    forEachFrame(frames, [&](security::ByteView frame) {
      if (frame.size() <= largestFrame) fitting.insert(fitting.end(), frame.begin(), frame.end());
    });
    frames = fitting;
    if (frames.empty()) return false;
  }
  return appendFramesLocked(frames, kind) && allFit;
}

// Fills the kind's current file up to the size limit, the record that crosses it included, then
// goes on in the next file: as many files as the frames need, one append each.
bool KZLogFileHandle::appendFramesLocked(security::ByteView frames, const std::string& kind) {
  KZLogFile file;
  std::size_t offset = 0;
  while (offset < frames.size()) {
    // A remembered file that no longer takes records (replaced behind our back) costs one more
    // choice, not the records.
    for (bool remembered = currentFiles_.contains(kind);; remembered = false) {
      auto chosen = chooseLogFileLocked(kind);
      if (!chosen) return false;
      std::uint64_t size = std::max<std::uint64_t>(chosen->size, KZLogFile::kHeaderSize);
      std::size_t end = offset;
      do {  // the chosen file is below the limit, so it takes one frame at least
        const std::size_t frameSize = frameSizeAt(frames, end);
        end += frameSize;
        size += frameSize;
      } while (end < frames.size() && size < singleLogFileMaxSize_);
      if (file.appendFrames(chosen->path, frames.slice(offset, end - offset))) {
        currentFiles_[kind] = chosen->path;
        offset = end;
        break;
      }
      currentFiles_.erase(kind);
      if (!remembered) return false;
    }
  }
  return true;
}

std::optional<std::string> KZLogFileHandle::availableLogFileWithType(const std::string& kind) {
  std::lock_guard lock(mutex_);
  auto chosen = chooseLogFileLocked(kind);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

std::optional<KZLogFileHandle::LogFileChoice> KZLogFileHandle::chooseLogFileLocked(
    const std::string& kind) {
  if (rootPath_.empty() || !isKindName(kind)) return std::nullopt;
  if (auto current = currentFiles_.find(kind); current != currentFiles_.end()) {
    // Its header was good when it last took a record; the append checks it again.
    auto size = regularFileSize(current->second);
    if (size && *size < singleLogFileMaxSize_) return LogFileChoice{current->second, *size};
    currentFiles_.erase(current);
    // The folder was looked through when that file was chosen, and it was the one that fitted:
    // looking again would find only files that are full.
    return newLogFileLocked(kind);
  }
  const std::string folder = rootPath_ + "/" + kind;
  for (const auto& entry : files::entriesOfDirectory(folder)) {
    if (!entry.isRegularFile || !endsWith(entry.name, kWriteSuffix)) continue;
    if (entry.size >= singleLogFileMaxSize_) continue;
    std::string path = folder + "/" + entry.name;
    // A file that is not ours would refuse every record; a new file takes them instead.
    if (entry.size > 0 && !hasValidHeader(path)) continue;
    return LogFileChoice{std::move(path), entry.size};
  }
  return newLogFileLocked(kind);
}

std::optional<KZLogFileHandle::LogFileChoice> KZLogFileHandle::newLogFileLocked(
    const std::string& kind) {
  auto path = newLogFilePathLocked(kind);
  if (!path) return std::nullopt;
  return LogFileChoice{std::move(*path), 0};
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
  // Every new file asks, so the sizes come with the listings rather than a stat per path.
  for (const auto& kind : files::entriesOfDirectory(rootPath_)) {
    if (!kind.isDirectory) continue;
    const std::string folder = rootPath_ + "/" + kind.name;
    for (const auto& entry : files::entriesOfDirectory(folder)) {
      if (!isLogFileName(entry.name)) continue;
      total += entry.size;
      pending.push_back({std::strtod(entry.name.c_str(), nullptr), folder + "/" + entry.name,
                         entry.size});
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
