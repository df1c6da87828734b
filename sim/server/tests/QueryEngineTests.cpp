/*
 * Checks the rules, written as JSON, by which the server queries and changes its sets of records.
 * A QueryRule is built from its JSON, then filters, orders and shapes the records handed to run or
 * answer. A ChangeRule reaches its sets through a ChangeScope and edits them in place, so the
 * tables that change records reset them for each row. Many tests walk a table of parameters and
 * expected results over the same six cars or five leads. Where a result depends on the day, a
 * fixed clock is passed in, which keeps the expected counts and times stable.
 */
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
  // The ids run from 1 to 6 in the order of the vector, and later tests reach car n at index n -
  // 1, so keep both in step. Cars 2 and 6 share a price to show how ties are ordered, and car 6
  // has neither tags nor seller to show what a missing field does. As text "12.50" would sort
  // before "3.00", so the price orders also prove that such texts are compared as numbers.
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

// A "map" filter translates the parameter into the set of values allowed: "9" keeps state 1, while
// null lifts the filter. A minus before a field sorts it from high to low. With a default size of
// 4 the six cars fill one page and part of a second, which the paging cases rely on.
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

// The answer must hold its list under "cars", as the rules that use this helper name it: reading a
// missing key of a const JSON object is not allowed and does not add the key.
std::vector<int> idsOf(const Record& page) {
  std::vector<int> ids;
  for (const auto& car : page["cars"]) ids.push_back(car["id"].get<int>());
  return ids;
}

// Cars 2 and 6 both cost 5.00 and come out as 2, 6 whether the price sorts up or down. A
// descending order is therefore not the ascending one reversed, which would give 6, 2.
TEST(QueryEngine, FiltersSortsAndPagesByTheRule) {
  const sandbox::QueryRule rule(kRule);
  const auto cars = sixCars();
  struct Case {
    sandbox::Params params;
    std::vector<int> ids;  // of the page, in order
    int rowcount;
    int pagecount;
  };
  // The rowcount is of the records left by the filters, before paging, and the pagecount is that
  // number divided by the size, rounded up. State "1,5" leaves five cars, so the page lists four
  // ids while the counts are 5 and 2. When nothing matches, both are 0.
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
    // The rows carry no names, so the parameters themselves tell which one failed.
    for (const auto& [key, value] : c.params) label += key + "=" + value + " ";
    const Record page = rule.run(cars, c.params);
    EXPECT_EQ(idsOf(page), c.ids) << label;
    EXPECT_EQ(page["rowcount"], c.rowcount) << label;
    EXPECT_EQ(page["pagecount"], c.pagecount) << label;
  }
}

TEST(QueryEngine, AnswersLeaveOutTheFieldsForQueriesOnly) {
  // The default order puts car 1 first with its rank of 5, hence seller 7 below. The rank is used
  // for sorting before it is dropped from the answer. No page was asked for, yet the answer states
  // page 1.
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
  // A condition may give one value or a list of them, and several fields must all match: cars 1,
  // 2, 4 and 6 are in state 1, cars 3 and 5 in state 2 or 5, and only car 1 is in state 1 at
  // "3.00".
  EXPECT_EQ(counts.run(sixCars(), {}), Record::parse(R"({"onsale": 4, "gone": 2, "cheap": 1})"));
  // Seller 7 has cars 1 and 3 alone, so each count is taken from those two.
  EXPECT_EQ(counts.run(sixCars(), {{"seller", "7"}}),
            Record::parse(R"({"onsale": 1, "gone": 1, "cheap": 1})"));

  const sandbox::QueryRule sellers(Record::parse(R"({
    "records": "cars", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "distinct", "field": "seller"}})"));
  // Cars 1, 2, 4 and 6 pass the filter. Car 6 has no seller and adds no null entry, which leaves
  // the whole seller objects of the other three.
  EXPECT_EQ(sellers.run(sixCars(), {{"state", "1"}}),
            Record::parse(R"([{"id": 7}, {"id": 8}, {"id": 9}])"));
}

