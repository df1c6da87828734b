/*
 * Keeps the list of recently viewed cars in memory and in a cache file, and offers independent
 * helpers for encryption, images, map applications and photo lists. The history is loaded on first
 * use; the two removal methods change it in memory and then rewrite the whole file through
 * writeHistory. Photo saving moves from a background worker, which encodes the PNG, to the main
 * loop, which calls the photo library and reports a missing PNG. Scaling and JSON output are
 * passed on to KZCore.
 */
#include "app/core/util/TQUtitly.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "app/core/storage/KZCacheManager.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/KZCore.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/model.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/device/application.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/security/base64.h"
#include "platform/security/triple_des.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"

namespace {

// The album's PNG writer runs at the lowest priority, as the global low queue does.
constexpr int kAlbumEncoderNice = 19;

// Characters a URL may hold as they are; everything else is escaped.
constexpr std::string_view kUrlLegalCharacters = "!#$&'()*+,-./:;=?@[]_~";

// Ids are compared as doubles, which represent whole numbers exactly up to 2^53, so equality is
// reliable for integer ids in that range.
double carIdOf(const base::Model& item) { return base::doubleValue(item.valueForKey("carid")); }

// The pattern must hold four %f when `twice` is set and two otherwise, because snprintf cannot
// check them against the arguments. %f writes six decimals, so 39.9 becomes "39.900000". The
// result is cut at 511 characters before it is escaped.
std::string mapURL(const char* pattern, double latitude, double longitude, bool twice) {
  char url[512];
  if (twice) {
    std::snprintf(url, sizeof url, pattern, latitude, longitude, latitude, longitude);
  } else {
    std::snprintf(url, sizeof url, pattern, latitude, longitude);
  }
  return base::percentEncode(url, kUrlLegalCharacters);
}

}  // namespace

TQUtitly& TQUtitly::shareTQUtitly() {
  static core_helpers::PerSandbox<TQUtitly> shared;
  return shared.get();
}

// ---------------------------------------------------------------- History

bool TQUtitly::recodeListAtDocuments(const std::optional<History>& list,
                                     const std::string& fileName) {
  // Only a missing list stops here. An empty one is still archived, which is how clearing the
  // history reaches the file.
  if (!list) return false;
  return KZCacheManager::sharedCacheManagerForApp()->saveCacheWithDirName(
      KZCacheManager::kDataDir, fileName, base::archivedData(*list));
}

std::optional<TQUtitly::History> TQUtitly::localListWithFileName(const std::string& fileName) {
  auto bytes = KZCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      KZCacheManager::kDataDir, fileName);
  if (!bytes) return std::nullopt;
  return base::unarchive<History>(*bytes);
}

// An unset history_ means "not loaded yet". It is set before the file is read, so a missing or
// unreadable file leaves an empty list and is not read again on later calls. Setting the record to
// none makes the next call load the file anew. The returned reference is the live list: changes
// made through it are not written to the file by themselves.
TQUtitly::History& TQUtitly::getRecentCarDerailList() {
  if (!history_) {
    history_.emplace();
    history_->reserve(10);
    if (auto stored = shareTQUtitly().localListWithFileName(kHistoryFileName)) {
      history_->insert(history_->end(), stored->begin(), stored->end());
    }
  }
  return *history_;
}

std::shared_ptr<base::Model> TQUtitly::recentDetailItemWithID(double carId) {
  for (const auto& item : getRecentCarDerailList()) {
    // The list may hold null entries; they are skipped, not compared.
    if (item && carIdOf(*item) == carId) return item;
  }
  return nullptr;
}

bool TQUtitly::removeRecentCarDerailModelLists(const base::Model& item) {
  History& history = getRecentCarDerailList();
  const double carId = carIdOf(item);
  // Finds only the first match, so a second entry with the same id would remain. Without a match
  // the file is not rewritten.
  auto found = std::find_if(history.begin(), history.end(), [carId](const auto& entry) {
    return entry && carIdOf(*entry) == carId;
  });
  if (found == history.end()) return false;
  history.erase(found);
  writeHistory();
  return true;
}

void TQUtitly::removeAllRecentCarDerailModelLists() {
  // Going through the getter also makes sure history_ is set, which writeHistory relies on when it
  // dereferences it.
  getRecentCarDerailList().clear();
  writeHistory();
}

// Requires a loaded history_. The snapshot copies the list of pointers, not the records they point
// to.
void TQUtitly::writeHistory() {
  // Written off the main thread, but waited for: writes never overlap and the caller sees them.
  History snapshot = *history_;
  // Capturing the local snapshot by reference is sound only because sync returns after the block
  // has run; with async it would dangle.
  base::DispatchQueue::global(base::DispatchQueue::Priority::High).sync([&snapshot] {
    shareTQUtitly().recodeListAtDocuments(snapshot, kHistoryFileName);
  });
}

// ---------------------------------------------------------------- Other services

std::optional<std::string> TQUtitly::jsonToData(const base::Json& object) const {
  return KZCore::jsonStringFromObject(object);
}

std::string TQUtitly::encryptString(const std::string& text, const std::string& key,
                                    const std::string& /*vector*/) const {
  // Must come before the key is cut to its first 24 bytes, which a shorter key does not have.
  // Extra bytes of a longer key are ignored. A cipher failure also ends in the empty text.
  if (key.size() < security::kTripleDesKeySize) return {};
  auto encrypted =
      security::tripleDesEncrypt(text, security::ByteView(key).first(security::kTripleDesKeySize),
                                 {}, security::CipherMode::ecb);
  return encrypted ? security::base64UrlEncode(*encrypted) : std::string();
}

