/*
 * Answers queries and applies changes to in-memory JSON records, both driven by rules that are
 * themselves JSON. A QueryRule checks its rule when built; answer then filters the records with
 * matches, sorts the indexes of those that pass and shapes them into a page, counts, groups, a sum
 * or one record. A ChangeRule holds alternatives, which apply tries one by one or carries out
 * together, with applyOne doing the work on a record set or the user. Both sides read fields
 * through fieldValue and compare through numberOf and textOf, so a number and its text form mostly
 * meet as equals. The current time is passed in, not read here.
 */
#include "sim/server/QueryEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sandbox {
namespace {

constexpr double kOpenEnd = 65535;
constexpr long kLargestPage = 100;

// A static object, so that fieldValue can return a reference to null that outlives the call.
const Json& nullJson() {
  static const Json none;
  return none;
}

// Empty parts are dropped, so "1,,3" gives "1" and "3", and a text made of separators alone gives
// an empty list.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// The values a field holds: its entries when it is a list.
std::vector<Json> valuesOf(const Json& field) {
  if (field.is_array()) return {field.begin(), field.end()};
  // Null counts as no value, so a filter that asks whether one of the values passes rejects a
  // record without the field.
  if (field.is_null()) return {};
  return {field};
}

// An absent parameter and an empty one look the same to the callers.
std::string param(const Params& params, const std::string& key) {
  auto found = params.find(key);
  return found == params.end() ? std::string() : found->second;
}

long longParam(const Params& params, const std::string& key, long fallback) {
  const std::string text = param(params, key);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text has to be a number: "12a" gives the fallback, not 12.
  return text.empty() || *end != '\0' ? fallback : value;
}

std::string lowered(std::string text) {
  // tolower is defined for unsigned char values, so a negative char has to be converted first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "low-high" with inclusive ends; a high end of 0 (or 65535 and above) leaves the range open.
bool inRange(double value, const std::string& range) {
  // The search starts at the second character so that a leading minus belongs to the low end:
  // "-5-10" runs from -5 to 10. A text without a dash after that, such as "10", is no range and
  // holds nothing.
  const auto dash = range.find('-', 1);
  if (dash == std::string::npos) return false;
  const auto low = numberOf(Json(range.substr(0, dash)));
  const auto high = numberOf(Json(range.substr(dash + 1)));
  // Both ends must be present; an empty end is no number, so "5-" holds nothing. An open high end
  // is written "5-0".
  if (!low || !high) return false;
  const bool open = *high <= 0 || *high >= kOpenEnd;
  return value >= *low && (open || value <= *high);
}

// Orders two values for sorting and for the bounds of filters: negative, zero or positive as a
// comes before, with or after b. Two numbers compare by size, so "9" comes before "10"; two values
// without numbers compare as texts, byte by byte.
int compareValues(const Json& a, const Json& b) {
  const auto x = numberOf(a), y = numberOf(b);
  if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
  if (x != y) return x ? 1 : -1;  // values without a number come first
  const std::string s = textOf(a), t = textOf(b);
  return s < t ? -1 : s > t ? 1 : 0;
}

// Lets a rule give one text or a list of texts under the key; a missing key is an empty list.
// Other types throw a JSON exception, which the rule's constructor turns into its own error.
std::vector<std::string> stringList(const Json& rule, const char* key) {
  std::vector<std::string> list;
  if (!rule.contains(key)) return list;
  const Json& value = rule.at(key);
  if (value.is_string()) return {value.get<std::string>()};
  for (const auto& item : value) list.push_back(item.get<std::string>());
  return list;
}

// Writes a time in a pattern such as "yyyy-MM-dd HH:mm" by translating it to strftime's "%Y-%m-%d
// %H:%M". An empty format means date and time to the second. A closing "Z" selects UTC and is
// itself copied to the text.
std::string timeText(TimePoint when, const std::string& format) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const bool utc = format.ends_with('Z');
  std::tm parts{};
  if (utc) {
    gmtime_r(&seconds, &parts);
  } else {
    localtime_r(&seconds, &parts);
  }
  std::string pattern;
  static const std::pair<const char*, const char*> kTokens[] = {
      {"yyyy", "%Y"}, {"MM", "%m"}, {"dd", "%d"}, {"HH", "%H"}, {"mm", "%M"}, {"ss", "%S"}};
  const std::string& source = format.empty() ? "yyyy-MM-dd HH:mm:ss" : format;
  for (std::size_t at = 0; at < source.size();) {
    // Tokens are matched with their case, which is what keeps MM, the month, apart from mm, the
    // minute.
    const auto token = std::ranges::find_if(kTokens, [&](const auto& t) {
      return source.compare(at, std::strlen(t.first), t.first) == 0;
    });
    if (token != std::end(kTokens)) {
      pattern += token->second;
      at += std::strlen(token->first);
    } else {
      // A percent sign is doubled, or strftime would read it as the start of a conversion.
      pattern += source[at] == '%' ? std::string("%%") : std::string(1, source[at]);
      ++at;
    }
  }
  char text[64];
  // strftime returns 0 when the result does not fit the buffer, which makes the returned text
  // empty.
  const std::size_t length = std::strftime(text, sizeof text, pattern.c_str(), &parts);
  return std::string(text, length);
}

// The start of the local day `days` days from the day of `when`.
TimePoint startOfDay(TimePoint when, int days) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  // mktime carries an overflowing day into the next month: 31 January plus 1 becomes 1 February.
  // Moving the calendar day, not 24 hours, keeps the result at midnight across a clock change.
  parts.tm_mday += days;
  parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
  // A negative value lets mktime work out whether daylight saving time holds on that day.
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// A record's time in any of the sets' formats: the numbers of year, month, day and the time of
// day in that order, local unless it ends in "Z".
std::optional<TimePoint> timeOf(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  std::tm parts{};
  const int read =
      std::sscanf(text.c_str(), "%d%*1[-/]%d%*1[-/]%d%*1[ T]%d:%d:%d", &parts.tm_year,
                  &parts.tm_mon, &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec);
  // Three numbers make a date; hour, minute and second stay 0 when absent, so "2026-11-03" is
  // midnight.
  if (read < 3) return std::nullopt;
  // tm counts years from 1900 and months from 0: 2026-11 is stored as 126 and 10.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_isdst = -1;
  const std::time_t seconds = text.ends_with('Z') ? timegm(&parts) : std::mktime(&parts);
  return std::chrono::system_clock::from_time_t(seconds);
}

// A number as JSON: whole numbers as integers, so that counts and sums read as the server's.
Json numberJson(double number) {
  // Below 1e15 a double holds whole numbers exactly and the cast to long long cannot overflow. So
  // 30.0 becomes 30 and 12.5 stays as it is.
  if (number == std::floor(number) && std::abs(number) < 1e15)
    return static_cast<long long>(number);
  return number;
}

// The accepted side may be one value or a list, of which one match is enough. Comparing texts lets
// 1 in a rule match "1" in a record.
bool sameText(const Json& accepted, const Json& held) {
  return std::ranges::any_of(valuesOf(accepted),
                             [&](const Json& a) { return textOf(a) == textOf(held); });
}

}  // namespace