TEST(QueryEngine, GroupsNestByLevelInTheOrderValuesFirstAppear) {
  const sandbox::QueryRule grouped(Record::parse(R"({
    "records": "cars", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "groups", "levels": [{"field": "state", "as": "s", "list": "sellers"},
                                             {"field": "seller.id", "as": "id"}]}})"));
  // State 1 comes first because car 1 has it, followed by state 2 from car 3 and state 5 from car
  // 5. Car 6 counts towards state 1 but has no seller, so it adds nothing to the inner list.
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
  // The dates differ in kind on purpose: two texts, one number and one record without the field,
  // which no bound lets through.
  const std::vector<Record> cars = {Record::parse(R"({"id": 1, "date": "2026-11-02 08:00:00"})"),
                                    Record::parse(R"({"id": 2, "date": "2026-11-25 00:00:00"})"),
                                    Record::parse(R"({"id": 3, "date": 20261130})"),
                                    Record::parse(R"({"id": 4})")};
  struct Case {
    sandbox::Params params;
    std::vector<int> ids;
  };
  // Texts compare character by character, so "2026-11-02 08:00:00" lies below "2026-11-24"
  // although one has a time and the other none. The bound "20261101" reads as a number, so it
  // admits 20261130 and leaves out the dates written as text.
  const Case cases[] = {
      {{{"since", "2026-11-25 00:00:00"}}, {2}},  // inclusive; a number is no date
      {{{"until", "2026-11-24"}}, {1}},
      {{{"since", "20261101"}}, {3}},  // a number bounds numbers only
  };
  for (const Case& c : cases) EXPECT_EQ(idsOf(rule.run(cars, c.params)), c.ids);
}

// The faults, in turn: no set of records, an unknown way to filter, a filter without a field, a
// default order that is not among the orders, and an unknown shape.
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
    // The constructor itself must throw, so that a bad rule is found when it is loaded and not at
    // the first request. Only std::runtime_error or a type derived from it passes.
    EXPECT_THROW(sandbox::QueryRule{Record::parse(rule)}, std::runtime_error) << rule;
  }
}

// A change of the set "cars" alone, with nobody signed in.
sandbox::Outcome applyTo(const sandbox::ChangeRule& rule, std::vector<Record>& cars,
                         const sandbox::Params& params,
                         sandbox::TimePoint now = std::chrono::system_clock::now()) {
  // The records are moved into the set rather than copied, so the caller's vector must not be read
  // until they are moved back below.
  sandbox::RecordSet set{std::move(cars), {}};
  const sandbox::ChangeScope scope{
      [&](const std::string& name) { return name == "cars" ? &set : nullptr; }};
  auto outcome = rule.apply(scope, params, now);
  // This runs after a refusal too; otherwise the caller would be left with a moved-from vector
  // instead of its unchanged cars.
  cars = std::move(set.records);
  return outcome;
}

// The changes of the stock: each is tried on a fresh set, then the state it left is looked at.
TEST(ChangeRule, ChangesOneRecordWhenItsStateAllows) {
  const auto now = std::chrono::system_clock::now();
  // In "set", a value with "#" takes the named parameter as a number, one with "$" takes it as
  // text, and "$now" is the time of the run. "from" lists the states in which the change is
  // allowed.
  const Record sell = Record::parse(R"({"records": "cars", "key": "id", "from": [1],
      "set": {"state": 2, "sellprice": "#sellprice", "buyer": "$sellname", "sold": "$now"},
      "unset": ["tags"]})");
  struct Case {
    const char* id;
    int code;
    int stateAfter;  // of car 1 … the car asked for; -1 when none
  };
  // The refusal depends on the state the car is in: state 2 gives 2049012 and state 5 gives
  // 2049010. An id that names no car gives 2049011.
  for (const Case& c : {Case{"1", 0, 2}, Case{"3", 2049012, 2}, Case{"5", 2049010, 5},
                        Case{"77", 2049011, -1}, Case{"", 2049011, -1}}) {
    auto cars = sixCars();
    const auto outcome = applyTo(sandbox::ChangeRule(sell), cars,
                                 {{"id", c.id}, {"sellprice", "4.5"}, {"sellname", "李明"}}, now);
    EXPECT_EQ(outcome.code, c.code) << c.id;
    // Without a car there is nothing to look up, and the empty id would make std::stoul throw.
    if (c.stateAfter < 0) continue;
    const Record& car = cars[std::stoul(c.id) - 1];
    EXPECT_EQ(car["state"], c.stateAfter) << c.id;
    // A refused change must not leave part of itself behind, so the sale price may be present only
    // when the code is 0.
    EXPECT_EQ(car.contains("sellprice"), c.code == 0) << c.id;
  }
  auto cars = sixCars();
  ASSERT_EQ(applyTo(sandbox::ChangeRule(sell), cars,
                    {{"id", "1"}, {"sellprice", "4.5"}, {"sellname", "李明"}}, now)
                .code,
            0);
  // The parameter came as the text "4.5" and is stored as a number, while the buyer below stays
  // text.
  EXPECT_EQ(cars[0]["sellprice"], 4.5);
  EXPECT_EQ(cars[0]["buyer"], "李明");
  // A time written as "yyyy-MM-dd HH:mm:ss" has 19 characters; checking the length avoids
  // depending on the real clock used here.
  EXPECT_EQ(cars[0]["sold"].get<std::string>().size(), 19u) << cars[0]["sold"];
  EXPECT_FALSE(cars[0].contains("tags"));
}

