#pragma once
// The log manager takes every record of the log agent as bytes with its log key, and either posts
// it at once or writes it to its kind's log file for a timed upload of whole files. It runs a write
// queue and a post queue of one operation each; uploads are sent synchronously on the post queue.
//
// The upload delay decides: 0 posts each record at once; any other value writes records to files;
// a value above 0 also hands all files over for upload every that many seconds (a repeating timer
// on the main loop). It is -1 until the agent sets it.
//
// The stop switch, the user-defaults flag "onStopCollectAgent", is read afresh at every record,
// write and file upload; while it is on, nothing is written or sent.
//
// Call from the main thread, except writelog (also called from the post queue).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/stats/log/KZPostDataOperation.h"
#include "app/stats/log/KZWriteDataOperation.h"
#include "platform/base/object.h"
#include "platform/base/operation_queue.h"
#include "platform/security/bytes.h"

namespace base {
class Timer;
}
class KZLogFile;
class KZLogFileHandle;

// Builds the upload body of a log file; the log agent.
class KZLogManagerDelegate {
 public:
  virtual ~KZLogManagerDelegate() = default;
  virtual std::optional<security::Bytes> OnManagerCustonmDataWithKey(const std::string& key,
                                                                     const KZLogFile& logFile) = 0;
};

class KZLogManager : public base::Object, public KZPostDataDelegate {
  QV_CLASS(KZLogManager, base::Object)

 public:
  static constexpr const char* kStopSwitchKey = "onStopCollectAgent";
  static constexpr std::int64_t kDefaultMaxFileCache = 100;  // kilobytes
  static constexpr const char* kDefaultRootKey = "log_root";

  using LogUrls = std::map<std::string, std::string>;

  // The shared manager (a fresh one for each sandbox).
  static std::shared_ptr<KZLogManager> shareManage();
  // Whether the stop switch is on.
  static bool isStopped();

  KZLogManager();
  ~KZLogManager() override;

  // A new record: posted at once when the delay is 0, else written to its kind's file.
  void addlog(security::Bytes record, const std::string& logKey);
  // Queues a write of the record to its kind's file.
  void writelog(security::Bytes record, const std::string& logKey);
  // Queues the upload of a log file unless one for that path is already queued or running.
  void uploadFilePath(const std::string& path, const std::string& logKey);
  // Hands all log files over and queues an upload for each.
  void uploadAllPostFileData();
  // Blocks until every record handed in so far is in its file (the process is about to end).
  void flush();

  // Sets the upload delay in seconds and restarts the timer (above 0 only).
  void afterDelay(std::int64_t seconds);
  std::int64_t afterDelay() const { return afterDelay_; }

  // Log key → upload address. Keeps a copy; a map with entries hands all files over at once.
  void setDicLogUrl(LogUrls urls);
  LogUrls dicLogUrl() const;
  std::optional<std::string> logUrlForKey(const std::string& logKey) const;

  std::shared_ptr<KZLogManagerDelegate> delegate() const;
  void setDelegate(std::weak_ptr<KZLogManagerDelegate> delegate);

  std::int64_t maxFileCache() const { return maxFileCache_; }
  // The size limit of a log file becomes `kilobytes` × 1024 bytes.
  void setMaxFileCache(std::int64_t kilobytes);
  const std::string& rootkey() const { return rootkey_; }
  // The root folder becomes <caches directory>/`rootkey`.
  void setRootkey(std::string rootkey);
  std::shared_ptr<KZLogFileHandle> fileHandle() const;
  void setFileHandle(std::shared_ptr<KZLogFileHandle> fileHandle);
  // <caches directory>/`component`.
  static std::string rootPachWithComponent(const std::string& component);

  // True when the post queue holds (queued or running) an upload of the same file.
  bool existsOperation(const KZPostDataOperation& operation) const;

  // KZPostDataDelegate: the delegate's body.
  std::optional<security::Bytes> OnPostOperationCustomDataWithKey(
      const std::string& key, const KZLogFile& logFile) override;

  base::OperationQueue& writeQueue() { return writeQueue_; }
  base::OperationQueue& postQueue() { return postQueue_; }
  bool hasTimer() const;

 private:
  void queueWrite(security::Bytes record, const std::string& logKey);

  base::OperationQueue writeQueue_{1};
  std::shared_ptr<KZWriteDataOperation::Backlog> backlog_ =
      std::make_shared<KZWriteDataOperation::Backlog>();
  base::OperationQueue postQueue_{1};
  std::shared_ptr<base::Timer> timer_;
  std::int64_t afterDelay_ = -1;
  std::int64_t maxFileCache_ = kDefaultMaxFileCache;
  std::string rootkey_ = kDefaultRootKey;

  // Read by the queues' threads.
  mutable std::mutex mutex_;
  LogUrls dicLogUrl_;
  std::weak_ptr<KZLogManagerDelegate> delegate_;
  std::shared_ptr<KZLogFileHandle> fileHandle_;
};
