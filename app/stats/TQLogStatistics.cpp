#include "app/stats/TQLogStatistics.h"

#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/value.h"

namespace {

// A message part that can be sent: an object with entries, a non-empty text "id" and an object
// "params".
bool isUsablePart(const base::Json& part) {
  if (!part.is_object() || part.empty()) return false;
  const auto& id = base::member(part, "id");
  return id.is_string() && !id.get_ref<const std::string&>().empty() &&
         base::member(part, "params").is_object();
}

}  // namespace

void TQLogStatistics::statisticsEvent(const std::string& page, const base::Json& message) {
  const auto& anstat = base::member(message, "anstat");
  if (isUsablePart(anstat)) {
    AnalyticsStatistics::eventAttributes(anstat["id"].get<std::string>(), anstat["params"]);
  }
  const auto& usedcar = base::member(message, "usedcar");
  if (isUsablePart(usedcar)) {
    // A number or a numeric text; anything else reads as 0.
    const auto type = base::integerValue(base::member(usedcar, "type"));
    KZCollectAgent::event(usedcar["id"].get<std::string>(), type, page, usedcar["params"]);
  }
}