TEST(ChangeRule, TheRequestChoosesTheChangeAndRecordsComeAndGo) {
  const auto now = std::chrono::system_clock::now();
  // A rule may be a list of changes, of which the one whose "when" fits the parameters is applied.
  // Type 10 demands state 1, type 20 has no "from" and so takes car 3 in state 2, and type 30 fits
  // neither and is refused with 2049010.
  const sandbox::ChangeRule status(Record::parse(R"([
      {"records": "cars", "key": "id", "when": {"type": "10"}, "from": [1], "set": {"state": 5}},
      {"records": "cars", "key": "id", "when": {"type": "20"}, "set": {"promoted": "10"}}])"));
  auto cars = sixCars();
  EXPECT_EQ(applyTo(status, cars, {{"id", "2"}, {"type", "10"}}, now).code, 0);
  EXPECT_EQ(cars[1]["state"], 5);
  EXPECT_EQ(applyTo(status, cars, {{"id", "3"}, {"type", "20"}}, now).code, 0) << "no state asked";
  EXPECT_EQ(cars[2]["promoted"], "10");
  EXPECT_EQ(applyTo(status, cars, {{"id", "4"}, {"type", "30"}}, now).code, 2049010);

  // Removal is allowed from state 5 only, which car 2 reached through the type 10 change above, so
  // these steps must keep their order.
  const sandbox::ChangeRule remove(
      Record::parse(R"({"records": "cars", "key": "id", "from": [5], "remove": true})"));
  EXPECT_EQ(applyTo(remove, cars, {{"id", "2"}}, now).code, 0);
  EXPECT_EQ(applyTo(remove, cars, {{"id", "2"}}, now).code, 2049011) << "gone already";
  EXPECT_EQ(cars.size(), 5u);

  // "numbers" turns the named parameters from text into numbers, and "nest" gathers parameters
  // into an object under a new field. The fields of "set" are added on top.
  const sandbox::ChangeRule insert(Record::parse(R"({"records": "cars", "key": "id",
      "insert": {"numbers": ["price", "sid"], "nest": {"seller": ["sid", "sname"]}},
      "set": {"state": 3}})"));
  const auto added = applyTo(insert, cars,
                             {{"id", "0"},
                              {"price", "7.5"},
                              {"name", "新车"},
                              {"sid", "8"},
                              {"sname", "王"},
                              {"_sign", "x"},
                              {"userkey", "k"}},
                             now);
  EXPECT_EQ(added.code, 0);
  // The id sent, "0", is not kept. The new one is 7, above the highest still held, 6, even though
  // only five cars are left; an id made from the count would have repeated 6.
  EXPECT_EQ(added.result, Record::parse(R"({"id": 7})"));
  // The new record goes to the front of the set. The parameters "_sign" and "userkey" belong to
  // the request and are not stored, and "sid" and "sname" appear only inside the seller.
  EXPECT_EQ(cars.front(), Record::parse(R"({"name": "新车", "price": 7.5,
                                          "seller": {"sid": 8, "sname": "王"},
                                          "id": 7, "state": 3})"));
}

}  // namespace

