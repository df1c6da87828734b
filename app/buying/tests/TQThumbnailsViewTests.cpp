// The car detail's photo carousel and its bottom-bar button, as a person sees and slides them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/buying/TQBottomBtn.h"
#include "app/buying/TQThumbnailsView.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "platform/device/image_loading.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/image_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Keeps the tag of each tapped photo button, which the test compares with the index of the page.
class PhotoTapRecorder : public TQThumbnailsViewDelegate {
 public:
  void TQThumbnailsViewOnClickPhotoBtn(TQThumbnailsView&, ui::Button& photo) override {
    tapped.push_back(photo.tag());
  }
  std::vector<int> tapped;
};

// Names count from 1 while pages count from 0, so page 0 shows 1.jpg.
std::vector<std::string> photoUrls(int count) {
  std::vector<std::string> urls;
  for (int i = 1; i <= count; ++i) urls.push_back("http://photos.test/" + std::to_string(i) + ".jpg");
  return urls;
}

// Puts the carousel on a small phone's screen. The urls are set before reloadPhoto(), which builds
// the pages from them; a count of 0 leads to the placeholder page.
std::shared_ptr<TQThumbnailsView> carousel(qvtest::ScreenHarness& harness, int photos) {
  auto host = ui::View::create({0, 0, 320, 568});
  auto view = TQThumbnailsView::create({0, 0, 320, 202});
  host->addSubview(view);
  harness.show(host);
  view->setThumbimgurls(photoUrls(photos));
  view->reloadPhoto();
  harness.settle();
  return view;
}

// An event without a counter becomes -1, so it shows up as a difference and is not silently left
// out.
std::vector<long> slideCounters() {
  std::vector<long> counters;
  for (const auto& event : device::StandIns::analytics().events())
    if (event.id == TQThumbnailsView::kSlideEvent) counters.push_back(event.counter.value_or(-1));
  return counters;
}

// A half goes to the even index: 0.5 becomes 0, shown as 01, while 1.5 becomes 2, shown as 03. The
// rounded index then wraps over the count: of 5 photos, -1 is index 4, shown as 05, and 5 is index
// 0, shown as 01.
TEST(TQThumbnailsView, ShowsThePositionRoundedAndWrappedOverTheSparePages) {
  struct Case {
    double raw;
    std::size_t count;
    const char* shown;
  };
  const Case cases[] = {
      {0, 5, "01/05"},  {0.5, 5, "01/05"}, {0.51, 5, "02/05"}, {1.5, 5, "03/05"},
      {11, 15, "12/15"}, {11, 12, "12/12"}, {0, 1, "01/01"},   {-1, 5, "05/05"},
      {5, 5, "01/05"},  {-0.4, 5, "01/05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQThumbnailsView::positionText(c.raw, c.count), c.shown) << c.raw << " of " << c.count;
}

TEST(TQThumbnailsView, CountsEachChangeOfThePositionOnce) {
  // The recorded events are shared by all tests in the process, so earlier ones are dropped first.
  device::StandIns::analytics().clear();
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto view = carousel(harness, 5);
  EXPECT_EQ(view->indexLabel()->text(), "01/05");
  EXPECT_FALSE(view->indexView()->isHidden());
  auto& pager = *view->svPhoto();
  // Half-way and back springs back without a count; past half-way counts once per change.
  for (double raw : {0.2, 0.5, 0.3, 0.51, 0.8, 1.0, 1.6, 2.0, -1.0})
    view->infiniteScrollViewDidScrollToRawIndex(pager, raw);
  // The index stays 0 for 0.2, 0.5 and 0.3, becomes 1 at 0.51 and stays there up to 1.0, becomes 2
  // at 1.6, and wraps to 4 at -1.0, shown as 05. That makes three changes, counted 1, 2, 3.
  EXPECT_EQ(view->indexLabel()->text(), "05/05");
  EXPECT_EQ(slideCounters(), (std::vector<long>{1, 2, 3}));
}

TEST(TQThumbnailsView, WithoutPhotosShowsThePlaceholderPageAndNoPosition) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto view = carousel(harness, 0);
  EXPECT_TRUE(view->indexView()->isHidden());
  const auto& pages = view->svPhoto()->pageViews();
  // No photos still gives one page; front() below relies on it.
  ASSERT_EQ(pages.size(), 1u);
  auto* page = dynamic_cast<ui::ImageView*>(pages.front().get());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->image(), ui::Image::named(TQThumbnailsView::kNoPictureImage));
  EXPECT_EQ(page->frame().size, (ui::Size{320, 202}));
}

