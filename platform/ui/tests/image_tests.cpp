#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/freed_pixel_blocks.h"
#include "platform/ui/image.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/tests/image_support.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(Image, SizeIsInPointsAndUpright) {
  struct Case {
    double scale;
    ImageOrientation orientation;
    Size expected;
  };
  for (const Case& c :
       {Case{1, ImageOrientation::Up, {30, 20}}, Case{2, ImageOrientation::Up, {15, 10}},
        Case{2, ImageOrientation::Right, {10, 15}},
        Case{1, ImageOrientation::LeftMirrored, {20, 30}},
        Case{3, ImageOrientation::Down, {10, 20.0 / 3}}}) {
    auto image = Image::create(testimages::gradient(30, 20), c.scale, c.orientation);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), c.expected) << c.scale << " " << int(c.orientation);
  }
  EXPECT_FALSE(Image::create(Bitmap(0, 5)));
  EXPECT_FALSE(Image::create(testimages::gradient(2, 2), 0));
}

// A new bitmap is transparent, also in memory a freed one had painted: small, mapped on its own,
// a little larger than a huge page, or screen-sized.
TEST(Image, ANewBitmapIsTransparentWhereAFreedOneWasPainted) {
  for (const int side : {8, 400, 850, 1400}) {
    SCOPED_TRACE(side);
    {
      Bitmap painted(side, side);
      painted.fill({200, 10, 10, 255});
    }
    const Bitmap fresh(side, side);
    bool clear = true;
    for (int y = 0; y < side && clear; ++y)
      for (int x = 0; x < side && clear; ++x) clear = fresh.pixel(x, y) == 0;
    EXPECT_TRUE(clear);
  }
}

// The process's resident memory in bytes.
std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A screen's pictures come and go with it: their memory goes back to the system when freed, of
// every size the pixels are mapped in (the smallest several at once, to stand out of the noise),
// but for the four screenfuls of blocks kept for the next bitmaps, which a memory warning frees.
TEST(Image, ALargeBitmapGivesItsMemoryBackWhenFreed) {
  constexpr std::size_t kSlack = 2 << 20;
  constexpr std::size_t kKeptAtMost = 16 << 20;
  struct Case {
    int side, count;
  };
  for (const auto [side, count] : {Case{400, 16}, Case{850, 1}, Case{1400, 1}, Case{2000, 1}}) {
    SCOPED_TRACE(side);
    releaseFreedPixelBlocks();
    const std::size_t bytes = std::size_t(side) * side * 4 * count;
    const std::size_t before = residentBytes();
    {
      std::vector<Bitmap> painted;
      for (int i = 0; i < count; ++i) {
        painted.emplace_back(side, side);
        painted.back().fill({10, 200, 10, 255});
      }
      EXPECT_GE(residentBytes() + kSlack, before + bytes);
      EXPECT_EQ(painted.back().rgba(side - 1, side - 1), (Rgba{10, 200, 10, 255}));
    }
    EXPECT_LE(freedPixelBlockBytes(), kKeptAtMost);
    EXPECT_LE(residentBytes(), before + kSlack + freedPixelBlockBytes());
    releaseFreedPixelBlocks();
    EXPECT_EQ(freedPixelBlockBytes(), 0u);
    EXPECT_LE(residentBytes(), before + kSlack);
  }
}

// The fields of /proc/self/smaps, in kB, for the mapping that holds `address`.
std::map<std::string, std::size_t> mappingOf(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::map<std::string, std::size_t> fields;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream words(line);
    if (line.find(" kB") == std::string::npos && (words >> std::hex >> start >> dash >> end) &&
        dash == '-') {
      if (inside) break;
      inside = start <= at && at < end;
      continue;
    }
    std::string name;
    std::size_t kb = 0;
    if (inside && std::istringstream(line) >> name >> kb)
      fields[name.substr(0, name.size() - 1)] = kb;
  }
  return fields;
}