namespace {

// A fixed clock: 1 December 2026, 10:00 local time.
sandbox::TimePoint decemberFirst(int hour = 10, int minute = 0) {
  // std::tm counts years from 1900 and months from 0, so month 11 is December.
  std::tm parts{};
  parts.tm_year = 2026 - 1900;
  parts.tm_mon = 11;
  parts.tm_mday = 1;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // A negative value lets mktime work out whether daylight saving time applies; a fixed 0 could
  // shift the hour in some time zones.
  parts.tm_isdst = -1;
  // mktime reads the parts as local time and carries over values out of range, so hour 24 and
  // minute 1 become 00:01 on 2 December, which the test of day windows uses.
  return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// Leads of three customers, their times in the set's format, one of them the day after.
std::vector<Record> leads() {
  // The times sit on the edges of days. Lead 2 is one second before 1 December, lead 3 is the
  // first second of 29 November, lead 4 is one second before that, and lead 5 is the first second
  // of 2 December. Moving one by a second changes the expected counts of the windows.
  return {
      Record::parse(R"({"id": 1, "mobile": "131", "name": "王", "state": 1, "views": 3,
                      "createtime": "2026/12/01 08:00:00"})"),
      Record::parse(R"({"id": 2, "mobile": "132", "name": "李", "state": 2, "views": 5,
                      "createtime": "2026/11/30 23:59:59"})"),
      Record::parse(R"({"id": 3, "mobile": "131", "name": "王先生", "state": 1, "views": 0.5,
                      "createtime": "2026/11/29 00:00:00"})"),
      Record::parse(R"({"id": 4, "mobile": "133", "name": "张", "state": 2, "views": 1,
                      "createtime": "2026/11/28 23:59:59"})"),
      Record::parse(R"({"id": 5, "mobile": "132", "name": "李", "state": 1, "views": 2,
                      "createtime": "2026/12/02 00:00:00"})"),
  };
}

}  // namespace

TEST(QueryEngine, OneRecordOrTheRulesRefusal) {
  // This shape finds the record whose "field" equals the "param" of the request, but only among
  // those the filters let through. Car 3 is in state 2, so asking for it together with state 1
  // gives the same refusal as an id that does not exist.
  const sandbox::QueryRule one(Record::parse(R"({
    "records": "cars", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "one", "param": "carid", "field": "id",
               "refusal": {"code": 2049011, "message": "该信息已删除"}}})"));
  struct Case {
    sandbox::Params params;
    int code;
    int id;  // of the record answered
  };
  const Case cases[] = {
      {{{"carid", "3"}}, 0, 3},
      {{{"carid", "3"}, {"state", "1"}}, 2049011, 0},  // filtered out
      {{{"carid", "77"}}, 2049011, 0},
      {{}, 2049011, 0},
  };
  for (const Case& c : cases) {
    // Unlike run, which gives the bare JSON, answer gives an outcome with a code and a message,
    // and so can carry the refusal.
    const auto outcome = one.answer(sixCars(), c.params, decemberFirst());
    EXPECT_EQ(outcome.code, c.code) << outcome.result;
    if (c.code != 0) {
      EXPECT_EQ(outcome.message, "该信息已删除");
      EXPECT_TRUE(outcome.result.is_null());
      continue;
    }
    EXPECT_EQ(outcome.result["id"], c.id);
    EXPECT_FALSE(outcome.result.contains("_rank"));
  }
}

TEST(QueryEngine, SumsAFieldOfTheFilteredRecords) {
  const sandbox::QueryRule sum(Record::parse(R"({
    "records": "leads", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "sum", "field": "views", "as": "allcount"}})"));
  // All five leads add up to 3 + 5 + 0.5 + 1 + 2 = 11.5; in state 2 only leads 2 and 4 remain, 5 +
  // 1 = 6. A filter that leaves nothing gives 0 rather than null.
  EXPECT_EQ(sum.run(leads(), {}), Record::parse(R"({"allcount": 11.5})"));
  EXPECT_EQ(sum.run(leads(), {{"state", "2"}}), Record::parse(R"({"allcount": 6})"));
  EXPECT_EQ(sum.run(leads(), {{"state", "9"}}), Record::parse(R"({"allcount": 0})"));
}

