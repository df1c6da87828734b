#include "app/stats/log/KZWriteDataOperation.h"

#include <utility>

#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogFileHandle.h"

namespace {

// A buffer grown larger than this by a burst is let go once written rather than kept for the next.
constexpr std::size_t kKeptBufferBytes = 4 * 1024 * 1024;

}  // namespace

bool KZWriteDataOperation::Backlog::add(security::ByteView record, const std::string& kind) {
  std::lock_guard lock(mutex_);
  KZLogFile::appendFrame(waiting_[kind], record);
  return !std::exchange(writerDue_, true);
}

KZWriteDataOperation::Frames* KZWriteDataOperation::Backlog::take() {
  std::lock_guard lock(mutex_);
  bool any = false;
  for (auto& [kind, frames] : waiting_) {
    if (frames.empty()) continue;
    taken_[kind].swap(frames);  // the waiting side gets the written, emptied buffer
    any = true;
  }
  if (!any) writerDue_ = false;
  return any ? &taken_ : nullptr;
}

KZWriteDataOperation::KZWriteDataOperation(std::shared_ptr<Backlog> backlog,
                                           std::shared_ptr<KZLogFileHandle> fileHandle)
    : backlog_(std::move(backlog)), fileHandle_(std::move(fileHandle)) {}

void KZWriteDataOperation::main() {
  // Records that come while these are written are taken next, by the same operation.
  while (Frames* taken = backlog_->take()) {
    for (auto& [kind, frames] : *taken) {
      // Records that cannot be written are dropped; there is nobody to tell.
      if (!frames.empty() && fileHandle_) fileHandle_->addFrames(frames, kind);
      frames.clear();
      if (frames.capacity() > kKeptBufferBytes) security::Bytes().swap(frames);
    }
  }
}
