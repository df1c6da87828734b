#pragma once
// The server's answer that the user's sign-in is no longer valid. Both request paths call
// noteReturnCode() after reading an envelope and before running the caller's completion, so the
// logout notice is queued first and posted once that completion has returned.

#include <cstdint>

namespace SignInExpiry {

inline constexpr std::int64_t kReturnCode = 2049005;
inline constexpr const char* kNotificationLogout = "NotificationLogout";

// Queues one posting of "NotificationLogout" (no object, no user information) on the main loop
// when `returncode` says the sign-in expired; does nothing otherwise.
void noteReturnCode(std::int64_t returncode);

}  // namespace SignInExpiry
