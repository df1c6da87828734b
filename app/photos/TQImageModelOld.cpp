/*
 * Fills a record with three image pointers, moved in without copying pixels, so one picture passed
 * three times is shared by all three fields.
 */
#include "app/photos/TQImageModelOld.h"

QV_REGISTER_CLASS(TQImageModelOld)

std::shared_ptr<TQImageModelOld> TQImageModelOld::initWithImage(ImagePtr image,
                                                                ImagePtr previewImage,
                                                                ImagePtr thumbnail) {
  auto record = std::make_shared<TQImageModelOld>();
  record->originImage_ = std::move(image);
  record->previewImage_ = std::move(previewImage);
  record->thumbnail_ = std::move(thumbnail);
  return record;
}
