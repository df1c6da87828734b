#include "platform/base/operation_queue.h"

#include <algorithm>
#include <thread>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"

namespace base {

void Operation::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

bool Operation::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool Operation::isExecuting() const {
  std::lock_guard lock(mutex_);
  return executing_;
}

bool Operation::isFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

Operation::QueuePriority Operation::queuePriority() const {
  std::lock_guard lock(mutex_);
  return priority_;
}

void Operation::setQueuePriority(QueuePriority priority) {
  std::lock_guard lock(mutex_);
  priority_ = priority;
}

void Operation::setCompletionBlock(std::function<void()> block) {
  std::lock_guard lock(mutex_);
  completion_ = std::move(block);
}

void Operation::waitUntilFinished() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [this] { return finished_; });
}

void Operation::start(std::function<void()> onFinished) {
  bool skip;
  {
    std::lock_guard lock(mutex_);
    onFinished_ = std::move(onFinished);
    skip = cancelled_;
    executing_ = !skip;
  }
  if (skip) {
    finish();
    return;
  }
  main();
  if (!isAsynchronous() || isCancelled()) finish();
}

void Operation::finish() {
  std::function<void()> completion;
  std::function<void()> onFinished;
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
    executing_ = false;
    completion = std::move(completion_);
    onFinished = std::move(onFinished_);
  }
  finishedChanged_.notify_all();
  if (completion) RunLoop::main().post(std::move(completion));
  if (onFinished) onFinished();
}

struct OperationQueue::State : std::enable_shared_from_this<State> {
  mutable std::mutex mutex;
  std::condition_variable idle;
  int maxConcurrent = kDefaultMaxConcurrent;
  std::string name;
  std::vector<std::shared_ptr<Operation>> waiting;  // in arrival order
  std::vector<std::shared_ptr<Operation>> running;

  int limit() const {
    // 0 holds every operation back, as on the phone; only the default means "as many as cores".
    return maxConcurrent >= 0 ? maxConcurrent
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }

  // Highest priority first; arrival order among equals.
  std::vector<std::shared_ptr<Operation>>::iterator nextWaiting() {
    return std::max_element(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
      return static_cast<int>(a->queuePriority()) < static_cast<int>(b->queuePriority());
    });
  }

  void startReady() {
    std::vector<std::shared_ptr<Operation>> toStart;
    {
      std::lock_guard lock(mutex);
      while (!waiting.empty() && static_cast<int>(running.size()) < limit()) {
        auto next = nextWaiting();
        running.push_back(*next);
        toStart.push_back(*next);
        waiting.erase(next);
      }
    }
    for (auto& operation : toStart) {
      DispatchQueue::global().async([self = shared_from_this(), operation] {
        operation->start([weak = std::weak_ptr<State>(self), raw = operation.get()] {
          if (auto state = weak.lock()) state->finished(raw);
        });
      });
    }
  }

  void finished(const Operation* operation) {
    {
      std::lock_guard lock(mutex);
      running.erase(std::remove_if(running.begin(), running.end(),
                                   [operation](const auto& op) { return op.get() == operation; }),
                    running.end());
    }
    idle.notify_all();
    startReady();
  }
};

OperationQueue::OperationQueue(int maxConcurrentOperationCount)
    : state_(std::make_shared<State>()) {
  state_->maxConcurrent = maxConcurrentOperationCount;
}

OperationQueue::~OperationQueue() { cancelAllOperations(); }

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->maxConcurrent;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
  {
    std::lock_guard lock(state_->mutex);
    state_->maxConcurrent = count;
  }
  state_->startReady();
}

void OperationQueue::setName(std::string name) {
  std::lock_guard lock(state_->mutex);
  state_->name = std::move(name);
}

const std::string& OperationQueue::name() const { return state_->name; }

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->waiting.push_back(std::move(operation));
  }
  state_->startReady();
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
  auto operation = std::make_shared<BlockOperation>(std::move(block));
  addOperation(operation);
  return operation;
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::shared_ptr<Operation>> all = state_->running;
  auto waiting = state_->waiting;
  std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
    return static_cast<int>(a->queuePriority()) > static_cast<int>(b->queuePriority());
  });
  all.insert(all.end(), waiting.begin(), waiting.end());
  return all;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->running.size() + state_->waiting.size();
}

void OperationQueue::cancelAllOperations() {
  for (auto& operation : operations()) operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return state_->running.empty() && state_->waiting.empty(); });
}

}  // namespace base
