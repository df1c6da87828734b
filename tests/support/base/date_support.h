#pragma once
// Pins what date tests depend on: the locale zh_CN and the device zone Asia/Shanghai.

#include <gtest/gtest.h>

#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"

namespace qvtest {

class PinnedDateTest : public ::testing::Test {
 protected:
  // 2024-03-07 12:30:45.123 in Shanghai (04:30:45 UTC), a Thursday.
  static constexpr base::Date kThursdayNoon{1709785845.123};

  void SetUp() override {
    base::setCurrentLocale("zh_CN");
    base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  }
  void TearDown() override {
    base::TimeZone::setSystem(std::nullopt);
    base::setCurrentLocale("");
  }

  static base::TimeZone zone(const char* name) { return *base::TimeZone::named(name); }
};

}  // namespace qvtest
