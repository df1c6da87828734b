/*
 * Builds the list of sample shots for the photo positions from a constant table. The order of the
 * rows is the order of the models, so moving a row moves its position.
 */
#include "app/photos/TQPhotosCollectionModel.h"

#include "platform/ui/image.h"

namespace {

// A row has either an example picture or a hint text, not both.
struct Sample {
  const char* thumbnail;
  const char* example;  // none for a hint-only sample
  const char* hint;
};

// Positions 1 and 3 (front and rear) share one outline.
constexpr Sample kSamples[] = {
    {"左前45.png", "sample_1.png", ""},
    {"正前.png", "sample_2_4.png", ""},
    {"正侧.png", "sample_3.png", ""},
    {"正后.png", "sample_2_4.png", ""},
    {"车灯.png", nullptr, "大灯位于相机中间"},
    {"后灯.png", nullptr, "后灯位于相机中间"},
    {"轮胎.png", nullptr, "轮胎位于相机中间"},
    {"车门.png", nullptr, "车门位于相机中间"},
    {"前排.png", nullptr, "前排空间位于相机中间"},
    {"中控.png", nullptr, "中控台位于相机中间"},
    {"后排.png", nullptr, "后排空间位于相机中间"},
    {"仪表盘.png", nullptr, "仪表盘位于相机中间"},
    {"发动机.png", nullptr, "发动机整体位于相机中间"},
    {"变速杆.png", nullptr, "变速杆位于相机中间"},
    {"后备箱.png", "sample_5.png", ""},
};
// A row added or removed without changing kSampleCount stops the build.
static_assert(std::size(kSamples) == TQPhotosCollectionModel::kSampleCount);

}  // namespace

QV_REGISTER_CLASS(TQPhotosCollectionModel)

std::vector<TQPhotosCollectionModel::Ptr> TQPhotosCollectionModel::sampleSet() {
  std::vector<Ptr> models;
  for (const Sample& sample : kSamples) {
    auto model = std::make_shared<TQPhotosCollectionModel>();
    model->imgSmall = ui::Image::named(sample.thumbnail);
    // A hint-only row leaves imgExample at its default, and the null name never reaches the image
    // lookup.
    if (sample.example) model->imgExample = ui::Image::named(sample.example);
    model->strExamples = sample.hint;
    models.push_back(std::move(model));
  }
  // Each call makes new model objects, so setting a field in one set leaves other sets as they
  // were.
  return models;
}
