/*
 * Keeps one identifier for the process behind a mutex; callers get their own copy, so a later
 * change leaves it alone.
 */
#include "platform/base/locale.h"

#include <mutex>

namespace base {
namespace {

std::mutex g_localeMutex;
std::string g_locale = kDefaultLocale;

}  // namespace

std::string currentLocale() {
  std::lock_guard lock(g_localeMutex);
  return g_locale;
}

void setCurrentLocale(std::string identifier) {
  std::lock_guard lock(g_localeMutex);
  g_locale = identifier.empty() ? kDefaultLocale : std::move(identifier);
}

}  // namespace base
