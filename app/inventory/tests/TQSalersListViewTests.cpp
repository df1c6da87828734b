// The salesperson and reason picker on the navigator: which row it opens on, what each row
// reports in both modes, where its rows come from (given, saved, fetched), how a fetch fails,
// and that it closes downwards, cancelling a fetch under way.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/inventory/HomeOptListCell.h"
#include "app/inventory/TQSalersListView.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/net/reachability.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"

namespace {

constexpr const char* kListPath = "/wdx/v1/dealerseller/getList.ashx";
// Given in this order, the two people take rows 1 and 2, because row 0 is the one without
// restriction. The row numbers in the tests rest on this.
const base::Json kStaff = base::Json::parse(
    R"([{"salesid": 7, "salesname": "王五"}, {"salesid": 8, "salesname": "赵六"}])");

// Turns a report into one log line of name, value and "changed" or "same", so a test compares a
// single text and also sees a report too many.
class PickerOwner : public TQSalersListViewDelegate {
 public:
  explicit PickerOwner(qvtest::EventLog& log) : log_(log) {}
  void salersListView(TQSalersListView&, const std::optional<std::string>& name,
                      const base::Json& value, bool isChanged) override {
    // The value is written as JSON, so the text "0" keeps its quotes and differs from the number
    // 0. A missing name or value becomes "(none)".
    log_.add("owner", name.value_or("(none)") + " " +
                          (value.is_null() ? "(none)" : base::dumpJson(value)) +
                          (isChanged ? " changed" : " same"));
  }

 private:
  // A reference to the harness's log, so the owner may be called only while the harness exists.
  qvtest::EventLog& log_;
};

class TQSalersListViewTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    // Fixes the network state, so requests do not depend on the connection of the machine running
    // the tests.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::reset();
    // Must come before the first request, which would otherwise go to the address set by default
    // and not to the test server.
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    // The device registers once before its first request.
    server.on("POST", "/wdx/v1/Push/regUser.ashx",
              qvtest::Reply{.body = R"({"returncode": 0, "result": {"deviceid": 77}})"});
    harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Small);
    navigator = TQViewController::create();
    // The navigator is shared state of the class, not just of this fixture. TearDown has to clear
    // it again, or the next test would find the old one.
    TQViewController::setSharedNavigator(navigator);
    harness->show(navigator->view());
    // Gives the picker a view to open over and return to, as it would have in use.
    auto home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
    qvtest::advance(1);
    owner = std::make_shared<PickerOwner>(harness->log());
  }
  void TearDown() override {
    // Requests still running would answer into objects already released. They are waited for
    // first, for up to 5 seconds, and only then are the picker, the navigator and the harness
    // taken down, in that order.
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    ui::ProgressHUD::dismiss();
    picker.reset();
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    harness->close();
    harness.reset();
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }

  // Without an argument the saved user has no salespeople, which is what makes the picker fetch
  // them. With staff, the saved ones are used and no request goes out.
  static void signIn(const base::Json& staff = base::Json::array()) {
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    for (const auto& entry : staff) {
      auto person = std::make_shared<SalesPersonModel>();
      person->mapJson(entry);
      user->salespersonlist.push_back(person);
    }
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }

  // Opens a picker from the bottom over a filter with `filterFields` set.
  TQSalersListView& open(bool isReason, const base::Json& filterFields,
                         const base::Json& salespeople = nullptr) {
    TQFilterModel filter;
    filter.setValuesForKeys(filterFields);
    // Null salespeople mean that none were given, so the picker has to look at the saved user and
    // then at the server.
    picker = TQSalersListView::create(navigator->vMain()->bounds(), filter, isReason, salespeople);
    picker->setDelegate(owner);
    navigator->openView(picker, 4, 0);
    // Waits as long as this way of opening takes, so that rows are tapped where they come to rest
    // and not while they are still moving.
    qvtest::advance(TQViewController::durationOfOption(4));
    harness->settle();
    return *picker;
  }
  // A table has cells only for rows in view, so each row is scrolled in and laid out before it is
  // read. A row that still has no cell gives "?", which shows up in the comparison in place of a
  // crash. The table is left scrolled to the last row.
  std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    auto& table = *picker->tvSales();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None,
                                   false);
      harness->settle();
      auto cell = std::static_pointer_cast<HomeOptListCell>(
          table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      titles.push_back(cell ? cell->labTitle()->text().value_or("") : "?");
    }
    return titles;
  }
  // No value means that no row is selected, which differs from row 0, the selected row without
  // restriction.
  std::optional<int> selectedRow() const {
    auto path = picker->tvSales()->indexPathForSelectedRow();
    return path ? std::optional<int>(path->row) : std::nullopt;
  }
  void tapRow(int row) {
    auto& table = *picker->tvSales();
    table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None,
                                 false);
    harness->settle();
    harness->driver().tap(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
  // The fixture keeps a closed picker alive, so whether it has a parent view, not whether the
  // pointer is set, tells if it has gone.
  bool onStack() const { return picker->superview() != nullptr; }
  // Looks at visibility first, because a status may only be compared while it is shown. No value
  // stands for no toast, which several failures require.
  std::optional<std::string> toast() const {
    if (!ui::ProgressHUD::isVisible()) return std::nullopt;
    return ui::ProgressHUD::status();
  }

  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQViewController> navigator;
  std::shared_ptr<PickerOwner> owner;
  std::shared_ptr<TQSalersListView> picker;
};

