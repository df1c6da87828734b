#pragma once
// The folders and files of all log kinds: rootPath/<kind>/<t>_write.mlog takes records until it
// reaches the size limit; a hand-over for upload renames every such file to <t>_post.mlog, where it
// stays until an upload succeeds and removes it. <t> is the creation time in seconds since 1970
// with six decimals.
//
// Appends, hand-overs and reads take one lock, so a hand-over never moves a file during an append
// and a read never sees half of one. Callers are the log manager's write queue, its post queue and
// the main thread.
//
// Pending files are capped by count and by bytes (maxPendingFiles, maxPendingBytes, all kinds
// together): a server that keeps refusing must not fill the disk, so beyond the cap the oldest
// files go first. A record that would not fit even an empty file under the size limit is refused
// and counted, never written.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/security/bytes.h"

class KZLogFile;

class KZLogFileHandle : public base::Object {
  QV_CLASS(KZLogFileHandle, base::Object)

 public:
  static constexpr std::uint64_t kDefaultMaxSize = 102400;
  // About 10 MB of pending records at the default size limit.
  static constexpr std::size_t kDefaultMaxPendingFiles = 100;
  static constexpr std::uint64_t kDefaultMaxPendingBytes =
      kDefaultMaxPendingFiles * kDefaultMaxSize;
  static constexpr const char* kWriteSuffix = "_write.mlog";
  static constexpr const char* kPostSuffix = "_post.mlog";

  // Log kind → paths of its files ready for upload, in listing order.
  using PostMap = std::map<std::string, std::vector<std::string>>;

  // Root: the caches directory's folder "Logs".
  KZLogFileHandle();
  explicit KZLogFileHandle(std::string rootPath);

  // Appends one record to the kind's current file.
  bool addLog(security::Bytes record, const std::string& kind);
  // Appends the records, in order, to the kind's current file; false when the root, the list or
  // the kind is empty, the write fails or a record was refused as too large (the others are
  // written).
  bool addLogs(std::vector<security::Bytes> records, const std::string& kind);
  // The same for records already framed as a log file holds them (KZLogFile::appendFrame): each
  // file takes records up to the size limit, the one that crosses it included, and the next
  // record begins a new file.
  bool addFrames(security::ByteView frames, const std::string& kind);

  // The file that takes the kind's next record: a "_write.mlog" file of the kind's folder below
  // the size limit and with a valid (or no) header (the one that took the last record while it
  // qualifies, else the first in listing order), else a new one.
  std::optional<std::string> availableLogFileWithType(const std::string& kind);
  // A free path for a new file of the kind (the file is created by the first write); absent when
  // the root or kind is empty or the folder cannot be created. Makes room under the cap first.
  std::optional<std::string> newLogFilePathWithType(const std::string& kind);

  // Hands every file over for upload: "_write.mlog" files are renamed to "_post.mlog"; files whose
  // header is not ours are removed (they could never be sent). Absent when the root is empty.
  std::optional<PostMap> postLogs();

  // The file at `path` when the path ends in "_write.mlog" or "_post.mlog"; nullptr otherwise.
  std::shared_ptr<KZLogFile> logFileWithPath(const std::string& path);
  bool removeLogWithPath(const std::string& path);

  std::string rootPath() const;
  void setRootPath(std::string rootPath);
  std::uint64_t singleLogFileMaxSize() const;
  void setSingleLogFileMaxSize(std::uint64_t bytes);
  std::size_t maxPendingFiles() const;
  void setMaxPendingFiles(std::size_t count);
  std::uint64_t maxPendingBytes() const;
  void setMaxPendingBytes(std::uint64_t bytes);
  // Records refused since creation because they exceed the size limit on their own.
  std::uint64_t refusedRecordCount() const;

 private:
  struct LogFileChoice {
    std::string path;
    std::uint64_t size = 0;  // 0 for a file not yet made
  };
  std::optional<LogFileChoice> chooseLogFileLocked(const std::string& kind);
  std::optional<LogFileChoice> newLogFileLocked(const std::string& kind);
  bool appendFramesLocked(security::ByteView frames, const std::string& kind);
  std::optional<std::string> newLogFilePathLocked(const std::string& kind);
  // Removes the oldest log files until at most `count` files of at most `bytes` together remain
  // under the root.
  void trimPendingFilesLocked(std::size_t count, std::uint64_t bytes);

  mutable std::mutex mutex_;
  std::string rootPath_;
  std::uint64_t singleLogFileMaxSize_ = kDefaultMaxSize;
  std::size_t maxPendingFiles_ = kDefaultMaxPendingFiles;
  std::uint64_t maxPendingBytes_ = kDefaultMaxPendingBytes;
  std::uint64_t refusedRecords_ = 0;
  // Kind → the file that took its last record, so an append need not list the folder.
  std::map<std::string, std::string> currentFiles_;
};
