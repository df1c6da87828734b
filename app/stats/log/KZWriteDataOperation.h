#pragma once
// Appends every record waiting in the log manager's backlog to its kind's current log file; runs
// on the log manager's write queue. One operation writes all records that are waiting, and those
// that come while it writes, until the backlog is empty: a burst of records costs one operation
// and one wake-up of the queue, not one per record or per batch.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/operation_queue.h"
#include "platform/security/bytes.h"

class KZLogFileHandle;

class KZWriteDataOperation : public base::Operation {
 public:
  // Kind → its records framed as a log file holds them (KZLogFile::appendFrame), in arrival order.
  using Frames = std::map<std::string, security::Bytes>;

  // Records wait here until a write operation takes them. Safe from any thread.
  class Backlog {
   public:
    // Queues a copy of the record; true when no write operation is due yet, and the caller must
    // add one.
    bool add(security::ByteView record, const std::string& kind);
    // Swaps every kind's waiting records with the buffers the last write emptied, so a burst
    // reuses the memory of the one before rather than growing the heap again, and returns them
    // for the one write operation that is due. Null when nothing was waiting: the writer is done,
    // and the next add() asks for a new write operation.
    Frames* take();

   private:
    std::mutex mutex_;
    Frames waiting_;
    Frames taken_;  // the due writer's alone between take() and its next take()
    bool writerDue_ = false;
  };

  KZWriteDataOperation(std::shared_ptr<Backlog> backlog,
                       std::shared_ptr<KZLogFileHandle> fileHandle);

 protected:
  void main() override;

 private:
  std::shared_ptr<Backlog> backlog_;
  std::shared_ptr<KZLogFileHandle> fileHandle_;
};
