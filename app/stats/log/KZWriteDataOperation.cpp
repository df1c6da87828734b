#include "app/stats/log/KZWriteDataOperation.h"

#include <map>
#include <utility>

#include "app/stats/log/KZLogFileHandle.h"

namespace {

// Records of one kind go out in appends of about this share of the size limit: few writes for a
// burst, while a file overshoots its limit by little more than before (one append, not one
// record).
constexpr std::uint64_t kAppendShareOfLimit = 16;
constexpr std::uint64_t kFrameHeaderBytes = 4;

}  // namespace

bool KZWriteDataOperation::Backlog::add(security::Bytes data, std::string kind) {
  std::lock_guard lock(mutex_);
  records_.push_back({std::move(data), std::move(kind)});
  return !std::exchange(writerDue_, true);
}

std::vector<KZWriteDataOperation::Record> KZWriteDataOperation::Backlog::takeAll() {
  std::lock_guard lock(mutex_);
  if (records_.empty()) writerDue_ = false;
  return std::exchange(records_, {});
}

KZWriteDataOperation::KZWriteDataOperation(std::shared_ptr<Backlog> backlog,
                                           std::shared_ptr<KZLogFileHandle> fileHandle)
    : backlog_(std::move(backlog)), fileHandle_(std::move(fileHandle)) {}

void KZWriteDataOperation::main() {
  // Records that come while these are written are taken next, by the same operation.
  for (auto records = backlog_->takeAll(); !records.empty(); records = backlog_->takeAll())
    write(std::move(records));
}

void KZWriteDataOperation::write(std::vector<Record> records) {
  // A record that cannot be written is dropped; there is nobody to tell.
  if (!fileHandle_) return;
  // Kind by kind, each kind's records in the order they came.
  std::map<std::string, std::vector<security::Bytes>> byKind;
  for (auto& record : records) byKind[record.kind].push_back(std::move(record.data));
  const std::uint64_t appendBytes = fileHandle_->singleLogFileMaxSize() / kAppendShareOfLimit;
  for (auto& [kind, data] : byKind) {
    std::vector<security::Bytes> append;
    std::uint64_t bytes = 0;
    for (auto& record : data) {
      const std::uint64_t size = record.size() + kFrameHeaderBytes;
      if (!append.empty() && bytes + size > appendBytes) {
        fileHandle_->addLogs(std::exchange(append, {}), kind);
        bytes = 0;
      }
      append.push_back(std::move(record));
      bytes += size;
    }
    if (!append.empty()) fileHandle_->addLogs(std::move(append), kind);
  }
}