// Numbers travel as numbers or as numeric texts ("12.80"); both compare as numbers.
std::optional<double> numberOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so this check refuses a text like "12km"
  // that merely begins with a number.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return number;
}

// The text a parameter would carry for this value: 3 and 3.0 are "3".
std::string textOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) {
    const double number = value.get<double>();
    if (number == std::floor(number) && std::abs(number) < 1e15)
      return std::to_string(static_cast<long long>(number));
  }
  // Fractions, booleans, null and nested values give their JSON form: 12.5 is "12.5" and null is
  // "null".
  return value.dump();
}

// Also the answer of applyOne when the record set or the user it should change is not there.
Outcome signInExpired() { return {2049005, "登录已过期，请重新登录", nullptr}; }

// Follows a dotted path such as "a.b" through nested objects and answers null as soon as a step is
// missing. The reference points into the record, or at the shared null, so it must not be kept
// past a change to the record. An empty path gives the record itself.
const Json& fieldValue(const Json& record, const std::string& path) {
  const Json* value = &record;
  for (const auto& key : split(path, '.')) {
    // On a const object, operator[] must not be given a missing key, so the check has to come
    // first.
    if (!value->is_object() || !value->contains(key)) return nullJson();
    value = &(*value)[key];
  }
  return *value;
}

// A copy without the top-level keys that begin with "_". The page, groupPage and one shapes send
// records out through it.
Json publicRecord(const Json& record) {
  Json copy = Json::object();
  for (const auto& [key, value] : record.items())
    if (!key.starts_with('_')) copy[key] = value;
  return copy;
}

