/*
 * Defaults for delegate operations that owe an answer: launching succeeds, URLs and shortcuts are
 * declined.
 */
#include "platform/device/application.h"

namespace device {

bool ApplicationDelegate::didFinishLaunching(const LaunchOptions& /*options*/) { return true; }

bool ApplicationDelegate::openURL(const std::string& /*url*/,
                                  const std::string& /*sourceApplication*/) {
  return false;
}

void ApplicationDelegate::performActionForShortcutItem(const ShortcutItem& /*item*/,
                                                       std::function<void(bool)> completion) {
  // Declining still has to call back; calling an empty function would throw.
  if (completion) completion(false);
}

}  // namespace device