// A screenful's pixels are all there once the bitmap is, so its first drawing faults none in, and
// they are small pages: a huge page put together for a frame cost it up to a tenth of a second.
TEST(Image, AScreenfulIsMadeAtOnceOfSmallPages) {
  releaseFreedPixelBlocks();
  const Bitmap screenful(750, 1334);
  const auto mapping = mappingOf(screenful.data());
  ASSERT_FALSE(mapping.empty());
  EXPECT_GE(mapping.at("Rss") * 1024, std::size_t(750) * 1334 * 4);
  EXPECT_EQ(mapping.at("AnonHugePages"), 0u);
  EXPECT_EQ(mapping.at("THPeligible"), 0u);
}

// A screen that slides keeps a screenful of pixels for the slide: the next slide's bitmap takes
// the block the last one freed, cleared, instead of faulting fresh pages in. A smaller bitmap
// takes a part of it (a form's cards after a screen's slide), and the parts freed join again.
TEST(Image, AFreedScreenfulServesTheNextBitmapsThatFitInIt) {
  releaseFreedPixelBlocks();
  constexpr std::size_t kScreenful = std::size_t(750) * 1334 * 4;
  const std::uint32_t* first = nullptr;
  {
    Bitmap slide(750, 1334);
    slide.fill({10, 200, 10, 255});
    first = slide.data();
  }
  EXPECT_GE(freedPixelBlockBytes(), kScreenful);
  {
    Bitmap card(600, 600);
    EXPECT_EQ(card.data(), first) << "the front of the freed screenful";
    EXPECT_EQ(card.rgba(599, 599), Rgba{});
    EXPECT_LT(freedPixelBlockBytes(), kScreenful) << "the rest is kept";
    const Bitmap another(600, 600);
    // Blocks are whole pages: the card's ends on the page after its last pixel.
    constexpr std::size_t kCardPages = (600 * 600 * 4 + 4095) / 4096;
    EXPECT_EQ(another.data(), first + kCardPages * 1024) << "the part after it";
    card.fill({10, 200, 10, 255});
  }
  const Bitmap next(750, 1334);
  EXPECT_EQ(next.data(), first) << "the parts joined again";
  EXPECT_EQ(next.rgba(0, 0), Rgba{});
  EXPECT_EQ(next.rgba(749, 1333), Rgba{});
  releaseFreedPixelBlocks();
}

// A screen opening over another frees up to four screenfuls a frame, all kept for the next frame;
// five seconds after the last, the two freed last stay and the rest goes back, pages and all.
TEST(Image, FreedBlocksBeyondTwoScreenfulsGoBackOnceScreensSettle) {
  releaseFreedPixelBlocks();
  constexpr std::size_t kScreenful = std::size_t(750) * 1334 * 4;
  const std::size_t before = residentBytes();
  {
    std::vector<Bitmap> frame;
    for (int layer = 0; layer < 4; ++layer) {
      frame.emplace_back(750, 1334);
      frame.back().fill({10, 200, 10, 255});
    }
  }
  EXPECT_GE(freedPixelBlockBytes(), 4 * kScreenful);
  qvtest::drainMainLoop();  // the frame ends
  qvtest::advance(4.9);
  EXPECT_GE(freedPixelBlockBytes(), 4 * kScreenful);
  qvtest::advance(0.2);
  EXPECT_GE(freedPixelBlockBytes(), 2 * kScreenful);
  EXPECT_LE(freedPixelBlockBytes(), std::size_t{8} << 20);
  EXPECT_LE(residentBytes(), before + (2 << 20) + freedPixelBlockBytes());
  const Bitmap next(750, 1334);
  EXPECT_EQ(next.rgba(749, 1333), Rgba{});
  releaseFreedPixelBlocks();
}