// Turns the rule into filters, sort orders and counts. An unknown filter, shape or default order
// throws, as does a missing required entry, and the error carries the rule's own text.
QueryRule::QueryRule(const Json& rule) {
  static const std::set<std::string> kHows = {"in", "range", "atLeast", "atMost", "keyword", "map"};
  static const std::set<std::string> kShapes = {"page", "counts", "distinct", "groups",
                                                "one",  "sum",    "groupPage"};
  try {
    recordSet_ = rule.at("records").get<std::string>();
    for (const auto& entry : rule.value("filters", Json::array())) {
      Filter filter{entry.at("param").get<std::string>(), stringList(entry, "field"),
                    entry.at("how").get<std::string>(), entry.value("values", Json()),
                    stringList(entry, "ignore")};
      // "field" and "fields" end up in one list. Their order matters, because all filters but
      // "keyword" look at the first field alone.
      for (const auto& field : stringList(entry, "fields")) filter.fields.push_back(field);
      if (!kHows.contains(filter.how))
        throw std::runtime_error("no filter is \"" + filter.how + "\"");
      if (filter.fields.empty())
        throw std::runtime_error("filter " + filter.param + " has no field");
      filters_.push_back(std::move(filter));
    }
    if (rule.contains("order")) {
      const Json& order = rule["order"];
      orderParam_ = order.at("param").get<std::string>();
      defaultOrder_ = order.at("default").get<std::string>();
      for (const auto& [name, keys] : order.at("orders").items()) {
        auto& sortKeys = orders_[name];
        for (const auto& key : keys) {
          const std::string text = key.get<std::string>();
          // A leading minus means descending and is cut from the field's name.
          sortKeys.push_back(text.starts_with('-') ? SortKey{text.substr(1), true}
                                                   : SortKey{text, false});
        }
      }
      // orderFor falls back on this name with at(), which would throw during a query if the order
      // did not exist.
      if (!orders_.contains(defaultOrder_))
        throw std::runtime_error("the default order " + defaultOrder_ + " is not an order");
    }
    answer_ = rule.at("answer");
    const std::string shape = answer_.at("shape").get<std::string>();
    if (!kShapes.contains(shape))
      throw std::runtime_error("no answer shape " + answer_["shape"].dump());
    // Parsed once here; answer uses the result for the "counts" shape and beside a page.
    counts_ = countsOf(answer_.value("counts", Json::object()));
    // What each shape needs is asked for here, so that a faulty rule is told at start.
    if (shape == "page" || shape == "groupPage") {
      // The values read here are discarded; the calls serve to throw when an entry is missing or
      // has the wrong type.
      answer_.at("list").get<std::string>();
      answer_.at("index").get<std::string>();
      answer_.at("size").get<std::string>();
    }
    if (shape == "groupPage") {
      answer_.at("by").get<std::string>();
      answer_.at("members").get<std::string>();
      stringList(answer_, "fields");
    }
    if (shape == "one") {
      answer_.at("param").get<std::string>();
      answer_.at("refusal").at("code").get<int>();
      answer_["refusal"].at("message").get<std::string>();
    }
    if (shape == "sum") {
      answer_.at("field").get<std::string>();
      answer_.at("as").get<std::string>();
    }
  } catch (const Json::exception& error) {
    throw std::runtime_error("query " + rule.dump() + ": " + error.what());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("query " + rule.dump() + ": " + error.what());
  }
}

// A record must pass every filter that is in force. A filter is passed over when its parameter is
// empty or absent, or is one of the texts in its ignore list. Where the field holds a list, one
// fitting entry is enough.
bool QueryRule::matches(const Json& record, const Params& params) const {
  for (const Filter& filter : filters_) {
    const std::string wanted = param(params, filter.param);
    if (wanted.empty() || std::ranges::find(filter.ignore, wanted) != filter.ignore.end()) continue;
    const std::vector<Json> values = valuesOf(fieldValue(record, filter.fields.front()));
    auto any = [&](auto test) { return std::ranges::any_of(values, test); };
    bool passed = true;
    if (filter.how == "in") {
      // The parameter may name several values: "1,3" accepts records whose field reads 1 or 3.
      const auto accepted = split(wanted, ',');
      passed = any(
          [&](const Json& v) { return std::ranges::find(accepted, textOf(v)) != accepted.end(); });
    } else if (filter.how == "range") {
      passed = any([&](const Json& v) {
        const auto number = numberOf(v);
        return number && inRange(*number, wanted);
      });
    } else if (filter.how == "atLeast" || filter.how == "atMost") {
      // A number bounds numbers; any other text bounds texts (dates "2026-11-03 08:58:00").
      const Json bound(wanted);
      const bool numeric = numberOf(bound).has_value();
      passed = any([&](const Json& v) {
        // Numbers and texts are not mixed: a numeric bound rejects a value without a number and
        // the other way round. Text bounds compare byte by byte, so dates order correctly when
        // both sides use the same layout with leading zeros.
        if (v.is_null() || numberOf(v).has_value() != numeric) return false;
        const int order = compareValues(v, bound);
        return filter.how == "atLeast" ? order >= 0 : order <= 0;
      });
    } else if (filter.how == "map") {
      // A parameter value that the map does not list, or lists as null, puts no limit on the
      // records.
      if (!filter.values.contains(wanted) || filter.values[wanted].is_null()) continue;
      const Json& accepted = filter.values[wanted];
      passed = any([&](const Json& v) {
        return std::ranges::any_of(accepted, [&](const Json& a) { return textOf(a) == textOf(v); });
      });
    } else {  // keyword
      // Each word has to occur in some field, but different words may be found in different
      // fields. Case is ignored on both sides.
      for (const auto& word : split(lowered(wanted), ' ')) {
        passed = std::ranges::any_of(filter.fields, [&](const std::string& field) {
          const Json& value = fieldValue(record, field);
          return !value.is_null() && lowered(textOf(value)).find(word) != std::string::npos;
        });
        if (!passed) break;
      }
    }
    if (!passed) return false;
  }
  return true;
}

