/*
 * Routes log records either straight to an upload operation or through a backlog into files that
 * are uploaded later. The delay decides: at zero addlog posts the record itself, otherwise a write
 * operation stores it. Stored files reach the post queue through uploadAllPostFileData, run by the
 * repeating timer or by setting a non-empty address map. The address map, file handle and delegate
 * share one mutex.
 */
#include "app/stats/log/KZLogManager.h"

#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFileHandle.h"
#include "platform/base/sandbox.h"
#include "platform/base/timer.h"
#include "platform/base/user_defaults.h"

// The instance is rebuilt when the sandbox generation changes, because its root path was derived
// from the sandbox at construction. Callers still holding the former instance keep it alive.
std::shared_ptr<KZLogManager> KZLogManager::shareManage() {
  static std::mutex mutex;
  static std::shared_ptr<KZLogManager> shared;
  static unsigned generation = 0;
  std::lock_guard lock(mutex);
  if (!shared || generation != base::Sandbox::generation()) {
    shared = std::make_shared<KZLogManager>();
    generation = base::Sandbox::generation();
  }
  return shared;
}

bool KZLogManager::isStopped() {
  return base::UserDefaults::standardUserDefaults().boolForKey(kStopSwitchKey);
}

KZLogManager::KZLogManager()
    : fileHandle_(std::make_shared<KZLogFileHandle>(rootPachWithComponent(kDefaultRootKey))) {
  fileHandle_->setSingleLogFileMaxSize(static_cast<std::uint64_t>(maxFileCache_) * 1024);
  writeQueue_.setName("KZLogManager.write");
  postQueue_.setName("KZLogManager.post");
}

KZLogManager::~KZLogManager() {
  if (timer_) timer_->invalidate();
}

void KZLogManager::addlog(security::Bytes record, const std::string& logKey) {
  if (isStopped()) return;
  // A negative delay also takes this branch, although afterDelay starts no timer for it; such
  // records stay on disk until something else calls uploadAllPostFileData.
  if (afterDelay_ != 0) {
    queueWrite(std::move(record), logKey);
    return;
  }
  auto operation =
      std::make_shared<KZPostDataOperation>(std::move(record), logKey, std::nullopt, weakSelf());
  operation->setDelegate(weakSelf());
  postQueue_.addOperation(std::move(operation));
}

void KZLogManager::writelog(security::Bytes record, const std::string& logKey) {
  if (isStopped()) return;
  queueWrite(std::move(record), logKey);
}

void KZLogManager::queueWrite(security::Bytes record, const std::string& logKey) {
  // The operation gets the backlog rather than the record, and is queued only when add returns
  // true. It also gets the file handle current now.
  if (backlog_->add(record, logKey))
    writeQueue_.addOperation(std::make_shared<KZWriteDataOperation>(backlog_, fileHandle()));
}

// Blocks until the write queue is empty; uploads on the post queue are not waited for.
void KZLogManager::flush() { writeQueue_.waitUntilAllOperationsAreFinished(); }

void KZLogManager::uploadFilePath(const std::string& path, const std::string& logKey) {
  if (isStopped() || path.empty() || logKey.empty()) return;
  auto operation = std::make_shared<KZPostDataOperation>(std::nullopt, logKey, path, weakSelf());
  operation->setDelegate(weakSelf());
  // postLogs lists a file again at each hand-over until it is removed, so a timer tick during a
  // slow upload would otherwise queue the same path twice.
  if (existsOperation(*operation)) return;
  postQueue_.addOperation(std::move(operation));
}

void KZLogManager::uploadAllPostFileData() {
  auto ready = fileHandle()->postLogs();
  if (!ready) return;
  for (const auto& [logKey, paths] : *ready) {
    for (const auto& path : paths) uploadFilePath(path, logKey);
  }
}

void KZLogManager::afterDelay(std::int64_t seconds) {
  // The former timer must stop first, or both would keep triggering hand-overs.
  if (timer_) {
    timer_->invalidate();
    timer_.reset();
  }
  afterDelay_ = seconds;
  if (seconds > 0) {
    timer_ = base::Timer::schedule(static_cast<double>(seconds), true,
                                   [weak = weakSelf()](base::Timer&) {
                                     // The weak pointer keeps a running timer from holding the
                                     // manager alive.
                                     if (auto self = weak.lock()) self->uploadAllPostFileData();
                                   });
  }
}

bool KZLogManager::hasTimer() const { return timer_ && timer_->isValid(); }

void KZLogManager::setDicLogUrl(LogUrls urls) {
  bool hasEntries = !urls.empty();
  {
    // The lock ends with this block because uploadAllPostFileData takes the same mutex again
    // through fileHandle().
    std::lock_guard lock(mutex_);
    dicLogUrl_ = std::move(urls);
  }
  if (hasEntries) uploadAllPostFileData();
}

KZLogManager::LogUrls KZLogManager::dicLogUrl() const {
  std::lock_guard lock(mutex_);
  return dicLogUrl_;
}

std::optional<std::string> KZLogManager::logUrlForKey(const std::string& logKey) const {
  std::lock_guard lock(mutex_);
  auto found = dicLogUrl_.find(logKey);
  if (found == dicLogUrl_.end()) return std::nullopt;
  return found->second;
}

void KZLogManager::setMaxFileCache(std::int64_t kilobytes) {
  maxFileCache_ = kilobytes;
  // 100 becomes 102400 bytes. Zero or less gives a limit of 0, under which the file handle refuses
  // each record; without the clamp a negative value would wrap to a huge limit.
  fileHandle()->setSingleLogFileMaxSize(static_cast<std::uint64_t>(kilobytes > 0 ? kilobytes : 0) *
                                        1024);
}

void KZLogManager::setRootkey(std::string rootkey) {
  // The path is built before rootkey is moved from. Files under the former root are no longer
  // found by later hand-overs.
  fileHandle()->setRootPath(rootPachWithComponent(rootkey));
  rootkey_ = std::move(rootkey);
}

std::shared_ptr<KZLogFileHandle> KZLogManager::fileHandle() const {
  std::lock_guard lock(mutex_);
  return fileHandle_;
}

void KZLogManager::setFileHandle(std::shared_ptr<KZLogFileHandle> fileHandle) {
  std::lock_guard lock(mutex_);
  fileHandle_ = std::move(fileHandle);
}

std::string KZLogManager::rootPachWithComponent(const std::string& component) {
  return base::Sandbox::caches() + "/" + component;
}

bool KZLogManager::existsOperation(const KZPostDataOperation& operation) const {
  const auto& path = operation.logPath();
  // Operations made by addlog carry a record and no path, so they count as distinct.
  if (!path || path->empty()) return false;
  for (const auto& queued : postQueue_.operations()) {
    auto post = std::dynamic_pointer_cast<KZPostDataOperation>(queued);
    if (post && post->logPath() == path) return true;
  }
  return false;
}

std::shared_ptr<KZLogManagerDelegate> KZLogManager::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void KZLogManager::setDelegate(std::weak_ptr<KZLogManagerDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

std::optional<security::Bytes> KZLogManager::OnPostOperationCustomDataWithKey(
    const std::string& key, const KZLogFile& logFile) {
  // The local shared pointer keeps the delegate alive during the call, and the mutex is already
  // released, so the delegate may call back into the manager.
  auto delegate = this->delegate();
  if (!delegate) return std::nullopt;
  return delegate->OnManagerCustonmDataWithKey(key, logFile);
}
