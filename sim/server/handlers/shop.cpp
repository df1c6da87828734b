// The shop tab's counters: the dealer's points and remote recommendations left, from its user
// record, and its unread system notices.

#include "sim/server/SandboxHandlers.h"

namespace {

// A value the records hold as a number or as its text, as text.
std::string textOf(const sandbox::Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

QV_SANDBOX_HANDLER(shopNumberInfo) {
  const sandbox::Json* user = request.scope.user;
  if (!user) return sandbox::signInExpired();
  const std::string dealer = textOf(user->value("dealerid", sandbox::Json()));
  long unread = 0;
  if (const sandbox::RecordSet* notices = request.scope.sets("sysnotices")) {
    for (const auto& notice : notices->records) {
      if (textOf(notice.value("dealerid", sandbox::Json())) == dealer &&
          textOf(notice.value("isread", sandbox::Json())) == "0")
        ++unread;
    }
  }
  return {0, "",
          sandbox::Json{{"availableintegral", user->value("availableintegral", 0)},
                        {"remotereccount", user->value("remotereccount", 0)},
                        {"unreadnoticecount", unread}}};
}