// Reads the named counts of a rule. A count is either just the fields a record must have, such as
// {"state": 1}, or an object with "where", "window" or "flag".
std::vector<QueryRule::Count> QueryRule::countsOf(const Json& counts) {
  std::vector<Count> parsed;
  for (const auto& [name, spec] : counts.items()) {
    // The short form: the whole entry is taken as the fields to match, and is replaced below if it
    // is the long one.
    Count count{name, spec};
    if (spec.contains("where") || spec.contains("window") || spec.contains("flag")) {
      count.where = spec.value("where", Json::object());
      count.flag = spec.value("flag", false);
      if (spec.contains("window")) {
        count.windowField = spec["window"].at("field").get<std::string>();
        count.windowDays = spec["window"].at("days").get<int>();
        // The window includes today, so fewer than one day would leave it empty.
        if (count.windowDays < 1) throw std::runtime_error("the window of " + name + " has no day");
      }
    }
    if (!count.where.is_object()) throw std::runtime_error("count " + name + " has no fields");
    parsed.push_back(std::move(count));
  }
  return parsed;
}

// Counts, for each named count, the chosen records that match all its fields and lie in its
// window. The chosen numbers are indexes into records.
Json QueryRule::counted(const std::vector<Count>& counts, const std::vector<Json>& records,
                        const std::vector<std::size_t>& chosen, TimePoint now) {
  Json answer = Json::object();
  for (const Count& count : counts) {
    // The window covers whole local days and leaves out its upper end: 7 days run from midnight
    // six days ago up to the coming midnight, 1 day is today.
    const TimePoint from = startOfDay(now, 1 - count.windowDays), until = startOfDay(now, 1);
    const auto number = std::ranges::count_if(chosen, [&](std::size_t i) {
      for (const auto& [field, value] : count.where.items())
        if (!sameText(value, fieldValue(records[i], field))) return false;
      if (count.windowField.empty()) return true;
      const auto time = timeOf(fieldValue(records[i], count.windowField));
      // A record whose time is missing or cannot be read is outside the window.
      return time && *time >= from && *time < until;
    });
    // A flag tells whether there is a match at all: 5 matches give 1, none gives 0.
    answer[count.name] = count.flag ? (number > 0 ? 1 : 0) : number;
  }
  return answer;
}

// Index and size of the page asked for, with the index counting from 1. Sizes are brought into 1
// to 100, so 0 becomes 1 and 500 becomes 100; an index below 1 becomes 1. Missing or unreadable
// numbers take the defaults.
std::pair<long, long> QueryRule::pageOf(const Params& params) const {
  const long size = std::clamp(
      longParam(params, answer_.at("size").get<std::string>(), answer_.value("defaultSize", 20L)),
      1L, kLargestPage);
  const long index = std::max(1L, longParam(params, answer_.at("index").get<std::string>(), 1));
  return {index, size};
}

// Groups the chosen records by the field of one level, then calls itself on each group's members
// for the next. The nesting ends with the last level or at a level that names no "list".
Json QueryRule::groups(const std::vector<Json>& records, const std::vector<std::size_t>& chosen,
                       const Json& levels, std::size_t level) {
  const Json& spec = levels.at(level);
  const std::string field = spec.at("field").get<std::string>();
  std::vector<std::pair<Json, std::vector<std::size_t>>> found;  // in order of first appearance
  for (std::size_t i : chosen) {
    const Json& value = fieldValue(records[i], field);
    // A record without the field belongs to no group and so is missing from the deeper levels too.
    if (value.is_null()) continue;
    auto group = std::ranges::find_if(found, [&](const auto& g) { return g.first == value; });
    if (group == found.end()) {
      found.emplace_back(value, std::vector<std::size_t>{});
      // Adding an element may move the vector's storage, so the iterator has to be taken anew.
      group = std::prev(found.end());
    }
    group->second.push_back(i);
  }
  Json list = Json::array();
  for (const auto& [value, members] : found) {
    Json entry{{spec.value("as", field), value}};
    if (spec.contains("list") && level + 1 < levels.size())
      entry[spec["list"].get<std::string>()] = groups(records, members, levels, level + 1);
    list.push_back(std::move(entry));
  }
  return list;
}