TEST(QueryEngine, CountsOverAWindowOfDaysOnTheServersClock) {
  // Beside a page, counts are of the whole set whatever the page's filter.
  const sandbox::QueryRule page(Record::parse(R"({
    "records": "leads", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "page", "list": "list", "index": "page", "size": "size",
      "counts": {
        "today": {"window": {"field": "createtime", "days": 1}},
        "threedays": {"window": {"field": "createtime", "days": 3}},
        "newopen": {"where": {"state": 1}, "window": {"field": "createtime", "days": 3}},
        "hasnew": {"where": {"state": 2}, "window": {"field": "createtime", "days": 1},
                   "flag": true},
        "open": {"state": 1}}}})"));
  // The filter and the size shape only the list: leads 2 and 4 are in state 2, so the rowcount is
  // 2 and the page shows one of them. The counts below still look at all five leads.
  const Record answer = page.run(leads(), {{"state", "2"}, {"size", "1"}}, decemberFirst());
  EXPECT_EQ(answer["rowcount"], 2);
  EXPECT_EQ(answer["list"].size(), 1u);
  // Today from midnight; three days from the 29th's midnight; never the day after.
  EXPECT_EQ(answer["today"], 1);
  // The window covers calendar days, not 72 hours. It opens at midnight on 29 November, so it
  // takes leads 1, 2 and 3 and leaves out lead 4, one second too early, and lead 5, which lies in
  // the future.
  EXPECT_EQ(answer["threedays"], 3);
  // "where" and "window" must both hold: of the three leads in the window, 1 and 3 are in state 1.
  EXPECT_EQ(answer["newopen"], 2);
  EXPECT_EQ(answer["hasnew"], 0);
  // An entry with neither "where" nor "window" is itself the condition, here state 1 on any day,
  // so leads 1, 3 and 5 count.
  EXPECT_EQ(answer["open"], 3);
  // At a minute before midnight the same windows; just after, the 2nd is today.
  EXPECT_EQ(page.run(leads(), {}, decemberFirst(23, 59))["today"], 1);
  // The day has turned to 2 December. Today now holds lead 5 alone, and the three days hold leads
  // 2, 1 and 5, while lead 3 has dropped out.
  const Record nextDay = page.run(leads(), {}, decemberFirst(24, 1));
  EXPECT_EQ(nextDay["today"], 1);
  EXPECT_EQ(nextDay["threedays"], 3) << "the 30th, the 1st and the 2nd";
  EXPECT_EQ(nextDay["hasnew"], 0);

  // The counts shape takes the same window, over the filtered records.
  const sandbox::QueryRule counts(Record::parse(R"({
    "records": "leads", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "answer": {"shape": "counts", "counts": {
      "recent": {"window": {"field": "createtime", "days": 2}},
      "any": {"where": {"state": 2}, "flag": true}}}})"));
  // Two days reach back to midnight on 30 November and take leads 1 and 2. "any" is a flag, so it
  // is 1 although two leads are in state 2.
  EXPECT_EQ(counts.run(leads(), {}, decemberFirst()), Record::parse(R"({"recent": 2, "any": 1})"));
  // In this shape the filter does act on the counts: lead 2 is gone from the window, and no record
  // in state 2 is left for the flag.
  EXPECT_EQ(counts.run(leads(), {{"state", "1"}}, decemberFirst()),
            Record::parse(R"({"recent": 1, "any": 0})"));
}

TEST(QueryEngine, APageOfGroupsNewestGroupFirst) {
  // The records are sorted first and grouped afterwards, so a group stands where its newest record
  // stands. Sorted by time the leads are 5, 1, 2, 3, 4, which gives 132 with 5 and 2, then 131
  // with 1 and 3, then 133 with 4.
  const sandbox::QueryRule grouped(Record::parse(R"({
    "records": "leads", "filters": [{"param": "state", "field": "state", "how": "in"}],
    "order": {"param": "o", "default": "0", "orders": {"0": ["-createtime"]}},
    "answer": {"shape": "groupPage", "by": "mobile", "fields": ["mobile", "name"],
               "list": "slist", "members": "carlist", "index": "page", "size": "size",
               "defaultSize": 2, "counts": {"all": {}}}})"));
  auto ids = [](const Record& group) {
    std::vector<int> found;
    for (const auto& member : group["carlist"]) found.push_back(member["id"].get<int>());
    return found;
  };
  struct Case {
    sandbox::Params params;
    std::vector<std::string> mobiles;
    std::vector<std::vector<int>> members;
    int pagecount;
  };
  // Pages are cut from groups, not from records: three groups at two a page make two pages. In the
  // last case state 1 removes leads 2 and 4, and with them the whole group 133.
  const Case cases[] = {
      // 132 has the newest lead (the 2nd); 131's first record names the group.
      {{}, {"132", "131"}, {{5, 2}, {1, 3}}, 2},
      {{{"page", "2"}}, {"133"}, {{4}}, 2},
      {{{"page", "3"}}, {}, {}, 2},
      {{{"size", "5"}, {"state", "1"}}, {"132", "131"}, {{5}, {1, 3}}, 1},
  };
  for (const Case& c : cases) {
    const Record answer = grouped.run(leads(), c.params, decemberFirst());
    std::vector<std::string> mobiles;
    std::vector<std::vector<int>> members;
    for (const auto& group : answer["slist"]) {
      mobiles.push_back(group["mobile"].get<std::string>());
      members.push_back(ids(group));
    }
    EXPECT_EQ(mobiles, c.mobiles) << answer;
    EXPECT_EQ(members, c.members) << answer;
    EXPECT_EQ(answer["pagecount"], c.pagecount);
    EXPECT_EQ(answer["all"], 5) << "counts of the whole set beside the page";
  }
  const Record first = grouped.run(leads(), {}, decemberFirst());
  // Leads 1 and 3 share a mobile but differ in name. Lead 1 is newer and sorts first, so its name
  // stands for the group.
  EXPECT_EQ(first["slist"][1]["name"], "王") << "the group's first record";
  // The three keys are mobile, name and carlist.
  EXPECT_EQ(first["slist"][0].size(), 3u) << "named fields and the records only";
}

