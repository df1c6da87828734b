#pragma once
// The statistics and wallet screens on the services' phone: a dealer of a chosen tier, the clock on a day of
// choice, the two statistics routes answered from replies the test writes, and taps that let the
// tap debounce and the toast pass.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/TQDataCount.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "platform/base/value.h"

namespace ui {
class Button;
class View;
}  // namespace ui

namespace statisticstest {

inline constexpr const char* kFlowPath = "/wdx/v1/Statistics/GetShopOrCarFlow.ashx";
inline constexpr const char* kUsagePath = "/wdx/v1/Statistics/GetDealerRecommendNumLog.ashx";

// A flow item of a day.
base::Json flowItem(const std::string& day, long long pv, long long uv);
// A button's title, empty for none.
std::string title(const std::shared_ptr<ui::Button>& button);
// Drops the last hold of a screen that closed itself and checks that it goes.
void expectFreed(std::shared_ptr<ui::View> screen);
// A reply of `items`.
std::string reply(const std::vector<base::Json>& items);

class StatisticsScreenTest : public servicestest::ServicesScreenTest {
 protected:
  // The signed-in dealer's tier; none leaves `apa` out.
  static void setTier(std::optional<long long> apa);
  // Noon of the day on the device's calendar.
  static void setToday(int year, int month, int day);
  // Opens the dashboard and lets its first request finish.
  TQDataCount& openDashboard();
  // Taps the view and lets the debounce, the slides and the toast pass.
  void tapAndSettle(std::shared_ptr<ui::View> view);
  void tapText(const std::string& text);
  // "type", "timefrom", "timeto" of every request of the path so far, "20 2016-11-07 2016-11-12".
  std::vector<std::string> asked(const std::string& path) const;
  // Chooses "上周", "上月" or "自定义..." from the start button's sheet.
  void chooseRange(const std::string& choice);

  std::shared_ptr<TQDataCount> dashboard;
};

}  // namespace statisticstest
