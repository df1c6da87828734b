#pragma once
// Named notifications, delivered on the posting thread as the phone's centre did. A registration
// ends with its owner: either a shared owner held weakly, or the token a caller keeps as a member.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"

namespace base {

struct Notification {
  std::string name;
  // The sender; observers may ask for one sender only. Identity only, never dereferenced here.
  const void* object = nullptr;
  // The user-information dictionary (an empty object when none was given).
  const Json& userInfo() const;

  std::shared_ptr<const Json> info;
};

// Keeps a registration alive; destroying (or reset()) ends it.
class ObserverToken {
 public:
  ObserverToken() = default;
  explicit ObserverToken(std::shared_ptr<void> registration)
      : registration_(std::move(registration)) {}
  void reset() { registration_.reset(); }
  explicit operator bool() const { return registration_ != nullptr; }

 private:
  std::shared_ptr<void> registration_;
};

class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Observes `name` (every name when empty) from `object` (every sender when null) while `owner`
  // lives. `owner` is also the key for removeObserver.
  void addObserver(std::weak_ptr<const void> owner, std::string name, const void* object,
                   Handler handler);
  template <typename T>
  void addObserver(const std::shared_ptr<T>& owner, std::string name, const void* object,
                   Handler handler) {
    addObserver(std::weak_ptr<const void>(owner), std::move(name), object, std::move(handler));
  }
  // Observes while the returned token lives; `owner` is only the key for removeObserver.
  [[nodiscard]] ObserverToken observe(const void* owner, std::string name, const void* object,
                                      Handler handler);

  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);

  // Delivers now, on the calling thread, to the observers registered at the time of the post.
  void post(std::string name, const void* object = nullptr);
  void post(std::string name, const void* object, Json userInfo);
  void post(const Notification& notification);
  // Queues the post on the main loop, to run after the current task (and whatever it calls)
  // has returned.
  void postAfterCurrentTask(std::string name, const void* object = nullptr);
  void postAfterCurrentTask(std::string name, const void* object, Json userInfo);

  size_t observerCount() const;

 private:
  struct Registration;
  std::vector<std::shared_ptr<Registration>> matching(const Notification& notification);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace base
