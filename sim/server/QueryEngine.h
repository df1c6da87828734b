#pragma once
// The sandbox server's queries over its records (the dealer's cars, the market's listings): one
// rule per route says which record set it reads, which request parameter filters which field and
// how, which sort orders it offers and what shape its answer has. The rules are data (the
// "query" of a route in routes.json), so a route over records is one table entry.
//
// A rule in JSON:
//   {"records": "market",
//    "filters": [{"param": "brandid", "field": "Brandid", "how": "in"}, …],
//    "order": {"param": "orderby", "default": "0", "orders": {"2": ["price"], "3": ["-price"]}},
//    "answer": {"shape": "page", "list": "carlist", "index": "pageindex", "size": "pagesize",
//               "defaultSize": 20}}
// How a filter compares (an empty parameter filters nothing; "ignore" lists values that do not
// filter either):
//   "in"      the field's value is one of the comma-separated values ("3,5")
//   "range"   "low-high" of numbers, both ends inclusive; a high end of 0 or at least 65535 is open
//   "atLeast" / "atMost"  one inclusive bound: numbers against a number, else texts against a
//             text (dates of the form "2026-11-03 08:58:00")
//   "keyword" every blank-separated word occurs in one of the fields ("fields": [...])
//   "map"     the parameter's value names a set of field values ("values": {"9": [1], "0": null});
//             null or an unknown value filters nothing
// A field is a key of the record or a path of keys joined by "." ("salesperson.salesid"); a
// list-valued field matches when one of its entries does. Sort keys are fields, "-" first for
// descending; every order ends with the record's position in its set, so pages never overlap.
// Answer shapes: "page" (rowcount, pagecount, pageindex and the page's records under "list"),
// "counts" (one count per name, each with its own "where" of field values), "distinct" (the
// different values of "field", each once, in record order; "" is the record itself), "groups"
// (records grouped by the first of "levels", each group named by the level's "as" and holding
// the groups of the next level under its "list":
//   "levels": [{"field": "brandid", "as": "brandid", "list": "Serieslist"},
//              {"field": "seriesid", "as": "seriesid", "list": "Speclist"},
//              {"field": "productid", "as": "specid"}]).

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/server/RequestCheck.h"

namespace sandbox {

using Json = nlohmann::ordered_json;

class QueryRule {
 public:
  // Throws std::runtime_error naming what is wrong with the rule.
  explicit QueryRule(const Json& rule);

  const std::string& recordSet() const { return recordSet_; }
  // The answer's result for these parameters over `records` (fields beginning with "_" are for
  // queries only and left out).
  Json run(const std::vector<Json>& records, const Params& params) const;

 private:
  struct Filter {
    std::string param;
    std::vector<std::string> fields;
    std::string how;
    Json values;  // "map": parameter value → field values
    std::vector<std::string> ignore;
  };
  struct SortKey {
    std::string field;
    bool descending = false;
  };

  bool matches(const Json& record, const Params& params) const;
  std::vector<SortKey> orderFor(const Params& params) const;
  static Json groups(const std::vector<Json>& records, const std::vector<std::size_t>& chosen,
                     const Json& levels, std::size_t level);

  std::string recordSet_;
  std::vector<Filter> filters_;
  std::string orderParam_;
  std::string defaultOrder_;
  std::map<std::string, std::vector<SortKey>> orders_;
  Json answer_;
};

// A change of one record that a route makes (a car marked sold, taken down, published). In JSON,
// one change or a list of them, the first whose "when" parameters all match and whose "from"
// holds the record's state applying (a record in a state none of them holds is refused):
//   {"records": "owncars", "key": "carid", "when": {"type": "10"}, "from": [1],
//    "set": {"state": 5, "soldout": 1, "sellprice": "#sellprice", "sellname": "$sellname",
//            "publishdate": "$now", "validdate": "$now+60d"}, "unset": ["errortext"]}
// "key" names the parameter and the field that find the record; "from" the states (field
// "state") it may be in. A set value "$name" is that parameter's text, "#name" its number,
// "$now" the time, "$now+Nd" N days later. Instead of "set": "remove": true drops the record;
// "insert": {"numbers": [...], "nest": {"salesperson": [...]}} adds one made of the request's
// parameters (those named in "numbers" as numbers, those of a "nest" gathered under its name),
// with a new key above every other, then "set" applies to it.
class ChangeRule {
 public:
  struct Outcome {
    int code = 0;  // 0, or the platform's refusal code
    std::string message;
    Json result;  // the new record's key after an insert
  };
  // Throws std::runtime_error naming what is wrong with the rule.
  explicit ChangeRule(const Json& rule);
  const std::string& recordSet() const { return recordSet_; }
  Outcome apply(std::vector<Json>& records, const Params& params,
                std::chrono::system_clock::time_point now) const;

 private:
  struct Alternative {
    Json when, from, set, unset, insert;
    bool remove = false;
  };
  // The alternatives whose "when" the parameters match, in order.
  std::vector<const Alternative*> chosen(const Params& params) const;

  std::string recordSet_;
  std::string key_;
  std::vector<Alternative> alternatives_;
};

// A record as answers carry it: without the fields beginning with "_".
Json publicRecord(const Json& record);

// A time of the records written relative to the server's run: "$now" or "$now+Nd" (N days on,
// negative for days back) as the local time text "yyyy-MM-dd HH:mm:ss"; other values unchanged.
Json relativeTime(const Json& value, std::chrono::system_clock::time_point now);

// The value at a field path ("salesperson.salesid"), or null.
const Json& fieldValue(const Json& record, const std::string& path);

}  // namespace sandbox
