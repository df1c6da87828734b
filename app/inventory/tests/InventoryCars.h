#pragma once
// The cars and users the card's tests and the gallery share: a car on sale with every part of a
// card filled, and a signed-in dealer of either kind.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringExpand.h"
#include "app/records/TQCarInfoEditModel.h"
#include "tests/support/base/test_environment.h"

namespace inventorytest {

// The server's form of a date `days` from now on the test's clock.
inline std::string daysFromNow(double days) {
  return *OMG::stringFromDateWithFormat(StringExpand::kServerDateFormat,
                                        base::Date(qvtest::clock().now() + days * 86400));
}

// Car 4711, 宝马3系 2015款 320i 时尚型, 3.5 (ten thousand) km, first registered 2015年06月, 18.8
// (ten thousand) yuan, 12 views, not recommended, salesperson 王五.
inline std::shared_ptr<TQCarInfoEditModel> carOnSale(std::optional<std::string> validdate) {
  auto car = std::make_shared<TQCarInfoEditModel>();
  car->carid = 4711;
  car->seriesname = "宝马3系";
  car->productname = "2015款 320i 时尚型";
  car->drivemileage = 3.5;
  car->firstregtimeText = "2015年06月";
  car->bookprice = 18.8;
  car->viewsText = "12";
  car->isrecommend = "0";
  car->validdateText = std::move(validdate);
  car->salesPerson = std::make_shared<SalesPersonModel>();
  car->salesPerson->salesname = "王五";
  return car;
}

// A signed-in dealer; `isclue` for an account of leads only.
inline void signInDealer(bool isclue) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->isclue = isclue ? 1 : 0;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

}  // namespace inventorytest
