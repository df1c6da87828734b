#include <gtest/gtest.h>

#include "platform/device/image_loading.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace {

class FakeLoad : public net::ImageLoad {
 public:
  void cancel() override { cancelled = true; }
  bool isCancelled() const override { return cancelled; }
  bool cancelled = false;
};

class ImageLoadingTest : public ::testing::Test {
 protected:
  void TearDown() override { net::ImageCache::shared().reset(); }
};

TEST_F(ImageLoadingTest, StoringALoadCancelsTheOneBeforeItUnderThatNameOnly) {
  auto view = ui::View::create();
  auto first = std::make_shared<FakeLoad>(), second = std::make_shared<FakeLoad>();
  auto frameA = std::make_shared<FakeLoad>(), frameB = std::make_shared<FakeLoad>();
  device::setImageLoad(*view, "UIImageViewImageLoad", first);
  device::setImageLoads(*view, "UIImageViewAnimationImages", {frameA, frameB});
  device::setImageLoad(*view, "UIImageViewImageLoad", second);
  EXPECT_TRUE(first->cancelled);
  EXPECT_FALSE(second->cancelled);
  EXPECT_FALSE(frameA->cancelled);

  device::cancelImageLoads(*view, "UIImageViewAnimationImages");
  EXPECT_TRUE(frameA->cancelled);
  EXPECT_TRUE(frameB->cancelled);
  // Cleared: a second cancel finds nothing, and a new load does not cancel the old frames again.
  frameA->cancelled = false;
  device::cancelImageLoads(*view, "UIImageViewAnimationImages");
  EXPECT_FALSE(frameA->cancelled);
  EXPECT_FALSE(second->cancelled);

  // Other views have slots of their own.
  auto other = ui::View::create();
  device::cancelImageLoads(*other, "UIImageViewImageLoad");
  EXPECT_FALSE(second->cancelled);
}

TEST_F(ImageLoadingTest, TheInstalledDecoderMakesPicturesOfTheCachesBytes) {
  ui::GraphicsContext context({6, 4}, true, 1);
  const auto png = context.takeImage()->pngData();
  const std::string bytes(png->begin(), png->end());
  auto& cache = net::ImageCache::shared();
  cache.storeImage(bytes, "plain.png", true);
  EXPECT_FALSE(device::decodedImage(cache.imageFromMemoryCache("plain.png")));

  device::installImageDecoder();
  cache.storeImage(bytes, "car.png", true);
  const auto car = device::decodedImage(cache.imageFromMemoryCache("car.png"));
  ASSERT_TRUE(car);
  EXPECT_EQ(car->size(), ui::Size(6, 4));
  // Bytes that are no picture are refused.
  cache.storeImage("not an image", "broken.png", true);
  EXPECT_FALSE(cache.imageFromMemoryCache("broken.png"));
}

// A downloaded picture larger than a phone shows is refused before its pixels are allocated:
// 63 bytes of GIF claim a screen of 8192 × 8192, a bitmap of 256 MB.
TEST_F(ImageLoadingTest, ADownloadedPictureLargerThanAPhoneShowsIsRefused) {
  const std::vector<std::uint8_t> file = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x00, 0x20, 0x00, 0x20, 0x80, 0x00, 0x00,
      0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x21, 0xfe, 0x10, 'a',  ' ',  's',  'm',  'a',  'l',  'l',  ' ',  'p',
      'i',  'c',  't',  'u',  'r',  'e',  '?',  0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  const std::string bigScreen(file.begin(), file.end());
  device::installImageDecoder();
  auto& cache = net::ImageCache::shared();
  cache.storeImage(bigScreen, "big-screen.gif", true);
  EXPECT_FALSE(cache.imageFromMemoryCache("big-screen.gif"));
}

// The memory cache's bound is on what its pictures take decoded, not on their files: the least
// recently used go first.
TEST_F(ImageLoadingTest, TheMemoryCacheKeepsItsDecodedPicturesUnderItsBound) {
  device::installImageDecoder();
  auto& cache = net::ImageCache::shared();
  constexpr std::uint64_t kBound = 1'000'000;
  cache.setMaxMemoryBytes(kBound);
  ui::GraphicsContext context({256, 256}, true, 1);  // 262,144 bytes decoded, little as a file
  const auto png = context.takeImage()->pngData();
  const std::string bytes(png->begin(), png->end());
  const auto keyOf = [](int n) { return "car-" + std::to_string(n) + ".png"; };
  const auto keptBytes = [&] {
    std::uint64_t kept = 0;
    for (int n = 0; n < 10; ++n) {
      if (auto image = device::decodedImage(cache.imageFromMemoryCache(keyOf(n)))) {
        kept += std::uint64_t(image->bitmap().width()) * image->bitmap().height() * 4;
      }
    }
    return kept;
  };
  for (int n = 0; n < 10; ++n) {
    cache.storeImage(bytes, keyOf(n), true);
    EXPECT_LE(keptBytes(), kBound) << n;
    // The first picture stays in use.
    EXPECT_TRUE(cache.imageFromMemoryCache(keyOf(0))) << n;
  }
  EXPECT_TRUE(cache.imageFromMemoryCache(keyOf(9)));
  EXPECT_FALSE(cache.imageFromMemoryCache(keyOf(1)));
}

}  // namespace
