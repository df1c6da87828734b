/*
 * Keeps a process-wide map from class name to superclass name and factory, guarded by one mutex.
 * Both are built on first use, because static initialisers in other source files may register
 * classes before this file's own statics would be ready.
 */
#include "platform/base/object.h"

#include <map>
#include <mutex>

namespace base {
namespace {

using Entry = ClassRegistry::Registration;

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Entry, std::less<>>& registry() {
  static auto* entries = new std::map<std::string, Entry, std::less<>>();
  return *entries;
}

}  // namespace

bool ClassRegistry::add(std::string name, std::string superName, Factory factory) {
  std::lock_guard lock(registryMutex());
  // A later registration of the same name overwrites the earlier one. The result exists so that a
  // static variable's initialiser can make the call.
  registry()[std::move(name)] = Entry{std::move(superName), std::move(factory)};
  return true;
}

std::optional<ClassRegistry::Registration> ClassRegistry::replace(
    std::string name, std::optional<Registration> registration) {
  std::lock_guard lock(registryMutex());
  std::optional<Registration> previous;
  auto it = registry().find(name);
  if (it != registry().end()) {
    previous = std::move(it->second);
    registry().erase(it);
  }
  if (registration) registry().emplace(std::move(name), std::move(*registration));
  return previous;
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) {
  Factory factory;
  {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name);
    // A class that can't be built without arguments is registered with an empty factory, which
    // would throw if called.
    if (it == registry().end() || !it->second.factory) return nullptr;
    // Copied so that it runs unlocked: a constructor may itself use the registry, and the mutex is
    // not recursive.
    factory = it->second.factory;
  }
  return factory();
}

bool ClassRegistry::contains(std::string_view name) {
  std::lock_guard lock(registryMutex());
  return registry().find(name) != registry().end();
}

std::string ClassRegistry::superclassName(std::string_view name) {
  std::lock_guard lock(registryMutex());
  auto it = registry().find(name);
  return it == registry().end() ? std::string() : it->second.superName;
}

}  // namespace base
