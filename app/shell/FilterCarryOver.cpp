// Carrying the saved market filter over to a new filter definition: the saved tree becomes request
// parameters, and the parameters choose the options of a fresh tree of the shipped definition
// (TQFilterModelHelper), with the stored car and the current area in the pickers' rows.
// Conditions the new definition cannot express fall away; nothing here ever clears a choice.

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQFilterModelHelper.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/shell/TQConfigProvider.h"

namespace {

std::shared_ptr<TQFilterModelHelper> helperFor(const base::Json& params) {
  return TQFilterModelHelper::initWithFilterParams(
      params,
      std::dynamic_pointer_cast<TQSelectedCarModel>(TQCacheManager::currentSelectdCarModel()),
      TQAreaModel::currentArea());
}

}  // namespace

void TQConfigProvider::updateCachedFilterData() {
  const auto params = TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(
      TQCacheManager::currentMultiFilter().value_or(FilterItems{}));
  TQCacheManager::setCurrentMultiFilter(filterArrayModelForUpdate(params));
}

TQConfigProvider::FilterItems TQConfigProvider::filterArrayModelForUpdate(
    const base::Json& params) {
  // The shipped definition itself: the cached copy may still be the old version's.
  return helperFor(params)->mappedFilterModelArray(
      TQFilterBaseModel::modelObjectWithDictionary(getFilterFromJsonFile())->filter);
}

void TQConfigProvider::enumerateSubItemsOfRootItem(TQFilterItemModel& root,
                                                   TQFilterItemModel& parent,
                                                   const base::Json& params) {
  helperFor(params)->enumerateSubItemsOfRootItem(root, parent);
}

void TQConfigProvider::customsDataForPriceModel(TQFilterItemModel& item, const base::Json& params) {
  helperFor(params)->customsDataForPriceModel(item);
}

void TQConfigProvider::customsDataForMileageModel(TQFilterItemModel& item,
                                                  const base::Json& params) {
  helperFor(params)->customsDataForMileageModel(item);
}

void TQConfigProvider::customsDataForRegisterAgeModel(TQFilterItemModel& item,
                                                      const base::Json& params) {
  helperFor(params)->customsDataForRegisterAgeModel(item);
}
