#pragma once
// The drafts of unpublished cars, one entry per car: a car stored again replaces its own entry
// (same numeric car id), a new one goes first. A local photo file a stored draft names outlives
// every edit and deletion on screen until the draft is stored without it: the application may be
// killed in between, and the stored draft is then all that is left of the work.
//
//   auto result = storeCarDraft(car);
//   if (result.replaced) deleteDroppedPhotos(*result.replaced);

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

// What storing a draft came to.
struct StoredCarDraft {
  // False when the list could not be written (a full disk): the old list and its files stay as
  // they were, and the draft exists nowhere but on screen.
  bool stored = false;
  // The entry the draft replaced; none for a car stored the first time.
  std::shared_ptr<TQCarInfoEditModel> replaced;
};

// Stores the draft in place of the car's earlier entry, or first for a new car.
[[nodiscard]] inline StoredCarDraft storeCarDraft(const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  const double carid = base::doubleValue(car->carid);
  auto same = std::find_if(drafts.begin(), drafts.end(), [carid](const auto& draft) {
    return draft && base::doubleValue(draft->carid) == carid;
  });
  StoredCarDraft result;
  if (same != drafts.end()) {
    result.replaced = std::exchange(*same, car);
  } else {
    drafts.insert(drafts.begin(), car);
  }
  result.stored = TQCacheManager::setCurrentCarInfoEditDrafts(drafts);
  if (!result.stored) result.replaced = nullptr;
  return result;
}

// What a screen says when a draft could not be stored; the screen stays, so nothing typed is lost.
inline constexpr const char* kDraftNotStoredMessage = "存储空间不足，草稿未保存";

// Deletes the local photo files of `names` that no stored draft names; one a draft names stays
// for deleteDroppedPhotos to take once that draft is stored without it.
inline void deletePhotosUnlessDrafted(const std::vector<std::string>& names) {
  if (names.empty()) return;
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  for (const auto& name : names) {
    if (LocalPhotoFiles::isLocalName(name) && !car_drafts::draftsName(drafts, name))
      TQCacheManager::deleteImageWhitName(name);
  }
}

inline void deletePhotoUnlessDrafted(const std::string& name) { deletePhotosUnlessDrafted({name}); }

// Deletes the local photo files `before` named that no stored draft names any longer.
inline void deleteDroppedPhotos(const TQCarInfoEditModel& before) {
  deletePhotosUnlessDrafted(car_drafts::draftPhotoNames(before));
}
