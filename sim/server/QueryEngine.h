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
//              {"field": "productid", "as": "specid"}]),
// "one" (the record whose "field" equals the parameter "param", else the rule's "refusal"
// {"code", "message"}), "sum" (the numbers of "field" summed, under the name "as"), and
// "groupPage" (records grouped by "by" in the rule's order, so an order of newest first puts the
// newest group first; a page of groups under "list", each group the "fields" of its first record
// with its records under "members", and "pagecount"; paged as "page" is).
// A count is {field: value or values, …}, or {"where": {…}, "window": {"field": "createtime",
// "days": 7}, "flag": true}: the window keeps records whose time falls on the server's today or
// the days before it, "days" in all; a flag answers 1 or 0 instead of the number. The "counts"
// shape counts the filtered records; "counts" beside a "page" or "groupPage" count the whole set.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/server/RequestCheck.h"

namespace sandbox {

using Json = nlohmann::ordered_json;
using TimePoint = std::chrono::system_clock::time_point;

// The format of a time field of a set, by field ("yyyy/MM/dd HH:mm:ss"; one ending in "Z" is
// written in UTC). A field without one is written "yyyy-MM-dd HH:mm:ss" in local time.
using FieldFormats = std::map<std::string, std::string>;

// A set of records with the formats of its time fields.
struct RecordSet {
  std::vector<Json> records;
  FieldFormats formats;
};

// An answer: a code of 0 and its result, or the platform's refusal code and message.
struct Outcome {
  int code = 0;
  std::string message;
  Json result;
  // Answered as it stands in place of the envelope: a list the dealer-tool server sends bare.
  std::optional<Json> bare;
};

// The answer to a request of a dealer's own records while nobody is signed in.
Outcome signInExpired();

class QueryRule {
 public:
  // Throws std::runtime_error naming what is wrong with the rule.
  explicit QueryRule(const Json& rule);

  const std::string& recordSet() const { return recordSet_; }
  // The answer for these parameters over `records` at the server's time `now` (fields beginning
  // with "_" are for queries only and left out).
  Outcome answer(const std::vector<Json>& records, const Params& params, TimePoint now) const;
  // The answer's result alone.
  Json run(const std::vector<Json>& records, const Params& params,
           TimePoint now = std::chrono::system_clock::now()) const {
    return answer(records, params, now).result;
  }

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
  struct Count {
    std::string name;
    Json where;
    std::string windowField;
    int windowDays = 0;
    bool flag = false;
  };

  static std::vector<Count> countsOf(const Json& counts);
  static Json counted(const std::vector<Count>& counts, const std::vector<Json>& records,
                      const std::vector<std::size_t>& chosen, TimePoint now);
  std::pair<long, long> pageOf(const Params& params) const;  // index from 1, size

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
  std::vector<Count> counts_;
};

// Where a change is made: the record sets by name (null for a dealer's own set while nobody is
// signed in) and the signed-in account's user record (null when nobody is).
struct ChangeScope {
  std::function<RecordSet*(const std::string& set)> sets;
  Json* user = nullptr;
};

// A change of records that a route makes (a car marked sold, taken down, published). In JSON,
// one change or a list of them, the first whose "when" parameters all match applying, or
// {"all": [...]}, every change whose "when" matches applying, each to its own set, all or none.
// Of a list, the first whose "when" matches and whose "from" holds the records' states applies;
// records in a state none of them holds are refused:
//   {"records": "owncars", "key": "carid", "when": {"type": "10"}, "from": [1],
//    "set": {"state": 5, "soldout": 1, "sellprice": "#sellprice", "sellname": "$sellname",
//            "publishdate": "$now", "validdate": "$now+60d", "views": "+1"}, "unset":
//            ["errortext"]}
// "key" names the field that finds the records, "param" the parameter holding its value or a
// comma list of them (the key's name when absent); every record of a named key changes, and a
// key naming none changes nothing ("optional": true, of a change in "all", lets the others apply
// when its key names no record). "from" the states (field "state") they may be in. A set value
// "$name" is that parameter's text, "#name" its number, "$now" the time (see relativeTime), "+N"
// the field's number raised by N. Instead of "set": "remove": true drops the records;
// "insert": {"numbers": [...], "nest": {"salesperson": [...]},
//            "unique": {"field": "mobile", "code": 2049020, "message": "…"}}
// adds one made of the request's parameters (those named in "numbers" as numbers, those of a
// "nest" gathered under its name), with a new key above every other, then "set" applies to it;
// "unique" refuses it when a record holds its value of that field already. "records": "$user"
// changes the signed-in account's user record.
class ChangeRule {
 public:
  // Throws std::runtime_error naming what is wrong with the rule.
  explicit ChangeRule(const Json& rule);
  Outcome apply(const ChangeScope& scope, const Params& params, TimePoint now) const;

 private:
  struct Alternative {
    std::string records, key, param;
    Json when, from, set, unset, insert;
    bool remove = false;
    bool optional = false;
  };
  bool applies(const Alternative& alternative, const Params& params) const;
  Outcome applyOne(const Alternative& change, const ChangeScope& scope, const Params& params,
                   TimePoint now, bool refuseOtherStates) const;

  std::vector<Alternative> alternatives_;
  bool all_ = false;
};

// A record as answers carry it: without the fields beginning with "_".
Json publicRecord(const Json& record);

// A time of the records written relative to the server's run: "$now", "$now+Nd" (N days on,
// negative for days back), either with "@HH:mm" for that time of day, as the time text of
// `format` (see FieldFormats); other values unchanged.
Json relativeTime(const Json& value, TimePoint now, const std::string& format = {});

// Numbers travel as numbers or as numeric texts ("12.80"); both read as numbers, anything else as
// none.
std::optional<double> numberOf(const Json& value);
// The text a parameter would carry for this value: 3 and 3.0 are "3".
std::string textOf(const Json& value);

// The value at a field path ("salesperson.salesid"), or null.
const Json& fieldValue(const Json& record, const std::string& path);

}  // namespace sandbox
