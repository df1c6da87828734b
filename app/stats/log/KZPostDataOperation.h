#pragma once
// Uploads either one record (posted at once) or one log file; runs on the log manager's post
// queue and sends synchronously, so at most one upload is in flight.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/operation_queue.h"
#include "platform/security/bytes.h"

class KZLogFile;
class KZLogManager;

// Builds the body to send for a log file (or a one-record file).
class KZPostDataDelegate {
 public:
  virtual ~KZPostDataDelegate() = default;
  // The body for `logFile` of the kind `key`; absent or empty when there is nothing to send.
  virtual std::optional<security::Bytes> OnPostOperationCustomDataWithKey(
      const std::string& key, const KZLogFile& logFile) = 0;
};

class KZPostDataOperation : public base::Operation {
 public:
  static constexpr double kTimeout = 10;

  // `data` for a record posted at once, or `logPath` for a file.
  KZPostDataOperation(std::optional<security::Bytes> data, std::string logKey,
                      std::optional<std::string> logPath, std::weak_ptr<KZLogManager> manager);

  const std::optional<security::Bytes>& data() const { return data_; }
  const std::string& logKey() const { return logKey_; }
  const std::optional<std::string>& logPath() const { return logPath_; }
  std::shared_ptr<KZPostDataDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<KZPostDataDelegate> delegate) { delegate_ = std::move(delegate); }

 protected:
  void main() override;

 private:
  // The record goes to its kind's file instead (a failed or impossible post).
  void keepRecord(KZLogManager& manager) const;

  std::optional<security::Bytes> data_;
  std::string logKey_;
  std::optional<std::string> logPath_;
  std::weak_ptr<KZLogManager> manager_;
  std::weak_ptr<KZPostDataDelegate> delegate_;
};
