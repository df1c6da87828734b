// The gallery of the upload tiles in every state, the sample grid and the examples screen,
// written to <build>/gallery/photos/<Class>-<state>.png for people to look at. The test checks
// only that every picture was written.

#include <gtest/gtest.h>

#include <optional>

#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQCarSourceUploadView.h"
#include "app/photos/TQPictureExamples.h"
#include "app/photos/TQUploadPhotoView.h"
#include "app/photos/tests/PhotosTest.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace phototest {
namespace {

// A drawn car photo of the sandbox, stored as a local photo file.
std::string carPhoto() {
  // The path starts from the source tree, so the test finds the picture whatever directory it is
  // run from.
  auto photo = ui::Image::fromFile(std::string(QV_SOURCE_DIR) +
                                   "/resources/sandbox/photos/hatch-2-front.png");
  EXPECT_NE(photo, nullptr);
  return LocalPhotoFiles::save(photo, true).value_or("");
}

// Draws one tile at a time: each is put on the page, brought to its state, given time on the test
// clock, added to the gallery under its class and state name, and taken off again.
TEST(PhotosGalleryTest, UploadTilesInEveryState) {
  qvtest::Gallery gallery{"photos"};
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto page = harness.show(ui::View::create({0, 0, 375, 667})).self();
  const std::string photo = carPhoto();

  // Each state on a tile showing a local photo, or the model the state names.
  struct GridState {
    const char* name;
    // No row sets both; with neither, the tile gets no model at all.
    std::optional<std::string> local, http;
    unsigned state;
  };
  const GridState grid[] = {
      {"empty", std::nullopt, std::nullopt, 0},
      {"photo-cover", photo, std::nullopt, 0},
      {"uploading", photo, std::nullopt, 1},
      {"failed-upload", photo, std::nullopt, 2},
      {"failed-download", std::nullopt, "http://img.qv.test/a.jpg", 2},
      {"done", photo, std::nullopt, 3},
  };
  for (const GridState& state : grid) {
    // The frame is what gets drawn, so the 90 × 68 tile keeps a margin of 10 on every side: 10 +
    // 90 + 10 = 110 wide and 10 + 68 + 10 = 88 high.
    auto frame = ui::View::create({0, 0, 110, 88});
    auto tile = TQUploadPhotoView::create({10, 10, 90, 68});
    frame->addSubview(tile);
    page->addSubview(frame);
    if (state.local || state.http) {
      auto model = TQImageModel::create();
      model->setLocalImagePath(state.local);
      model->setHttpImagePath(state.http);
      tile->setMImage(model);
      // State 0 makes no call, so those tiles show what the model alone gives them.
      if (state.state != 0) tile->setPhotoState(state.state);
      if (state.state == 1) tile->marks().vProgress->setProgress(0.4);
      // The name is a plain char pointer; without the std::string, == would compare addresses
      // instead of letters.
      tile->setFirstImage(std::string(state.name) == "photo-cover");
    }
    qvtest::advance(1);
    EXPECT_FALSE(gallery.add("TQUploadPhotoView", state.name, *frame).empty());
    frame->removeFromSuperview();
  }

  struct SingleState {
    const char* name;
    // A function rather than a value, because the states differ in the calls they need: the
    // placeholder makes none, uploading makes three.
    std::function<void(TQCarSourceUploadView&)> set;
  };
  // The lambdas below hold this by reference, so it has to live until the loop has run them.
  const auto picked = ui::Image::fromData(fileBytes(photo));
  const SingleState single[] = {
      {"placeholder", [](TQCarSourceUploadView&) {}},
      {"photo", [&](TQCarSourceUploadView& tile) { tile.reloadUpLoadImage(picked); }},
      {"uploading",
       [&](TQCarSourceUploadView& tile) {
         tile.reloadUpLoadImage(picked);
         tile.setUploadState(1);
         tile.marks().vProgress->setProgress(0.6);
       }},
      {"failed",
       [&](TQCarSourceUploadView& tile) {
         tile.reloadUpLoadImage(picked);
         tile.setUploadState(2);
       }},
      {"done",
       [&](TQCarSourceUploadView& tile) {
         tile.reloadUpLoadImage(picked);
         tile.setUploadState(3);
       }},
  };
  for (const SingleState& state : single) {
    auto tile = TQCarSourceUploadView::create({0, 0, 80, 60});
    tile->setBackgroundImage("upload_dottedline");
    tile->setPlaceholderImage("carsource_camerasmall");
    page->addSubview(tile);
    state.set(*tile);
    qvtest::advance(1);
    EXPECT_FALSE(gallery.add("TQCarSourceUploadView", state.name, *tile).empty());
    tile->removeFromSuperview();
  }
  page.reset();
}

TEST(PhotosGalleryTest, SampleStripAndExamples) {
  qvtest::Gallery gallery{"photos"};
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto& examples = harness.show(TQPictureExamples::create(ui::Screen::main().bounds()));
  gallery.add("TQPictureExamples", "grid", examples);

  auto strip = TQPhotosCollectionView::create({0, 0, 375, 100}, 2);
  strip->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  auto samples = TQPhotosCollectionModel::sampleSet();
  // Index 5 is the sixth sample, hence the 6 in the picture's name.
  samples[5]->isSelected = true;
  strip->setArrItem(samples);
  // Scrolls the fifth sample to the front. With a step of 70 × 4 / 3 + 12 = 105.33 the offset is
  // 421.33, and the selected sample stands at 12 + 526.67 − 421.33 = 117.33, wholly inside the 375
  // wide strip.
  strip->setContentOffsetWithIndex(4);
  qvtest::advance(1);
  EXPECT_FALSE(gallery.add("TQPhotosCollectionView", "strip-sample-6", *strip).empty());
}

}  // namespace
}  // namespace phototest
