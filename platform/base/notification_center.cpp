/*
 * Delivers named events to handlers kept in one mutex-guarded list. Registering appends a shared
 * record; ending a registration only clears its active flag or lets its owner expire, and the
 * record leaves the list when the next post runs matching(). A post copies the matching records
 * under the lock and calls their handlers after releasing it, so a handler may register, remove or
 * post on the same centre. The delayed posts wrap the same path in a main-loop task.
 */
#include "platform/base/notification_center.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/base/run_loop.h"

namespace base {

const Json& Notification::userInfo() const {
  // Static, so the returned reference stays valid; when info is set, the reference lasts only as
  // long as that dictionary is held.
  static const Json empty = Json::object();
  return info ? *info : empty;
}

struct NotificationCenter::Registration {
  const void* ownerKey = nullptr;
  std::weak_ptr<const void> owner;  // empty for token registrations
  // Tells "owner gone" from "never had one": an empty weak pointer also reports expired(), so
  // without this flag token registrations would count as dead at once.
  bool ownerHeld = false;
  std::string name;
  const void* object = nullptr;
  Handler handler;
  // Atomic because the token's deleter clears it and post() reads it without holding the centre's
  // mutex.
  std::atomic<bool> active{true};

  bool alive() const { return active && (!ownerHeld || !owner.expired()); }
};

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never deleted, so code that runs during static destruction can still reach it.
  static auto* center = new NotificationCenter();
  return *center;
}

void NotificationCenter::addObserver(std::weak_ptr<const void> owner, std::string name,
                                     const void* object, Handler handler) {
  auto registration = std::make_shared<Registration>();
  // Read before the move below empties owner. An owner that has already expired gives a null key
  // and a registration that is never alive.
  registration->ownerKey = owner.lock().get();
  registration->owner = std::move(owner);
  registration->ownerHeld = true;
  registration->name = std::move(name);
  registration->object = object;
  registration->handler = std::move(handler);
  std::lock_guard lock(mutex_);
  registrations_.push_back(std::move(registration));
}

ObserverToken NotificationCenter::observe(const void* owner, std::string name, const void* object,
                                          Handler handler) {
  auto registration = std::make_shared<Registration>();
  registration->ownerKey = owner;
  registration->name = std::move(name);
  registration->object = object;
  registration->handler = std::move(handler);
  {
    std::lock_guard lock(mutex_);
    registrations_.push_back(registration);
  }
  // The token's last reference switches the registration off; the centre drops it on its next walk.
  std::shared_ptr<void> token(nullptr, [registration](void*) { registration->active = false; });
  return ObserverToken(std::move(token));
}

void NotificationCenter::removeObserver(const void* owner) {
  std::lock_guard lock(mutex_);
  for (auto& registration : registrations_) {
    // Flagging instead of erasing also reaches a post in progress, which holds its own copies of
    // the records and checks the flag before each call.
    if (registration->ownerKey == owner) registration->active = false;
  }
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::lock_guard lock(mutex_);
  for (auto& registration : registrations_) {
    if (registration->ownerKey == owner && registration->name == name) registration->active = false;
  }
}

std::vector<std::shared_ptr<NotificationCenter::Registration>> NotificationCenter::matching(
    const Notification& notification) {
  std::lock_guard lock(mutex_);
  registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                      [](const auto& r) { return !r->alive(); }),
                       registrations_.end());
  std::vector<std::shared_ptr<Registration>> result;
  for (const auto& registration : registrations_) {
    // Both filters must pass. With an empty name and object p, a registration gets each post sent
    // from p but none posted with a null object.
    if (!registration->name.empty() && registration->name != notification.name) continue;
    if (registration->object && registration->object != notification.object) continue;
    result.push_back(registration);
  }
  return result;
}

void NotificationCenter::post(const Notification& notification) {
  for (const auto& registration : matching(notification)) {
    // An observer removed by an earlier one during this post is not called.
    if (!registration->alive()) continue;
    if (registration->ownerHeld) {
      auto owner = registration->owner.lock();  // keeps the owner alive during its handler
      // The owner may have died on another thread since alive() was checked.
      if (!owner) continue;
      registration->handler(notification);
    } else {
      registration->handler(notification);
    }
  }
}

void NotificationCenter::post(std::string name, const void* object) {
  post(Notification{std::move(name), object, nullptr});
}

void NotificationCenter::post(std::string name, const void* object, Json userInfo) {
  post(Notification{std::move(name), object, std::make_shared<const Json>(std::move(userInfo))});
}

void NotificationCenter::postAfterCurrentTask(std::string name, const void* object) {
  // Observers are matched when the task runs, not when it is queued. The task holds a plain
  // pointer to the centre, which must still exist by then.
  RunLoop::main().post([this, notification = Notification{std::move(name), object, nullptr}] {
    post(notification);
  });
}

void NotificationCenter::postAfterCurrentTask(std::string name, const void* object, Json userInfo) {
  auto info = std::make_shared<const Json>(std::move(userInfo));
  RunLoop::main().post(
      [this, notification = Notification{std::move(name), object, info}] { post(notification); });
}

size_t NotificationCenter::observerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(registrations_.begin(), registrations_.end(),
                                           [](const auto& r) { return r->alive(); }));
}

}  // namespace base
