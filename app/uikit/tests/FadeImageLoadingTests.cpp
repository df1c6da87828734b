// Web pictures in image views: placeholders, the fade for downloaded pictures only, a new load
// cancelling the previous one, the nil address, and frames in the order they arrive.

#include <gtest/gtest.h>

#include "app/uikit/FadeImageLoading.h"
#include "platform/device/image_loading.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

using qvtest::Reply;

// Serves small generated pictures from a test server, loads them into one image view and checks
// what the view shows, which cache answered and whether an animation runs. The pictures differ in
// size, so a test recognises them by size alone: /a.png is 30 × 20, /b.png 40 × 10 and /slow.png 5
// × 5. The slow reply waits behind a gate, which lets a test decide which download finishes last.
std::string pngOf(ui::Size size) {
  // At scale 1 a point is a pixel, so the decoded picture has the same size as the one asked for.
  ui::GraphicsContext context(size, true, 1);
  context.setFillColor(ui::Color::red());
  context.fillRect({{0, 0}, size});
  const auto bytes = context.takeImage()->pngData();
  return std::string(bytes->begin(), bytes->end());
}

class FadeImageLoadingTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    // Installed before any load, because the replies are PNG bytes that have to be decoded.
    device::installImageDecoder();
    server.on("GET", "/a.png", Reply::bytes(pngOf({30, 20}), "image/png"));
    server.on("GET", "/b.png", Reply::bytes(pngOf({40, 10}), "image/png"));
    auto slow = Reply::bytes(pngOf({5, 5}), "image/png");
    // Holds this reply back until a test calls openGate with the same name.
    slow.gate = "slow";
    server.on("GET", "/slow.png", slow);
    server.on("GET", "/missing.png", Reply::withStatus(404));
  }

  // Loads and waits for the completion; answers the cache type.
  net::ImageCacheType loadAndWait(const std::string& path, bool animate = true,
                                  net::ImageOptions options = 0) {
    // The completion writes to these two locals by reference, which is why the function waits for
    // it before returning.
    bool done = false;
    net::ImageCacheType type{};
    FadeImageLoading::setImageWithURL(
        *view, server.url(path), placeholder, animate, options, {},
        [&](const std::shared_ptr<ui::Image>&, const std::optional<base::Error>&,
            net::ImageCacheType cacheType, const std::optional<std::string>&) {
          done = true;
          type = cacheType;
        });
    EXPECT_TRUE(qvtest::runUntil([&] { return done; }));
    return type;
  }

  qvtest::TestServer server;
  std::shared_ptr<ui::ImageView> view = ui::ImageView::create({0, 0, 100, 100});
  // The temporary string behind the pointer lives until the whole initialiser has been evaluated,
  // so the span is valid while fromData runs.
  std::shared_ptr<ui::Image> placeholder = ui::Image::fromData(
      std::span(reinterpret_cast<const std::uint8_t*>(pngOf({1, 1}).data()), pngOf({1, 1}).size()));
};

TEST_F(FadeImageLoadingTest, ADownloadedPictureFadesInAndAMemoryCachedOneShowsAtOnce) {
  EXPECT_EQ(loadAndWait("/a.png"), net::ImageCacheType::None);
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image()->size(), ui::Size(30, 20));
  // The blocked interaction is the sign of the fade: it is on while the fade runs and off once the
  // clock has moved by kFadeDuration.
  EXPECT_TRUE(view->isInteractionBlockedByAnimation());
  qvtest::advance(FadeImageLoading::kFadeDuration);
  EXPECT_FALSE(view->isInteractionBlockedByAnimation());

  // Emptied so that the picture seen next must have been set by the second load.
  view->setImage(nullptr);
  // The animate argument is true here as well, yet no fade follows: the picture coming from memory
  // is what makes the difference.
  EXPECT_EQ(loadAndWait("/a.png"), net::ImageCacheType::Memory);
  EXPECT_EQ(view->image()->size(), ui::Size(30, 20));
  EXPECT_FALSE(view->isInteractionBlockedByAnimation());
}

