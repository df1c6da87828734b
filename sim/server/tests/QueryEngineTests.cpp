#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/server/QueryEngine.h"

namespace {

using Record = sandbox::Json;

// Six cars, in the order of their set; prices and mileages as texts like the market's, a list
// field, a nested salesperson and a field for queries only.
std::vector<Record> sixCars() {
  return {
      Record::parse(R"({"id": 1, "price": "3.00", "mileage": 2, "state": 1, "tags": [1, 2],
                      "name": "大众 Lavida", "seller": {"id": 7}, "_rank": 5})"),
      Record::parse(R"({"id": 2, "price": "5.00", "mileage": 8, "state": 1, "tags": [3],
                      "name": "丰田 卡罗拉", "seller": {"id": 8}, "_rank": 1})"),
      Record::parse(R"({"id": 3, "price": "5.01", "mileage": 1, "state": 2, "tags": [],
                      "name": "大众 速腾", "seller": {"id": 7}, "_rank": 3})"),
      Record::parse(R"({"id": 4, "price": "12.50", "mileage": 0.5, "state": 1, "tags": [2],
                      "name": "本田 雅阁", "seller": {"id": 9}, "_rank": 4})"),
      Record::parse(R"({"id": 5, "price": "2.99", "mileage": 15, "state": 5, "tags": [1],
                      "name": "大众 LAVIDA 新款", "seller": {"id": 8}, "_rank": 2})"),
      Record::parse(R"({"id": 6, "price": "5.00", "mileage": 3, "state": 1,
                      "name": "宝马 3系", "_rank": 0})"),
  };
}

const Record kRule = Record::parse(R"({
  "records": "cars",
  "filters": [
    {"param": "price", "field": "price", "how": "range"},
    {"param": "minprice", "field": "price", "how": "atLeast"},
    {"param": "maxmileage", "field": "mileage", "how": "atMost"},
    {"param": "state", "field": "state", "how": "in"},
    {"param": "tag", "field": "tags", "how": "in", "ignore": ["0"]},
    {"param": "seller", "field": "seller.id", "how": "in"},
    {"param": "kw", "fields": ["name"], "how": "keyword"},
    {"param": "onsale", "field": "state", "how": "map", "values": {"9": [1], "0": null}}],
  "order": {"param": "orderby", "default": "0",
            "orders": {"0": ["-_rank"], "2": ["price"], "3": ["-price"], "4": ["mileage"]}},
  "answer": {"shape": "page", "list": "cars", "index": "page", "size": "size", "defaultSize": 4}
})");

std::vector<int> idsOf(const Record& page) {
  std::vector<int> ids;
  for (const auto& car : page["cars"]) ids.push_back(car["id"].get<int>());
  return ids;
}

TEST(QueryEngine, FiltersSortsAndPagesByTheRule) {
  const sandbox::QueryRule rule(kRule);
  const auto cars = sixCars();
  struct Case {
    sandbox::Params params;
    std::vector<int> ids;  // of the page, in order
    int rowcount;
    int pagecount;
  };
  const Case cases[] = {
      // The default order is by rank, highest first, four to a page.
      {{}, {1, 4, 3, 5}, 6, 2},
      {{{"page", "2"}}, {2, 6}, 6, 2},
      {{{"page", "3"}}, {}, 6, 2},                           // past the last page: empty
      {{{"page", "0"}}, {1, 4, 3, 5}, 6, 2},                 // below 1: the first
      {{{"page", "x"}, {"size", "x"}}, {1, 4, 3, 5}, 6, 2},  // not numbers: the defaults
      {{{"size", "0"}}, {1}, 6, 6},                          // at least one a page
      {{{"size", "1000"}}, {1, 4, 3, 5, 2, 6}, 6, 1},        // at most a hundred
      // Ranges include both ends; a high end of 0 or 65535 is open.
      {{{"price", "3-5"}}, {1, 2, 6}, 3, 1},
      {{{"price", "5-0"}}, {4, 3, 2, 6}, 4, 1},
      {{{"price", "5.01-65535"}}, {4, 3}, 2, 1},
      {{{"price", "nonsense"}}, {}, 0, 0},
      {{{"minprice", "5"}, {"maxmileage", "3"}}, {4, 3, 6}, 3, 1},
      // Sets: comma-separated values, a list field matching by any entry, ignored values.
      {{{"state", "1,5"}}, {1, 4, 5, 2}, 5, 2},
      {{{"tag", "2"}}, {1, 4}, 2, 1},
      {{{"tag", "0"}}, {1, 4, 3, 5}, 6, 2},
      {{{"seller", "7"}}, {1, 3}, 2, 1},
      // Keywords: every word, in any case, somewhere in the fields.
      {{{"kw", "lavida"}}, {1, 5}, 2, 1},
      {{{"kw", "大众 新款"}}, {5}, 1, 1},
      // A parameter value that names a set, one that names none, and empty parameters.
      {{{"onsale", "9"}}, {1, 4, 2, 6}, 4, 1},
      {{{"onsale", "0"}}, {1, 4, 3, 5}, 6, 2},
      {{{"onsale", "7"}, {"state", ""}}, {1, 4, 3, 5}, 6, 2},
      // Orders; equal keys keep the set's order, an unknown order is the default one.
      {{{"orderby", "2"}, {"size", "6"}}, {5, 1, 2, 6, 3, 4}, 6, 1},
      {{{"orderby", "3"}, {"size", "6"}}, {4, 3, 2, 6, 1, 5}, 6, 1},
      {{{"orderby", "4"}, {"state", "1"}}, {4, 1, 6, 2}, 4, 1},
      {{{"orderby", "9"}}, {1, 4, 3, 5}, 6, 2},
      // Filters together with an order and a page.
      {{{"state", "1"}, {"orderby", "2"}, {"size", "2"}, {"page", "2"}}, {6, 4}, 4, 2},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& [key, value] : c.params) label += key + "=" + value + " ";
    const Record page = rule.run(cars, c.params);
    EXPECT_EQ(idsOf(page), c.ids) << label;
    EXPECT_EQ(page["rowcount"], c.rowcount) << label;
    EXPECT_EQ(page["pagecount"], c.pagecount) << label;
  }
}

