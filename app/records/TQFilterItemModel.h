#pragma once
// A node of the filter option tree: filter groups, filters, sections and options, the sort orders,
// and the filter copies the market lists keep in the cache.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/model.h"

struct TQFilterItemModel : base::Model {
  QV_MODEL(TQFilterItemModel, base::Model)
  QV_FIELD(std::optional<std::string>, subtitle);
  QV_FIELD(std::optional<std::string>, title);
  QV_FIELD(long long, selected);  // 1 chosen (or holding a choice), 0 not
  QV_FIELD(std::optional<std::string>, value);
  QV_FIELD(std::optional<std::string>, key);
  QV_FIELD(std::optional<std::string>,
           type);  // the node's type number as written in the definition
  QV_FIELD(std::vector<std::shared_ptr<TQFilterItemModel>>, items);

  // How the node is chosen, 0 to 7, read from the leading digits of `type`; 0 for a type without
  // digits or outside that range.
  long long itemType() const;
  bool hasItems() const { return !items.empty(); }
};