// The sort keys for the order the parameter names; an unknown or absent name gives the default
// order. A rule without orders gives no keys, and the records then keep their stored order.
std::vector<QueryRule::SortKey> QueryRule::orderFor(const Params& params) const {
  if (orders_.empty()) return {};
  auto found = orders_.find(param(params, orderParam_));
  return found == orders_.end() ? orders_.at(defaultOrder_) : found->second;
}

// Filters and sorts first, whatever the shape, and works on indexes so that records are copied
// only for the result.
Outcome QueryRule::answer(const std::vector<Json>& records, const Params& params,
                          TimePoint now) const {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (matches(records[i], params)) chosen.push_back(i);
  const auto keys = orderFor(params);
  std::ranges::stable_sort(chosen, [&](std::size_t a, std::size_t b) {
    for (const SortKey& key : keys) {
      const int order =
          compareValues(fieldValue(records[a], key.field), fieldValue(records[b], key.field));
      if (order != 0) return key.descending ? order > 0 : order < 0;
    }
    // With all keys equal, the record stored first comes first.
    return a < b;
  });

  const std::string shape = answer_["shape"].get<std::string>();
  if (shape == "counts") return {0, "", counted(counts_, records, chosen, now)};
  if (shape == "groups") return {0, "", groups(records, chosen, answer_.at("levels"), 0)};
  if (shape == "distinct") {
    Json values = Json::array();
    std::set<std::string> seen;
    for (std::size_t i : chosen) {
      const Json& value = fieldValue(records[i], answer_.at("field").get<std::string>());
      // The JSON text serves as the key, so the number 1 and the text "1" remain two values. They
      // are listed in the order of first appearance after sorting.
      if (!value.is_null() && seen.insert(value.dump()).second) values.push_back(value);
    }
    return {0, "", values};
  }
  if (shape == "one") {
    // The record must pass the filters as well as carry the wanted text. An empty parameter finds
    // nothing and ends in the rule's refusal.
    const std::string wanted = param(params, answer_["param"].get<std::string>());
    const std::string field = answer_.value("field", answer_["param"].get<std::string>());
    for (std::size_t i : chosen)
      if (!wanted.empty() && textOf(fieldValue(records[i], field)) == wanted)
        return {0, "", publicRecord(records[i])};
    const Json& refusal = answer_["refusal"];
    return {refusal["code"].get<int>(), refusal["message"].get<std::string>(), nullptr};
  }
  if (shape == "sum") {
    // Numeric texts such as "12.80" are added like numbers; a value that is no number adds 0.
    double sum = 0;
    for (std::size_t i : chosen)
      sum += numberOf(fieldValue(records[i], answer_["field"].get<std::string>())).value_or(0);
    return {0, "", Json{{answer_["as"].get<std::string>(), numberJson(sum)}}};
  }

  // A page of records, or of groups of records; counts over the whole set beside it.
  std::vector<std::vector<std::size_t>> groupsFound;
  if (shape == "groupPage") {
    // Maps a group's text to its place in groupsFound. Groups thus follow their first member in
    // the sorted order, and 3 and "3" share one group.
    std::map<std::string, std::size_t> groupOf;
    for (std::size_t i : chosen) {
      const Json& value = fieldValue(records[i], answer_["by"].get<std::string>());
      if (value.is_null()) continue;
      const auto [at, added] = groupOf.emplace(textOf(value), groupsFound.size());
      if (added) groupsFound.emplace_back();
      groupsFound[at->second].push_back(i);
    }
  }
  const auto [index, size] = pageOf(params);
  // Paging counts groups for "groupPage" and single records for "page".
  const long rows = static_cast<long>(shape == "groupPage" ? groupsFound.size() : chosen.size());
  Json page = Json::array();
  // With 45 rows and size 20, page 2 takes rows 20 to 39 and page 3 rows 40 to 44. A page past the
  // end is an empty list.
  for (long row = (index - 1) * size; row < std::min(rows, index * size); ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (shape == "page") {
      page.push_back(publicRecord(records[chosen[at]]));
      continue;
    }
    const Json& first = records[groupsFound[at].front()];
    Json group = Json::object();
    // A group's own fields are taken from its first member; those that are null there are left
    // out.
    for (const auto& field : stringList(answer_, "fields"))
      if (const Json& value = fieldValue(first, field); !value.is_null()) group[field] = value;
    // An ordered JSON object may move its entries when a key is added, so this reference is taken
    // after the last field went in.
    Json& members = group[answer_["members"].get<std::string>()] = Json::array();
    for (std::size_t i : groupsFound[at]) members.push_back(publicRecord(records[i]));
    page.push_back(std::move(group));
  }
  Json result = shape == "page" ? Json{{"rowcount", rows}} : Json::object();
  // Rounds up: 45 rows of size 20 give (45 + 19) / 20 = 3 pages, and no rows give 0.
  result["pagecount"] = (rows + size - 1) / size;
  if (shape == "page") result["pageindex"] = index;
  result[answer_.at("list").get<std::string>()] = std::move(page);
  if (!counts_.empty()) {
    // These counts ignore the filters and cover every record, unlike those of the "counts" shape,
    // which cover the chosen ones.
    std::vector<std::size_t> everyRecord(records.size());
    std::iota(everyRecord.begin(), everyRecord.end(), std::size_t{0});
    Json counts = counted(counts_, records, everyRecord, now);
    for (auto& [name, count] : counts.items()) result[name] = std::move(count);
  }
  return {0, "", std::move(result)};
}

