/*
 * Stores an account, puts the edit form on a test screen and reads back what its rows show.
 * Constructing the screen saves the user first, so a form made later by open finds that account
 * already stored. The tag lookups search what the harness is showing and so need an earlier open,
 * while the title helpers work on whatever views they are handed.
 */
#pragma once
// The edit form's tests' phone: a signed-in dealer or personal account of Beijing with one listed
// salesperson, the shipped value lists, and a car with everything the form shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "platform/base/value.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace saleedittest {

enum class Account { Dealer, Personal };

// A dealer car with everything the form shows.
inline std::shared_ptr<TQCarInfoEditModel> fullCar() {
  auto car = TQCarInfoEditModel::initWithJson(base::Json::parse(R"({
    "carid": 5021, "vincode": "LSVAM4187C2184032", "brandid": 33, "seriesid": 2123,
    "productid": 19871, "seriesname": "速腾", "productname": "2012款 1.4TSI 自动豪华型",
    "drivemileage": 6.3, "colorid": 1, "purposeid": 2, "provinceid": 31, "cityid": 3101,
    "firstregtime": "2013-5", "verifytime": "2017-5", "insurancedate": "2016-11",
    "veticaltaxtime": "2016", "bookprice": 9.8, "usercomment": "一手车，原版原漆，定期保养",
    "drivingpermit": 1, "registration": 3, "invoice": 2,
    "salesperson": {"salesid": 7, "salesname": "王磊", "salesphone": "13800001111",
                    "salesqq": "80001"}
  })"));
  return car;
}

inline std::shared_ptr<UserInfoModel> user(Account account, int reportState = 1) {
  auto model = std::make_shared<UserInfoModel>();
  model->userkey = "key";
  model->type = account == Account::Dealer ? 1 : 2;
  model->bdpmstatue = reportState;
  model->pid = "11";
  model->cid = "1101";
  model->pname = "北京";
  model->cname = "北京";
  // Shares id 7 with the salesperson in fullCar but has another phone and QQ number, so a check on
  // those values tells which of the two records a row was filled from.
  auto person = std::make_shared<SalesPersonModel>();
  person->salesid = 7;
  person->salesname = "王磊";
  person->salesphone = "13900002222";
  person->salesqq = "80002";
  model->salespersonlist = {person};
  return model;
}

class SaleCarEditScreen {
 public:
  explicit SaleCarEditScreen(Account account, int reportState = 1) {
    saveUser(account, reportState);
  }
  // The assertion sits in a void function because ASSERT_TRUE returns from its caller and cannot
  // be used in a constructor. A failed save therefore fails the test but does not stop the
  // constructor.
  static void saveUser(Account account, int reportState = 1) {
    ASSERT_TRUE(UserInfoModel::saveModel(user(account, reportState)));
  }

  TQSaleCarEditView& open(std::shared_ptr<TQCarInfoEditModel> car, bool isRootViewShow = true) {
    form = TQSaleCarEditView::create(ui::Screen::main().bounds(), std::move(car), isRootViewShow);
    return harness.show(form);
  }
  template <typename T = ui::View>
  std::shared_ptr<T> tagged(int tag) {
    // Null both when nothing carries the tag and when the view found is not a T; textOf
    // dereferences the result, so its tag must belong to a text field on screen.
    return std::dynamic_pointer_cast<T>(harness.driver().findByTag(tag, true));
  }
  std::string textOf(int tag) { return tagged<ui::TextField>(tag)->text(); }
  // The title a row shows in its left view.
  static std::string titleOf(const ui::TextField& field) {
    auto label = std::dynamic_pointer_cast<ui::Label>(field.leftView());
    // The left view is either the label itself or a container whose first subview is the label.
    if (!label) label = std::dynamic_pointer_cast<ui::Label>(field.leftView()->subviews().front());
    return label->text().value_or("");
  }
  // The titles of a card's rows, top to bottom.
  static std::vector<std::string> titlesIn(const ui::View& card) {
    std::vector<std::shared_ptr<ui::TextField>> fields;
    for (const auto& view : card.subviews()) {
      if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) fields.push_back(field);
    }
    // Subviews come in the order they were added, so the frames decide; fields at the same height
    // keep their subview order. The card must have been laid out by then.
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
      return a->frame().minY() < b->frame().minY();
    });
    std::vector<std::string> titles;
    for (const auto& field : fields) titles.push_back(titleOf(*field));
    return titles;
  }

  // Members are built in this order and released in reverse: the value lists are in place before
  // the harness starts and outlast it, and the form goes first.
  ShippedConfig config;
  qvtest::ScreenHarness harness;
  std::shared_ptr<TQSaleCarEditView> form;
};

}  // namespace saleedittest