TEST_F(TQSalersListViewTest, OpensOnTheCurrentChoiceAndReportsEachRowAsTheTableSays) {
  struct Case {
    const char* name;
    bool isReason;
    base::Json filter;
    // For the reasons this is the value plus one: 0 opens on row 1 and 1 on row 2. An empty filter
    // opens on row 0, and an unknown salesperson on no row at all.
    std::optional<int> openRow;
    int tapped;
    std::string reported;
  };
  // A current value given as text still matches its row. Tapped again, a reason reports the
  // filter's own text "0", while a salesperson reports the number 8 from the list even if the
  // filter held "8". The row without restriction reports a change even when the picker opened on
  // it.
  const Case cases[] = {
      {"reason: the current one again", true, {{"soldout", 1}}, 2, 2, "自主下架 1 same"},
      {"reason: another one", true, {{"soldout", 1}}, 2, 1, "车源过期 0 changed"},
      {"reason: the current one given as text",
       true,
       {{"soldout", "0"}},
       1,
       1,
       R"(车源过期 "0" same)"},
      {"reason: none before, one chosen", true, base::Json::object(), 0, 1, "车源过期 0 changed"},
      {"reason: no restriction, none before", true, base::Json::object(), 0, 0,
       "(none) (none) changed"},
      {"reason: no restriction", true, {{"soldout", 0}}, 1, 0, "(none) (none) changed"},
      {"salesperson: the current one again", false, {{"salesid", 8}}, 2, 2, "赵六 8 same"},
      {"salesperson: the current one as text", false, {{"salesid", "8"}}, 2, 2, "赵六 8 same"},
      {"salesperson: another one", false, {{"salesid", 8}}, 2, 1, "王五 7 changed"},
      {"salesperson: nobody known", false, {{"salesid", 99}}, std::nullopt, 1, "王五 7 changed"},
      {"salesperson: no restriction", false, base::Json::object(), 0, 0, "(none) (none) changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.isReason, c.filter, kStaff);
    EXPECT_EQ(selectedRow(), c.openRow);
    tapRow(c.tapped);
    // Taking the lines also empties the log, so the next case sees its own report only.
    EXPECT_EQ(harness->log().take(), (qvtest::EventLog::Lines{"owner: " + c.reported}));
    // Closing: moved below the screen at once, gone after the animation.
    EXPECT_EQ(picker->frame().minY(), navigator->vMain()->bounds().height());
    qvtest::advance(TQViewController::durationOfOption(4));
    EXPECT_FALSE(onStack());
    // Once the fixture's pointer is dropped, the picker must be destroyed. If the navigator, the
    // table or a callback still held it, the weak pointer would stay valid.
    std::weak_ptr<TQSalersListView> gone = picker;
    picker.reset();
    EXPECT_TRUE(gone.expired());
  }
}

TEST_F(TQSalersListViewTest, RowsReadTheReasonsOrTheSalespeopleUnderTheirNoRestrictionRow) {
  // The staff is handed over here too, to show that the reason mode takes its rows from the
  // reasons and ignores it.
  open(true, base::Json::object(), kStaff);
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"不限原因", "车源过期", "自主下架"}));
  EXPECT_EQ(picker->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal), "选择");
  EXPECT_TRUE(picker->tbTop()->btnRight()->isHidden());
  // The bar takes the top 64 points of the 320 by 568 screen, and the table the remaining 504.
  EXPECT_EQ(picker->tvSales()->frame(), ui::Rect(0, 64, 320, 568 - 64));
  // Taken off directly, without a report or an animation, because the next open() puts another
  // picker in its place.
  picker->removeFromSuperview();
  open(false, base::Json::object(), kStaff);
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"不限销售", "王五", "赵六"}));
  // Neither the reasons nor a given staff list needs the server, so no list request may have been
  // sent.
  EXPECT_TRUE(server.requestsFor(kListPath).empty());
}

