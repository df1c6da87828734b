/*
 * Checks how a customer record is read from an answer, archived and dated, and how its list and
 * detail requests go out and report back. The record tests work on JSON alone. The request tests
 * set the server's answer first, send the request and run the main loop until the success or
 * failure block has run. For lists, both blocks end in one text, so a test compares the result
 * with a single string.
 */
#include <gtest/gtest.h>

#include "app/core/network/SignInExpiry.h"
#include "app/leads/TQCustomerInfoModel.h"
#include "app/leads/tests/CustomerScreenTest.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/notification_center.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using Customer = TQCustomerInfoModel;

TEST(CustomerRecordTest, ReadsTheAnswerKeysWhateverTheirKind) {
  // The element swaps the kinds of its values: numbers come as text (tracestate "10" reads as 10)
  // and text as a number (cdrid 12345 reads as "12345"). A missing sales name may read as unset or
  // empty, and an unknown key must not disturb the rest.
  base::Json element = customer(1);
  element["tracestate"] = "10";
  element["cdrid"] = 12345;
  element["tracecount"] = "7";
  element.erase("tracesalesname");
  element["isNew"] = true;
  element["unknown"] = "ignored";
  const auto record = base::modelFromJson<Customer>(element);
  EXPECT_EQ(record.state, 10);
  EXPECT_EQ(record.cdrID, "12345");
  EXPECT_EQ(record.trackNum, 7);
  EXPECT_EQ(record.saler.value_or(""), "");
  EXPECT_TRUE(record.isNew);
  EXPECT_EQ(record.name, "客户1");
  EXPECT_EQ(record.phoneNum, "13800000001");

  auto again = base::unarchive<Customer>(base::archivedData(record));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isEqualToModel(record));
}

// Only a full date and time with slashes gives a day, rewritten with dashes: "2016/03/05 14:20:00"
// gives "2016-03-05". Dashes in the stored text, a missing time or no text give no day.
TEST(CustomerRecordTest, CreationDayIsReadOnlyInTheServersFormat) {
  const struct {
    const char* stored;
    std::optional<std::string> day;
  } cases[] = {{"2016/03/05 14:20:00", "2016-03-05"},
               {"2016/12/31 23:59:59", "2016-12-31"},
               {"2016-12-31 23:59:59", std::nullopt},
               {"2016/12/31", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) {
    Customer record;
    record.createTime = c.stored;
    EXPECT_EQ(record.createDate(), c.day) << c.stored;
    EXPECT_EQ(record.createTime, c.stored) << "the stored text stays as set";
  }
  EXPECT_EQ(Customer().createDate(), std::nullopt);
}

TEST(CustomerRecordTest, PageTakesTheDictionariesOfTheListInOrder) {
  base::Json list = customers(2);
  // A string between the two customers must be skipped without ending the page, so 客户2 is still
  // read.
  list.insert(list.begin() + 1, "not a customer");
  const auto page = Customer::customersFromResult({{"cluelist", list}});
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0]->name, "客户1");
  EXPECT_EQ(page[1]->name, "客户2");
  // Null, an array, an object without cluelist and a cluelist that is text each give an empty
  // page.
  for (const base::Json& result : {base::Json(), base::Json::array(), base::Json{{"x", 1}},
                                   base::Json{{"cluelist", "none"}}})
    EXPECT_TRUE(Customer::customersFromResult(result).empty()) << result;
}

class CustomerRequestTest : public CustomerScreenTest {
 protected:
  // Sends one list request and waits for its block: "page N" or "failed <domain>".
  std::string list(std::optional<std::string> keyword, int state = -1, long long order = 1,
                   long long page = 1) {
    // Both blocks write a text that is not empty, so an empty outcome means that neither has run
    // yet. The failure text takes the error's domain, which is where the server's message arrives.
    std::string outcome;
    Customer::getCustomerListDataWithPageIndex(
        page, keyword, state, order,
        [&](const auto& customers) { outcome = "page " + std::to_string(customers.size()); },
        [&](const auto&, const base::Error& error) { outcome = "failed " + error.domain; });
    EXPECT_TRUE(qvtest::runUntil([&] { return !outcome.empty(); }));
    return outcome;
  }
};

