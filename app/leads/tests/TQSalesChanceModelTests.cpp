/*
 * Checks what a sales chance record derives from the server's fields, and how a page of such
 * records is fetched. The first tests need no server: they cover the kind, the date texts,
 * archiving, and the grouping of a result into sections by day. The request tests then put canned
 * answers on a test server and reduce the two callbacks to one text, so a page and a failure can
 * be compared in one line.
 */
#include <gtest/gtest.h>

#include "app/leads/TQSalesChanceModel.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "platform/base/keyed_archive.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using Record = TQSalesChanceModel;

TEST(SalesChanceRecordTest, KindFollowsOrderTypeAndCallState) {
  // Type 1 gives kind 1 whatever the call state, even 7. For the call types the state decides: 15
  // gives 2 when it is 1 and 3 when it is 0, and 20 gives 4 or 5. A call state other than 0 or 1,
  // or an unknown type, gives 0.
  const struct {
    std::int64_t orderType, callState;
    std::uint64_t kind;
  } cases[] = {{1, 0, 1},  {1, 7, 1},  {10, 1, 2},  {15, 1, 2}, {15, 0, 3}, {20, 1, 4},
               {20, 0, 5}, {20, 2, 0}, {10, -1, 0}, {7, 1, 0},  {0, 0, 0}};
  for (const auto& c : cases) {
    Record record;
    record.setSaleChanceWithOrderType(c.orderType, c.callState);
    EXPECT_EQ(record.salesChance, c.kind) << c.orderType << "/" << c.callState;
  }
}

TEST(SalesChanceRecordTest, DayTimeAndDateTextsComeFromTheTime) {
  Record record;
  record.time = "2016-05-03 14:20:00";
  EXPECT_EQ(record.monthDay(), "05月03日");
  EXPECT_EQ(record.hourMin(), "14:20");
  EXPECT_EQ(record.dateTime(), "2016-05-03");
  // Too short to hold a day or an hour, so those two texts are absent, while the date falls back
  // to the whole string.
  record.time = "2016-05";
  EXPECT_EQ(record.monthDay(), std::nullopt);
  EXPECT_EQ(record.hourMin(), std::nullopt);
  EXPECT_EQ(record.dateTime(), "2016-05") << "a short time is taken as it is";
  record.time.reset();
  EXPECT_EQ(record.dateTime(), std::nullopt);
}

TEST(SalesChanceRecordTest, ArchivesUnderItsPropertyNames) {
  Record record = base::modelFromJson<Record>(chance("2016-05-03 14:20:00", 20, 0));
  // Both values are ones that the page parser derives for a list; 5 is the kind of type 20 with
  // call state 0. Setting them here gives the archive derived values to carry too.
  record.salesChance = 5;
  record.hasCarDes = true;
  const base::Json dictionary = record.dictionary();
  for (const char* name : {"cdrID", "phoneNum", "customerState", "carDesc", "pName", "cName",
                           "time", "orderType", "callState", "salesChance", "hasCarDes"})
    EXPECT_TRUE(dictionary.contains(name)) << name;
  auto again = base::unarchive<Record>(base::archivedData(record));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isEqualToModel(record));
  EXPECT_EQ(again->cdrID, "880001") << "numbers of the answer become texts";
}