TEST(ChangeRule, RaisesChangesEveryNamedRecordAndRefusesDuplicates) {
  const auto now = decemberFirst();
  struct Case {
    const char* label;
    const char* rule;
    sandbox::Params params;
    int code;
    const char* field;
    std::vector<Record> after;  // of the field, record by record
  };
  // Each row lists the field for every record left in the set, with null where a record lacks it,
  // so a change that touched a wrong record shows as well. The sum "12.50" plus 2 is written
  // "14.5": the value stays text but loses its closing zero. For "2,3" car 2 alone would be
  // allowed, yet it stays in state 1 because car 3 refuses.
  const Case cases[] = {
      {"+1 raises a number, absent is 0",
       R"({"records": "cars", "key": "id", "set": {"views": "+1"}})",
       {{"id", "1,3"}},
       0,
       "views",
       {1, nullptr, 1, nullptr, nullptr, nullptr}},
      {"+N keeps a number held as text",
       R"({"records": "cars", "key": "id", "set": {"price": "+2"}})",
       {{"id", "4"}},
       0,
       "price",
       {"3.00", "5.00", "5.01", "14.5", "2.99", "5.00"}},
      {"a comma list under a parameter of its own",
       R"({"records": "cars", "key": "id", "param": "carids", "from": [1], "set": {"state": 9}})",
       {{"carids", "2,4,6"}},
       0,
       "state",
       {1, 9, 2, 9, 5, 9}},
      {"one key naming nothing changes none",
       R"({"records": "cars", "key": "id", "param": "carids", "set": {"state": 9}})",
       {{"carids", "2,77"}},
       2049011,
       "state",
       {1, 1, 2, 1, 5, 1}},
      {"one record in the wrong state changes none",
       R"({"records": "cars", "key": "id", "param": "carids", "from": [1], "set": {"state": 9}})",
       {{"carids", "2,3"}},
       2049012,
       "state",
       {1, 1, 2, 1, 5, 1}},
      {"every record of a key",
       R"({"records": "cars", "key": "price", "set": {"state": 7}})",
       {{"price", "5.00"}},
       0,
       "state",
       {1, 7, 2, 1, 5, 7}},
      {"removes every named",
       R"({"records": "cars", "key": "id", "remove": true})",
       {{"id", "1,2,3,4"}},
       0,
       "id",
       {5, 6}},
      {"a time of day, some days back, in the set's format",
       R"({"records": "cars", "key": "id", "set": {"seen": "$now-3d@14:20"}})",
       {{"id", "6"}},
       0,
       "seen",
       {nullptr, nullptr, nullptr, nullptr, nullptr, "2026/11/28 14:20:00"}},
  };
  for (const Case& c : cases) {
    // The second member gives the time format of single fields; only "seen" has one here, and
    // "$now" values set to it are written that way.
    sandbox::RecordSet set{sixCars(), {{"seen", "yyyy/MM/dd HH:mm:ss"}}};
    const sandbox::ChangeScope scope{[&](const std::string&) { return &set; }};
    const sandbox::ChangeRule rule(Record::parse(c.rule));
    const auto outcome = rule.apply(scope, c.params, now);
    EXPECT_EQ(outcome.code, c.code) << c.label;
    std::vector<Record> after;
    // The expected lists rely on fieldValue giving null for an absent field.
    for (const auto& car : set.records) after.push_back(sandbox::fieldValue(car, c.field));
    EXPECT_EQ(after, c.after) << c.label;
  }

  // "+1" twice is two more.
  sandbox::RecordSet set{sixCars(), {}};
  const sandbox::ChangeScope scope{[&](const std::string&) { return &set; }};
  const sandbox::ChangeRule raise(Record::parse(R"({"records": "cars", "key": "id",
                                                    "set": {"mileage": "+1"}})"));
  // The second run must start from what the first one stored: 8 becomes 9, then 10.
  for (int n = 0; n < 2; ++n) ASSERT_EQ(raise.apply(scope, {{"id", "2"}}, now).code, 0);
  EXPECT_EQ(set.records[1]["mileage"], 10);

  // An insert refuses a second record of the same mobile and adds nothing.
  const sandbox::ChangeRule insert(Record::parse(R"({"records": "cars", "key": "id",
      "insert": {"unique": {"field": "mobile", "code": 2049030, "message": "该客户已存在"}},
      "set": {"createtime": "$now"}})"));
  // None of the six cars has a mobile, so the first insert finds no duplicate. It works on the set
  // raised above, where the highest id is 6.
  const auto added = insert.apply(scope, {{"mobile", "139"}, {"name", "新"}}, now);
  EXPECT_EQ(added.code, 0);
  EXPECT_EQ(added.result, Record::parse(R"({"id": 7})"));
  const auto refused = insert.apply(scope, {{"mobile", "139"}, {"name", "又"}}, now);
  EXPECT_EQ(refused.code, 2049030);
  EXPECT_EQ(refused.message, "该客户已存在");
  // Six cars and the one added; the refused insert must not leave a seventh car's double.
  EXPECT_EQ(set.records.size(), 7u);
}