TEST(QueryEngine, AnswersLeaveOutTheFieldsForQueriesOnly) {
  const Record page = sandbox::QueryRule(kRule).run(sixCars(), {{"size", "1"}});
  ASSERT_EQ(page["cars"].size(), 1u);
  EXPECT_FALSE(page["cars"][0].contains("_rank"));
  EXPECT_EQ(page["cars"][0]["seller"]["id"], 7);
  EXPECT_EQ(page["pageindex"], 1);
}

TEST(QueryEngine, CountsDistinctValuesAndGroupsFollowTheFilters) {
  const sandbox::QueryRule counts(Record::parse(R"({
    "records": "cars",
    "filters": [{"param": "seller", "field": "seller.id", "how": "in"}],
    "answer": {"shape": "counts", "counts": {"onsale": {"state": 1}, "gone": {"state": [2, 5]},
                                             "cheap": {"state": 1, "price": "3.00"}}}})"));
  EXPECT_EQ(counts.run(sixCars(), {}), Record::parse(R"({"onsale": 4, "gone": 2, "cheap": 1})"));
  EXPECT_EQ(counts.run(sixCars(), {{"seller", "7"}}),
            Record::parse(R"({"onsale": 1, "gone": 1, "cheap": 1})"));

  const sandbox::QueryRule sellers(Record::parse(R"({
    "records": "cars", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "distinct", "field": "seller"}})"));
  EXPECT_EQ(sellers.run(sixCars(), {{"state", "1"}}),
            Record::parse(R"([{"id": 7}, {"id": 8}, {"id": 9}])"));
}

TEST(QueryEngine, GroupsNestByLevelInTheOrderValuesFirstAppear) {
  const sandbox::QueryRule grouped(Record::parse(R"({
    "records": "cars", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "groups", "levels": [{"field": "state", "as": "s", "list": "sellers"},
                                             {"field": "seller.id", "as": "id"}]}})"));
  EXPECT_EQ(grouped.run(sixCars(), {}), Record::parse(R"([
      {"s": 1, "sellers": [{"id": 7}, {"id": 8}, {"id": 9}]},
      {"s": 2, "sellers": [{"id": 7}]},
      {"s": 5, "sellers": [{"id": 8}]}])"));
  EXPECT_EQ(grouped.run(sixCars(), {{"state", "2"}}),
            Record::parse(R"([{"s": 2, "sellers": [{"id": 7}]}])"));
}

TEST(QueryEngine, ABoundThatIsNoNumberComparesTexts) {
  const sandbox::QueryRule rule(Record::parse(R"({
    "records": "cars",
    "filters": [{"param": "since", "field": "date", "how": "atLeast"},
                {"param": "until", "field": "date", "how": "atMost"}],
    "answer": {"shape": "page", "list": "cars", "index": "page", "size": "size"}})"));
  const std::vector<Record> cars = {Record::parse(R"({"id": 1, "date": "2026-11-02 08:00:00"})"),
                                    Record::parse(R"({"id": 2, "date": "2026-11-25 00:00:00"})"),
                                    Record::parse(R"({"id": 3, "date": 20261130})"),
                                    Record::parse(R"({"id": 4})")};
  struct Case {
    sandbox::Params params;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {{{"since", "2026-11-25 00:00:00"}}, {2}},  // inclusive; a number is no date
      {{{"until", "2026-11-24"}}, {1}},
      {{{"since", "20261101"}}, {3}},  // a number bounds numbers only
  };
  for (const Case& c : cases) EXPECT_EQ(idsOf(rule.run(cars, c.params)), c.ids);
}

