/*
 * Keeps small settings in two in-memory objects, stored values and registered fallbacks, and
 * rewrites the whole property list on each change. Typed getters take a copy through objectForKey
 * and convert it after the lock is released; typed setters end in setObject or removeObjectForKey.
 * State stays null until reloadIfSandboxChanged has run, so each path locks the mutex, calls that,
 * and only then touches the state.
 */
#include "platform/base/user_defaults.h"

#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/property_list.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

namespace base {

// Both objects sit beside the generation they belong to, so a sandbox switch replaces them
// together and no fallback outlives its sandbox.
struct UserDefaults::State {
  unsigned generation = 0;
  std::string path;
  Json stored = Json::object();
  Json registered = Json::object();
};

UserDefaults& UserDefaults::standardUserDefaults() {
  // Allocated once and not deleted, so code running during static destruction can still use it.
  static UserDefaults* standard = new UserDefaults(std::string());
  return *standard;
}

UserDefaults::UserDefaults(std::string suiteName) : name_(std::move(suiteName)) {
  // The name becomes one path component: suite "a/b" is kept in a_b.plist, not in a subfolder.
  for (char& c : name_) {
    if (c == '/') c = '_';
  }
}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares that type.
UserDefaults::~UserDefaults() = default;

// Call with the mutex held. It is const because getters load lazily too, which is why state_ is
// mutable.
void UserDefaults::reloadIfSandboxChanged() const {
  unsigned generation = Sandbox::generation();
  if (state_ && state_->generation == generation) return;
  // Filled on the side and moved in last, so an exception while reading leaves the previous state
  // in place.
  auto state = std::make_unique<State>();
  state->generation = generation;
  std::string file = name_.empty() ? Bundle::mainBundle().bundleIdentifier() : name_;
  state->path = Sandbox::preferences() + "/" + file + ".plist";
  // A damaged or foreign file reads as an empty store; the next change replaces it.
  if (auto bytes = files::readFile(state->path)) {
    // A property list may have an array or a text at its root; the store needs an object to look
    // up keys.
    if (auto value = readPropertyList(*bytes); value && value->is_object())
      state->stored = std::move(*value);
  }
  state_ = std::move(state);
}

// Returns a copy, since a reference into the state could dangle once the mutex is released.
Json UserDefaults::lookup(std::string_view key) const {
  reloadIfSandboxChanged();
  const Json& stored = member(state_->stored, key);
  // Only absence falls through to the fallback: a stored false or 0 still wins over a registered
  // true or 1.
  return isAbsent(stored) ? member(state_->registered, key) : stored;
}

bool UserDefaults::write() {
  auto bytes = writePropertyList(state_->stored, PropertyListFormat::Binary);
  if (!bytes) return false;
  std::string folder = state_->path.substr(0, state_->path.rfind('/'));
  return files::createDirectories(folder) &&
         files::writeAtomically(state_->path, *bytes, nullptr, 0600);
}

// The mutex is not recursive, so code already holding it must call lookup instead.
Json UserDefaults::objectForKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return lookup(key);
}

bool UserDefaults::boolForKey(std::string_view key) const {
  Json value = objectForKey(key);
  return value.is_primitive() ? boolValue(value) : false;
}

long long UserDefaults::integerForKey(std::string_view key) const {
  Json value = objectForKey(key);
  return value.is_primitive() ? integerValue(value) : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
  Json value = objectForKey(key);
  return value.is_primitive() ? doubleValue(value) : 0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
  Json value = objectForKey(key);
  // stringValue would also describe dates, bytes and containers, so those kinds are turned away
  // first.
  if (!value.is_string() && !value.is_number() && !value.is_boolean()) return std::nullopt;
  return stringValue(value);
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const {
  return dateValue(objectForKey(key));
}

std::optional<Bytes> UserDefaults::dataForKey(std::string_view key) const {
  Json value = objectForKey(key);
  const Bytes* bytes = dataValue(value);
  // The pointer leads into the local value, so the bytes are copied out before it goes.
  return bytes ? std::optional(*bytes) : std::nullopt;
}

std::optional<Json> UserDefaults::arrayForKey(std::string_view key) const {
  Json value = objectForKey(key);
  return value.is_array() ? std::optional(std::move(value)) : std::nullopt;
}

std::optional<Json> UserDefaults::dictionaryForKey(std::string_view key) const {
  Json value = objectForKey(key);
  return value.is_object() ? std::optional(std::move(value)) : std::nullopt;
}

bool UserDefaults::setObject(const Json& value, std::string_view key) {
  if (isAbsentOrNull(value)) return removeObjectForKey(key);
  // Refuse what the file could not hold before it reaches the store.
  if (!writePropertyList(value, PropertyListFormat::Binary)) return false;
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  state_->stored[std::string(key)] = value;
  return write();
}

bool UserDefaults::setBool(bool value, std::string_view key) { return setObject(Json(value), key); }
bool UserDefaults::setInteger(long long value, std::string_view key) {
  return setObject(Json(value), key);
}
bool UserDefaults::setDouble(double value, std::string_view key) {
  return setObject(Json(value), key);
}

bool UserDefaults::setString(std::optional<std::string> value, std::string_view key) {
  return value ? setObject(Json(std::move(*value)), key) : removeObjectForKey(key);
}

bool UserDefaults::setDate(std::optional<Date> value, std::string_view key) {
  return value ? setObject(jsonDate(*value), key) : removeObjectForKey(key);
}

bool UserDefaults::setData(std::optional<Bytes> value, std::string_view key) {
  return value ? setObject(jsonData(std::move(*value)), key) : removeObjectForKey(key);
}

// Removing a missing key is no error and still writes the file. A registered fallback for the key
// becomes visible again.
bool UserDefaults::removeObjectForKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  state_->stored.erase(std::string(key));
  return write();
}

void UserDefaults::registerDefaults(const Json& dictionary) {
  if (!dictionary.is_object()) return;
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
    state_->registered[it.key()] = it.value();
}

Json UserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  // Registered {a:1, b:2} with stored {b:3} gives {a:1, b:3}.
  Json all = state_->registered;
  for (auto it = state_->stored.begin(); it != state_->stored.end(); ++it)
    all[it.key()] = it.value();
  return all;
}

// Writes even when nothing changed; it does not read the file back.
bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  return write();
}

std::string UserDefaults::path() const {
  std::lock_guard lock(mutex_);
  reloadIfSandboxChanged();
  return state_->path;
}

}  // namespace base