TEST(Image, UprightPixelsFollowTheOrientation) {
  // A 3 × 2 bitmap with a marked top-left corner; where the mark lands tells the turn.
  Bitmap stored(3, 2);
  stored.fill({0, 0, 255, 255});
  stored.setRgba(0, 0, {255, 0, 0, 255});
  struct Case {
    ImageOrientation orientation;
    int width, height, markX, markY;
  };
  for (const Case& c :
       {Case{ImageOrientation::Up, 3, 2, 0, 0}, Case{ImageOrientation::Down, 3, 2, 2, 1},
        Case{ImageOrientation::Right, 2, 3, 1, 0}, Case{ImageOrientation::Left, 2, 3, 0, 2},
        Case{ImageOrientation::UpMirrored, 3, 2, 2, 0},
        Case{ImageOrientation::DownMirrored, 3, 2, 0, 1},
        Case{ImageOrientation::LeftMirrored, 2, 3, 0, 0},
        Case{ImageOrientation::RightMirrored, 2, 3, 1, 2}}) {
    const Bitmap upright = uprightBitmap(*Image::create(stored, 1, c.orientation));
    ASSERT_EQ(upright.width(), c.width) << int(c.orientation);
    ASSERT_EQ(upright.height(), c.height);
    EXPECT_EQ(upright.rgba(c.markX, c.markY), (Rgba{255, 0, 0, 255})) << int(c.orientation);
  }
}

TEST(Image, CameraJpegIsShownUprightAndSavedUpright) {
  const Bytes jpeg =
      testimages::withExifOrientation(*encodeJpeg(testimages::gradient(40, 20), 0.95), 6);
  auto image = Image::fromData(jpeg, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->orientation(), ImageOrientation::Right);
  EXPECT_EQ(image->size(), (Size{10, 20}));
  auto reread = Image::fromData(*image->pngData());
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->orientation(), ImageOrientation::Up);
  EXPECT_EQ(reread->bitmap().width(), 20);
  EXPECT_EQ(reread->bitmap().height(), 40);
}

TEST(Image, ComesFromBase64AndFromFilesWithTheirScale) {
  const Bytes png = *encodePng(testimages::gradient(8, 6));
  gchar* encoded = g_base64_encode(png.data(), png.size());
  auto fromText = Image::fromBase64(encoded, 2);
  g_free(encoded);
  ASSERT_TRUE(fromText);
  EXPECT_EQ(fromText->size(), (Size{4, 3}));
  EXPECT_FALSE(Image::fromBase64("not an image"));

  const std::filesystem::path dir = qvtest::sandboxRoot();
  for (auto [file, scale] : {std::pair{"a.png", 1.0}, {"a@2x.png", 2.0}, {"a@3x.png", 3.0}}) {
    writeFile(dir / file, png);
    auto image = Image::fromFile((dir / file).string());
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->scale(), scale) << file;
  }
  EXPECT_FALSE(Image::fromFile((dir / "missing.png").string()));
}

TEST(Image, AnimatedGifKeepsItsFramesAndDuration) {
  auto image = Image::animatedFromData(testimages::twoFrameGif(), 2);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->frames().size(), 2u);
  EXPECT_DOUBLE_EQ(image->duration(), 0.3);
  EXPECT_EQ(image->size(), (Size{1, 1}));
  EXPECT_EQ(image->frames()[1]->bitmap().rgba(1, 1), (Rgba{0, 0, 255, 255}));
  // The plain reading takes the first frame only, as the phone's image from data does.
  auto still = Image::fromData(testimages::twoFrameGif());
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->frames().empty());
}

TEST(Image, VariantsShareThePixelsAndLeaveTheSourceAlone) {
  auto image = Image::create(testimages::gradient(10, 10), 2);
  auto asTemplate = image->withRenderingMode(ImageRenderingMode::AlwaysTemplate);
  auto stretchable = image->resizable({1, 2, 1, 2}, ImageResizingMode::Stretch);
  EXPECT_EQ(image->renderingMode(), ImageRenderingMode::Automatic);
  EXPECT_FALSE(image->isResizable());
  EXPECT_EQ(asTemplate->renderingMode(), ImageRenderingMode::AlwaysTemplate);
  EXPECT_TRUE(stretchable->isResizable());
  EXPECT_EQ(stretchable->capInsets(), (EdgeInsets{1, 2, 1, 2}));
  EXPECT_EQ(&stretchable->bitmap(), &image->bitmap());
}

TEST(Image, JpegDataHonoursQuality) {
  auto image = Image::create(testimages::gradient(64, 64));
  auto small = image->jpegData(0.05), large = image->jpegData(1.0);
  ASSERT_TRUE(small && large);
  EXPECT_LT(small->size(), large->size());
  EXPECT_TRUE(Image::fromData(*small));
}

}  // namespace
}  // namespace ui
