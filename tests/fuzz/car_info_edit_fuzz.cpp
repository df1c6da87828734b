// One car of an own-car list answer through the sale-car model as the lists and forms use it: the
// reader, the display texts, the JSON text, the copy, and both forms of the drafts store. What the
// forms rely on must hold for any answer: the text reads back as JSON, and a copy and a stored
// draft are equal to the car.

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/KZAppUDID.h"
#include "app/records/TQCarInfoEditModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

// The value lists as the shell's provider gives them on a first start; the same for every input.
void useShippedValueLists() {
  static const bool filled = [] {
    ConfigValues::slots().filterValues = [] { return ConfigValues::shippedFilterValues(); };
    return true;
  }();
  (void)filled;
}

// The drafts the store reads back after `bytes` were stored as the device's list.
TQCacheManager::Drafts storedAndRead(const base::Bytes& bytes) {
  TQCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      "Data", "kCacheCarInfoEditDrafts-" + KZAppUDID::udid(), bytes);
  return TQCacheManager::currentCarInfoEditDrafts();
}

}  // namespace

QV_FUZZ_TARGET(car_info_edit) {
  useShippedValueLists();
  // The web form's one-time conversion is not under test.
  base::UserDefaults::standardUserDefaults().setString(std::string("1"),
                                                       "carInfoEditDraftsShouldExchange");
  auto json = base::parseJson(input);
  auto car = TQCarInfoEditModel::initWithJson(json ? *json : base::absent());
  CarInfoEditTexts::setTextValue(*car);
  qvfuzz::require(base::parseJson(car->json()).has_value());
  (void)car->isNull();
  (void)car->isImagesUploadDone();
  (void)car->getCarDisplayName();
  (void)car->description();

  auto copy = car->copyWithZone();
  qvfuzz::require(copy->isEqualModel(*car));

  qvfuzz::require(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{copy}));
  auto keyValue = TQCacheManager::currentCarInfoEditDrafts();
  qvfuzz::require(keyValue.size() == 1 && keyValue[0]->isEqualModel(*copy));

  auto coded = storedAndRead(base::archivedData(TQCacheManager::Drafts{copy}));
  qvfuzz::require(coded.size() == 1 && coded[0]->isEqualModel(*copy));
  TQCacheManager::setCurrentCarInfoEditDrafts(std::nullopt);
}
