#include "sim/server/QueryEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

const Json& nullJson() {
  static const Json none;
  return none;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Numbers travel as numbers or as numeric texts ("12.80"); both compare as numbers.
std::optional<double> numberOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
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
  return value.dump();
}

// The values a field holds: its entries when it is a list.
std::vector<Json> valuesOf(const Json& field) {
  if (field.is_array()) return {field.begin(), field.end()};
  if (field.is_null()) return {};
  return {field};
}

std::string param(const Params& params, const std::string& key) {
  auto found = params.find(key);
  return found == params.end() ? std::string() : found->second;
}

long longParam(const Params& params, const std::string& key, long fallback) {
  const std::string text = param(params, key);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' ? fallback : value;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "low-high" with inclusive ends; a high end of 0 (or 65535 and above) leaves the range open.
bool inRange(double value, const std::string& range) {
  const auto dash = range.find('-', 1);
  if (dash == std::string::npos) return false;
  const auto low = numberOf(Json(range.substr(0, dash)));
  const auto high = numberOf(Json(range.substr(dash + 1)));
  if (!low || !high) return false;
  const bool open = *high <= 0 || *high >= kOpenEnd;
  return value >= *low && (open || value <= *high);
}

int compareValues(const Json& a, const Json& b) {
  const auto x = numberOf(a), y = numberOf(b);
  if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
  if (x != y) return x ? 1 : -1;  // values without a number come first
  const std::string s = textOf(a), t = textOf(b);
  return s < t ? -1 : s > t ? 1 : 0;
}

std::vector<std::string> stringList(const Json& rule, const char* key) {
  std::vector<std::string> list;
  if (!rule.contains(key)) return list;
  const Json& value = rule.at(key);
  if (value.is_string()) return {value.get<std::string>()};
  for (const auto& item : value) list.push_back(item.get<std::string>());
  return list;
}

}  // namespace

const Json& fieldValue(const Json& record, const std::string& path) {
  const Json* value = &record;
  for (const auto& key : split(path, '.')) {
    if (!value->is_object() || !value->contains(key)) return nullJson();
    value = &(*value)[key];
  }
  return *value;
}

Json publicRecord(const Json& record) {
  Json copy = Json::object();
  for (const auto& [key, value] : record.items())
    if (!key.starts_with('_')) copy[key] = value;
  return copy;
}

QueryRule::QueryRule(const Json& rule) {
  static const std::set<std::string> kHows = {"in", "range", "atLeast", "atMost", "keyword", "map"};
  static const std::set<std::string> kShapes = {"page", "counts", "distinct", "groups"};
  try {
    recordSet_ = rule.at("records").get<std::string>();
    for (const auto& entry : rule.value("filters", Json::array())) {
      Filter filter{entry.at("param").get<std::string>(), stringList(entry, "field"),
                    entry.at("how").get<std::string>(), entry.value("values", Json()),
                    stringList(entry, "ignore")};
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
          sortKeys.push_back(text.starts_with('-') ? SortKey{text.substr(1), true}
                                                   : SortKey{text, false});
        }
      }
      if (!orders_.contains(defaultOrder_))
        throw std::runtime_error("the default order " + defaultOrder_ + " is not an order");
    }
    answer_ = rule.at("answer");
    if (!kShapes.contains(answer_.at("shape").get<std::string>()))
      throw std::runtime_error("no answer shape " + answer_["shape"].dump());
  } catch (const Json::exception& error) {
    throw std::runtime_error("query " + rule.dump() + ": " + error.what());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("query " + rule.dump() + ": " + error.what());
  }
}

