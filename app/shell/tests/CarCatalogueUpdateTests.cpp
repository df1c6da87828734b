/*
 * Runs the car catalogue update against a test server and reads the resulting database back with
 * SQL. Each update asks for what comes after the highest spec id in the catalogue, and the brands,
 * series and specs in the answer are added to the existing rows. The tests follow that path from
 * the id sent, through the entries that are kept or dropped, to answers that must write nothing.
 * The helpers build the nested answer from specs up to the envelope, and the fixture's update
 * waits for the whole exchange before the database is read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "app/catalogue/TQBrandModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/storage/KZDatabaseHelper.h"
#include "app/shell/TQConfigProvider.h"
#include "app/shell/tests/ShellTest.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace {

using qvtest::Reply;
using Json = base::Json;

constexpr const char* kNewCars = "/phone/v34/product/getnewcars.ashx";
// The highest spec id of the shipped catalogue.
constexpr const char* kShippedLastSpec = "20114";

class CarCatalogueUpdateTest : public shelltest::ShellTest {
 protected:
  // Opens the provider's database path anew for each query. The path is dereferenced unchecked, so
  // it must exist by then.
  KZDatabaseHelper catalogue() {
    return KZDatabaseHelper(*TQConfigProvider::cacheConfigDbPathForCars());
  }

  // Joins the columns of each row with bars, as in "30041|'|2024|9040". The values must arrive as
  // texts, since get<std::string> throws on a number. A bar is added only once the line has text,
  // so an empty first column leaves none.
  std::vector<std::string> column(const std::string& sql) {
    const auto rows = catalogue().querryTable(sql);
    std::vector<std::string> values;
    for (const auto& row : rows.value()) {
      std::string line;
      for (const auto& [name, value] : row.items()) {
        line += (line.empty() ? "" : "|") + value.get<std::string>();
      }
      values.push_back(line);
    }
    return values;
  }

  // The argument goes into the SQL as it stands, so a caller can add a condition, as in "CarBrand
  // WHERE BrandId = 950".
  std::string count(const std::string& table) {
    return column("SELECT count(*) FROM " + table).front();
  }

  void answer(Reply reply) { server.on("GET", kNewCars, std::move(reply)); }

  // Runs one update on `provider` to its end; the lastproductid it asked with.
  std::string update(TQConfigProvider& provider) {
    // Tests run several updates, so the wait below is for one request more than were there before,
    // not for the first.
    const size_t before = server.requestsFor(kNewCars).size();
    provider.updateCarsDB();
    EXPECT_TRUE(waitForRequests(kNewCars, before + 1));
    // The request's arrival does not mean that its answer has been dealt with; the database may be
    // read only after the running count is back at 0.
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    return server.requestsFor(kNewCars).back().queryValue("lastproductid").value_or("(none)");
  }
  std::string update() { return update(*provider); }

  // Held by pointer so that a test can drop the provider while its request is under way.
  std::shared_ptr<TQConfigProvider> provider = std::make_shared<TQConfigProvider>();
};

// Lists are vectors: a JSON value braced from one JSON value is an array of it to one compiler and
// a copy of it to another.
Json series(long long id, const std::string& name, std::vector<Json> specs) {
  // The factory and the order are the same for every series and come back in the expected rows, as
  // in "9001|Giulia|900|77|新厂|9", where 900 is the brand it was listed under.
  return {{"seriesid", id},        {"seriesname", name}, {"factoryid", 77},
          {"factoryname", "新厂"}, {"orderby", 9},       {"productlist", std::move(specs)}};
}

Json spec(long long id, const std::string& name, long long year = 2024) {
  return {{"productid", id}, {"productname", name}, {"productyear", year}};
}

Json brand(long long id, const std::string& name, const std::string& letter,
           std::vector<Json> seriesList) {
  return {{"brandid", id},
          {"brandname", name},
          {"firstletter", letter},
          {"logourl", "logo/" + std::to_string(id) + ".png"},
          {"serieslist", std::move(seriesList)}};
}

Reply answerWith(Json brands) {
  Json envelope = {{"returncode", 0}, {"message", ""}, {"result", {{"brandidlist", brands}}}};
  return Reply::json(envelope.dump());
}

TEST_F(CarCatalogueUpdateTest, AsksAfterTheHighestSpecIdAndFromOneOnAnEmptyCatalogue) {
  EXPECT_EQ(update(), kShippedLastSpec);
  EXPECT_EQ(server.requestsFor(kNewCars).back().method, "GET");

  // With no spec left there is no highest id, and the request falls back to 1.
  ASSERT_TRUE(catalogue().updataTable("DELETE FROM CarSpec"));
  EXPECT_EQ(update(), "1");
}

TEST_F(CarCatalogueUpdateTest, AppendsTheAnswerAndPassesOverMalformedEntries) {
  // An entry with id 0 or an empty name is dropped along with all it holds, as is a brand without
  // a letter. Series 9002 and brand 901 are well formed but hold nothing, and are dropped too. Of
  // the four specs of series 9001, 30001 and 30003 remain. The quotes in names such as O'Neil's
  // and Rock'n'Roll must come back unchanged from the database.
  answer(answerWith(Json::array({
      brand(900, "阿尔法·罗密欧", "A",
            {series(9001, "Giulia",
                    {spec(30001, "2024款 2.0T 精英版"), spec(0, "无编号"), spec(30002, ""),
                     spec(30003, "2023款 O'Neil's \"GT\"", 2023)}),
             series(9002, "Stelvio", {}), series(0, "无编号车系", {spec(30004, "甲")}),
             series(9003, "", {spec(30005, "乙")})}),
      brand(901, "空车系", "K", {}),
      brand(902, "", "W", {series(9020, "无名品牌车系", {spec(30020, "丙")})}),
      brand(903, "无字母", "", {series(9030, "无字母车系", {spec(30030, "丁")})}),
      brand(0, "零号", "L", {series(9045, "零号车系", {spec(30045, "戊")})}),
      // A brand the catalogue has: its row is refused, its new series and spec go in.
      brand(1, "大众（重复）", "D", {series(9100, "ID.3", {spec(30100, "2024款 纯电")})}),
      brand(904, "D'Arcy", "D", {series(9040, "Rock'n'Roll", {spec(30041, "'")})}),
  })));
  EXPECT_EQ(update(), kShippedLastSpec);

  // Brand 1 must still read 大众, not the name sent in the answer.
  EXPECT_EQ(column("SELECT * FROM CarBrand WHERE BrandId >= 900 OR BrandId = 1 ORDER BY BrandId"),
            (std::vector<std::string>{"1|大众|D|logo/1.png", "900|阿尔法·罗密欧|A|logo/900.png",
                                      "904|D'Arcy|D|logo/904.png"}));
  EXPECT_EQ(column("SELECT * FROM CarSeries WHERE SeriesId >= 9000 ORDER BY SeriesId"),
            (std::vector<std::string>{"9001|Giulia|900|77|新厂|9", "9040|Rock'n'Roll|904|77|新厂|9",
                                      "9100|ID.3|1|77|新厂|9"}));
  // 20114 is the highest shipped id, so this lists just the specs that the update added.
  EXPECT_EQ(column("SELECT * FROM CarSpec WHERE SpecId > 20114 ORDER BY SpecId"),
            (std::vector<std::string>{"30001|2024款 2.0T 精英版|2024|9001",
                                      "30003|2023款 O'Neil's \"GT\"|2023|9001", "30041|'|2024|9040",
                                      "30100|2024款 纯电|2024|9100"}));
  // Integers go in as integers, not as texts that merely look alike.
  EXPECT_EQ(column("SELECT DISTINCT typeof(Year) || typeof(FatherId) FROM CarSpec"),
            (std::vector<std::string>{"integerinteger"}));
  // The catalogue's look-ups read the updated copy.
  auto added = TQBrandModel::brandModelByBrandID("904");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->Name, "D'Arcy");

  // The next start asks after the highest spec the update added.
  answer(Reply::json(R"({"returncode":0,"result":{}})"));
  // The highest id counts, not the last one listed: 30041 came after 30100 in the answer.
  EXPECT_EQ(update(), "30100");
}

TEST_F(CarCatalogueUpdateTest, AnAnswerThatIsNoCatalogueWritesNothing) {
  // A complete entry, so the row with return code 1 carries data that could have been written.
  const Json oneBrand = brand(950, "新品牌", "X", {series(9500, "车系", {spec(30500, "款")})});
  const struct Case {
    const char* name;
    Reply reply;
  } cases[] = {
      {"server error", Reply::withStatus(500)},
      {"empty reply", Reply::json("")},
      {"not JSON", Reply::json("<html>")},
      {"non-zero return code",
       Reply::json(Json({{"returncode", 1}, {"result", {{"brandidlist", {oneBrand}}}}}).dump())},
      {"no result", Reply::json(R"({"returncode":0,"message":""})")},
      {"null result", Reply::json(R"({"returncode":0,"result":null})")},
      {"no brand list", Reply::json(R"({"returncode":0,"result":{"brands":[]}})")},
  };
  // Taken once before the loop, so a spec written by any case would also show in the cases after
  // it.
  const std::string specs = count("CarSpec");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.reply);
    // Each start asks again from the same id.
    EXPECT_EQ(update(), kShippedLastSpec);
    EXPECT_EQ(count("CarSpec"), specs);
    // Checked apart from the specs, since a brand row could go in without changing their count.
    EXPECT_EQ(count("CarBrand WHERE BrandId = 950"), "0");
  }
}

TEST_F(CarCatalogueUpdateTest, AnAnswerForAProviderThatIsGoneIsNotWritten) {
  auto late = answerWith(
      Json::array({brand(960, "晚到", "W", {series(9600, "车系", {spec(30600, "款")})})}));
  // The server holds this reply at the gate until the test opens it. The fixture's update cannot
  // be used here, as it would wait for an end that the closed gate prevents.
  late.gate = "answer";
  answer(late);
  provider->updateCarsDB();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }, 5));
  // Dropped only once the server holds the request, so the answer is sure to arrive after the
  // provider has gone.
  provider.reset();
  server.openGate("answer");
  // The exchange must finish first, or the spec could be missing simply because the answer had not
  // come yet.
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
  EXPECT_EQ(count("CarSpec WHERE SpecId = 30600"), "0");
}

}  // namespace
