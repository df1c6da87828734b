// The gallery of the per-kind strips: car photos empty and with tiles in every state, the kinds
// the forms and the shop show, and both upload banners, written to
// <build>/gallery/photos/TQUploadPhotosView-<state>.png for people to look at.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/tests/StripTest.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_ring_view.h"
#include "tests/support/ui/gallery.h"

namespace phototest {
namespace {

class StripGallery : public StripTest {
 protected:
  // A drawn car of the sandbox, stored as a local photo file.
  std::string car(const char* picture) {
    auto photo = ui::Image::fromFile(std::string(QV_SOURCE_DIR) + "/resources/sandbox/photos/" +
                                     picture + ".png");
    EXPECT_NE(photo, nullptr);
    return LocalPhotoFiles::save(photo, true).value_or("");
  }
  void write(const std::string& state) {
    qvtest::advance(1);
    EXPECT_FALSE(gallery.add("TQUploadPhotosView", state, *strip).empty());
    strip->removeFromSuperview();
  }

  qvtest::Gallery gallery{"photos"};
};

TEST_F(StripGallery, StripsOfEveryKindTheFormsShow) {
  carStrip(std::nullopt);
  write("kind0-empty");

  // Uploaded (its file kept under its address), being sent, failed, waiting.
  const std::string done = "http://img.qv.test/gallery-done.jpg";
  ASSERT_TRUE(TQCacheManager::replaceImageName(car("hatch-2-front"), done));
  auto& cars = carStrip(done + "," + car("hatch-2-side") + "," + car("hatch-2-rear") + "," +
                        car("hatch-5-front"));
  cars.arrCarPhotos()[1]->vProgress()->setHidden(false);
  cars.arrCarPhotos()[1]->vProgress()->setProgress(0.4);
  cars.arrCarPhotos()[2]->uploadFailed();
  cars.svCarPhoto()->setContentOffset({0, 0});
  write("kind0-tile-states");

  struct Kind {
    unsigned kind;
    std::optional<std::string> tips;
    int photos;
    const char* state;
  };
  const Kind kinds[] = {
      {1, "请上传最新年检的营业执照", 0, "kind1-tip"},
      {2, std::nullopt, 1, "kind2"},
      {4, std::nullopt, 2, "kind4"},
      {5, std::nullopt, 0, "kind5"},
      {6, std::nullopt, 2, "kind6"},
      {11, std::nullopt, 0, "kind11"},
      {15, std::nullopt, 0, "kind15"},
  };
  for (const Kind& k : kinds) {
    std::string names;
    for (int i = 0; i < k.photos; ++i) names += (i > 0 ? "," : "") + car("hatch-6-front");
    kindStrip(k.kind, names, k.tips);
    write(k.state);
  }
}

TEST_F(StripGallery, UploadBanners) {
  struct Banner {
    std::string answer;
    const char* state;
  };
  const Banner banners[] = {{acceptedAnswer("http://img.qv.test/up.jpg"), "banner-success"},
                            {R"({"returncode":1,"message":"图片上传失败"})", "banner-warning"}};
  for (const Banner& banner : banners) {
    answer = banner.answer;
    auto& cars = carStrip(car("hatch-5-side"));
    cars.tryUploadIfNeeded();
    ASSERT_TRUE(sequenceEnded());
    driver().wait(ui::BannerView::kSlideDuration);
    EXPECT_FALSE(gallery.addScreen("TQUploadPhotosView", banner.state).empty());
    driver().wait(TQUploadPhotosView::kBannerDuration + ui::BannerView::kSlideDuration);
    strip->removeFromSuperview();
  }
}

}  // namespace
}  // namespace phototest