bool QueryRule::matches(const Json& record, const Params& params) const {
  for (const Filter& filter : filters_) {
    const std::string wanted = param(params, filter.param);
    if (wanted.empty() || std::ranges::find(filter.ignore, wanted) != filter.ignore.end()) continue;
    const std::vector<Json> values = valuesOf(fieldValue(record, filter.fields.front()));
    auto any = [&](auto test) { return std::ranges::any_of(values, test); };
    bool passed = true;
    if (filter.how == "in") {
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
        if (v.is_null() || numberOf(v).has_value() != numeric) return false;
        const int order = compareValues(v, bound);
        return filter.how == "atLeast" ? order >= 0 : order <= 0;
      });
    } else if (filter.how == "map") {
      if (!filter.values.contains(wanted) || filter.values[wanted].is_null()) continue;
      const Json& accepted = filter.values[wanted];
      passed = any([&](const Json& v) {
        return std::ranges::any_of(accepted, [&](const Json& a) { return textOf(a) == textOf(v); });
      });
    } else {  // keyword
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

Json QueryRule::groups(const std::vector<Json>& records, const std::vector<std::size_t>& chosen,
                       const Json& levels, std::size_t level) {
  const Json& spec = levels.at(level);
  const std::string field = spec.at("field").get<std::string>();
  std::vector<std::pair<Json, std::vector<std::size_t>>> found;  // in order of first appearance
  for (std::size_t i : chosen) {
    const Json& value = fieldValue(records[i], field);
    if (value.is_null()) continue;
    auto group = std::ranges::find_if(found, [&](const auto& g) { return g.first == value; });
    if (group == found.end()) {
      found.emplace_back(value, std::vector<std::size_t>{});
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

std::vector<QueryRule::SortKey> QueryRule::orderFor(const Params& params) const {
  if (orders_.empty()) return {};
  auto found = orders_.find(param(params, orderParam_));
  return found == orders_.end() ? orders_.at(defaultOrder_) : found->second;
}

Json QueryRule::run(const std::vector<Json>& records, const Params& params) const {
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
    return a < b;
  });

  const std::string shape = answer_["shape"].get<std::string>();
  if (shape == "counts") {
    Json counts = Json::object();
    for (const auto& [name, where] : answer_.at("counts").items()) {
      counts[name] = std::ranges::count_if(chosen, [&](std::size_t i) {
        for (const auto& [field, value] : where.items()) {
          const auto accepted = valuesOf(value);
          const Json& held = fieldValue(records[i], field);
          if (std::ranges::none_of(accepted,
                                   [&](const Json& a) { return textOf(a) == textOf(held); }))
            return false;
        }
        return true;
      });
    }
    return counts;
  }
  if (shape == "groups") return groups(records, chosen, answer_.at("levels"), 0);
  if (shape == "distinct") {
    Json values = Json::array();
    std::set<std::string> seen;
    for (std::size_t i : chosen) {
      const Json& value = fieldValue(records[i], answer_.at("field").get<std::string>());
      if (!value.is_null() && seen.insert(value.dump()).second) values.push_back(value);
    }
    return values;
  }
  const long size = std::clamp(
      longParam(params, answer_.at("size").get<std::string>(), answer_.value("defaultSize", 20L)),
      1L, kLargestPage);
  const long index = std::max(1L, longParam(params, answer_.at("index").get<std::string>(), 1));
  const long rows = static_cast<long>(chosen.size());
  Json page = Json::array();
  for (long i = (index - 1) * size; i < std::min(rows, index * size); ++i)
    page.push_back(publicRecord(records[chosen[static_cast<std::size_t>(i)]]));
  return Json{{"rowcount", rows},
              {"pagecount", (rows + size - 1) / size},
              {"pageindex", index},
              {answer_.at("list").get<std::string>(), std::move(page)}};
}

namespace {

// The platform's refusal of a change by the state the car is in.
ChangeRule::Outcome refusalFor(const Json& state) {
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

std::string timeText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

Json setValue(const Json& value, const Params& params, std::chrono::system_clock::time_point now) {
  if (!value.is_string()) return value;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.starts_with("$now")) return relativeTime(value, now);
  if (text.starts_with('$')) return param(params, text.substr(1));
  if (text.starts_with('#')) {
    const auto number = numberOf(Json(param(params, text.substr(1))));
    return number ? Json(*number) : Json();
  }
  return value;
}

// Parameters that sign a request rather than describe a car.
bool isSigningParam(const std::string& key) {
  return key.starts_with('_') || key == "appversion" || key == "udid" || key == "userkey" ||
         key == "syssn" || key == "sysver" || key == "deviceid";
}

}  // namespace

ChangeRule::ChangeRule(const Json& rule) {
  try {
    const Json list = rule.is_array() ? rule : Json::array({rule});
    recordSet_ = list.at(0).at("records").get<std::string>();
    key_ = list.at(0).value("key", "carid");
    for (const auto& entry : list) {
      alternatives_.push_back({entry.value("when", Json::object()), entry.value("from", Json()),
                               entry.value("set", Json::object()),
                               entry.value("unset", Json::array()), entry.value("insert", Json()),
                               entry.value("remove", false)});
    }
  } catch (const Json::exception& error) {
    throw std::runtime_error("change " + rule.dump() + ": " + error.what());
  }
}

std::vector<const ChangeRule::Alternative*> ChangeRule::chosen(const Params& params) const {
  std::vector<const Alternative*> matching;
  for (const auto& alternative : alternatives_) {
    bool all = true;
    for (const auto& [key, value] : alternative.when.items())
      all = all && param(params, key) == textOf(value);
    if (all) matching.push_back(&alternative);
  }
  return matching;
}

ChangeRule::Outcome ChangeRule::apply(std::vector<Json>& records, const Params& params,
                                      std::chrono::system_clock::time_point now) const {
  const auto matching = chosen(params);
  if (matching.empty()) return {2049010, "操作失败，请稍后尝试", nullptr};
  auto setFields = [&](const Alternative& change, Json& record) {
    for (const auto& [field, value] : change.set.items())
      record[field] = setValue(value, params, now);
    for (const auto& field : change.unset) record.erase(field.get<std::string>());
  };
  if (const Alternative& change = *matching.front(); !change.insert.is_null()) {
    Json record = Json::object();
    const Json numbers = change.insert.value("numbers", Json::array());
    const Json nests = change.insert.value("nest", Json::object());
    for (const auto& [key, value] : params) {
      if (isSigningParam(key) || key == key_) continue;
      Json* into = &record;
      for (const auto& [nest, keys] : nests.items())
        if (std::ranges::find(keys, Json(key)) != keys.end()) into = &record[nest];
      const auto number = numberOf(Json(value));
      const bool numeric = std::ranges::find(numbers, Json(key)) != numbers.end();
      (*into)[key] = numeric && number ? Json(*number) : Json(value);
    }
    double highest = 0;
    for (const auto& other : records)
      highest = std::max(highest, numberOf(fieldValue(other, key_)).value_or(0));
    record[key_] = static_cast<long long>(highest) + 1;
    setFields(change, record);
    records.insert(records.begin(), record);
    return {0, "", Json{{key_, record[key_]}}};
  }
  const std::string wanted = param(params, key_);
  auto found = std::ranges::find_if(
      records, [&](const Json& record) { return textOf(fieldValue(record, key_)) == wanted; });
  if (wanted.empty() || found == records.end()) return {2049011, "该信息已删除，无法操作", nullptr};
  // The first change the car's state allows applies; a state none of them allows is refused.
  const std::string state = textOf(fieldValue(*found, "state"));
  const auto allowed = std::ranges::find_if(matching, [&](const Alternative* change) {
    return change->from.is_null() || std::ranges::any_of(change->from, [&](const Json& from) {
             return textOf(from) == state;
           });
  });
  if (allowed == matching.end()) return refusalFor(fieldValue(*found, "state"));
  if ((*allowed)->remove) {
    records.erase(found);
  } else {
    setFields(**allowed, *found);
  }
  return {0, "操作成功", nullptr};
}

Json relativeTime(const Json& value, std::chrono::system_clock::time_point now) {
  if (!value.is_string()) return value;
  const std::string& text = value.get_ref<const std::string&>();
  if (!text.starts_with("$now")) return value;
  const int days = text.size() > 5 ? std::atoi(text.c_str() + 4) : 0;
  return timeText(now + std::chrono::hours(24 * days));
}

}  // namespace sandbox
