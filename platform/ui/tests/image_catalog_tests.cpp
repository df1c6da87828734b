/*
 * Checks how a catalog turns an image name into a decoded picture for a screen scale, and how long
 * it keeps that picture. The fixture writes small pictures into a bundle folder under the test
 * sandbox, each with its own width, so the width of an answer shows which file was read. Tests
 * then ask a catalog over that bundle, comparing shared pointers to tell a kept object from a
 * newly decoded one and weak pointers to see when one is let go. The last test goes through the
 * process-wide main bundle and main screen instead, so it has to put their settings back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/bundle.h"
#include "platform/ui/image.h"
#include "platform/ui/image_catalog.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/screen.h"
#include "platform/ui/tests/image_support.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

class ImageCatalogTest : public ::testing::Test {
 protected:
  // Writes a file whose pixel width tells which file was read.
  void put(const std::string& file, int width) {
    // JPEG loses some colour but not dimensions, so the width still identifies the file. The
    // encoders' results are dereferenced unchecked, which needs a width above zero.
    const Bytes bytes = file.ends_with(".jpg") ? *encodeJpeg(testimages::gradient(width, 4), 0.9)
                                               : *encodePng(testimages::gradient(width, 4));
    std::ofstream(dir / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir = std::filesystem::path(qvtest::sandboxRoot()) / "bundle";
  // Creates the bundle folder along with its subfolder. An output stream makes no folders, so a
  // test that puts files elsewhere must create the folder first.
  void SetUp() override { std::filesystem::create_directories(dir / "images"); }
};

TEST_F(ImageCatalogTest, LoadsTheFileForTheScreenWithItsScale) {
  put("images/both.png", 10);
  put("images/both@2x.png", 20);
  put("images/only3x@3x.png", 33);
  put("photo@2x.jpg", 24);
  base::Bundle bundle(dir.string());
  struct Case {
    double screenScale;
    const char* name;
    int width;
    double scale;
  };
  for (const Case& c : {Case{2, "both", 20, 2}, Case{1, "both", 10, 1}, Case{2, "both.png", 20, 2},
                        Case{2, "only3x", 33, 3}, Case{2, "photo.jpg", 24, 2}}) {
    // A new catalog for each case keeps an earlier answer from standing in for a lookup.
    ImageCatalog catalog(bundle, c.screenScale);
    auto image = catalog.image(c.name);
    ASSERT_TRUE(image) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->bitmap().width(), c.width) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->scale(), c.scale) << c.name << " at " << c.screenScale;
  }
}

TEST_F(ImageCatalogTest, AnswersTheSameObjectUntilPurged) {
  put("icon@2x.png", 8);
  base::Bundle bundle(dir.string());
  ImageCatalog catalog(bundle, 2);
  auto first = catalog.image("icon");
  ASSERT_TRUE(first);
  EXPECT_EQ(catalog.image("icon"), first);
  catalog.purge();
  // The first image is still held here, so a new object cannot reuse its address and the pointers
  // must differ.
  EXPECT_NE(catalog.image("icon"), first);
}

// Of the images nobody holds, only the most recently asked stay, up to the catalog's cost: a
// picture that went is decoded again to the same pixels, and a held one is never replaced.
TEST_F(ImageCatalogTest, KeepsWhatIsHeldAndTheRecentSmallImagesWithinItsCost) {
  put("icon@2x.png", 8);    // 8 × 4 pixels: 128 bytes
  put("photo@2x.png", 64);  // 1 KB, beyond what is kept for nobody
  for (const char* other : {"a@2x.png", "b@2x.png", "c@2x.png", "d@2x.png"}) put(other, 8);
  base::Bundle bundle(dir.string());
  ImageCatalog catalog(bundle, 2, 512);

  std::weak_ptr<Image> icon = catalog.image("icon");
  // Had the catalog dropped the icon, the weak pointer would lock to null and differ from the
  // newly decoded image.
  EXPECT_EQ(catalog.image("icon"), icon.lock()) << "a recent small image stays unheld";

  std::weak_ptr<Image> photo;
  Bitmap photoPixels;
  {
    auto held = catalog.image("photo");
    ASSERT_TRUE(held);
    photo = held;
    photoPixels = held->bitmap();
    // Five images of 128 bytes make 640, more than the 512 allowed, so the photo has to be found
    // through its holder.
    for (const char* other : {"a", "b", "c", "d", "icon"}) catalog.image(other);
    EXPECT_EQ(catalog.image("photo"), held) << "a held image answers itself";
  }
  EXPECT_TRUE(photo.expired()) << "a picture beyond the cost goes with its last holder";
  auto again = catalog.image("photo");
  ASSERT_TRUE(again);
  // PNG is lossless, so decoding again must match exactly.
  EXPECT_EQ(again->bitmap(), photoPixels);

  // Four later images fill the cost: the icon, asked before them and held by nobody, goes.
  for (const char* other : {"a", "b", "c", "d"}) catalog.image(other);
  EXPECT_TRUE(icon.expired());
  ASSERT_TRUE(catalog.image("icon"));
}

TEST_F(ImageCatalogTest, MissingAndUnreadableNamesAreAbsent) {
  std::ofstream(dir / "broken.png") << "not a png";
  base::Bundle bundle(dir.string());
  ImageCatalog catalog(bundle, 2);
  EXPECT_FALSE(catalog.image("nothing"));
  EXPECT_FALSE(catalog.image(""));
  EXPECT_FALSE(catalog.image("broken"));
}

TEST_F(ImageCatalogTest, NamedImagesComeFromTheMainBundleAtTheScreensScale) {
  put("tips_icon_success@2x.png", 40);
  put("tips_icon_success@3x.png", 60);
  base::Bundle::setMainPath(dir.string());
  auto atTwo = Image::named("tips_icon_success");
  ASSERT_TRUE(atTwo);
  // 40 × 4 pixels at scale 2 are 20 × 2 points.
  EXPECT_EQ(atTwo->size(), (Size{20, 2}));
  EXPECT_EQ(Image::named("tips_icon_success"), atTwo);
  Screen::main().setScale(3);
  auto atThree = Image::named("tips_icon_success");
  // Restored before the assertion below, which leaves the test at once when it fails.
  Screen::main().setScale(2);
  base::Bundle::setMainPath("");
  ASSERT_TRUE(atThree);
  EXPECT_EQ(atThree->scale(), 3);
  EXPECT_EQ(atThree->size(), (Size{20, 4.0 / 3}));
}

}  // namespace
}  // namespace ui
