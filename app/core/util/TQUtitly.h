#pragma once
// The application's shared utility object: the recently viewed car details (kept in a cache file
// that earlier versions wrote), JSON text, the keyed text cipher of the web user agent and the
// site-account binding, image scaling and the centred 4:3 crop, saving to the application's photo
// album, the map applications that can navigate, and photo-address lists.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/geometry.h"

namespace base {
class Model;
}
namespace ui {
class Image;
}

class TQUtitly {
 public:
  // Recently viewed car details: archivable records that answer "carid" with a number.
  using History = std::vector<std::shared_ptr<base::Model>>;
  // The cache file of the history in "Data".
  static constexpr const char* kHistoryFileName = "PathHistoryRecord";
  // The photo album the application saves into, and the toast of a failed save.
  static constexpr const char* kAlbumName = "Marlento";
  static constexpr const char* kAlbumSaveFailedMessage = "图片保存到Marlento相册失败";

  static TQUtitly& shareTQUtitly();
  TQUtitly() = default;

  // --- History ---
  // Archives the list into the "Data" cache file `fileName`; false, writing nothing, for none.
  bool recodeListAtDocuments(const std::optional<History>& list, const std::string& fileName);
  // The list archived in that file; none when it is missing or unreadable.
  std::optional<History> localListWithFileName(const std::string& fileName);
  // The history, read from its file on the first call.
  History& getRecentCarDerailList();
  // The first item whose car id equals `carId` as a number (123 matches 123.0).
  std::shared_ptr<base::Model> recentDetailItemWithID(double carId);
  // Removes the item with the same car id and rewrites the file; false when there was none.
  bool removeRecentCarDerailModelLists(const base::Model& item);
  void removeAllRecentCarDerailModelLists();
  const std::optional<History>& arrHistoryRecord() const { return history_; }
  void setArrHistoryRecord(std::optional<History> history) { history_ = std::move(history); }

  // --- Other services ---
  // Pretty-printed JSON of a dictionary or array; none otherwise.
  std::optional<std::string> jsonToData(const base::Json& object) const;
  // Triple DES (ECB, PKCS#7) of the UTF-8 text under the key's first 24 bytes, as URL-safe Base64
  // without padding; the vector has no part in ECB. The empty text when the key is short.
  std::string encryptString(const std::string& text, const std::string& key,
                            const std::string& vector) const;
  // As KZCore's.
  static std::shared_ptr<ui::Image> scaleImage(const std::shared_ptr<ui::Image>& image,
                                               const ui::Size& size, bool isBaseOnShortEdge);
  static ui::Size finalSizeByImageSize(const ui::Size& imageSize, const ui::Size& targetSize,
                                       bool isBaseOnShortEdge);
  // The centred 4:3 part of the upright image's pixels, at scale 1.
  std::shared_ptr<ui::Image> cropImageToCenter4b3(const std::shared_ptr<ui::Image>& image) const;
  // Saves into the album; a failure shows the toast and reaches `completion` (false, the error).
  using SaveCompletion = std::function<void(bool success, const std::optional<base::Error>& error)>;
  void saveImageForPhoto(const std::shared_ptr<ui::Image>& image, SaveCompletion completion = {});
  // Titles of the map applications that can navigate to the "latitude" and "longtitude" of
  // `place`: "百度地图" and "高德地图" when installed, "苹果地图" always, last.
  std::vector<std::string> getNavgationItemWithDic(const base::Json& place) const;
  // None for an empty text; the parts between separators; the text alone without a separator.
  std::optional<std::vector<std::string>> imageUrls(const std::string& text,
                                                    const std::string& separator) const;
  // Deletes the local image files named in the comma-separated list (names beginning "local").
  void deleteLocalImages(const std::string& names) const;

 private:
  void writeHistory();

  std::optional<History> history_;
};
