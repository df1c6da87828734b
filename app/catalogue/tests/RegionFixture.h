#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core/storage/KZDatabaseHelper.h"
#include "platform/base/bundle.h"
#include "tests/support/base/test_environment.h"

// The shipped region database swapped for a few city rows, for matching rules the real names
// do not show.
class RegionFixture {
 public:
  explicit RegionFixture(const std::string& inserts)
      : shipped_(base::Bundle::mainBundle().bundlePath()),
        folder_(std::filesystem::path(qvtest::sandboxRoot()) / "region-fixture") {
    std::filesystem::create_directories(folder_);
    KZDatabaseHelper database((folder_ / "ChinaCountry.sqlite").string());
    EXPECT_TRUE(database.createTable(
        "CREATE TABLE City (CityId INTEGER, CityName TEXT, ProvinceId INTEGER, FirstCharacter "
        "TEXT, Pinyin TEXT, lat REAL, lng REAL);" +
        inserts));
    base::Bundle::setMainPath(folder_.string());
  }
  ~RegionFixture() { base::Bundle::setMainPath(shipped_); }

 private:
  std::string shipped_;
  std::filesystem::path folder_;
};
