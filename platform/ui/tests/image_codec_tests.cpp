#include <gtest/gtest.h>

#include <random>

#include "platform/ui/image_codec.h"
#include "platform/ui/tests/image_support.h"

namespace ui {
namespace {

TEST(ImageCodec, PngKeepsEveryPixelIncludingTransparency) {
  Bitmap source = testimages::gradient(13, 7);
  source.setRgba(0, 0, {0, 0, 0, 0});
  source.setRgba(1, 0, {255, 0, 0, 128});
  auto png = encodePng(source);
  ASSERT_TRUE(png);
  auto decoded = decodeImage(*png);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->frames.size(), 1u);
  EXPECT_EQ(decoded->frames[0], source);
  EXPECT_EQ(decoded->orientation, ImageOrientation::Up);
}

TEST(ImageCodec, JpegQualityTradesSizeForFidelity) {
  const Bitmap source = testimages::gradient(64, 48);
  auto low = encodeJpeg(source, 0.1);
  auto high = encodeJpeg(source, 1.0);
  ASSERT_TRUE(low && high);
  EXPECT_LT(low->size(), high->size());
  auto decoded = decodeImage(*high);
  ASSERT_TRUE(decoded);
  const Rgba expected = source.rgba(20, 20), actual = decoded->frames[0].rgba(20, 20);
  EXPECT_NEAR(actual.r, expected.r, 6);
  EXPECT_NEAR(actual.g, expected.g, 6);
  EXPECT_EQ(actual.a, 255);
}

TEST(ImageCodec, JpegDropsTransparencyOntoBlack) {
  Bitmap source(8, 8);
  source.fill({255, 255, 255, 0});
  auto decoded = decodeImage(*encodeJpeg(source, 0.9));
  ASSERT_TRUE(decoded);
  EXPECT_LT(decoded->frames[0].rgba(4, 4).r, 8);
}

TEST(ImageCodec, ReadsTheCameraOrientationOfAJpeg) {
  const Bytes plain = *encodeJpeg(testimages::gradient(6, 4), 0.9);
  struct Case {
    int tag;
    ImageOrientation expected;
  };
  for (const Case& c : {Case{1, ImageOrientation::Up}, Case{3, ImageOrientation::Down},
                        Case{6, ImageOrientation::Right}, Case{8, ImageOrientation::Left},
                        Case{5, ImageOrientation::LeftMirrored}}) {
    auto decoded = decodeImage(testimages::withExifOrientation(plain, c.tag));
    ASSERT_TRUE(decoded) << c.tag;
    EXPECT_EQ(decoded->orientation, c.expected) << c.tag;
    EXPECT_EQ(decoded->frames[0].width(), 6) << "pixels stay as stored";
  }
}

TEST(ImageCodec, GifGivesEveryFrameWithItsDelayOrOnlyTheFirst) {
  const Bytes gif = testimages::twoFrameGif();
  auto all = decodeImage(gif, true);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->frames.size(), 2u);
  EXPECT_DOUBLE_EQ(all->frameDurations[0], 0.1);
  EXPECT_DOUBLE_EQ(all->frameDurations[1], 0.2);
  EXPECT_EQ(all->frames[0].rgba(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(all->frames[1].rgba(0, 0), (Rgba{0, 0, 255, 255}));

  auto first = decodeImage(gif, false);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->frames.size(), 1u);
  EXPECT_EQ(first->frames[0], all->frames[0]);
}

TEST(ImageCodec, AnythingElseIsAbsent) {
  const Bytes png = *encodePng(testimages::gradient(4, 4));
  const Bytes empty;
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  const Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const Bytes headerOnly(png.begin(), png.begin() + 8);
  for (const Bytes* data : {&empty, &text, &truncated, &headerOnly}) {
    EXPECT_FALSE(decodeImage(*data, true));
  }
  EXPECT_FALSE(encodePng(Bitmap{}));
  EXPECT_FALSE(encodeJpeg(Bitmap(0, 3), 0.5));
}

TEST(ImageCodec, RefusesPicturesLargerThanTheLimitBeforeDecodingThem) {
  const Bytes png = *encodePng(testimages::gradient(40, 30));
  const Bytes jpeg = *encodeJpeg(testimages::gradient(40, 30), 0.8);
  const Bytes gif = testimages::twoFrameGif();
  for (const Bytes* file : {&png, &jpeg}) {
    EXPECT_TRUE(decodeImage(*file, false, 1200));
    EXPECT_FALSE(decodeImage(*file, false, 1199));
  }
  EXPECT_TRUE(decodeImage(gif, true, 4));
  EXPECT_FALSE(decodeImage(gif, true, 3));

  // A frame may claim more than its canvas; the decoder would size its buffers by the frame.
  Bytes wideFrame = gif;
  const std::size_t descriptor = 13 + 12 + 19 + 8;  // screen, colours, loop and frame extensions
  ASSERT_EQ(wideFrame[descriptor], 0x2c);
  for (std::size_t at : {descriptor + 5, descriptor + 7}) {
    wideFrame[at] = 0x10, wideFrame[at + 1] = 0x27;  // 10000 × 10000
  }
  EXPECT_FALSE(decodeImage(wideFrame, true));
  EXPECT_FALSE(decodeImage(wideFrame, false));
}

// The decoder's own buffer counts: a still picture takes its bitmap twice while it is decoded.
// The screen a GIF's header claims is refused before any of it is allocated.
TEST(ImageCodec, ByteAndPixelLimitsHoldForStillPicturesFromTheirHeader) {
  const Bytes png = *encodePng(testimages::gradient(40, 30));
  const std::int64_t bitmap = 40 * 30 * 4;
  EXPECT_TRUE(decodeImage(png, false, kMaxDecodedPixels, 2 * bitmap));
  EXPECT_FALSE(decodeImage(png, false, kMaxDecodedPixels, 2 * bitmap - 1));

  // 63 bytes: a screen of 8192 × 8192 around a picture of one pixel.
  const Bytes bigScreen = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x00, 0x20, 0x00, 0x20, 0x80,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xfe, 0x10, 'a',  ' ',  's',
                           'm',  'a',  'l',  'l',  ' ',  'p',  'i',  'c',  't',  'u',  'r',
                           'e',  '?',  0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                           0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  EXPECT_FALSE(decodeImage(bigScreen, false, kMaxDownloadedPixels));
  EXPECT_FALSE(decodeImage(bigScreen, true, kMaxDownloadedPixels));
  // Allowed its pixels, it is still more than the decoder may take.
  EXPECT_FALSE(decodeImage(bigScreen, false, kMaxDecodedPixels));
  // The same file with a screen of 16 × 16 is a picture.
  Bytes smallScreen = bigScreen;
  smallScreen[6] = smallScreen[8] = 16, smallScreen[7] = smallScreen[9] = 0;
  const auto decoded = decodeImage(smallScreen, false, kMaxDownloadedPixels);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->frames.front().width(), 16);
}

