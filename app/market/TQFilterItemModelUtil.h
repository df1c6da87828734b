#pragma once
// What the market does with a filter option tree as a whole.

#include <memory>
#include <vector>

#include "platform/base/json_fwd.h"

struct TQFilterItemModel;

struct TQFilterItemModelUtil {
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

  // The request parameters of the chosen options of the groups: parameter name to value text,
  // several values of one parameter joined with ",". A group of switches (type 3) sends each
  // switch that is on; otherwise each filter writes by its own type (see the .cpp). Location and
  // brand (type 0) write nothing: their parameters come from the area and the chosen car.
  static base::Json dictionaryFilterResultModelFromFilter(const FilterItems& groups);
};
