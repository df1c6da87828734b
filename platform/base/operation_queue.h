#pragma once
// Operations and the queue that runs them with a concurrency limit (the phone's operation queue).
// An operation's work runs on a worker thread; its completion block runs on the main loop after
// the operation has finished (also when it was cancelled).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace base {

class OperationQueue;

class Operation : public std::enable_shared_from_this<Operation> {
 public:
  enum class QueuePriority { VeryLow = -8, Low = -4, Normal = 0, High = 4, VeryHigh = 8 };

  virtual ~Operation() = default;

  // Marks the operation cancelled. One still waiting finishes without running its work; a running
  // one learns it through isCancelled().
  virtual void cancel();
  bool isCancelled() const;
  bool isExecuting() const;
  bool isFinished() const;

  QueuePriority queuePriority() const;
  void setQueuePriority(QueuePriority priority);
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  void setCompletionBlock(std::function<void()> block);

  // Blocks the calling thread until the operation has finished (never call on the main thread
  // for an operation that needs the main loop to finish).
  void waitUntilFinished();

 protected:
  // The work, on a worker thread.
  virtual void main() = 0;
  // An asynchronous operation is not finished when main() returns but when it calls finish()
  // (from any thread), e.g. when its network exchange completes on the main loop.
  virtual bool isAsynchronous() const { return false; }
  void finish();

 private:
  friend class OperationQueue;
  void start(std::function<void()> onFinished);

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  // Set by the queue while the operation waits in it: moves it to the FIFO of its new priority.
  std::function<void()> priorityChanged_;
  bool cancelled_ = false;
  bool executing_ = false;
  bool finished_ = false;
  QueuePriority priority_ = QueuePriority::Normal;
  std::string name_;
  std::function<void()> completion_;
  std::function<void()> onFinished_;
};

class BlockOperation final : public Operation {
 public:
  explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}

 protected:
  void main() override {
    if (block_) block_();
  }

 private:
  std::function<void()> block_;
};

class OperationQueue {
 public:
  static constexpr int kDefaultMaxConcurrent = -1;  // as many as the machine has cores

  explicit OperationQueue(int maxConcurrentOperationCount = kDefaultMaxConcurrent);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  int maxConcurrentOperationCount() const;
  void setMaxConcurrentOperationCount(int count);
  void setName(std::string name);
  const std::string& name() const;

  void addOperation(std::shared_ptr<Operation> operation);
  std::shared_ptr<Operation> addOperation(std::function<void()> block);

  // Waiting and running operations: running ones first, then waiting ones in the order they start.
  std::vector<std::shared_ptr<Operation>> operations() const;
  size_t operationCount() const;
  void cancelAllOperations();
  // Blocks until every operation added so far has finished (not on the main thread when
  // operations need the main loop).
  void waitUntilAllOperationsAreFinished();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace base
