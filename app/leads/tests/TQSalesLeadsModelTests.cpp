/*
 * Checks how lead records are built from JSON, described and archived. A flat dictionary goes
 * through initWithJson, which also fills the nested carInfo; grouped customers go through
 * recordsOfGroups, which yields one record per car and takes from the group what the car lacks.
 * Most tests start from one complete dictionary and compare the fields of the record built from
 * it.
 */
#include <gtest/gtest.h>

#include "app/leads/TQSalesLeadsModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace leadstest {
namespace {

using Lead = TQSalesLeadsModel;
using Json = base::Json;

// Returned by value, so a test can change its own copy. The appointment time ends in Z, so a
// record built from it holds "2016-05-04 14:00:00".
Json leadJson() {
  return {{"name", "王先生"},     {"mobile", "13800138000"}, {"carcount", 2},
          {"remark", "周末看车"}, {"carid", 5001},           {"carname", "宝马3系"},
          {"mileage", "6.5"},     {"registdate", "2012-05-01"}, {"price", "12.8"},
          {"publishdate", "2016-05-01"}, {"image", "http://img/1.jpg"}, {"isnewcar", 0},
          {"sourceid", 2},        {"state", 1},              {"inserttime", "2016-05-03 10:00"},
          {"leavemessage", "下午到"}, {"appointmenttime", "2016-05-04 14:00:00Z"},
          {"OfferType", 5},       {"offerid", 77}};
}

TEST(SalesLeadRecordTest, DropsOnlyOneTrailingCapitalZ) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {{"2016-05-04 14:00:00Z", "2016-05-04 14:00:00"},
               {"2016-05-04 14:00:00", "2016-05-04 14:00:00"},
               {"2016-05-04ZZ", "2016-05-04Z"},
               {"Z", ""},
               {"2016-05-04z", "2016-05-04z"}};
  for (const auto& c : cases) {
    Json json = leadJson();
    json["appointmenttime"] = c.given;
    EXPECT_EQ(Lead::initWithJson(&json)->appointmenttime, c.kept) << c.given;
  }
}

TEST(SalesLeadRecordTest, FillsTheCarFromTheFlatDictionary) {
  Json json = leadJson();
  // Both keys closely resemble the ones that are read, and their values differ from the real ones,
  // so picking up either would show in the checks below.
  json["registrationdate"] = "1999-01-01";
  json["offertype"] = 10;
  auto lead = Lead::initWithJson(&json);
  ASSERT_TRUE(lead->carInfo);
  const auto& car = *lead->carInfo;
  EXPECT_EQ(car.carid, 5001);
  EXPECT_EQ(car.carname, "宝马3系");
  EXPECT_EQ(car.mileage, "6.5");
  EXPECT_EQ(car.registrationdate, "2012-05-01") << "only \"registdate\" counts";
  EXPECT_EQ(car.price, "12.8");
  EXPECT_EQ(car.image, "http://img/1.jpg");
  EXPECT_EQ(car.state, 1);
  EXPECT_EQ(lead->offerType, 5) << "only \"OfferType\" with its capitals counts";
  EXPECT_EQ(lead->mobile, "13800138000");
  EXPECT_EQ(lead->offerid, 77);

  const Json bare = {{"name", "李女士"}};
  auto carless = Lead::initWithJson(&bare);
  ASSERT_TRUE(carless->carInfo) << "a dictionary without car keys still has an empty car";
  EXPECT_TRUE(carless->carInfo->isEqualToModel(TQCarInfoModel()));
  auto none = Lead::initWithJson(nullptr);
  EXPECT_FALSE(none->carInfo) << "no dictionary, no car";
  EXPECT_FALSE(none->name);
}

TEST(SalesLeadRecordTest, GroupsGiveOneRecordPerCarWithTheCarWinning) {
  // The groups hold three cars, an empty list, no list and one car, which makes 3 + 0 + 0 + 1 = 4
  // records. The car ids run from 1 to 4 across the groups, so comparing them with i + 1 also
  // checks the order.
  const Json groups = Json::array(
      {{{"name", "王先生"},
        {"mobile", "138"},
        {"state", 9},
        {"carlist", Json::array({{{"carid", 1}, {"state", 1}}, {{"carid", 2}}, {{"carid", 3}}})}},
       {{"name", "空"}, {"mobile", "139"}, {"carlist", Json::array()}},
       {{"name", "无车"}, {"mobile", "137"}},
       {{"name", "李女士"}, {"mobile", "136"}, {"carlist", Json::array({{{"carid", 4}}})}}});
  auto records = Lead::recordsOfGroups(groups);
  ASSERT_EQ(records.size(), 4u);
  const char* mobiles[] = {"138", "138", "138", "136"};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]->mobile, mobiles[i]);
    EXPECT_EQ(records[i]->carInfo->carid, long(i + 1));
  }
  EXPECT_EQ(records[0]->carInfo->state, 1) << "the car's state wins over the group's";
  EXPECT_EQ(records[1]->carInfo->state, 9) << "the group's where the car has none";
}

// A customer with tens of thousands of cars: each record costs the same however many cars the
// group holds (copying the group per car took the square of its size).
TEST(SalesLeadRecordTest, AGroupOfFiftyThousandCarsGivesEachItsRecord) {
  constexpr int kCars = 50'000;
  Json cars = Json::array();
  for (int i = 0; i < kCars; ++i) cars.push_back({{"carid", i + 1}, {"remark", "车" + std::to_string(i)}});
  // Group and cars both carry a remark, so the "车" texts expected below show that the car's value
  // wins, while name and mobile come from the group.
  const Json groups = Json::array(
      {{{"name", "王先生"}, {"mobile", "138"}, {"remark", "客户"}, {"carlist", std::move(cars)}}});
  auto records = Lead::recordsOfGroups(groups);
  ASSERT_EQ(records.size(), size_t(kCars));
  for (int i = 0; i < kCars; ++i) {
    const auto& record = *records[size_t(i)];
    // One plain condition stands in for four assertions per record, and FAIL leaves the test at
    // the first bad record instead of reporting up to 50,000.
    if (record.mobile != "138" || record.name != "王先生" || record.carInfo->carid != i + 1 ||
        record.remark != "车" + std::to_string(i))
      FAIL() << "record " << i;
  }
}

TEST(SalesLeadRecordTest, DescribesTheCustomerInFourLines) {
  const Json json = leadJson();
  EXPECT_EQ(Lead::initWithJson(&json)->description(),
            "name : 王先生\nmobile : 13800138000\ncarcount : 2\nremark : 周末看车\n");
  // Absent values leave their labels and line breaks in place, so even an empty record gives four
  // lines.
  EXPECT_EQ(Lead::initWithJson(nullptr)->description(),
            "name : \nmobile : \ncarcount : \nremark : \n");
}

TEST(SalesLeadRecordTest, ArchiveKeepsEveryFieldAndTheCar) {
  const Json json = leadJson();
  auto lead = Lead::initWithJson(&json);
  // The Z is already gone when the record is archived, so the round trip must return the remaining
  // 19 characters as they are.
  auto again = base::unarchive<Lead>(base::archivedData(*lead));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isEqualToModel(*lead));
  EXPECT_EQ(again->appointmenttime, "2016-05-04 14:00:00") << "not cut again";
  ASSERT_TRUE(again->carInfo);
  EXPECT_EQ(again->carInfo->registrationdate, "2012-05-01");
}

}  // namespace
}  // namespace leadstest