TEST(TQThumbnailsView, TellsTheDelegateWhichPhotoWasTapped) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto view = carousel(harness, 5);
  auto recorder = std::make_shared<PhotoTapRecorder>();
  view->setDelegate(recorder);
  // Brings the third page on screen before it is tapped. Its tag is 2, so tags count from 0 as the
  // pages do.
  view->svPhoto()->setCurrentPageIndex(2);
  harness.settle();
  ASSERT_TRUE(harness.driver().tap(view->svPhoto()->pageViews()[2]));
  EXPECT_EQ(recorder->tapped, (std::vector<int>{2}));
}

// The larger of the two scales is used and the photo is centred. For 1000x500 in 320x202 that is
// 202/500 = 0.404, giving 404x202 at x = (320 - 404) / 2 = -42. For 500x1000 it is 0.64, giving
// 320x640 at y = (202 - 640) / 2 = -219.
TEST(TQThumbnailsView, CoversThePageWithEachPhotoCroppingTheRest) {
  auto& cache = net::ImageCache::shared();
  cache.reset();
  device::installImageDecoder();
  const struct {
    ui::Size photo;
    ui::Rect shown;
  } cases[] = {
      {{1000, 500}, {-42, 0, 404, 202}},
      {{500, 1000}, {0, -219, 320, 640}},
      {{640, 404}, {0, 0, 320, 202}},
  };
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto host = ui::View::create({0, 0, 320, 568});
  auto view = TQThumbnailsView::create({0, 0, 320, 202});
  host->addSubview(view);
  harness.show(host);
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto png = OMG::imageWithColor(ui::Color::black(), cases[i].photo)->pngData();
    ASSERT_TRUE(png);
    urls.push_back("http://photos.test/cover" + std::to_string(i) + ".png");
    // Stored under its url before the reload, so the page finds the photo in the cache and knows
    // its size at once; the frames are checked without waiting.
    cache.storeImage(std::string(png->begin(), png->end()), urls.back(), true);
  }
  view->setThumbimgurls(urls);
  view->reloadPhoto();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The image view lies inside its page and is found by the page index plus kImageTagOffset.
    auto image = view->svPhoto()->pageViews()[i]->viewWithTag(int(i) + TQThumbnailsView::kImageTagOffset);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), cases[i].shown) << i;
  }
  // The cache is shared, so the test's photos must not stay for later tests.
  cache.reset();
}

// The icon is centred: at width 60 it starts at (60 - 22) / 2 = 19. The title keeps its measured
// size, starts at x = 0 and ends at 45, 4 above the lower edge of the 49 high bar.
TEST(TQBottomBtn, PlacesItsIconAndTitleForTheBarWhateverItsWidth) {
  const ui::Size title = StringUtil::sizeWithFontEX("在线咨询", ui::Font::systemFont(10));
  for (double width : {40.0, 60.0, 100.0}) {
    auto button = TQBottomBtn::create({0, 0, width, 49});
    EXPECT_EQ(button->imageRectForContentRect(button->bounds()),
              (ui::Rect{(width - 22) / 2, 10, 22, 22}));
    EXPECT_EQ(button->titleRectForContentRect(button->bounds()),
              (ui::Rect{0, 45 - title.height, title.width, title.height}));
  }
}

}  // namespace
