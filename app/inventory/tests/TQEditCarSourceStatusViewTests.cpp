// The status change form: its modes, the three requests on the wire, what a success tells the
// list that opened it, and the answers that must not count as a success.

#include <gtest/gtest.h>

#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListOwner.h"
#include "app/inventory/TQEditCarSourceStatusView.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"
#include "tests/support/base/test_environment.h"

namespace inventorytest {
namespace {

constexpr const char* kExtendPath = "/wdx/v1/car/UpdateCarValiddate.ashx";
constexpr const char* kSoldPath = "/wdx/v1/car/setcarsaled.ashx";
constexpr const char* kStatusPath = "/wdx/v1/car/UpdateCarStatus.ashx";
// A success with a null result. The extension, the sale and the take-down all get it, so a zero
// returncode alone must be enough for the form.
constexpr const char* kDone = R"({"returncode":0,"message":"","result":null})";

// The list that opened the form: it records removals and counts how often its table asks for
// rows after a reload.
struct StandInList : TQCarStatusListOwner {
  // Each removal is kept as the car's id, a space and the operation number, such as "4711 1990"
  // for a sale, so one comparison covers both.
  std::vector<std::string> removed;
  int rowQuestions = 0;
  std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 64, 375, 400});
  std::shared_ptr<ui::TableViewCallbacks> rows = std::make_shared<ui::TableViewCallbacks>();
  StandInList() {
    // The callback counts through this object's pointer, so a copy of the struct would share the
    // rows and still count into the first one. Answering 0 means no cell is needed.
    rows->numberOfRowsInSection = [this](ui::TableView&, int) {
      ++rowQuestions;
      return 0;
    };
    table->setDataSource(rows);
  }
  void removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                         unsigned operation) override {
    removed.push_back(base::stringValue(car->carid) + " " + std::to_string(operation));
  }
  std::shared_ptr<ui::TableView> listView() const override { return table; }
};

class StatusFormTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    // The clock has to stand still before the car is made, because its expiry is counted from now.
    // From 10 January, five days give 15 January, which the tests read back as 01/15.
    qvtest::clock().set(shanghai(2026, 1, 10, 9, 0));
    car = carOnSale(daysFromNow(5));
    car->bookpriceText = "12.50";
    car->drivemileageText = "3.50";
    // The table joins the view tree under home, as the table of a list behind the form would,
    // before any form can reload it.
    home->addSubview(list->table);
  }
  // The form goes before the list it was given, and both go before the base fixture takes its own
  // state down.
  void TearDown() override {
    form.reset();
    list.reset();
    InventoryScreenTest::TearDown();
  }
  // Hands the form its list before it opens, so a success has somewhere to report to. The returned
  // reference lives only as long as the form member: the next call or a reset ends it.
  TQEditCarSourceStatusView& openForm(const std::string& method) {
    form = TQEditCarSourceStatusView::create(home->bounds(), car, method);
    form->setDetailView(list);
    open(form, 4);
    return *form;
  }
  void tapDone() { driver().tap(form->tbTop()->btnRight()); }
  // The field opens with the car's own price, so it is emptied first. The new text then goes
  // through a tap and the keyboard, the way a user enters it, and not through setText.
  void replacePrice(const std::string& price) {
    form->priceField()->setText("");
    driver().tap(form->priceField());
    driver().typeText(price);
  }
  bool formIsOpen() const { return stack().back() == "TQEditCarSourceStatusView"; }

  std::shared_ptr<TQCarInfoEditModel> car;
  std::shared_ptr<StandInList> list = std::make_shared<StandInList>();
  std::shared_ptr<TQEditCarSourceStatusView> form;
};

// Lists the titles in tag order, 100 then 101, with a star after the selected one. A tag without a
// button is skipped, so an extension gives an empty list and a sale gives 下架 and 已售*.
std::vector<std::string> statusButtons(const TQEditCarSourceStatusView& form) {
  std::vector<std::string> titles;
  for (int tag : {100, 101}) {
    auto button = std::dynamic_pointer_cast<ui::Button>(form.listView()->viewWithTag(tag));
    if (button)
      titles.push_back(button->currentTitle().value_or("") + (button->isSelected() ? "*" : ""));
  }
  return titles;
}

