#pragma once
// Queues of work off the main thread. A serial queue runs its blocks one at a time in order on its
// own thread; the global queues are concurrent, by priority. std::call_once, std::mutex and
// std::recursive_mutex serve for "once" and locks. Results go back with RunLoop::main().post().

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace base {

class DispatchQueue {
 public:
  enum class Priority { High, Default, Low, Background };

  // A new serial queue; its thread ends when the last reference is gone and its work is done.
  static std::shared_ptr<DispatchQueue> createSerial(std::string label);
  // The shared concurrent queue of a priority: higher priorities are taken first. Low and
  // background work runs on threads of a lower system priority than the main thread's.
  static DispatchQueue& global(Priority priority = Priority::Default);

  virtual ~DispatchQueue() = default;
  virtual void async(std::function<void()> block) = 0;
  // Runs `block` on the queue and waits for it. Called from the queue's own work, it runs inline
  // instead of deadlocking.
  virtual void sync(std::function<void()> block) = 0;
  virtual const std::string& label() const = 0;
  // True while called from work of this queue.
  virtual bool isCurrent() const = 0;

  // Blocks handed to any queue with async (or sync from another thread) that have not finished:
  // what a caller that moves the clock awaits so that work off the main thread is not outrun.
  static size_t blocksUnderWay();
};

// Runs `block` on the main run loop (the phone's main queue).
void dispatchMain(std::function<void()> block);

}  // namespace base