TEST(ChangeRule, AListMarkedAllChangesEverySetAndTheUserOrNone) {
  const auto now = decemberFirst();
  sandbox::RecordSet cars{sixCars(), {}}, people{leads(), {}};
  Record user = Record::parse(R"({"userid": 1, "isfreetrial": 1})");
  bool signedIn = true;
  // The flag is captured by reference, so clearing it near the end of the test makes the same
  // function answer with no set at all.
  auto setOf = [&](const std::string& name) -> sandbox::RecordSet* {
    if (!signedIn) return nullptr;
    return name == "cars" ? &cars : name == "leads" ? &people : nullptr;
  };
  // Under "all", each change whose "when" fits is applied, unlike a plain list, where one is
  // chosen. "$user" stands for the user's record, which is reached through the scope and needs no
  // key.
  const sandbox::ChangeRule all(Record::parse(R"({"all": [
      {"records": "cars", "key": "id", "param": "carid", "from": [1], "set": {"state": 2}},
      {"records": "leads", "key": "id", "param": "leadid", "set": {"views": "+1"}},
      {"records": "$user", "when": {"trial": "0"}, "set": {"isfreetrial": 0, "since": "$now@09:30"}}]})"));
  struct Case {
    sandbox::Params params;
    int code;
    int carState;  // of car 1
    double views;  // of lead 2
    int freeTrial;
  };
  // In the third row the car's change comes first in the list and would be allowed, but the
  // missing lead refuses the request and car 1 must still be in state 1. A change whose "when"
  // does not fit is passed over and refuses nothing, as the first row shows.
  const Case cases[] = {
      {{{"carid", "1"}, {"leadid", "2"}}, 0, 2, 6, 1},        // the user's change is not asked for
      {{{"carid", "3"}, {"leadid", "2"}}, 2049012, 1, 5, 1},  // the car refuses: nothing changes
      {{{"carid", "1"}, {"leadid", "9"}}, 2049011, 1, 5, 1},  // the lead is gone: nor the car
      {{{"carid", "1"}, {"leadid", "2"}, {"trial", "0"}}, 0, 2, 6, 0},
  };
  for (const Case& c : cases) {
    // Both sets and the user's flag are put back for each row, since a successful row changes them
    // and the next one expects the starting values.
    cars.records = sixCars();
    people.records = leads();
    user["isfreetrial"] = 1;
    const sandbox::ChangeScope scope{setOf, &user};
    EXPECT_EQ(all.apply(scope, c.params, now).code, c.code);
    EXPECT_EQ(cars.records[0]["state"], c.carState);
    EXPECT_EQ(people.records[1]["views"], c.views);
    EXPECT_EQ(user["isfreetrial"], c.freeTrial);
  }
  // Only the last row asked for the user's change, and "since" is not reset between rows. The time
  // of day replaces the clock's 10:00, and the seconds become 00.
  EXPECT_EQ(user["since"], "2026-12-01 09:30:00");

  // Nobody signed in: the dealer's own sets and the user are out of reach.
  signedIn = false;
  // The code differs from 2049011: here the sets themselves cannot be reached, so no record was
  // looked for.
  EXPECT_EQ(all.apply({setOf, nullptr}, {{"carid", "1"}, {"leadid", "2"}}, now).code, 2049005);
}

