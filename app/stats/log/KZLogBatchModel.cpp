/*
 * Turns the server's strategy dictionary into typed fields, judging each entry on its own, so one
 * of the wrong kind costs only its own default.
 */
#include "app/stats/log/KZLogBatchModel.h"

#include "platform/base/value.h"

namespace {

// Hosts of the listing platform checked for reachability when the server names none.
const std::vector<std::string> kDefaultPingDomains = {
    "m.quorvane.example",   "mh5.quorvane.example",       "api.quorvane.example",
    "app.quorvane.example", "youxuan.m.quorvane.example",
};

// On the phone a JSON boolean is a number as well.
bool isNumber(const base::Json& value) { return value.is_number() || value.is_boolean(); }

// Empty parts are kept: "a||b" gives "a", "", "b", and an empty text gives one empty part, so the
// result has at least one element. For the last part the count exceeds what is left, and substr
// stops at the end.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

KZLogBatchModel::KZLogBatchModel(const base::Json* dic) { updateBatchDic(dic); }

void KZLogBatchModel::updateBatchDic(const base::Json* dic) {
  static const base::Json kNone;
  const base::Json& source = dic ? *dic : kNone;
  const auto& interval = base::member(source, "Interval");
  interval_ = isNumber(interval) ? base::integerValue(interval) : kDefaultInterval;
  const auto& checkInterval = base::member(source, "CheckInterval");
  checkInterval_ = isNumber(checkInterval) ? base::integerValue(checkInterval) : kDefaultInterval;
  const auto& events = base::member(source, "Events");
  // The copy lets the dictionary outlive `dic`. The next update replaces it, so a pointer taken
  // earlier from events() must not be kept across one.
  events_ = events.is_object() ? std::make_shared<const base::Json>(events) : nullptr;
  const auto& domains = base::member(source, "CheckDomain");
  arrPingDomain_ =
      domains.is_string() ? split(domains.get<std::string>(), '|') : kDefaultPingDomains;
}