TEST_F(StatusFormTest, EachModeHasItsTitleHeightButtonsAndFields) {
  struct Case {
    const char* method;
    const char* title;
    double height;
    std::vector<std::string> buttons;  // "*" marks the selected one
    bool price, buyer;
  };
  // The height follows the buyer fields: 261 with name and phone, 128 without. 已售 and 改为已售 differ
  // only in the buttons, as the second offers no way to 下架.
  const Case cases[] = {
      {"延长在售", "延长在售", 128, {}, true, false},
      {"已售", "修改车源状态", 261, {"下架", "已售*"}, true, true},
      {"改为已售", "修改车源状态", 261, {"已售*"}, true, true},
      {"下架", "修改车源状态", 128, {"下架*", "已售"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto& shown = openForm(c.method);
    EXPECT_EQ(shown.tbTop()->btnTitle()->currentTitle(), c.title);
    EXPECT_EQ(shown.tbTop()->btnLeft()->currentTitle(), "取消");
    EXPECT_EQ(shown.tbTop()->btnRight()->currentTitle(), "完成");
    EXPECT_EQ(shown.listView()->frame(), ui::Rect(0, 64, 375, c.height));
    EXPECT_EQ(statusButtons(shown), c.buttons);
    EXPECT_EQ(shown.priceField() != nullptr, c.price);
    EXPECT_EQ(shown.nameField() != nullptr, c.buyer);
    EXPECT_EQ(shown.phoneField() != nullptr, c.buyer);
    if (c.price) {
      EXPECT_EQ(shown.priceField()->text(), "12.50");
      EXPECT_EQ(shown.priceField()->frame().minX(), 106);
    }
    if (!c.buttons.empty()) {
      // Every mode with buttons has one under tag 100, even the mode with a single button. Its
      // bounds are converted to the table's coordinates because a frame counts from the button's
      // own superview.
      auto first = form->listView()->viewWithTag(100);
      EXPECT_EQ(first->convertRectToView(first->bounds(), form->listView().get()),
                ui::Rect(106, 90, 65, 32));
    }
    // Cancelling closes the form. The clock has to move on before the stack is read, and the form
    // must be gone before the next case opens another.
    driver().tap(shown.tbTop()->btnLeft());
    qvtest::advance(1);
    EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
    form.reset();
  }
  // One event for each cancel, in the order of the cases: the extension has its own name and the
  // three status modes share one.
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarExtendBack", "mineCarStatusBack",
                                                       "mineCarStatusBack", "mineCarStatusBack"}));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(StatusFormTest, TheCarShowsItsBadgesFromTheRightAndItsExpiryDay) {
  struct Case {
    int isnewcar, haswarranty, invoice, creditid;
    std::vector<std::pair<std::string, double>> badges;  // name and x, right to left
  };
  // Badges are 16 wide and step left by 19, which leaves a gap of 3: 349, 330, 311. A lone badge
  // takes the rightmost place. With only invoice set, ext_warrant shows, but the first row has
  // invoice set too and does not show it.
  const Case cases[] = {
      {1, 1, 1, 5, {{"new_car", 349}, {"factory_warrant", 330}, {"factory_approve", 311}}},
      {0, 0, 1, 0, {{"ext_warrant", 349}}},
      {0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    car->isnewcar = c.isnewcar;
    car->haswarranty = c.haswarranty;
    car->invoice = c.invoice;
    car->creditid = c.creditid;
    openForm("延长在售");
    std::vector<std::pair<std::string, double>> shown;
    for (const auto& view : form->listView()->subviews()) {
      // Only the badges are expected to carry an accessibility identifier, so the name tells them
      // from the table's other subviews. The subview order is compared as well, so they must be
      // added from right to left.
      if (const auto& name = view->accessibilityIdentifier(); !name.empty()) {
        EXPECT_EQ(view->frame().size, ui::Size(16, 16));
        shown.emplace_back(name, view->frame().minX());
      }
    }
    EXPECT_EQ(shown, c.badges);
    EXPECT_TRUE(driver().find<ui::Label>("01/15下架"));
    driver().tap(form->tbTop()->btnLeft());
    qvtest::advance(1);
    form.reset();
  }
}

TEST_F(StatusFormTest, AnExtensionSendsThePriceAsTypedAndMovesTheExpiryOnTheList) {
  answer("GET", kExtendPath, kDone);
  openForm("延长在售");
  // The 60 days run from today and not from the old expiry: 10 January plus 60 is 11 March, while
  // 15 January plus 60 would be 16 March.
  EXPECT_TRUE(driver().find<ui::Label>("延长在售60天，2026-03-11日到期"));
  replacePrice("11.00");
  // Drops the events of opening and typing, so the list compared below holds only what the tap on
  // 完成 sets off.
  takeAnalytics();
  tapDone();
  ASSERT_TRUE(waitForRequests(kExtendPath, 1));
  const auto request = server.requestsFor(kExtendPath)[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.queryValue("carid"), "4711");
  // The text goes out unchanged. A price turned into a number and back could lose its zeros and
  // arrive as 11.
  EXPECT_EQ(request.queryValue("price"), "11.00");
  // The refresh is the first visible sign that the answer was handled. The extra second after it
  // lets the form finish closing.
  ASSERT_TRUE(qvtest::runUntil([&] { return !refreshes.empty(); }));
  qvtest::advance(1);
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  // The new expiry is the same 60 days on, with the clock's time of day, written into the car
  // object that the list shares.
  EXPECT_EQ(car->validdateText, "2026-03-11 09:00:00");
  EXPECT_EQ(car->bookpriceText, "12.50") << "an extension leaves the car's price";
  EXPECT_TRUE(list->removed.empty());
  EXPECT_GT(list->rowQuestions, 0) << "the list's table reloaded";
  // The closing event also comes after a success, not only after a cancel, and it comes last.
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarExtendDone", "mineCarExtendPrice -1",
                                                       "mineCarExtendBack"}));
  EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
}