TEST(ChangeRule, TimesOfTheRunTakeADayATimeOfDayAndAFormat) {
  const auto now = decemberFirst(10, 5);
  struct Case {
    const char* written;
    const char* format;
    const char* time;
  };
  // The day offset is applied to the date and the time after "@" then replaces the clock's own.
  // Thirty days before 1 December is 1 November, across the month's edge. A text without the "$"
  // is no time and comes back unchanged.
  const Case cases[] = {
      {"$now", "", "2026-12-01 10:05:00"},
      {"$now+2d", "", "2026-12-03 10:05:00"},
      {"$now-3d@14:20", "", "2026-11-28 14:20:00"},
      {"$now@08:00", "yyyy/MM/dd HH:mm:ss", "2026/12/01 08:00:00"},
      {"$now-30d", "yyyy-MM-dd", "2026-11-01"},
      {"now", "", "now"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sandbox::relativeTime(Record(c.written), now, c.format), Record(c.time)) << c.written;
  // A format ending in "Z" is of the UTC time.
  const auto utc = sandbox::relativeTime(Record("$now"), std::chrono::system_clock::from_time_t(0),
                                         "yyyy-MM-ddTHH:mm:ssZ");
  EXPECT_EQ(utc, "1970-01-01T00:00:00Z");
}

TEST(ChangeRule, AFaultyRuleIsNamed) {
  // The faults, in turn: no set of records, an empty list of changes, a "unique" without the code
  // and message for its refusal, and a "set" that is a list instead of an object.
  for (const char* rule : {R"({"key": "id", "set": {}})", R"({"all": []})",
                           R"({"records": "cars", "insert": {"unique": {"field": "mobile"}}})",
                           R"({"records": "cars", "set": [1]})"}) {
    EXPECT_THROW(sandbox::ChangeRule{Record::parse(rule)}, std::runtime_error) << rule;
  }
}

TEST(ChangeRule, AnOptionalChangeOfAllLetsTheOthersApplyWhenItFindsNoRecord) {
  const auto now = decemberFirst();
  sandbox::RecordSet cars{sixCars(), {}}, people{leads(), {}};
  auto setOf = [&](const std::string& name) -> sandbox::RecordSet* {
    return name == "cars" ? &cars : name == "leads" ? &people : nullptr;
  };
  // Both changes read the same parameter "id", so one request names a lead and a car of the same
  // number. Only the car's change is optional.
  const sandbox::ChangeRule both(Record::parse(R"({"all": [
      {"records": "leads", "key": "id", "set": {"views": "+1"}},
      {"records": "cars", "key": "id", "optional": true, "set": {"state": 7}}]})"));
  const struct {
    const char* id;
    int code;
    double views;  // of lead 2
    // Id 9 names neither a lead nor a car. The lead's change is not optional, so the request is
    // refused and nothing changes.
    int carState;  // of car 2
  } cases[] = {{"2", 0, 6, 7}, {"9", 2049011, 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    cars.records = sixCars();
    people.records = leads();
    const sandbox::ChangeScope scope{setOf, nullptr};
    EXPECT_EQ(both.apply(scope, {{"id", c.id}}, now).code, c.code);
    EXPECT_EQ(people.records[1]["views"], c.views);
    EXPECT_EQ(cars.records[1]["state"], c.carState);
  }
  cars.records = sixCars();
  people.records = leads();
  // This takes out car 2, at index 1, while lead 2 stays. The optional change then finds no
  // record, and the request still succeeds and raises the lead's views from 5 to 6.
  cars.records.erase(cars.records.begin() + 1);
  EXPECT_EQ(both.apply({setOf, nullptr}, {{"id", "2"}}, now).code, 0) << "no car 2: the lead alone";
  EXPECT_EQ(people.records[1]["views"], 6);
}
