#pragma once
// The filter definition as shipped ("filter.json", "filter_attention.json"): the custom ranges,
// the filter groups, the sort orders and the definition's version. Built from the parsed
// definition and read-only afterwards; the option tree itself is TQFilterItemModel.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/model.h"

struct TQFilterItemModel;

// The choices of one custom range (price, mileage or car age): parallel lists of the lower and
// upper bounds' values and titles, and the unit written after a chosen range.
struct TQFilterRangeModel : base::Model {
  QV_MODEL(TQFilterRangeModel, base::Model)
  QV_FIELD(std::vector<std::string>, startRangeValue);
  QV_FIELD(std::vector<std::string>, endRangeTitle);
  QV_FIELD(std::vector<std::string>, startRangeTitle);
  QV_FIELD(std::vector<std::string>, endRangeValue);
  QV_FIELD(std::optional<std::string>, unit);
};

// The definition's "config": a range per custom option key, and the swatch colours by name.
struct TQFilterConfigModel : base::Model {
  QV_MODEL(TQFilterConfigModel, base::Model)
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, CustomPrices);
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, CustomRegisteageregions);
  QV_FIELD(std::shared_ptr<TQFilterRangeModel>, CustomMileages);
  QV_FIELD(base::Json, color);

  // Never null: anything but a dictionary gives empty ranges.
  static std::shared_ptr<TQFilterConfigModel> modelObjectWithDictionary(const base::Json& value);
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
};
