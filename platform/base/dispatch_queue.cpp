#include "platform/base/dispatch_queue.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/run_loop.h"

namespace base {
namespace {

thread_local const DispatchQueue* t_currentQueue = nullptr;

std::atomic<size_t> g_blocksUnderWay{0};

// Names the calling thread after its queue, so that a trace of the scheduler says which queue
// held a core the main thread waited for. The system keeps 15 bytes of a name.
void nameThread(const std::string& name) {
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

// `block`, counted under way from now until it has run.
std::function<void()> counted(std::function<void()> block) {
  ++g_blocksUnderWay;
  return [block = std::move(block)] {
    block();
    --g_blocksUnderWay;
  };
}

class SerialQueue final : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label)
      : label_(std::move(label)), core_(std::make_shared<Core>()) {
    // The thread keeps the core alive, so it may finish queued work after the queue is gone.
    std::thread([core = core_, self = this, name = label_] {
      nameThread(name);
      core->loop(self);
    }).detach();
  }
  ~SerialQueue() override {
    {
      std::lock_guard lock(core_->mutex);
      core_->stopping = true;
    }
    core_->wake.notify_one();
  }

  void async(std::function<void()> block) override {
    {
      std::lock_guard lock(core_->mutex);
      core_->blocks.push_back(counted(std::move(block)));
    }
    core_->wake.notify_one();
  }

  void sync(std::function<void()> block) override {
    if (isCurrent()) {
      block();
      return;
    }
    std::promise<void> done;
    async([&] {
      block();
      done.set_value();
    });
    done.get_future().wait();
  }

  const std::string& label() const override { return label_; }
  bool isCurrent() const override { return t_currentQueue == this; }

 private:
  struct Core {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> blocks;
    bool stopping = false;

    // `queue` only identifies the queue for isCurrent(); it is never dereferenced here.
    void loop(const DispatchQueue* queue) {
      t_currentQueue = queue;
      for (;;) {
        std::function<void()> block;
        {
          std::unique_lock lock(mutex);
          wake.wait(lock, [this] { return stopping || !blocks.empty(); });
          if (blocks.empty()) return;  // stopping, and all work done
          block = std::move(blocks.front());
          blocks.pop_front();
        }
        block();
      }
    }
  };

  std::string label_;
  std::shared_ptr<Core> core_;
};

// Two pools of threads for the global queues, a free thread taking the highest priority first:
// one for high and default work, one for low and background work, whose few threads run at a
// low system priority, so that decoding photos on a busy core leaves the main thread its frames:
// a dozen threads at a middle priority together took two thirds of a shared core. Not the
// lowest: beside other busy programs those threads got next to no time, and photos waited
// for tens of seconds.
class GlobalPool {
 public:
  static GlobalPool& forPriority(DispatchQueue::Priority priority) {
    // Never destroyed: work may run during exit.
    static auto* foreground =
        new GlobalPool("global.default", 0, std::max(4u, std::thread::hardware_concurrency() * 2));
    static auto* background =
        new GlobalPool("global.low", kBackgroundNice,
                       std::clamp(std::thread::hardware_concurrency(), 2u, kBackgroundThreads));
    return priority == DispatchQueue::Priority::Low ||
                   priority == DispatchQueue::Priority::Background
               ? *background
               : *foreground;
  }

  void add(DispatchQueue::Priority priority, std::function<void()> block) {
    {
      std::lock_guard lock(mutex_);
      queues_[static_cast<size_t>(priority)].push_back(std::move(block));
      ++pending_;
      // Idle threads may already be spoken for by earlier blocks that they have not taken yet;
      // a block that finds no free thread would wait behind work that may itself be waiting.
      if (pending_ > idle_ && threads_ < maxThreads_) {
        ++threads_;
        std::thread([this] {
          nameThread(name_);
          if (nice_ != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice_);
          loop();
        }).detach();
      }
    }
    wake_.notify_one();
  }

 private:
  static constexpr int kBackgroundNice = 10;
  static constexpr unsigned kBackgroundThreads = 4;

  GlobalPool(std::string name, int nice, unsigned maxThreads)
      : name_(std::move(name)), nice_(nice), maxThreads_(maxThreads) {}

  void loop() {
    for (;;) {
      std::function<void()> block;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return pending_ > 0; });
        --idle_;
        for (auto& queue : queues_) {
          if (!queue.empty()) {
            block = std::move(queue.front());
            queue.pop_front();
            --pending_;
            break;
          }
        }
      }
      block();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<std::deque<std::function<void()>>, 4> queues_;
  size_t pending_ = 0;
  unsigned idle_ = 0;
  unsigned threads_ = 0;
  const std::string name_;
  const int nice_;
  const unsigned maxThreads_;
};

class GlobalQueue final : public DispatchQueue {
 public:
  GlobalQueue(Priority priority, std::string label)
      : priority_(priority), label_(std::move(label)) {}

  void async(std::function<void()> block) override {
    auto asThisQueue = [this, block = std::move(block)] {
      const DispatchQueue* previous = t_currentQueue;
      t_currentQueue = this;
      block();
      t_currentQueue = previous;
    };
    GlobalPool::forPriority(priority_).add(priority_, counted(std::move(asThisQueue)));
  }

  void sync(std::function<void()> block) override {
    // Concurrent: running on the caller's thread keeps the meaning and cannot deadlock.
    const DispatchQueue* previous = t_currentQueue;
    t_currentQueue = this;
    block();
    t_currentQueue = previous;
  }

  const std::string& label() const override { return label_; }
  bool isCurrent() const override { return t_currentQueue == this; }

 private:
  Priority priority_;
  std::string label_;
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label) {
  return std::make_shared<SerialQueue>(std::move(label));
}

DispatchQueue& DispatchQueue::global(Priority priority) {
  static auto* queues = new std::array<GlobalQueue, 4>{
      GlobalQueue(Priority::High, "global.high"), GlobalQueue(Priority::Default, "global.default"),
      GlobalQueue(Priority::Low, "global.low"),
      GlobalQueue(Priority::Background, "global.background")};
  return (*queues)[static_cast<size_t>(priority)];
}

size_t DispatchQueue::blocksUnderWay() { return g_blocksUnderWay.load(); }

void dispatchMain(std::function<void()> block) { RunLoop::main().post(std::move(block)); }

}  // namespace base
