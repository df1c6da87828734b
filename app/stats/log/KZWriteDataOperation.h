#pragma once
// Appends every record waiting in the log manager's backlog to its kind's current log file; runs
// on the log manager's write queue. One operation writes all records that are waiting, and those
// that come while it writes, until the backlog is empty: a burst of records costs one operation
// and one wake-up of the queue, not one per record or per batch.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/operation_queue.h"
#include "platform/security/bytes.h"

class KZLogFileHandle;

class KZWriteDataOperation : public base::Operation {
 public:
  struct Record {
    security::Bytes data;
    std::string kind;
  };

  // Records wait here until a write operation takes them. Safe from any thread.
  class Backlog {
   public:
    // Queues the record; true when no write operation is due yet, and the caller must add one.
    bool add(security::Bytes data, std::string kind);
    // Everything waiting, in arrival order. Nothing: the writer is done, and the next add() asks
    // for a new write operation.
    std::vector<Record> takeAll();

   private:
    std::mutex mutex_;
    std::vector<Record> records_;
    bool writerDue_ = false;
  };

  KZWriteDataOperation(std::shared_ptr<Backlog> backlog,
                       std::shared_ptr<KZLogFileHandle> fileHandle);

 protected:
  void main() override;

 private:
  void write(std::vector<Record> records);

  std::shared_ptr<Backlog> backlog_;
  std::shared_ptr<KZLogFileHandle> fileHandle_;
};
