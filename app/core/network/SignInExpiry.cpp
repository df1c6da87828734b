/*
 * Turns the one return code for an expired sign-in into a deferred logout notice.
 */
#include "app/core/network/SignInExpiry.h"

#include "platform/base/notification_center.h"

namespace SignInExpiry {

void noteReturnCode(std::int64_t returncode) {
  if (returncode != kReturnCode) return;
  base::NotificationCenter::defaultCenter().postAfterCurrentTask(kNotificationLogout);
}

}  // namespace SignInExpiry