// Every frame is a bitmap of the whole canvas, and the decoder composes into one more of its own,
// so the limit is on them together: a tiny file of many frames on a large canvas is refused, and
// what was decoded so far is let go.
TEST(ImageCodec, RefusesAnimationsWhoseFramesTogetherExceedTheByteLimit) {
  using Frames = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
  const Frames tenFrames(10, {2, 5});
  const Bytes small = testimages::gifOfFrames(64, 64, tenFrames);  // 16 KiB a frame
  const std::int64_t frame = 64 * 64 * 4;
  struct Case {
    std::int64_t maxBytes;
    bool allFrames;
    bool decodes;
  };
  const Case cases[] = {
      {11 * frame, true, true},      {11 * frame - 1, true, false}, {2 * frame, true, false},
      {2 * frame, false, true},  // the first frame and the decoder's buffer fit
      {2 * frame - 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxBytes);
    auto decoded = decodeImage(small, c.allFrames, kMaxDecodedPixels, c.maxBytes);
    ASSERT_EQ(decoded.has_value(), c.decodes);
    if (decoded) {
      EXPECT_EQ(decoded->frames.size(), c.allFrames ? 10u : 1u);
    }
  }

  // Under the application's limit: a file of under 2 KB whose 65 frames of 1024 × 1024 would take
  // 260 MiB.
  const Bytes huge = testimages::gifOfFrames(1024, 1024, Frames(65, {1, 5}));
  EXPECT_LT(huge.size(), 2048u);
  EXPECT_FALSE(decodeImage(huge, true));
  EXPECT_TRUE(decodeImage(huge, false));
}

// Damaged files of every kind we read: flipped bytes, cut-off ends, spliced garbage. Each must
// decode to absent or to a sane bitmap, never crash or hang. Fixed seed so a failure reproduces.
TEST(ImageCodec, CorruptFilesNeverCrash) {
  const std::vector<Bytes> originals = {*encodePng(testimages::gradient(24, 16)),
                                        *encodeJpeg(testimages::gradient(24, 16), 0.8),
                                        testimages::twoFrameGif()};
  std::mt19937 random(20260412);
  int decodedCount = 0;
  for (const Bytes& original : originals) {
    for (int round = 0; round < 150; ++round) {
      Bytes damaged = original;
      switch (round % 3) {
        case 0:  // flip a few bytes, sparing the signature so the decoder is reached
          for (int i = 0; i < 1 + round % 5; ++i) {
            const std::size_t at = 8 + random() % (damaged.size() - 8);
            damaged[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
          }
          break;
        case 1:  // cut off
          damaged.resize(8 + random() % (damaged.size() - 8));
          break;
        case 2:  // splice garbage into the middle
          for (int i = 0; i < 16; ++i) {
            damaged.insert(damaged.begin() + static_cast<long>(8 + random() % (damaged.size() - 8)),
                           static_cast<std::uint8_t>(random()));
          }
          break;
      }
      auto decoded = decodeImage(damaged, true);
      if (!decoded) continue;
      ++decodedCount;
      ASSERT_FALSE(decoded->frames.empty());
      ASSERT_EQ(decoded->frames.size(), decoded->frameDurations.size());
      for (const Bitmap& frame : decoded->frames) EXPECT_FALSE(frame.empty());
    }
  }
  // Some damage is harmless (a flipped pixel byte); what matters is that nothing crashed.
  SUCCEED() << decodedCount << " damaged files still decoded";
}

}  // namespace
}  // namespace ui