// Both requests are posts with form values, unlike the extension's query, and each success reports
// the removal with its own operation number.
TEST_F(StatusFormTest, SaleAndTakeDownSendTheirRequestAndTakeTheCarOffTheList) {
  struct Case {
    const char* method;
    const char* path;
    std::vector<std::pair<std::string, std::string>> form;
    const char* removed;
  };
  const Case cases[] = {
      {"已售",
       kSoldPath,
       {{"carid", "4711"},
        {"sellprice", "9.8"},
        {"sellname", "李雷"},
        {"sellmobile", "13800138000"}},
       "4711 1990"},
      {"下架", kStatusPath, {{"carid", "4711"}, {"type", "10"}}, "4711 1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    answer("POST", c.path, kDone);
    openForm(c.method);
    // The take-down form has no price field and no buyer fields, so that case goes straight to 完成.
    if (form->priceField()) {
      replacePrice("9.8");
      driver().tap(form->nameField());
      driver().typeText("李雷");
      driver().tap(form->phoneField());
      driver().typeText("13800138000");
    }
    tapDone();
    ASSERT_TRUE(waitForRequests(c.path, 1));
    const auto request = server.requestsFor(c.path)[0];
    EXPECT_EQ(request.method, "POST");
    for (const auto& [key, value] : c.form) EXPECT_EQ(request.formValue(key), value) << key;
    // Waits for the removal and not just for the request, because the server sees the request
    // before the form has handled the answer.
    ASSERT_TRUE(qvtest::runUntil([&] { return !list->removed.empty(); }));
    qvtest::advance(1);
    EXPECT_EQ(list->removed, std::vector<std::string>{c.removed});
    EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
    EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
    // The second case needs empty records: a leftover removal would end its wait at once, and a
    // leftover refresh would make two where one is expected.
    list->removed.clear();
    refreshes.clear();
    server.clearRequests();
    form.reset();
    settleToast();
  }
}

TEST_F(StatusFormTest, AnEmptyPriceIsAskedForAndNothingIsSent) {
  // An empty price stops both modes before any request, but each has its own wording: 车源售价 for the
  // extension, 车辆售价 for the sale.
  for (const auto& [method, message] :
       {std::pair{"延长在售", "请填写车源售价"}, std::pair{"改为已售", "请填写车辆售价"}}) {
    SCOPED_TRACE(method);
    openForm(method);
    form->priceField()->setText("");
    tapDone();
    EXPECT_EQ(toast(), message);
    EXPECT_TRUE(formIsOpen());
    settleToast();
    driver().tap(form->tbTop()->btnLeft());
    qvtest::advance(1);
    form.reset();
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(StatusFormTest, AnswersThatAreNoSuccessKeepTheFormAndPostNothing) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    const char* toast;
  };
  // A refusal shows the server's own message if it has one. An empty message, a body that is not
  // JSON and an empty body all fall back to the same connection text.
  const Case cases[] = {
      {"refused with a reason", qvtest::Reply::json(R"({"returncode":2049012,"message":"已售"})"),
       "已售"},
      {"refused without a reason", qvtest::Reply::json(R"({"returncode":2049012,"message":""})"),
       "服务器连接失败，请稍后重试"},
      {"no JSON", qvtest::Reply::text("<html>busy</html>"), "服务器连接失败，请稍后重试"},
      {"empty", qvtest::Reply::text(""), "服务器连接失败，请稍后重试"},
  };
  // One form serves all four cases, so the name typed once must outlast every failure and 完成 must
  // work again after each.
  openForm("已售");
  driver().tap(form->nameField());
  driver().typeText("李雷");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", kSoldPath, c.reply);
    tapDone();
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == c.toast; }));
    EXPECT_NE(ui::ProgressHUD::content(), ui::ProgressHUDContent::Spinner)
        << "the loading overlay went";
    // The message has to be gone before the next round. Three cases share one text, so a leftover
    // toast would satisfy the next wait before its answer came.
    qvtest::advance(3);
    EXPECT_FALSE(toast()) << "the message goes by itself";
    EXPECT_TRUE(formIsOpen());
    EXPECT_EQ(form->nameField()->text(), "李雷");
  }
  EXPECT_TRUE(refreshes.empty());
  EXPECT_TRUE(list->removed.empty());
}

