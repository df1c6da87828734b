// The dealer's statistics by day over the range asked ("timefrom" to "timeto", written
// "2016-11-07" or "2016-11-7"), one item a day, newest first: page views and visitors of its car
// listings (type 20) or of its shop page (type 10), and the use of its recommendations. A day's
// figures come from the day and the kind alone, so that the same day always reads the same and
// another range visibly changes the chart.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "sim/server/SandboxHandlers.h"

namespace {

namespace chrono = std::chrono;

// Enough for a year's chart; a longer range keeps its newest days.
constexpr long kMostDays = 366;

std::optional<chrono::sys_days> dayOf(const sandbox::Params& params, const char* key) {
  const auto found = params.find(key);
  if (found == params.end()) return std::nullopt;
  int year = 0, month = 0, day = 0;
  char rest = 0;
  if (std::sscanf(found->second.c_str(), "%d-%d-%d%c", &year, &month, &day, &rest) != 3)
    return std::nullopt;
  const chrono::year_month_day date{chrono::year(year), chrono::month(unsigned(month)),
                                    chrono::day(unsigned(day))};
  if (!date.ok()) return std::nullopt;
  return chrono::sys_days(date);
}

std::string text(chrono::sys_days day) {
  const chrono::year_month_day date(day);
  char written[16];
  std::snprintf(written, sizeof written, "%04d-%02u-%02u", int(date.year()),
                unsigned(date.month()), unsigned(date.day()));
  return written;
}

// A number from 0 to range − 1 drawn from the day and a kind.
long drawn(chrono::sys_days day, std::uint64_t kind, long range) {
  std::uint64_t x = std::uint64_t(day.time_since_epoch().count()) * 0x9E3779B97F4A7C15ULL + kind;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  return long(x % std::uint64_t(range));
}

// Every day of the range, newest first, made by `item`; a malformed range is refused.
template <typename Item>
sandbox::Outcome byDay(const sandbox::HandlerRequest& request, Item item) {
  if (!request.scope.user) return sandbox::signInExpired();
  const auto from = dayOf(request.params, "timefrom");
  const auto to = dayOf(request.params, "timeto");
  if (!from || !to) return {1, "查询日期有误", nullptr};
  sandbox::Json items = sandbox::Json::array();
  for (chrono::sys_days day = *to; day >= *from && long(items.size()) < kMostDays;
       day -= chrono::days(1))
    items.push_back(item(day));
  return {0, "", items};
}

}  // namespace

QV_SANDBOX_HANDLER(shopOrCarFlow) {
  const auto type = request.params.find("type");
  const std::uint64_t kind =
      type == request.params.end() ? 0 : std::strtoull(type->second.c_str(), nullptr, 10);
  return byDay(request, [kind](chrono::sys_days day) {
    const long visitors = 2 + drawn(day, kind, 40);
    return sandbox::Json{{"datetimes", text(day)},
                         {"pv", visitors + drawn(day, kind + 1, 3 * visitors)},
                         {"uv", visitors}};
  });
}

QV_SANDBOX_HANDLER(dealerRecommendLog) {
  return byDay(request, [](chrono::sys_days day) {
    const long used = drawn(day, 7, 6);
    return sandbox::Json{{"datetimes", text(day)},
                         {"used", used},
                         {"surplus", 10 + drawn(day, 8, 30)},
                         {"cars", used + drawn(day, 9, 4)}};
  });
}
