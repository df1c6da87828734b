/*
 * Runs operations on worker threads up to a limit, by priority and then by arrival. Adding one
 * files it in the queue's State; startReady() moves as many as fit to the running list and
 * dispatches them, and each finish calls back into State, which frees the slot and starts the
 * next. Where both locks are needed, the queue's is taken before the operation's, so an operation
 * calls its queue back only after releasing its own.
 */
#include "platform/base/operation_queue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <thread>
#include <unordered_map>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"

namespace base {

void Operation::cancel() {
  std::lock_guard lock(mutex_);
  // Only a flag: a waiting operation keeps its place and its turn, and start() then skips the
  // work.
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
  std::function<void()> changed;
  {
    std::lock_guard lock(mutex_);
    if (priority_ == priority) return;
    priority_ = priority;
    // Copied under the lock because start() may clear the hook at the same moment.
    changed = priorityChanged_;
  }
  // Outside our lock: the queue takes its own lock first, then ours.
  if (changed) changed();
}

void Operation::setCompletionBlock(std::function<void()> block) {
  // The block must be set before the operation finishes, since finish() takes whatever is stored
  // at that moment.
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
    // Stored before main() runs, because an asynchronous operation may call finish() from inside
    // it.
    onFinished_ = std::move(onFinished);
    priorityChanged_ = nullptr;
    // Decided under the lock: a cancel before this point skips the work, a later one is seen only
    // through isCancelled().
    skip = cancelled_;
    executing_ = !skip;
  }
  if (skip) {
    finish();
    return;
  }
  main();
  // An asynchronous operation cancelled by the time main() returns is finished here; its own later
  // finish() call then does nothing.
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
    // Moved out so that each callback runs at most once and whatever it captured, perhaps this
    // operation, is not kept by it.
    completion = std::move(completion_);
    onFinished = std::move(onFinished_);
  }
  finishedChanged_.notify_all();
  // Posted before the queue hears of the finish, so with a limit of one it is queued before the
  // next operation can start.
  if (completion) RunLoop::main().post(std::move(completion));
  if (onFinished) onFinished();
}

struct OperationQueue::State : std::enable_shared_from_this<State> {
  // Arrival number → operation: one FIFO per priority.
  using Fifo = std::map<std::uint64_t, std::shared_ptr<Operation>>;
  struct Place {
    int priority;
    std::uint64_t arrival;
  };

  mutable std::mutex mutex;
  std::condition_variable idle;
  int maxConcurrent = kDefaultMaxConcurrent;
  std::string name;
  // Highest priority first; a FIFO that empties is removed, so the first one holds the next.
  std::map<int, Fifo, std::greater<>> waiting;
  // Holds exactly the waiting operations, so its size is their count and a priority change finds
  // its entry without a scan.
  std::unordered_map<const Operation*, Place> places;
  std::uint64_t arrivals = 0;
  std::vector<std::shared_ptr<Operation>> running;

  // Any negative count selects the core count, with 1 as the floor because the library may report
  // 0.
  int limit() const {
    // 0 holds every operation back, as on the phone; only the default means "as many as cores".
    return maxConcurrent >= 0 ? maxConcurrent
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }

  void enqueue(std::shared_ptr<Operation> operation) {
    std::lock_guard lock(mutex);
    int priority;
    {
      // Reading the priority and arming the hook together: a change either comes before the read
      // or finds the hook.
      std::lock_guard operationLock(operation->mutex_);
      priority = static_cast<int>(operation->priority_);
      // The hook holds State weakly; a strong reference would form a cycle, as State owns the
      // waiting operation that stores the hook.
      operation->priorityChanged_ = [weak = weak_from_this(), raw = operation.get()] {
        if (auto self = weak.lock()) self->reprioritise(raw);
      };
    }
    const std::uint64_t arrival = arrivals++;
    places.emplace(operation.get(), Place{priority, arrival});
    Fifo& fifo = waiting[priority];
    // Arrival numbers only grow, so the end is the right hint.
    fifo.emplace_hint(fifo.end(), arrival, std::move(operation));
  }

  // Moves a waiting operation to the FIFO of its new priority, keeping its place by arrival.
  void reprioritise(const Operation* operation) {
    std::lock_guard lock(mutex);
    auto place = places.find(operation);
    if (place == places.end()) return;  // already started
    // Read afresh instead of passed in: when two changes race, whichever call comes last still
    // files the operation under the latest value.
    const int priority = static_cast<int>(operation->queuePriority());
    if (priority == place->second.priority) return;
    auto from = waiting.find(place->second.priority);
    // The node keeps its arrival number as key. An operation with arrival 3, raised to a priority
    // where 2 and 5 wait, lands between them.
    auto node = from->second.extract(place->second.arrival);
    if (from->second.empty()) waiting.erase(from);
    waiting[priority].insert(std::move(node));
    place->second.priority = priority;
  }

  // The caller must hold the mutex and have checked that something is waiting.
  std::shared_ptr<Operation> takeNextLocked() {
    auto first = waiting.begin();
    auto front = first->second.begin();
    std::shared_ptr<Operation> next = std::move(front->second);
    first->second.erase(front);
    if (first->second.empty()) waiting.erase(first);
    places.erase(next.get());
    return next;
  }

  void startReady() {
    std::vector<std::shared_ptr<Operation>> toStart;
    {
      std::lock_guard lock(mutex);
      while (!waiting.empty() && static_cast<int>(running.size()) < limit()) {
        // Claimed under the lock, before dispatch, so concurrent calls can't exceed the limit
        // together. With a limit of 2, one running and three waiting, this takes one.
        running.push_back(takeNextLocked());
        toStart.push_back(running.back());
      }
    }
    for (auto& operation : toStart) {
      DispatchQueue::global().async([self = shared_from_this(), operation] {
        // The raw pointer serves only to find the entry in the running list.
        operation->start([weak = std::weak_ptr<State>(self), raw = operation.get()] {
          if (auto state = weak.lock()) state->finished(raw);
        });
      });
    }
  }

  void finished(const Operation* operation) {
    {
      std::lock_guard lock(mutex);
      // At most the concurrency limit: a short list.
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

// Does not wait: dispatched tasks hold State themselves, so running work may go on after the queue
// object is gone.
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
  // A higher limit may let waiting operations start now. A lower one stops nothing; new starts
  // wait until enough running ones finish.
  state_->startReady();
}

void OperationQueue::setName(std::string name) {
  std::lock_guard lock(state_->mutex);
  state_->name = std::move(name);
}

const std::string& OperationQueue::name() const { return state_->name; }

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) return;
  state_->enqueue(std::move(operation));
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
  for (const auto& [priority, fifo] : state_->waiting) {
    for (const auto& [arrival, operation] : fifo) all.push_back(operation);
  }
  return all;
}

size_t OperationQueue::operationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->running.size() + state_->places.size();
}

void OperationQueue::cancelAllOperations() {
  // Works on a copied list, so the queue's lock is free while the virtual cancel() runs; an
  // override may call finish(), which needs that lock.
  for (auto& operation : operations()) operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(state_->mutex);
  // Waiting operations count too, so with a limit of 0 this blocks until the limit is raised and
  // they have run.
  state_->idle.wait(lock, [this] { return state_->running.empty() && state_->places.empty(); });
}

}  // namespace base