TEST_F(StatusFormTest, ATapOnTheLoadingOverlayCancelsTheRequest) {
  // The gate keeps the answer back, so the request is still under way when the overlay is tapped.
  answer("POST", kStatusPath, kDone, "hold");
  openForm("下架");
  tapDone();
  EXPECT_EQ(toast(), "正在操作...");
  // Cancelling only after the request has reached the gate makes sure that a sent request is
  // cancelled, not one still waiting to go.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  AMToastView::toastView()->onClickCancle();
  qvtest::advance(1);
  EXPECT_FALSE(toast());
  // The success is let go after the cancel. The checks below then show that a late answer neither
  // refreshes, nor removes the car, nor closes the form.
  server.openGate("hold");
  EXPECT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 0; }));
  qvtest::advance(1);
  EXPECT_TRUE(refreshes.empty());
  EXPECT_TRUE(list->removed.empty());
  EXPECT_TRUE(formIsOpen());
}

// Each switch builds the fields for the new mode, so the accessors are asked again after every tap
// and no field pointer is kept across one.
TEST_F(StatusFormTest, SwitchingBetweenSoldAndTakeDownClearsWhatWasTyped) {
  openForm("已售");
  replacePrice("8");
  driver().tap(form->nameField());
  driver().typeText("韩梅梅");
  driver().tap(form->phoneField());
  driver().typeText("139");
  takeAnalytics();
  driver().tap(driver().findOne<ui::Button>("下架"));
  EXPECT_EQ(form->method(), "下架");
  EXPECT_EQ(form->listView()->frame().height(), 128);
  EXPECT_FALSE(form->priceField());
  EXPECT_EQ(statusButtons(*form), (std::vector<std::string>{"下架*", "已售"}));
  driver().tap(driver().findOne<ui::Button>("已售"));
  EXPECT_EQ(form->method(), "已售");
  // The price returns to the car's 12.50, not to the typed 8, and the buyer fields come back
  // empty.
  EXPECT_EQ(form->priceField()->text(), "12.50");
  EXPECT_EQ(form->nameField()->text(), "");
  EXPECT_EQ(form->phoneField()->text(), "");
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarStatusDown", "mineCarStatusSold"}));
}

TEST_F(StatusFormTest, TheCloseKeyboardButtonRidesFivePointsIntoTheKeyboard) {
  openForm("已售");
  const double height = form->bounds().height();
  // At rest the button lies just below the form's bottom edge and is fully transparent.
  EXPECT_EQ(form->btnCloseKeyboard()->frame().minY(), height);
  EXPECT_EQ(form->btnCloseKeyboard()->alpha(), 0);
  takeAnalytics();
  driver().tap(form->phoneField());
  qvtest::advance(1);
  // Guards the next check, which means something only with a keyboard up. With a form 700 high and
  // a keyboard of 300, the button's lower edge would be at 405, five points past the keyboard's
  // top at 400.
  ASSERT_GT(form->keyboardHeight(), 0);
  EXPECT_EQ(form->btnCloseKeyboard()->frame().maxY(), height - form->keyboardHeight() + 5);
  EXPECT_EQ(form->btnCloseKeyboard()->alpha(), 1);
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{"mineCarStatusSoldTel"});
  // The button must end the editing itself: the keyboard goes down, the button fades again and the
  // phone field gives up the focus.
  driver().tap(form->btnCloseKeyboard());
  qvtest::advance(1);
  EXPECT_EQ(form->keyboardHeight(), 0);
  EXPECT_EQ(form->btnCloseKeyboard()->alpha(), 0);
  EXPECT_FALSE(form->phoneField()->isFirstResponder());
}

}  // namespace
}  // namespace inventorytest