namespace {

// The platform's refusal of a change by the state the car is in.
Outcome refusalFor(const Json& state) {
  // A state that is missing or no number counts as 0 and gets the general refusal.
  switch (static_cast<int>(numberOf(state).value_or(0))) {
    case 2:
      return {2049012, "该车为已售车源，无法操作", nullptr};
    case 3:
      return {2049014, "该车为审核中车源，无法操作", nullptr};
    case 4:
      return {2049015, "该车为审核未通过车源，无法操作", nullptr};
    default:
      return {2049010, "操作失败，请稍后尝试", nullptr};
  }
}

// Not a code of the platform's: an alternative that does not hold a record's state, so that the
// next one may.
constexpr int kOtherState = -1;
// Used when no alternative of a rule applies to the parameters.
Outcome noChange() { return {2049010, "操作失败，请稍后尝试", nullptr}; }
Outcome noRecord() { return {2049011, "该信息已删除，无法操作", nullptr}; }

// "+N": a number to raise a field by.
std::optional<double> raiseOf(const std::string& text) {
  // The digit is required, so "+" or "+abc" is no raise and setValue keeps it as plain text.
  if (text.size() < 2 || text[0] != '+' || !std::isdigit(static_cast<unsigned char>(text[1])))
    return std::nullopt;
  return numberOf(Json(text.substr(1)));
}

// Works out what a rule's "set" entry stores: "$now" a time, "$name" a parameter's text, "#name" a
// parameter as a number, "+N" the held number raised. Anything else is stored as written. A
// parameter's text is returned directly, so a "+5" sent by the caller stays text.
Json setValue(const Json& value, const Json& held, const Params& params, TimePoint now,
              const std::string& format) {
  if (!value.is_string()) return value;
  const std::string& text = value.get_ref<const std::string&>();
  // Tested before the plain "$", which would otherwise look for a parameter called "now".
  if (text.starts_with("$now")) return relativeTime(value, now, format);
  if (text.starts_with('$')) return param(params, text.substr(1));
  if (text.starts_with('#')) {
    const auto number = numberOf(Json(param(params, text.substr(1))));
    // A parameter that is absent or no number stores null.
    return number ? Json(*number) : Json();
  }
  if (const auto raise = raiseOf(text)) {
    // A number kept as text stays text.
    const Json raised = numberJson(numberOf(held).value_or(0) + *raise);
    return held.is_string() ? Json(textOf(raised)) : raised;
  }
  return value;
}

// Parameters that sign a request rather than describe a car.
bool isSigningParam(const std::string& key) {
  return key.starts_with('_') || key == "appversion" || key == "udid" || key == "userkey" ||
         key == "syssn" || key == "sysver" || key == "deviceid";
}

}  // namespace

// Accepts three forms: one change, a list of which the first fitting one is carried out, or an
// object whose "all" lists changes that go together. Errors are thrown with the rule's text.
ChangeRule::ChangeRule(const Json& rule) {
  try {
    all_ = rule.is_object() && rule.contains("all");
    // The three forms are brought to one list; an empty list throws at the next line.
    const Json list = all_ ? rule.at("all") : rule.is_array() ? rule : Json::array({rule});
    const Json& first = list.at(0);
    for (const auto& entry : list) {
      // Later entries take "records", "key" and "param" from the first when they leave them out,
      // so the first has to name its records. The key is "carid" by default and the parameter is
      // named like the key.
      Alternative alternative{entry.value("records", first.at("records").get<std::string>()),
                              entry.value("key", first.value("key", "carid")),
                              "",
                              entry.value("when", Json::object()),
                              entry.value("from", Json()),
                              entry.value("set", Json::object()),
                              entry.value("unset", Json::array()),
                              entry.value("insert", Json()),
                              entry.value("remove", false),
                              entry.value("optional", false)};
      alternative.param = entry.value("param", first.value("param", alternative.key));
      // Reads the entries of "unique" once, so that a faulty one is told now and not at the first
      // insert.
      if (alternative.insert.contains("unique")) {
        const Json& unique = alternative.insert["unique"];
        unique.at("field").get<std::string>();
        unique.at("code").get<int>();
        unique.at("message").get<std::string>();
      }
      if (!alternative.set.is_object() || !alternative.when.is_object())
        throw std::runtime_error("\"set\" and \"when\" are objects");
      alternatives_.push_back(std::move(alternative));
    }
  } catch (const Json::exception& error) {
    throw std::runtime_error("change " + rule.dump() + ": " + error.what());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("change " + rule.dump() + ": " + error.what());
  }
}