std::shared_ptr<ui::Image> TQUtitly::scaleImage(const std::shared_ptr<ui::Image>& image,
                                                const ui::Size& size, bool isBaseOnShortEdge) {
  return KZCore::scaleImage(image, size, isBaseOnShortEdge);
}

ui::Size TQUtitly::finalSizeByImageSize(const ui::Size& imageSize, const ui::Size& targetSize,
                                        bool isBaseOnShortEdge) {
  return KZCore::finalSizeByImageSize(imageSize, targetSize, isBaseOnShortEdge);
}

std::shared_ptr<ui::Image> TQUtitly::cropImageToCenter4b3(
    const std::shared_ptr<ui::Image>& image) const {
  if (!image) return nullptr;
  // Measured on the picture's own upright pixels: a photo of scale 1 on a screen of scale 2 is
  // cut in its middle too.
  auto upright = ui::orientationFixed(*image);
  if (!upright) return nullptr;
  // Size times scale gives pixels: 400 points at scale 2 are 800 pixels.
  const double width = upright->size().width * upright->scale();
  const double height = upright->size().height * upright->scale();
  // Keeps the ratio below from dividing by zero.
  if (width <= 0 || height <= 0) return nullptr;
  ui::Rect crop;
  // A wider picture keeps its full height: 1600x900 gives a 1200x900 cut starting at x = 200.
  // Otherwise the full width is kept: 1200x1600 gives 1200x900 starting at y = 350. An exact 4:3
  // picture takes the second branch and is kept whole.
  if (width / height > 4.0 / 3.0) {
    crop = {(width - height * 4 / 3) / 2, 0, height * 4 / 3, height};
  } else {
    crop = {0, (height - width * 3 / 4) / 2, width, width * 3 / 4};
  }
  return ui::croppedToPixels(*upright, crop);
}

void TQUtitly::saveImageForPhoto(const std::shared_ptr<ui::Image>& image,
                                 SaveCompletion completion) {
  // Writing a photo's PNG costs tens of milliseconds, a frame or more: one worker of low
  // priority writes them in turn, so the album keeps the order of the calls, and the library
  // is asked on the main loop.
  static const auto* encoder = new std::shared_ptr<base::DispatchQueue>(
      base::DispatchQueue::createSerial("album.png"));
  (*encoder)->async([image, completion] {
    // On Linux the nice value belongs to a thread, so passing gettid() lowers only the thread
    // running this job, not the whole process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kAlbumEncoderNice);
    // A missing image and a failed encoding both end as no bytes and share the error path below.
    auto bytes = image ? image->pngData() : std::nullopt;
    base::dispatchMain([bytes = std::move(bytes), completion] {
      // Shared by both failure paths. It holds its own copy of `completion`, because the library's
      // callback may run after this block has returned. The caller hears of the failure before the
      // toast is shown.
      auto failed = [completion](const base::Error& error) {
        if (completion) completion(false, error);
        CoreSlots::show(kAlbumSaveFailedMessage, "", 2);
      };
      if (!bytes) {
        failed(base::Error(device::kAssetsLibraryErrorDomain,
                           device::kAssetsLibraryWriteFailedError,
                           "The image has no pixels to save."));
        return;
      }
      device::Services::photoLibrary()->saveImage(
          device::ImageData(bytes->begin(), bytes->end()), kAlbumName,
          [completion, failed](const std::optional<base::Error>& error) {
            if (error) {
              failed(*error);
              return;
            }
            if (completion) completion(true, std::nullopt);
          });
    });
  });
}

std::vector<std::string> TQUtitly::getNavgationItemWithDic(const base::Json& place) const {
  const double latitude = base::doubleValue(base::member(place, "latitude"));
  // The key is spelled "longtitude" in the data; correcting it here alone would lose the
  // coordinate.
  const double longitude = base::doubleValue(base::member(place, "longtitude"));
  auto application = device::Services::application();
  std::vector<std::string> titles;
  // The addresses are only probed with canOpenURL, not opened; the caller receives titles.
  std::string baidu = mapURL(
      "baidumap://map/direction?origin=%f,%f&destination=%f,%f&mode=driving&coord_type=bd09ll"
      "&src=tesmarin",
      latitude, longitude, true);
  if (application->canOpenURL(baidu)) titles.push_back("百度地图");
  std::string amap = mapURL(
      "iosamap://navi?sourceApplication=Veltrano&backScheme=tesmarin&lat=%f&lon=%f&dev=0&style=0",
      latitude, longitude, false);
  if (application->canOpenURL(amap)) titles.push_back("高德地图");
  titles.push_back("苹果地图");
  return titles;
}

std::optional<std::vector<std::string>> TQUtitly::imageUrls(const std::string& text,
                                                            const std::string& separator) const {
  if (text.empty()) return std::nullopt;
  // The test for an empty separator is essential: find would match it at `start` without
  // advancing, and the loop below would never end.
  if (separator.empty() || text.find(separator) == std::string::npos) {
    return std::vector<std::string>{text};
  }
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    // For the last part `end` is npos, and substr limits the huge count to the rest of the text.
    // Empty parts are kept: "a,,b" gives "a", "" and "b".
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + separator.size();
  }
  return parts;
}

void TQUtitly::deleteLocalImages(const std::string& names) const {
  auto parts = imageUrls(names, ",");
  if (!parts) return;
  for (const std::string& name : *parts) {
    // The list can mix local names with other addresses; those, and empty parts, are passed over.
    if (name.starts_with("local")) TQCacheManager::deleteImageWhitName(name);
  }
}
