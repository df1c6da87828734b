#include "app/stats/log/KZWriteDataOperation.h"

#include "app/stats/log/KZLogFileHandle.h"

KZWriteDataOperation::KZWriteDataOperation(security::Bytes dataLog, std::string sKey,
                                           std::shared_ptr<KZLogFileHandle> fileHandle)
    : dataLog_(std::move(dataLog)), sKey_(std::move(sKey)), fileHandle_(std::move(fileHandle)) {}

void KZWriteDataOperation::main() {
  // A record that cannot be written is dropped; there is nobody to tell.
  if (fileHandle_) fileHandle_->addLog(dataLog_, sKey_);
}