TEST_F(FadeImageLoadingTest, ASecondLoadCancelsTheFirstWhichNeverSetsItsPicture) {
  int slowCompletions = 0;
  FadeImageLoading::setImageWithURL(*view, server.url("/slow.png"), placeholder, false, 0, {},
                                    [&](auto&&...) { ++slowCompletions; });
  EXPECT_EQ(view->image(), placeholder);
  EXPECT_EQ(FadeImageLoading::imageURL(*view), server.url("/slow.png"));
  // The slow reply is still behind its gate, so the second load completes while the first is
  // unfinished.
  loadAndWait("/b.png", false);
  // The new address is reported at once, and the picture is the second one.
  EXPECT_EQ(FadeImageLoading::imageURL(*view), server.url("/b.png"));
  // Opened last, so a first load that was still active would now replace the 40 × 10 picture with
  // its own 5 × 5 one. Waiting for the downloads to end and then draining the main loop gives a
  // late completion its chance to run before the checks.
  server.openGate("slow");
  qvtest::runUntil([&] { return net::ImageCache::shared().downloadCount() == 0; });
  qvtest::drainMainLoop();
  EXPECT_EQ(slowCompletions, 0);
  EXPECT_EQ(view->image()->size(), ui::Size(40, 10));
}

TEST_F(FadeImageLoadingTest, ANilAddressShowsThePlaceholderAndReportsTheError) {
  std::optional<base::Error> reported;
  bool called = false;
  FadeImageLoading::setImageWithURL(
      *view, std::nullopt, placeholder, true, 0, {},
      [&](const std::shared_ptr<ui::Image>& image, const std::optional<base::Error>& error,
          net::ImageCacheType type, const std::optional<std::string>& url) {
        called = true;
        reported = error;
        EXPECT_FALSE(image);
        EXPECT_EQ(type, net::ImageCacheType::None);
        EXPECT_FALSE(url);
      });
  // Nothing waits between the call and this check, so the completion has to run before
  // setImageWithURL returns.
  ASSERT_TRUE(called);
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(reported);
  EXPECT_EQ(reported->code, -1);
  EXPECT_EQ(reported->description, "Trying to load a nil url");
  EXPECT_FALSE(FadeImageLoading::imageURL(*view));
}

TEST_F(FadeImageLoadingTest, ADelayedPlaceholderShowsOnlyWhenTheLoadFails) {
  // The 404 makes the load fail, and the placeholder is expected in the view afterwards.
  loadAndWait("/missing.png", false, net::kImageDelayPlaceholder);
  EXPECT_EQ(view->image(), placeholder);

  view->setImage(nullptr);
  bool sawPlaceholder = false;
  FadeImageLoading::setImageWithURL(*view, server.url("/b.png"), placeholder, false,
                                    net::kImageDelayPlaceholder);
  // Read straight after the call, before the test waits for the download, so it catches a
  // placeholder set at the start of the load.
  sawPlaceholder = view->image() == placeholder;
  qvtest::runUntil([&] { return view->image() != nullptr; });
  EXPECT_FALSE(sawPlaceholder);
  EXPECT_EQ(view->image()->size(), ui::Size(40, 10));
}

TEST_F(FadeImageLoadingTest, AnimationFramesArriveAsTheirDownloadsFinish) {
  // The gated address comes first in the list, but /a.png arrives first and becomes frame 0. The
  // slow picture is added behind it as frame 1, so frames follow arrival and not the list.
  FadeImageLoading::setAnimationImagesWithURLs(*view,
                                               {server.url("/slow.png"), server.url("/a.png")});
  qvtest::runUntil([&] { return view->animationImages().size() == 1; });
  EXPECT_EQ(view->animationImages()[0]->size(), ui::Size(30, 20));
  // The animation already runs with one frame and does not wait for the rest.
  EXPECT_TRUE(view->isAnimating());
  server.openGate("slow");
  qvtest::runUntil([&] { return view->animationImages().size() == 2; });
  EXPECT_EQ(view->animationImages()[1]->size(), ui::Size(5, 5));
}

}  // namespace
