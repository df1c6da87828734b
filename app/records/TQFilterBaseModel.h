#pragma once
// The filter definition as shipped ("filter.json", "filter_attention.json"): the custom ranges,
// the filter groups, the sort orders and the definition's version. Built from the parsed
// definition and read-only afterwards; the option tree itself is TQFilterItemModel.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

struct TQFilterItemModel;

// The choices of one custom range (price, mileage or car age): parallel lists of the lower and
// upper bounds' values and titles, and the unit written after a chosen range.
// The dictionary form (dictionary()) has the four lists always and "unit" when there is one.
struct TQFilterRangeModel : base::Model {
  QV_MODEL(TQFilterRangeModel, base::Model)
  QV_FIELD(std::vector<std::string>, startRangeValue);
  QV_FIELD(std::vector<std::string>, endRangeTitle);
  QV_FIELD(std::vector<std::string>, startRangeTitle);
  QV_FIELD(std::vector<std::string>, endRangeValue);
  QV_FIELD(std::optional<std::string>, unit);

  // Never null: anything but a dictionary gives an empty range.
  static std::shared_ptr<TQFilterRangeModel> modelObjectWithDictionary(const base::Json& value);
  std::string description() const;
};

// The definition's "config": a range per custom option key, and the swatch colours by name. The
// dictionary form and the archive are keyed by the custom options' keys ("CustomPrices", …).
struct TQFilterConfigModel : base::Model {
  QV_MODEL(TQFilterConfigModel, base::Model)
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, customPrices, .json = "CustomPrices",
           .archive = "CustomPrices");
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, customRegisteageregions,
           .json = "CustomRegisteageregions", .archive = "CustomRegisteageregions");
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, customMileages, .json = "CustomMileages",
           .archive = "CustomMileages");
  QV_FIELD(base::Json, color);

  static constexpr const char* kCustomPricesKey = "CustomPrices";

  // Never null, nor are its ranges: anything but a dictionary gives empty ranges and no colours.
  static std::shared_ptr<TQFilterConfigModel> modelObjectWithDictionary(const base::Json& value);
  // The ranges under their keys, "color" as read; a missing part leaves its key out.
  base::Json dictionaryRepresentation() const;
  std::string description() const;

  // The range of a custom option's key; null for another key or a missing range.
  std::shared_ptr<TQFilterRangeModel> rangeForKey(std::string_view customKey) const;
  // How a chosen custom range ("5-10") of the option keyed `customKey` reads: the range and the
  // unit. Only prices have an open upper end: "5-65535" reads "5-100万以上".
  std::string customRangeText(std::string_view customKey, const std::string& range) const;
};

struct TQFilterBaseModel : base::Model {
  QV_MODEL(TQFilterBaseModel, base::Model)
  QV_FIELD(std::shared_ptr<TQFilterConfigModel>, config);
  QV_FIELD(std::vector<std::shared_ptr<TQFilterItemModel>>, filter);
  QV_FIELD(std::shared_ptr<TQFilterItemModel>, order);
  QV_FIELD(std::optional<std::string>, version);

  // From the parsed definition. Anything but a dictionary leaves every part empty; otherwise
  // "config" and "order" are always built (empty when missing), "filter" keeps the dictionaries of
  // an array, in order, and a single dictionary becomes the only group.
  static std::shared_ptr<TQFilterBaseModel> modelObjectWithDictionary(const base::Json& value);
  // The version a model of the definition would have, without building its tree.
  static std::optional<std::string> versionOfDefinition(const base::Json& value);
  // Two definitions are the same version when both have one and the texts are equal.
  static bool isSameVersion(const std::optional<std::string>& one,
                            const std::optional<std::string>& other);

  // "config", "filter" (always, the groups' dictionaries), "order" and "version".
  base::Json dictionaryRepresentation() const;
  std::string description() const;
  // The configuration copied, the same groups in a list of its own, the sort row's own copy.
  std::shared_ptr<TQFilterBaseModel> copyWithZone() const;
};
