// A market filter from outside data (a route's parameters, a stored search, a subscription's
// page): the filter read from the dictionary with its display texts, its request parameters, its
// counts and comparisons, and those parameters chosen back into the filter definition's tree by
// the helper, as the filter screens and bars show them.

#include <string>

#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQFilterModelHelper.h"
#include "app/market/TQFilterModelUtil.h"
#include "app/records/TQFilterModel.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The value lists and the filter definition as the shell's provider gives them on a first start;
// the same for every input.
void useShippedConfiguration() {
  static const bool filled = [] {
    ConfigValues::slots() = ConfigValues::shippedSlots();
    return true;
  }();
  (void)filled;
}

}  // namespace

QV_FUZZ_TARGET(filter_model) {
  useShippedConfiguration();
  auto json = base::parseJson(qvfuzz::text(input));
  if (!json) return;
  auto filter = TQFilterModelUtil::initWithJson(*json);
  const base::Json params = filter->filterParams();
  (void)filter->isNull();
  (void)filter->conditionCount();
  (void)filter->description();
  (void)filter->isEqualToFilter(*base::copyModel(*filter));
  (void)filter->isEqualToFilter(*TQFilterModel::filterWithRequestKeys(params, true));
  for (const auto& specid : filter->specidsArray()) filter->dealWithMultipleSpecid(specid);

  // The helper takes the parameters as stored (the input itself) and as the filter writes them.
  for (const base::Json* stored : {static_cast<const base::Json*>(&*json), &params}) {
    auto helper = TQFilterModelHelper::initWithFilterParams(*stored, nullptr, nullptr);
    const auto groups = helper->mappedFilterModelArray();
    (void)TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups);
  }
}