// Compares each "when" entry with the parameter as text. An empty "when" applies to any request,
// and an empty text matches a parameter that is absent.
bool ChangeRule::applies(const Alternative& alternative, const Params& params) const {
  return std::ranges::all_of(alternative.when.items(), [&](const auto& item) {
    return param(params, item.key()) == textOf(item.value());
  });
}

Outcome ChangeRule::apply(const ChangeScope& scope, const Params& params, TimePoint now) const {
  if (!all_) {
    // The first change whose "from" holds the records' states applies (an edit moves a rejected
    // car to review but keeps a car on sale on sale); when none does, the first one refuses.
    const Alternative* first = nullptr;
    for (const Alternative& change : alternatives_) {
      if (!applies(change, params)) continue;
      if (!first) first = &change;
      Outcome done = applyOne(change, scope, params, now, /*refuseOtherStates=*/false);
      // Only a state mismatch moves on to the next alternative; success or another refusal is
      // final. Nothing was changed by then, because applyOne checks the states first.
      if (done.code != kOtherState) return done;
    }
    // Runs the first alternative again, this time to get the refusal that fits the record's state.
    return first ? applyOne(*first, scope, params, now, true) : noChange();
  }
  // Every change or none: what they touch is kept and put back when one is refused.
  std::map<std::string, std::vector<Json>> before;
  // A set or user is copied once, before its first change, so that a second change to the same one
  // does not replace the original copy.
  std::optional<Json> userBefore;
  Outcome outcome = noChange();
  for (const Alternative& change : alternatives_) {
    if (!applies(change, params)) continue;
    if (change.records == "$user") {
      if (scope.user && !userBefore) userBefore = *scope.user;
    } else if (RecordSet* set = scope.sets(change.records);
               set && !before.contains(change.records)) {
      before.emplace(change.records, set->records);
    }
    Outcome done = applyOne(change, scope, params, now, true);
    if (done.code != 0) {
      // Puts back every set touched so far, including the one whose change was just refused.
      for (auto& [name, records] : before) scope.sets(name)->records = std::move(records);
      if (userBefore) *scope.user = std::move(*userBefore);
      return done;
    }
    // The first success replaces the initial refusal; after that only an outcome with a result
    // does. The key reported by an insert thus survives a later change that reports nothing.
    if (outcome.code != 0 || !done.result.is_null()) outcome = std::move(done);
  }
  return outcome;
}