TEST(SalesChanceRecordTest, PageGroupsNeighboursOfOneDayAndDerivesLines) {
  base::Json list = base::Json::array();
  list.push_back(chance("2016-05-03 14:20:00", 1, 0, true, true));
  list.push_back(chance("2016-05-03 09:00:00", 15, 0, false, true));
  list.push_back(chance("2016-05-02 18:00:00", 20, 1, true, false));
  // The day of the first two records again, but no neighbour of theirs. Grouping compares adjacent
  // records only, so this one opens a new section and does not join the first.
  list.push_back(chance("2016-05-03 08:00:00"));
  list.push_back(chance("no time"));
  list.push_back(chance("no time either"));
  list[2]["pid"] = "110000";  // a province without a city keeps the place line
  list[2]["cid"] = "0";
  auto page = Record::pageFromResult({{"newcluelist", list}, {"offercount", 5}});
  ASSERT_TRUE(page);
  // Counts records, not sections: the six of them fall into five sections of 2, 1, 1, 1 and 1.
  EXPECT_EQ(page->count, 6);
  std::vector<size_t> sizes;
  for (const auto& section : page->sections) sizes.push_back(section.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 1, 1, 1}));
  const auto& first = page->sections[0];
  EXPECT_EQ(first[0]->salesChance, 1u);
  EXPECT_EQ(first[1]->salesChance, 3u);
  EXPECT_TRUE(first[0]->hasCarDes);
  EXPECT_FALSE(first[1]->hasCarDes);
  EXPECT_TRUE(page->sections[1][0]->hasLocation);
  // The counterpart of the third record above: a chance made without a place and given no province
  // gets no place line.
  EXPECT_FALSE(
      Record::pageFromResult(
          {{"newcluelist", base::Json::array({chance("2016-05-03 14:20:00", 1, 0, true, false)})}})
          ->sections[0][0]
          ->hasLocation);
  EXPECT_TRUE(page->flags.offer);
  EXPECT_FALSE(page->flags.missed) << "a missing flag is false";
  EXPECT_FALSE(page->flags.answered);
}

// The two outcomes must stay apart, because an empty page means there are no chances, while no
// page at all is reported as a failed request.
TEST(SalesChanceRecordTest, AnswerWithoutAListIsAnEmptyPageAndOneWithoutADictionaryNone) {
  auto empty = Record::pageFromResult({{"misscount", 1}});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->sections.empty());
  EXPECT_EQ(empty->count, 0);
  EXPECT_TRUE(empty->flags.missed);
  EXPECT_FALSE(Record::pageFromResult(base::Json::array()));
  EXPECT_FALSE(Record::pageFromResult("text"));
}

class SalesChanceRequestTest : public LeadsScreenTest {
 protected:
  // "success <sections> <count>" or "failure", once the request ended.
  std::string outcome(long long pageIndex, long long cluetype) {
    // Both callbacks append instead of assigning, so a second call would show up as a longer text.
    // They hold this local by reference and must not run once the function has returned.
    std::string said;
    Record::getSaleChanceListNumWithPageIndex(
        pageIndex, cluetype,
        [&](const Record::Sections& sections, long long count, const Record::Flags&) {
          said += "success " + std::to_string(sections.size()) + " " + std::to_string(count);
        },
        [&] { said += "failure"; });
    EXPECT_TRUE(qvtest::runUntil([&] { return !said.empty(); }));
    // Leaves a little time after the first callback for a wrongly repeated one to arrive and spoil
    // the text.
    qvtest::advance(0.1);
    return said;
  }
};

TEST_F(SalesChanceRequestTest, AsksForAPageOfOneTypeSigned) {
  answer("GET", kListPath, page(chances(24)));
  EXPECT_EQ(outcome(2, 3), "success 3 24");
  const auto request = server.lastRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.queryValue("pageindex"), "2");
  EXPECT_EQ(request.queryValue("pagesize"), "24");
  EXPECT_EQ(request.queryValue("cluetype"), "3");
  EXPECT_EQ(request.queryValue("userkey"), "UK-1");
  // Only the presence of the signature is checked, not its value.
  EXPECT_TRUE(request.queryValue("_sign"));
}

TEST_F(SalesChanceRequestTest, EveryAnswerThatIsNoPageReachesTheFailure) {
  // In turn: an error code beside a well-formed list, a result that is no dictionary, no result at
  // all, and text that does not parse. The first shows that the return code wins over usable data.
  const char* answers[] = {
      R"({"returncode":1,"message":"x","result":{"newcluelist":[]}})",
      R"({"returncode":0,"result":[1,2]})",
      R"({"returncode":0})",
      R"(not json)",
  };
  for (const char* body : answers) {
    answer("GET", kListPath, body);
    EXPECT_EQ(outcome(1, 1), "failure") << body;
  }
  // A failing HTTP status has to end in the same callback as an unusable body.
  server.on("GET", kListPath, qvtest::Reply::withStatus(500));
  EXPECT_EQ(outcome(1, 1), "failure");
}

}  // namespace
}  // namespace leadstest
