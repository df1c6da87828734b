#pragma once
// Appends one record to its kind's current log file; runs on the log manager's write queue.

#include <memory>
#include <string>

#include "platform/base/operation_queue.h"
#include "platform/security/bytes.h"

class KZLogFileHandle;

class KZWriteDataOperation : public base::Operation {
 public:
  KZWriteDataOperation(security::Bytes dataLog, std::string sKey,
                       std::shared_ptr<KZLogFileHandle> fileHandle);

  const security::Bytes& dataLog() const { return dataLog_; }
  const std::string& sKey() const { return sKey_; }

 protected:
  void main() override;

 private:
  security::Bytes dataLog_;
  std::string sKey_;
  std::shared_ptr<KZLogFileHandle> fileHandle_;
};
