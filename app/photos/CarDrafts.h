#pragma once
// The drafts of unpublished cars, one entry per car: a car stored again replaces its own entry
// (same numeric car id), a new one goes first.

#include <algorithm>
#include <memory>

#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/value.h"

inline void storeCarDraft(const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  const double carid = base::doubleValue(car->carid);
  auto same = std::find_if(drafts.begin(), drafts.end(), [carid](const auto& draft) {
    return draft && base::doubleValue(draft->carid) == carid;
  });
  if (same != drafts.end()) {
    *same = car;
  } else {
    drafts.insert(drafts.begin(), car);
  }
  TQCacheManager::setCurrentCarInfoEditDrafts(drafts);
}
