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

}  // namespace
