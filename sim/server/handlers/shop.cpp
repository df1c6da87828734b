// The shop's answers a table cannot play: the shop tab's counters, and the base information
// form's save.

#include "sim/server/SandboxHandlers.h"

namespace {

// A value the records hold as a number or as its text, as text.
std::string textOf(const sandbox::Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// The shop tab's counters: the dealer's points and remote recommendations left, from its user
// record, and its unread system notices.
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

// The base information form's save: the texts it sent go into the signed-in account's record as
// they stand, and the market it picked by id is named after the city's market list.
QV_SANDBOX_HANDLER(shopUpdateDealerInfo) {
  sandbox::Json* user = request.scope.user;
  if (!user) return sandbox::signInExpired();
  for (const char* field :
       {"linkman", "phone", "mobile", "address", "businesshours", "latitude", "longtitude"}) {
    if (auto sent = request.params.find(field); sent != request.params.end())
      (*user)[field] = sent->second;
  }
  const auto marketid = request.params.find("marketid");
  const sandbox::RecordSet* markets = request.scope.sets("carmarkets");
  if (marketid != request.params.end() && markets) {
    for (const auto& market : markets->records) {
      if (textOf(market.value("marketid", sandbox::Json())) == marketid->second)
        (*user)["market"] = market.value("marketname", "");
    }
  }
  return {0, "", sandbox::Json()};
}
