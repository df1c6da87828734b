#pragma once
// One sample shot of the guided camera, and the set of fifteen in shooting order: a thumbnail of
// the car part, the sample picture laid over the camera's 4:3 window (front, side, rear and boot
// only) or else a hint to put the part in the middle.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace ui {
class Image;
}

class TQPhotosCollectionModel : public base::Object {
  QV_CLASS(TQPhotosCollectionModel, base::Object)

 public:
  using Ptr = std::shared_ptr<TQPhotosCollectionModel>;

  // The fifteen samples, none selected, made anew on every call.
  static std::vector<Ptr> sampleSet();
  static constexpr size_t kSampleCount = 15;

  std::shared_ptr<ui::Image> imgSmall;
  // Absent for the samples shown by a hint only.
  std::shared_ptr<ui::Image> imgExample;
  bool isSelected = false;
  // Empty for the samples that have a picture.
  std::string strExamples;
};
