#pragma once
// One photo as the camera, the album screen and the check screen hand it on, in the order of
// picking or shooting. The phone kept it as a mutable dictionary; each field here is one of its
// keys and is absent when the dictionary had no such key:
//   "previewImage"                          the camera's 80 × 60 preview
//   "file"                                  what the camera's delegate made of the shot
//   "UIImagePickerControllerMediaType"      an album photo's kind
//   "UIImagePickerControllerOriginalImage"  the shot, or the album photo at screen size
//   "UIImagePickerControllerReferenceURL"   the album photo's address ("" when it has none)

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace ui {
class Image;
}

struct PhotoEntry {
  std::shared_ptr<ui::Image> previewImage;
  std::optional<std::string> file;
  std::optional<std::string> mediaType;
  std::shared_ptr<ui::Image> originalImage;
  std::optional<std::string> referenceURL;
};

// Entries are shared: the screens that pass a list on keep the same entries.
using PhotoEntries = std::vector<std::shared_ptr<PhotoEntry>>;

// Carries a photo list to a screen opened by name (screen_arguments::setObject).
class TQPhotoEntryList : public base::Object {
  QV_CLASS(TQPhotoEntryList, base::Object)

 public:
  PhotoEntries entries;
};
