// The market filter definition (shipped, or the cached copy of a server's): the definition model
// and what the market does with its tree: parameters, their statistics texts, the rows' titles,
// the filter bars' cut-down tree, custom range wording and stored parameters chosen back in.

#include <string>
#include <vector>

#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQFilterModelHelper.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(filter_definition) {
  auto json = base::parseJson(input);
  if (!json) return;
  auto definition = TQFilterBaseModel::modelObjectWithDictionary(*json);
  (void)definition->description();
  (void)definition->copyWithZone();
  const auto& groups = definition->filter;
  const base::Json params = TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups);
  (void)TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter_Log(groups);
  for (const auto& group : groups) {
    for (const auto& filter : group->items) {
      std::vector<std::string> titles;
      TQFilterItemModelUtil::selectedItemTitleArray(titles, *filter);
      for (const auto& leaf : TQFilterItemModelUtil::selectedSubItemsOfParentFilterItem(*filter)) {
        if (leaf->key && leaf->value)
          (void)definition->config->customRangeText(*leaf->key, *leaf->value);
      }
    }
  }
  auto helper = TQFilterModelHelper::initWithFilterParams(params, nullptr, nullptr);
  auto fresh = TQFilterBaseModel::modelObjectWithDictionary(*json)->filter;
  (void)TQFilterItemModelUtil::priceMileageWithSelectedFilterItemsOfFilterArray(
      helper->mappedFilterModelArray(fresh));
}
