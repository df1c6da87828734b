// The car detail's figures, from the records: a car's views are those of its detail, and the
// purchase assistant counts the market's cars of the car's series in the dealer's city.

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/server/SandboxHandlers.h"

namespace {

using sandbox::Json;
using sandbox::textOf;

std::string requestParam(const sandbox::HandlerRequest& request, const char* name) {
  const auto found = request.params.find(name);
  return found == request.params.end() ? std::string() : found->second;
}

double amountOf(const Json& value) { return sandbox::numberOf(value).value_or(0); }

const Json* recordWhere(const sandbox::RecordSet* set, const char* field,
                        const std::string& value) {
  if (!set || value.empty()) return nullptr;
  const auto found = std::ranges::find_if(set->records, [&](const Json& record) {
    return textOf(record.value(field, Json())) == value;
  });
  return found == set->records.end() ? nullptr : &*found;
}

double rounded(double value) { return std::round(value * 100) / 100; }

}  // namespace

// "id": the car; its views are its detail's, so the detail and the count agree.
QV_SANDBOX_HANDLER(carViews) {
  const Json* detail =
      recordWhere(request.scope.sets("cardetail"), "carid", requestParam(request, "id"));
  return {0, "", Json{{"views", detail ? detail->value("views", 0) : 0}}};
}

// "specid" names the car's spec, whose series and new-car price the new-car price table gives;
// "cid" (else "pid") the dealer's city, where the market's cars of that series on sale, the
// people who viewed them and those sold are counted. An unknown spec has no analysis.
QV_SANDBOX_HANDLER(purchaseAssistant) {
  const Json* spec =
      recordWhere(request.scope.sets("newprices"), "specid", requestParam(request, "specid"));
  const sandbox::RecordSet* market = request.scope.sets("market");
  if (!spec || !market) return {0, "", Json::object()};
  const std::string series = textOf(spec->value("seriesid", Json()));
  const std::string city = requestParam(request, "cid");
  const bool byCity = !city.empty() && city != "0";
  const std::string place = byCity ? city : requestParam(request, "pid");
  const sandbox::RecordSet* details = request.scope.sets("cardetail");
  long onSale = 0, viewers = 0, sold = 0;
  double lowest = 0, highest = 0;
  for (const auto& car : market->records) {
    if (textOf(car.value("Seriesid", Json())) != series ||
        textOf(car.value(byCity ? "cid" : "pid", Json())) != place)
      continue;
    const long state = long(amountOf(car.value("state", Json())));
    if (state == 1) {
      ++onSale;
      if (const Json* detail = recordWhere(details, "carid", textOf(car.value("carid", Json()))))
        viewers += detail->value("views", 0L);
    } else if (state == 2) {
      const double price = amountOf(car.value("price", Json()));
      lowest = sold ? std::min(lowest, price) : price;
      highest = sold ? std::max(highest, price) : price;
      ++sold;
    }
  }
  return {0, "",
          Json{{"QuotePriceCount", onSale},
               {"Focus", viewers},
               {"localselledcount", sold},
               {"minpriceselled", rounded(lowest)},
               {"maxpriceselled", rounded(highest)},
               {"newcarprice", std::lround(amountOf(spec->value("newprice", Json())) * 10000)}}};
}