// Carries out one change: on the user, as a new record, or on the records whose keys the parameter
// lists. With refuseOtherStates false, a state outside "from" gives kOtherState in place of a
// refusal.
Outcome ChangeRule::applyOne(const Alternative& change, const ChangeScope& scope,
                             const Params& params, TimePoint now, bool refuseOtherStates) const {
  const bool ofUser = change.records == "$user";
  RecordSet* set = ofUser ? nullptr : scope.sets(change.records);
  if (ofUser ? !scope.user : !set) return signInExpired();
  // Sets fields first and removes the "unset" ones after. The set's format for a field is used for
  // times; the user has none, so the default format applies.
  auto setFields = [&](Json& record) {
    for (const auto& [field, value] : change.set.items()) {
      const auto format = set ? set->formats.find(field) : FieldFormats::const_iterator{};
      record[field] = setValue(value, fieldValue(record, field), params, now,
                               set && format != set->formats.end() ? format->second : "");
    }
    for (const auto& field : change.unset) record.erase(field.get<std::string>());
  };
  // The user is a single record, so neither a key nor a state is checked.
  if (ofUser) {
    setFields(*scope.user);
    return {0, "操作成功", nullptr};
  }
  std::vector<Json>& records = set->records;
  if (!change.insert.is_null()) {
    Json record = Json::object();
    const Json numbers = change.insert.value("numbers", Json::array());
    const Json nests = change.insert.value("nest", Json::object());
    for (const auto& [key, value] : params) {
      // The key is assigned below and signing parameters do not describe the record, so neither is
      // stored.
      if (isSigningParam(key) || key == change.key || key == change.param) continue;
      // Points at the record itself, or at the nested object the rule assigns this parameter to.
      Json* into = &record;
      for (const auto& [nest, keys] : nests.items())
        if (std::ranges::find(keys, Json(key)) != keys.end()) into = &record[nest];
      // A parameter listed in "numbers" is stored as a number if it reads as one, otherwise as the
      // text that came.
      const auto number = numberOf(Json(value));
      const bool numeric = std::ranges::find(numbers, Json(key)) != numbers.end();
      (*into)[key] = numeric && number ? Json(*number) : Json(value);
    }
    if (change.insert.contains("unique")) {
      const Json& unique = change.insert["unique"];
      const std::string field = unique["field"].get<std::string>();
      const Json& value = fieldValue(record, field);
      // Compared as texts, so 7 and "7" collide. A new record without the field is not checked.
      if (!value.is_null() && std::ranges::any_of(records, [&](const Json& other) {
            return textOf(fieldValue(other, field)) == textOf(value);
          }))
        return {unique["code"].get<int>(), unique["message"].get<std::string>(), nullptr};
    }
    // The new key is one above the highest number in use: 3 and 7 give 8, an empty set gives 1.
    double highest = 0;
    for (const auto& other : records)
      highest = std::max(highest, numberOf(fieldValue(other, change.key)).value_or(0));
    record[change.key] = static_cast<long long>(highest) + 1;
    // Runs after the key is assigned and the parameters are stored, so the rule's own values win
    // over what was sent.
    setFields(record);
    // New records go to the front, which makes them first wherever a query has no order or a tie.
    records.insert(records.begin(), record);
    return {0, "", Json{{change.key, record[change.key]}}};
  }
  // Every record of every key named, checked before any changes.
  const auto wanted = split(param(params, change.param), ',');
  const auto missing = [&] {
    // For an optional change a missing record is a success, and nothing is changed even if other
    // keys were found.
    return change.optional ? Outcome{0, "操作成功", nullptr} : noRecord();
  };
  if (wanted.empty()) return missing();
  std::vector<std::size_t> found;
  for (const std::string& key : wanted) {
    // Several records may share a key, so a key without a record is recognised by found not having
    // grown.
    const std::size_t before = found.size();
    for (std::size_t i = 0; i < records.size(); ++i)
      if (textOf(fieldValue(records[i], change.key)) == key) found.push_back(i);
    if (found.size() == before) return missing();
  }
  // A key sent twice would list its records twice. Sorting brings the duplicates together for
  // unique and gives the order the loop below relies on.
  std::ranges::sort(found);
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // All states are checked before the first change, so a refusal leaves the records as they were.
  // A null "from" allows every state.
  for (std::size_t i : found) {
    const Json& state = fieldValue(records[i], "state");
    if (!change.from.is_null() && std::ranges::none_of(change.from, [&](const Json& allowed) {
          return textOf(allowed) == textOf(state);
        }))
      return refuseOtherStates ? refusalFor(state) : Outcome{kOtherState, "", nullptr};
  }
  // Goes from the back, because erasing a record shifts those behind it; the smaller indexes still
  // to come stay right.
  for (auto i = found.rbegin(); i != found.rend(); ++i) {
    if (change.remove) {
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(*i));
    } else {
      setFields(records[*i]);
    }
  }
  return {0, "操作成功", nullptr};
}

// Turns "$now" with its optional parts into a time text and returns other values unchanged. With
// "$now-1d@09:30" the result is yesterday at 09:30 local time; without the "@" part the present
// time of day is kept.
Json relativeTime(const Json& value, TimePoint now, const std::string& format) {
  if (!value.is_string()) return value;
  const std::string& text = value.get_ref<const std::string&>();
  if (!text.starts_with("$now")) return value;
  // "$now", then "+Nd" or "-Nd", then "@HH:mm".
  const char* rest = text.c_str() + 4;
  int days = 0;
  if (*rest == '+' || *rest == '-') {
    char* end = nullptr;
    // strtol reads the sign along with the number and leaves end behind it, where the "d" is
    // skipped if present.
    days = static_cast<int>(std::strtol(rest, &end, 10));
    rest = *end == 'd' ? end + 1 : end;
  }
  TimePoint when = now + std::chrono::hours(24 * days);
  int hour = 0, minute = 0;
  // Both numbers must be read for the time of day to count; otherwise the time stays as shifted.
  if (*rest == '@' && std::sscanf(rest + 1, "%d:%d", &hour, &minute) == 2)
    when = startOfDay(when, 0) + std::chrono::hours(hour) + std::chrono::minutes(minute);
  return timeText(when, format);
}

}  // namespace sandbox
