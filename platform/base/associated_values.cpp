#include "platform/base/associated_values.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace base {
namespace {

struct AssociatedEntry {
  // Tells a live object from a new one at the address of a freed one.
  std::weak_ptr<const Object> owner;
  std::map<AssociationKey, std::any> values;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<const Object*, AssociatedEntry> entries;
};

Table& table() {
  static auto* shared = new Table();
  return *shared;
}

// Moves out the values of objects that are gone; the caller releases them outside the lock, as
// a value's destructor may free other objects with values of their own.
void takeExpired(Table& t, std::vector<AssociatedEntry>& released) {
  for (auto it = t.entries.begin(); it != t.entries.end();) {
    if (it->second.owner.expired()) {
      released.push_back(std::move(it->second));
      it = t.entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void setAssociatedValue(const Object& object, AssociationKey key, std::any value) {
  std::vector<AssociatedEntry> released;
  std::any old;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  takeExpired(t, released);
  auto found = t.entries.find(&object);
  if (!value.has_value()) {
    if (found == t.entries.end()) return;
    if (auto at = found->second.values.find(key); at != found->second.values.end()) {
      old = std::move(at->second);
      found->second.values.erase(at);
    }
    return;
  }
  if (found == t.entries.end()) {
    found = t.entries.emplace(&object, AssociatedEntry{object.weak_from_this(), {}}).first;
  }
  old = std::exchange(found->second.values[key], std::move(value));
  // `old` and `released` are destroyed after the lock is given back (declared before it).
}

std::any* associatedAny(const Object& object, AssociationKey key) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  const auto found = t.entries.find(&object);
  if (found == t.entries.end() || found->second.owner.expired()) return nullptr;
  const auto at = found->second.values.find(key);
  return at == found->second.values.end() ? nullptr : &at->second;
}

void removeAssociatedValues(const Object* object) {
  AssociatedEntry released;
  auto& t = table();
  {
    std::lock_guard lock(t.mutex);
    const auto found = t.entries.find(object);
    if (found == t.entries.end()) return;
    released = std::move(found->second);
    t.entries.erase(found);
  }
}

}  // namespace base
