#include "platform/ui/image_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/image.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/tests/image_fixtures.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

class ImageCatalogTest : public ::testing::Test {
 protected:
  // Writes a file whose pixel width tells which file was read.
  void put(const std::string& file, int width) {
    const Bytes bytes = file.ends_with(".jpg") ? *encodeJpeg(testimages::gradient(width, 4), 0.9)
                                               : *encodePng(testimages::gradient(width, 4));
    std::ofstream(dir / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir = std::filesystem::path(qvtest::sandboxRoot()) / "images";
  void SetUp() override { std::filesystem::create_directories(dir); }
};

TEST_F(ImageCatalogTest, PrefersTheScreensScaleThenSmallerThenLarger) {
  put("both.png", 10);
  put("both@2x.png", 20);
  put("only1x.png", 11);
  put("only3x@3x.png", 33);
  put("photo.jpg", 12);
  put("photo@2x.jpg", 24);
  struct Case {
    double screenScale;
    const char* name;
    int width;
    double scale;
  };
  for (const Case& c : {Case{2, "both", 20, 2}, Case{1, "both", 10, 1}, Case{3, "both", 20, 2},
                        Case{2, "both.png", 20, 2}, Case{2, "both@2x", 20, 2},
                        Case{2, "only1x", 11, 1}, Case{2, "only3x", 33, 3},
                        Case{2, "photo", 24, 2}, Case{2, "photo.jpg", 24, 2},
                        Case{1, "photo.jpg", 12, 1}}) {
    ImageCatalog catalog(dir, c.screenScale);
    auto image = catalog.image(c.name);
    ASSERT_TRUE(image) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->bitmap().width(), c.width) << c.name << " at " << c.screenScale;
    EXPECT_EQ(image->scale(), c.scale) << c.name << " at " << c.screenScale;
  }
}

TEST_F(ImageCatalogTest, AnswersTheSameObjectUntilPurged) {
  put("icon@2x.png", 8);
  ImageCatalog catalog(dir, 2);
  auto first = catalog.image("icon");
  ASSERT_TRUE(first);
  EXPECT_EQ(catalog.image("icon"), first);
  catalog.purge();
  EXPECT_NE(catalog.image("icon"), first);
}

TEST_F(ImageCatalogTest, MissingAndUnreadableNamesAreAbsent) {
  std::ofstream(dir / "broken.png") << "not a png";
  ImageCatalog catalog(dir, 2);
  EXPECT_FALSE(catalog.image("nothing"));
  EXPECT_FALSE(catalog.image(""));
  EXPECT_FALSE(catalog.image("broken"));
  EXPECT_FALSE(catalog.image("both.gif"));
}

}  // namespace
}  // namespace ui
