/*
 * Attaches three independent stores to a screen object: one JSON value, a table of objects it
 * keeps alive and a table of delegates it holds weakly. Setters write them as associated values
 * and getters look them up again, falling back to an empty object or null when nothing was set.
 */
#include "app/records/ScreenArguments.h"

#include <map>
#include <utility>

#include "platform/base/associated_values.h"
#include "platform/base/value.h"

namespace screen_arguments {
namespace {

// Only the addresses serve as keys, so each store needs a variable of its own; the value 0 is
// never read.
const char kArgumentsKey = 0;
const char kObjectsKey = 0;
const char kDelegatesKey = 0;

// The transparent comparison lets find take a string_view without building a string.
template <class Pointer>
using Table = std::map<std::string, Pointer, std::less<>>;

// Weak pointers are recognised by having expired(); others are tested for null.
template <class Pointer>
bool isGone(const Pointer& pointer) {
  if constexpr (requires { pointer.expired(); })
    return pointer.expired();
  else
    return !pointer;
}

template <class Pointer>
void store(const base::Object& screen, const char* tableKey, std::string key, Pointer pointer) {
  auto& table = base::associatedValueOrNew<Table<Pointer>>(screen, tableKey);
  // Storing a null or expired pointer removes the key, which is how an entry is cleared.
  if (isGone(pointer))
    table.erase(key);
  else
    table.insert_or_assign(std::move(key), std::move(pointer));
}

// The result points into the table, so callers copy or lock it at once.
template <class Pointer>
const Pointer* find(const base::Object& screen, const char* tableKey, std::string_view key) {
  const auto* table = base::associatedValue<Table<Pointer>>(screen, tableKey);
  if (!table) return nullptr;
  auto found = table->find(key);
  return found == table->end() ? nullptr : &found->second;
}

}  // namespace

void set(const base::Object& screen, const base::Json& arguments) {
  base::setAssociatedValue(screen, &kArgumentsKey, arguments);
}

const base::Json& of(const base::Object& screen) {
  // Static, so that the returned reference stays valid when the screen has no arguments.
  static const base::Json none = base::Json::object();
  const auto* arguments = base::associatedValue<base::Json>(screen, &kArgumentsKey);
  return arguments ? *arguments : none;
}

void setObject(const base::Object& screen, std::string key, std::shared_ptr<base::Object> object) {
  store(screen, &kObjectsKey, std::move(key), std::move(object));
}

void setDelegate(const base::Object& screen, std::string key,
                 std::weak_ptr<base::Object> delegate) {
  store(screen, &kDelegatesKey, std::move(key), std::move(delegate));
}

std::shared_ptr<base::Object> heldObject(const base::Object& screen, std::string_view key) {
  const auto* object = find<std::shared_ptr<base::Object>>(screen, &kObjectsKey, key);
  return object ? *object : nullptr;
}

// Gives null once the delegate has died, even though its entry is still in the table.
std::shared_ptr<base::Object> liveDelegate(const base::Object& screen, std::string_view key) {
  const auto* delegate = find<std::weak_ptr<base::Object>>(screen, &kDelegatesKey, key);
  return delegate ? delegate->lock() : nullptr;
}

}  // namespace screen_arguments
