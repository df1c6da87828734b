#pragma once
// A node of the filter option tree: filter groups, filters, sections and options, the sort orders,
// and the filter copies the market lists keep in the cache. What the market does with whole trees
// (selection, titles, parameters) is in app/market/TQFilterItemModelUtil.h.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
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

  // Only a dictionary is read: anything else gives an empty node. "selected" is truncated toward
  // zero; children are the dictionaries of "items", other elements are dropped.
  static std::shared_ptr<TQFilterItemModel> modelObjectWithDictionary(const base::Json& value);
  // The dictionary form (dictionary()) printed.
  std::string description() const;

  // How the node is chosen, 0 to 7, from the leading digits of `type` whenever `type` changes: a
  // type without digits or outside that range leaves the number it had (0 on a new node).
  long long itemType() const;
  void setItemType(long long number);
  void setType(std::optional<std::string> text);
  bool hasItems() const { return !items.empty(); }

  // A node of its own whose children are this node's: choosing among the copy's options chooses
  // among the source's. (base::copyModel copies the whole tree.)
  std::shared_ptr<TQFilterItemModel> copyWithZone() const;

 private:
  // The type the number was last derived from, so that a write of `type` is noticed on reading.
  mutable std::optional<std::string> typeSeen_;
  mutable long long itemType_ = 0;
};