TEST(QueryEngine, AFaultyRuleIsNamed) {
  for (const char* rule :
       {R"({"answer": {"shape": "page"}})",
        R"({"records": "cars", "filters": [{"param": "a", "field": "a", "how": "like"}],
               "answer": {"shape": "page"}})",
        R"({"records": "cars", "filters": [{"param": "a", "how": "in"}],
               "answer": {"shape": "page"}})",
        R"({"records": "cars", "order": {"param": "o", "default": "1", "orders": {"0": []}},
               "answer": {"shape": "page"}})",
        R"({"records": "cars", "answer": {"shape": "tree"}})"}) {
    EXPECT_THROW(sandbox::QueryRule{Record::parse(rule)}, std::runtime_error) << rule;
  }
}

// The changes of the stock: each is tried on a fresh set, then the state it left is looked at.
TEST(ChangeRule, ChangesOneRecordWhenItsStateAllows) {
  const auto now = std::chrono::system_clock::now();
  const Record sell = Record::parse(R"({"records": "cars", "key": "id", "from": [1],
      "set": {"state": 2, "sellprice": "#sellprice", "buyer": "$sellname", "sold": "$now"},
      "unset": ["tags"]})");
  struct Case {
    const char* id;
    int code;
    int stateAfter;  // of car 1 … the car asked for; -1 when none
  };
  for (const Case& c : {Case{"1", 0, 2}, Case{"3", 2049012, 2}, Case{"5", 2049010, 5},
                        Case{"77", 2049011, -1}, Case{"", 2049011, -1}}) {
    auto cars = sixCars();
    const auto outcome = sandbox::ChangeRule(sell).apply(
        cars, {{"id", c.id}, {"sellprice", "4.5"}, {"sellname", "李明"}}, now);
    EXPECT_EQ(outcome.code, c.code) << c.id;
    if (c.stateAfter < 0) continue;
    const Record& car = cars[std::stoul(c.id) - 1];
    EXPECT_EQ(car["state"], c.stateAfter) << c.id;
    EXPECT_EQ(car.contains("sellprice"), c.code == 0) << c.id;
  }
  auto cars = sixCars();
  ASSERT_EQ(sandbox::ChangeRule(sell)
                .apply(cars, {{"id", "1"}, {"sellprice", "4.5"}, {"sellname", "李明"}}, now)
                .code,
            0);
  EXPECT_EQ(cars[0]["sellprice"], 4.5);
  EXPECT_EQ(cars[0]["buyer"], "李明");
  EXPECT_EQ(cars[0]["sold"].get<std::string>().size(), 19u) << cars[0]["sold"];
  EXPECT_FALSE(cars[0].contains("tags"));
}

TEST(ChangeRule, TheRequestChoosesTheChangeAndRecordsComeAndGo) {
  const auto now = std::chrono::system_clock::now();
  const sandbox::ChangeRule status(Record::parse(R"([
      {"records": "cars", "key": "id", "when": {"type": "10"}, "from": [1], "set": {"state": 5}},
      {"records": "cars", "key": "id", "when": {"type": "20"}, "set": {"promoted": "10"}}])"));
  auto cars = sixCars();
  EXPECT_EQ(status.apply(cars, {{"id", "2"}, {"type", "10"}}, now).code, 0);
  EXPECT_EQ(cars[1]["state"], 5);
  EXPECT_EQ(status.apply(cars, {{"id", "3"}, {"type", "20"}}, now).code, 0) << "no state asked";
  EXPECT_EQ(cars[2]["promoted"], "10");
  EXPECT_EQ(status.apply(cars, {{"id", "4"}, {"type", "30"}}, now).code, 2049010);

  const sandbox::ChangeRule remove(
      Record::parse(R"({"records": "cars", "key": "id", "from": [5], "remove": true})"));
  EXPECT_EQ(remove.apply(cars, {{"id", "2"}}, now).code, 0);
  EXPECT_EQ(remove.apply(cars, {{"id", "2"}}, now).code, 2049011) << "gone already";
  EXPECT_EQ(cars.size(), 5u);

  const sandbox::ChangeRule insert(Record::parse(R"({"records": "cars", "key": "id",
      "insert": {"numbers": ["price", "sid"], "nest": {"seller": ["sid", "sname"]}},
      "set": {"state": 3}})"));
  const auto added = insert.apply(cars,
                                  {{"id", "0"},
                                   {"price", "7.5"},
                                   {"name", "新车"},
                                   {"sid", "8"},
                                   {"sname", "王"},
                                   {"_sign", "x"},
                                   {"userkey", "k"}},
                                  now);
  EXPECT_EQ(added.code, 0);
  EXPECT_EQ(added.result, Record::parse(R"({"id": 7})"));
  EXPECT_EQ(cars.front(), Record::parse(R"({"name": "新车", "price": 7.5,
                                          "seller": {"sid": 8, "sname": "王"},
                                          "id": 7, "state": 3})"));
}

}  // namespace
