// The car-list tag images, which core stores and the UI kit draws through core's slot.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/base/bundle.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"

namespace {

class CarListTagImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { uikit::installCoreSlots(); }
  void TearDown() override {
    CoreSlots::showMessage() = nullptr;
    CoreSlots::drawTag() = nullptr;
    // The screen is process-wide: later tests get the default phone's again.
    device::Services::setProfile(device::DeviceProfile{});
  }
};

TEST_F(CarListTagImagesTest, TagImagesAreMadeOncePerVersion) {
  TQCacheManager::sharedCacheManagerForApp()->setConfigVersion(
      base::Bundle::mainBundle().shortVersion());
  TQCacheManager::createCarListIcons();
  auto icons = TQCacheManager::getCarListIcons();
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->size(), 8u);
  ASSERT_TRUE(icons->contains("Quellfar"));
  EXPECT_TRUE(base::isData(icons->at("Marlento认证")));
  const auto stored = TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName(
      "Data", "kCacheCarlistIcons");
  TQCacheManager::createCarListIcons();
  EXPECT_EQ(TQCacheManager::sharedCacheManagerForApp()->loadCacheWithDirName("Data",
                                                                             "kCacheCarlistIcons"),
            stored);
}

// Every label's stored image: its bubble's size in points times the screen's scale (a label longer
// than its bubble widens it, so "Marlento认证" reads whole), clear outside the capsule, and the
// label's colour on the outline and in the text.
void expectTagImagesAtScale(double scale) {
  const ui::Rgba grey{170, 170, 170, 255};
  const ui::Rgba orange{255, 102, 51, 255};
  struct Case {
    const char* label;
    double width;
    ui::Rgba colour;
  };
  const Case cases[] = {
      {"个人", 30, grey},       {"商家", 30, grey},           {"保障", 30, grey},
      {"延保", 30, grey},       {"质保", 30, grey},           {"认证", 30, grey},
      {"Quellfar", 48, orange}, {"Marlento认证", 64, orange},
  };
  TQCacheManager::createCarListIcons();
  auto icons = TQCacheManager::getCarListIcons();
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(icons->contains(c.label));
    const base::Bytes* png = base::dataValue(icons->at(c.label));
    ASSERT_TRUE(png);
    auto image = ui::Image::fromData(*png, scale);
    ASSERT_TRUE(image);
    const ui::Bitmap& pixels = image->bitmap();
    if (c.width == 64) {
      EXPECT_GE(pixels.width(), std::lround(c.width * scale));  // eight letters and two characters
    } else {
      EXPECT_EQ(pixels.width(), std::lround(c.width * scale));
    }
    EXPECT_EQ(pixels.height(), std::lround(18 * scale));
    EXPECT_EQ(pixels.rgba(0, 0).a, 0);
    EXPECT_EQ(pixels.rgba(pixels.width() - 1, pixels.height() - 1).a, 0);
    // Solid pixels in the label's colour on the top edge (the outline) and between the straight
    // parts of the outline, past the round ends (the text).
    auto inColour = [&](int x, int y) {
      const ui::Rgba p = pixels.rgba(x, y);
      return p.a >= 128 && std::abs(p.r - c.colour.r) <= 8 && std::abs(p.g - c.colour.g) <= 8 &&
             std::abs(p.b - c.colour.b) <= 8;
    };
    bool outline = false, text = false;
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        if (!inColour(x, y)) continue;
        if (y < scale) outline = true;
        if (y > 3 * scale && y < 15 * scale && x > 9 * scale && x < (c.width - 9) * scale) {
          text = true;
        }
      }
    }
    EXPECT_TRUE(outline);
    EXPECT_TRUE(text);
  }
}

TEST_F(CarListTagImagesTest, TagImagesAreTheLabelsBubblesInTheirColours) {
  expectTagImagesAtScale(2);
}

TEST_F(CarListTagImagesTest, TagImagesFollowTheScreensScale) {
  auto profile = device::Services::profile();
  profile.scale = 3;
  device::Services::setProfile(profile);
  expectTagImagesAtScale(3);
}

}  // namespace