// The three calls differ in each argument, so a mix-up would show: the second sends page 3, state
// 10 and order 2. An absent keyword is left out of the query, shown as "-", while an empty one is
// still sent as an empty value.
TEST_F(CustomerRequestTest, SendsPageSizeOrderStateAndTheKeywordOnlyWhenThereIsOne) {
  answer("GET", kCustomersPath, customerPage(customers(3)));
  EXPECT_EQ(list(std::nullopt, -1, 1, 1), "page 3");
  EXPECT_EQ(list("", 10, 2, 3), "page 3");
  EXPECT_EQ(list("王", 5, 1, 2), "page 3");
  EXPECT_EQ(asked("pageindex"), (std::vector<std::string>{"1", "3", "2"}));
  EXPECT_EQ(asked("pagesize"), (std::vector<std::string>{"24", "24", "24"}));
  EXPECT_EQ(asked("keyword"), (std::vector<std::string>{"-", "", "王"}));
  EXPECT_EQ(asked("state"), (std::vector<std::string>{"-1", "10", "5"}));
  EXPECT_EQ(asked("order"), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_TRUE(server.requestsFor(kCustomersPath)[0].queryValue("_sign").has_value())
      << "signed";
}

TEST_F(CustomerRequestTest, ARefusalFailsWithTheServersMessageAndAnExpiredSignInIsPosted) {
  int logouts = 0;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, SignInExpiry::kNotificationLogout, nullptr, [&](const base::Notification&) { ++logouts; });
  const struct {
    const char* answer;
    const char* outcome;
    int logouts;
  } cases[] = {
      {R"({"returncode":0,"message":"","result":{"cluelist":[]}})", "page 0", 0},
      {R"({"returncode":0,"message":"","result":null})", "page 0", 0},
      {R"({"returncode":2049001,"message":"参数错误","result":null})", "failed 参数错误", 0},
      {R"({"returncode":2049005,"message":"登录已过期","result":null})", "failed 登录已过期", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    logouts = 0;
    answer("GET", kCustomersPath, c.answer);
    EXPECT_EQ(list(std::nullopt), c.outcome);
    // The loop is drained before counting, so a logout posted after the failure block is still
    // counted and an expected 0 is not merely read too early. Of the two refusals only 2049005
    // posts one.
    qvtest::drainMainLoop();
    EXPECT_EQ(logouts, c.logouts);
  }
}

TEST_F(CustomerRequestTest, DetailHandsOverTheBodyUnreadAndFailsWithoutOne) {
  constexpr const char* kDetailPath = "/wdx/v14/clue/GetMyClueDetail.ashx";
  for (const std::string body : {"<not json>", ""}) {
    SCOPED_TRACE(body);
    server.on("GET", kDetailPath, qvtest::Reply::text(body));
    std::optional<std::string> got;
    bool failed = false;
    Customer::getCustomerDetailInfoWithcdrID(
        "770001", [&](const base::Bytes& bytes) { got = std::string(bytes.begin(), bytes.end()); },
        [&](const auto&, const base::Error&) { failed = true; });
    ASSERT_TRUE(qvtest::runUntil([&] { return got || failed; }));
    // An unset `got` differs from an empty text, so a success block run with no bytes would fail
    // here.
    EXPECT_EQ(got, body.empty() ? std::nullopt : std::optional(body));
    EXPECT_EQ(failed, body.empty());
    // Requests add up over both rounds, so the last one is this round's.
    EXPECT_EQ(server.requestsFor(kDetailPath).back().queryValue("cdrid"), "770001");
  }
}

}  // namespace
}  // namespace leadstest
