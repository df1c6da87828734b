#include "app/stats/log/KZPostDataOperation.h"

#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFileHandle.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"

namespace {

// The log server answers 1 for a batch it took.
bool isAccepted(const net::SynchronousResult& result) {
  return result.response && result.response->statusCode == 200 && !result.data.empty() &&
         base::integerValueOfText(result.data) == 1;
}

}  // namespace

KZPostDataOperation::KZPostDataOperation(std::optional<security::Bytes> data, std::string logKey,
                                         std::optional<std::string> logPath,
                                         std::weak_ptr<KZLogManager> manager)
    : data_(std::move(data)),
      logKey_(std::move(logKey)),
      logPath_(std::move(logPath)),
      manager_(std::move(manager)) {}

void KZPostDataOperation::keepRecord(KZLogManager& manager) const {
  if (data_ && !data_->empty()) manager.writelog(*data_, logKey_);
}

void KZPostDataOperation::main() {
  auto manager = manager_.lock();
  if (!manager) return;
  const bool fromFile = !(data_ && !data_->empty());

  auto address = manager->logUrlForKey(logKey_);
  if (!address || address->empty() || logKey_.empty()) {
    // Nowhere to send it yet: a record waits in its file, a file stays where it is.
    keepRecord(*manager);
    return;
  }

  std::shared_ptr<KZLogFile> file;
  if (fromFile) {
    file = logPath_ ? manager->fileHandle()->logFileWithPath(*logPath_) : nullptr;
    if (!file) return;
  } else {
    file = KZLogFile::logFile();
    file->setLogs({*data_});
  }

  auto delegate = delegate_.lock();
  auto body = delegate ? delegate->OnPostOperationCustomDataWithKey(logKey_, *file) : std::nullopt;
  if (!body || body->empty()) {
    // Nothing in it can ever be sent (no records left, or none readable): a file would be offered
    // at every hand-over for ever.
    if (fromFile && delegate) manager->fileHandle()->removeLogWithPath(*logPath_);
    if (!fromFile) keepRecord(*manager);
    return;
  }

  net::Request request;
  request.url = *address;
  request.method = "POST";
  request.body.assign(body->begin(), body->end());
  request.timeoutInterval = kTimeout;
  bool accepted = isAccepted(net::Connection::sendSynchronousRequest(std::move(request)));

  if (accepted && fromFile) manager->fileHandle()->removeLogWithPath(*logPath_);
  if (!accepted && !fromFile) keepRecord(*manager);
}