TEST_F(TQSalersListViewTest, TheChosenRowIsBlueWithItsBarAndAPressedRowGrey) {
  open(true, {{"soldout", 1}}, nullptr);
  auto chosen = std::static_pointer_cast<HomeOptListCell>(
      picker->tvSales()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
  auto other = std::static_pointer_cast<HomeOptListCell>(
      picker->tvSales()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
  EXPECT_EQ(chosen->labTitle()->textColor(), HomeOptListCell::kSelectedColor);
  EXPECT_EQ(chosen->vLeftSelectBar()->backgroundColor(), HomeOptListCell::kSelectedColor);
  // A strip 2 points wide over the full row height of 50. The title starts at 22 and is inset by
  // as much on the right, which leaves 276 of 320 points.
  EXPECT_EQ(chosen->vLeftSelectBar()->frame(), ui::Rect(0, 0, 2, 50));
  EXPECT_EQ(other->labTitle()->textColor(), HomeOptListCell::kTitleColor);
  EXPECT_EQ(other->labTitle()->frame(), ui::Rect(22, 0, 320 - 44, 50));
  EXPECT_TRUE(other->vHighlight()->isHidden());
  // Sets the state a finger on the row would set, without a tap, which would choose the row and
  // close the picker.
  other->setHighlighted(true, false);
  EXPECT_FALSE(other->vHighlight()->isHidden());
  picker->setDelegate(nullptr);
}

TEST_F(TQSalersListViewTest, WithoutAnOwnerARowReportsNothingAndThePickerStays) {
  open(true, base::Json::object());
  // Closing after a choice depends on there being an owner to report to. Without one, the tap
  // neither reports nor closes, and the second's wait gives a late close time to show.
  picker->setDelegate(nullptr);
  tapRow(1);
  qvtest::advance(1);
  EXPECT_TRUE(harness->log().lines().empty());
  EXPECT_TRUE(onStack());
}

TEST_F(TQSalersListViewTest, CloseReportsNothingChosenAndLeavesDownwards) {
  open(false, {{"salesid", 7}}, kStaff);
  harness->driver().tap(picker->tbTop()->btnLeft());
  // Name and value are missing just as for the row without restriction. Only "same" tells the
  // owner that the picker was left without a choice and that the filter on salesperson 7 stands.
  EXPECT_EQ(harness->log().take(), (qvtest::EventLog::Lines{"owner: (none) (none) same"}));
  EXPECT_EQ(picker->frame().minY(), navigator->vMain()->bounds().height());
  qvtest::advance(TQViewController::durationOfOption(4));
  EXPECT_FALSE(onStack());
}

TEST_F(TQSalersListViewTest, WithoutGivenSalespeopleTheSavedOnesAreTheRows) {
  signIn(kStaff);
  open(false, {{"salesid", 7}});
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"不限销售", "王五", "赵六"}));
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_TRUE(server.requestsFor(kListPath).empty());
}

