#pragma once
// Appends every record waiting in the log manager's backlog to its kind's current log file; runs
// on the log manager's write queue. One operation writes all records that are waiting when it
// runs, so a burst of records costs one wake-up of the queue, not one per record.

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
    // Everything waiting, in arrival order; the next add() asks for a new write operation.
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
  std::shared_ptr<Backlog> backlog_;
  std::shared_ptr<KZLogFileHandle> fileHandle_;
};
