#pragma once
// The drafts of unpublished cars, one entry per car: a car stored again replaces its own entry
// (same numeric car id), a new one goes first. A local photo file a stored draft names outlives
// every edit and deletion on screen until the draft is stored without it: the application may be
// killed in between, and the stored draft is then all that is left of the work.
//
//   if (auto before = storeCarDraft(car)) deleteDroppedPhotos(*before);

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/TQUtitly.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/value.h"

namespace car_drafts {

inline std::vector<std::string> draftPhotoNames(const TQCarInfoEditModel& draft) {
  std::vector<std::string> names;
  for (const auto* text : {&draft.imgurls, &draft.localImgurls}) {
    auto parts = TQUtitly::shareTQUtitly().imageUrls(text->value_or(""), ",");
    for (auto& part : parts.value_or(std::vector<std::string>{})) {
      if (LocalPhotoFiles::isLocalName(part)) names.push_back(std::move(part));
    }
  }
  return names;
}

inline bool draftsName(const TQCacheManager::Drafts& drafts, const std::string& name) {
  return std::any_of(drafts.begin(), drafts.end(), [&](const auto& draft) {
    if (!draft) return false;
    const auto names = draftPhotoNames(*draft);
    return std::find(names.begin(), names.end(), name) != names.end();
  });
}

}  // namespace car_drafts

// Stores the draft; answers the entry it replaced (none for a car stored the first time, or when
// the list could not be written: the old list and its files then stay as they were).
inline std::shared_ptr<TQCarInfoEditModel> storeCarDraft(
    const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  const double carid = base::doubleValue(car->carid);
  auto same = std::find_if(drafts.begin(), drafts.end(), [carid](const auto& draft) {
    return draft && base::doubleValue(draft->carid) == carid;
  });
  std::shared_ptr<TQCarInfoEditModel> replaced;
  if (same != drafts.end()) {
    replaced = std::exchange(*same, car);
  } else {
    drafts.insert(drafts.begin(), car);
  }
  if (!TQCacheManager::setCurrentCarInfoEditDrafts(drafts)) return nullptr;
  return replaced;
}

// Deletes a local photo file that no stored draft names (in its addresses or its local names);
// one a draft names stays for deleteDroppedPhotos to take once that draft is stored without it.
inline void deletePhotoUnlessDrafted(const std::string& name) {
  if (!LocalPhotoFiles::isLocalName(name) ||
      car_drafts::draftsName(TQCacheManager::currentCarInfoEditDrafts(), name))
    return;
  TQCacheManager::deleteImageWhitName(name);
}

// Deletes the local photo files `before` named that no stored draft names any longer.
inline void deleteDroppedPhotos(const TQCarInfoEditModel& before) {
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  for (const auto& name : car_drafts::draftPhotoNames(before)) {
    if (!car_drafts::draftsName(drafts, name)) TQCacheManager::deleteImageWhitName(name);
  }
}