TEST_F(TQSalersListViewTest, WithoutAnySalespeopleTheyAreFetchedShownAndSaved) {
  signIn();
  server.on("GET", kListPath, qvtest::Reply{.body = R"({"returncode": 0, "message": "",
                "result": [{"salesid": 3, "salesname": "李四", "salesphone": "13900000000"}]})"});
  open(false, base::Json::object());
  // Two rows mean that the fetched person has joined the row without restriction, which is there
  // from the start. The titles are read anew on every try, because the answer arrives after the
  // picker has opened.
  ASSERT_TRUE(qvtest::runUntil([&] { return rowTitles().size() == 2; }));
  EXPECT_EQ(rowTitles(), (std::vector<std::string>{"不限销售", "李四"}));
  const auto requests = server.requestsFor(kListPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].queryValue("liststate"), "1");
  EXPECT_EQ(requests[0].queryValue("title"), "1");
  // Read back from storage, not from the picker. The phone number shows that fields the rows do
  // not display are saved as well, and the user key that the list was added to the saved user and
  // did not replace it.
  auto saved = UserInfoModel::loadModel();
  ASSERT_EQ(saved->salespersonlist.size(), 1u);
  EXPECT_EQ(saved->salespersonlist[0]->salesphone, "13900000000");
  EXPECT_EQ(saved->userkey, "UK-1");
  tapRow(1);
  EXPECT_EQ(harness->log().take(), (qvtest::EventLog::Lines{"owner: 李四 3 changed"}));
}

TEST_F(TQSalersListViewTest, AFailedFetchSaysSoAsItsKindRequires) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    std::optional<std::string> toast;
  };
  // Only a lost connection and a refusal with a message have a text to show. The last case reports
  // success, yet a result that is not a list counts as a failure too.
  const Case cases[] = {
      {"no answer", {.drop = qvtest::Reply::Drop::WithoutAnswer}, "网络连接失败，请稍后重试"},
      {"server refusal", {.body = R"({"returncode": 5, "message": "无权查看"})"}, "无权查看"},
      {"refusal without message", {.body = R"({"returncode": 5})"}, std::nullopt},
      {"empty body", {.body = ""}, std::nullopt},
      {"no envelope", {.body = R"([{"salesid": 3}])"}, std::nullopt},
      {"result not a list",
       {.body = R"({"returncode": 0, "result": {"salesid": 3}})"},
       std::nullopt},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kListPath, c.reply);
    // Without this, the wait below would be met by the request of the case before.
    server.clearRequests();
    // A loading toast is already up when the fetch starts. The cases that expect no toast thus
    // prove that the failure takes it down, not merely that it adds none.
    AMToastView::toastView()->showLoading("加载中...", nullptr);
    open(false, base::Json::object());
    ASSERT_TRUE(qvtest::runUntil([&] { return !server.requestsFor(kListPath).empty(); }));
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    qvtest::advance(0.5);  // past the hiding of a hidden toast; an error shows two seconds
    EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"不限销售"});
    // A failed fetch must leave the saved list empty, or the next case would find salespeople and
    // send no request.
    EXPECT_TRUE(UserInfoModel::loadModel()->salespersonlist.empty());
    ui::ProgressHUD::dismiss();
    // Outlasts the two seconds of an error toast, so that its hiding cannot fall into the next
    // case.
    qvtest::advance(3);
    picker->removeFromSuperview();
  }
}

TEST_F(TQSalersListViewTest, ClosingCancelsAFetchUnderWay) {
  signIn();
  server.on(
      "GET", kListPath,
      qvtest::Reply{.body = R"({"returncode": 0, "result": [{"salesid": 3}]})", .gate = "answer"});
  open(false, base::Json::object());
  // Closing before the request has reached the server would test something else, so the test waits
  // until the answer is held at the gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }));
  harness->driver().tap(picker->tbTop()->btnLeft());
  qvtest::advance(TQViewController::durationOfOption(4));
  // The answer is released only after the picker has closed. It holds a usable list, so a fetch
  // that was not cancelled would save a salesperson and fail the check below.
  server.openGate("answer");
  ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  EXPECT_FALSE(toast());
  EXPECT_TRUE(UserInfoModel::loadModel()->salespersonlist.empty());
  // A single line: the close itself was reported, and the late answer added nothing.
  EXPECT_EQ(harness->log().take(), (qvtest::EventLog::Lines{"owner: (none) (none) same"}));
}

}  // namespace
