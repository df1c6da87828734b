// Whole scenes against pictures the renderer made of them before it kept anything between frames:
// photos scaled and clipped by rounded corners, mixed-script labels, a list scrolled to a
// fractional offset, faded, shadowed and turned content. Each scene is drawn twice (the second
// time from whatever the first kept) and may differ from its picture by antialiasing noise only.
//
// QV_WRITE_RENDER_REFERENCES=1 writes the pictures anew into render_references/ beside this file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// A channel may differ by this much: resampling rounds differently when done in two steps.
constexpr int kNoise = 3;

std::shared_ptr<Image> photo(int seed) {
  Bitmap pixels(160, 120);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      pixels.setRgba(
          x, y,
          {static_cast<std::uint8_t>(x + seed * 20), static_cast<std::uint8_t>((x * y) % 256),
           static_cast<std::uint8_t>(seed * 9 + y), 255});
  return Image::create(std::move(pixels), 2);
}

std::shared_ptr<View> card(const Rect& frame, int seed) {
  auto card = View::create(frame);
  card->setBackgroundColor(Color::white());
  card->layer()->setCornerRadius(6);
  card->setClipsToBounds(true);
  auto image = ImageView::create(photo(seed));
  image->setFrame({3.5, 3.25, 61, 45.5});
  image->setContentMode(ContentMode::ScaleAspectFill);
  image->setClipsToBounds(true);
  image->layer()->setCornerRadius(4);
  card->addSubview(image);
  const char* texts[] = {"丰田卡罗拉 2016款 1.6L", "¥ 8.98万", "北京 · 认证车源 Quellfar"};
  for (int l = 0; l < 3; ++l) {
    auto label = Label::create({70, 4.0 + l * 15, frame.width() - 74, 14});
    label->setFont(l == 0 ? Font::boldSystemFont(11) : Font::systemFont(10));
    label->setTextColor(l == 1 ? Color::fromRGB(255, 74, 74) : Color::darkGray());
    label->setText(texts[l] + std::string(" ") + std::to_string(seed));
    card->addSubview(label);
  }
  return card;
}

std::shared_ptr<View> cards() {
  auto screen = View::create({0, 0, 200, 180});
  screen->setBackgroundColor(Color::fromRGB(242, 242, 242));
  for (int i = 0; i < 3; ++i) screen->addSubview(card({8, 8.5 + i * 57, 184, 52}, i));
  return screen;
}

std::shared_ptr<View> scrolledList() {
  auto list = ScrollView::create({0, 0, 200, 150});
  list->setBackgroundColor(Color::fromRGB(242, 242, 242));
  for (int i = 0; i < 6; ++i) list->addSubview(card({8, 8 + i * 57.0, 184, 52}, i + 3));
  list->setContentSize({200, 8 + 6 * 57.0});
  list->setContentOffset({0, 37.5});
  return list;
}

std::shared_ptr<View> fadedShadowedTurned() {
  auto screen = View::create({0, 0, 200, 160});
  screen->setBackgroundColor(Color::white());
  auto faded = card({10, 10, 180, 52}, 7);
  faded->setAlpha(0.6);
  screen->addSubview(faded);
  auto shadowed = card({10, 80, 180, 52}, 8);
  shadowed->setClipsToBounds(false);
  shadowed->layer()->setShadowOpacity(0.4);
  shadowed->layer()->setShadowRadius(3);
  shadowed->layer()->setShadowOffset({0, 2});
  screen->addSubview(shadowed);
  auto turned = ImageView::create(photo(9));
  turned->setFrame({120, 100, 48, 36});
  turned->setTransform(AffineTransform::makeRotation(0.3));
  screen->addSubview(turned);
  return screen;
}

std::filesystem::path referencePath(const std::string& name) {
  return std::filesystem::path(QV_SOURCE_DIR) / "platform/ui/tests/render_references" / (name + ".png");
}

// The largest difference of any channel of any pixel, and a pixel where it is; -1 when the sizes
// differ.
struct Difference {
  int largest = 0, x = 0, y = 0;
};
Difference largestDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return {-1};
  Difference found;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgba p = a.rgba(x, y), q = b.rgba(x, y);
      const int here = std::max(
          {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      if (here > found.largest) found = {here, x, y};
    }
  }
  return found;
}

TEST(RenderReferences, ScenesLookAsTheyDidFrameAfterFrame) {
  const std::pair<const char*, std::function<std::shared_ptr<View>()>> scenes[] = {
      {"cards", cards},
      {"scrolled_list", scrolledList},
      {"faded_shadowed_turned", fadedShadowedTurned},
  };
  const bool write = std::getenv("QV_WRITE_RENDER_REFERENCES") != nullptr;
  for (const auto& [name, make] : scenes) {
    SCOPED_TRACE(name);
    auto scene = make();
    if (write) {
      std::filesystem::create_directories(referencePath(name).parent_path());
      auto png = snapshotView(*scene, 2)->pngData();
      ASSERT_TRUE(png);
      std::ofstream(referencePath(name), std::ios::binary)
          .write(reinterpret_cast<const char*>(png->data()),
                 static_cast<std::streamsize>(png->size()));
      continue;
    }
    std::ifstream file(referencePath(name), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    auto reference = Image::fromData(bytes);
    ASSERT_TRUE(reference) << referencePath(name);
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      auto drawn = snapshotView(*scene, 2);
      const Difference difference = largestDifference(drawn->bitmap(), reference->bitmap());
      EXPECT_GE(difference.largest, 0) << "sizes differ";
      EXPECT_LE(difference.largest, kNoise) << "at pixel " << difference.x << ", " << difference.y;
    }
  }
}

}  // namespace
}  // namespace ui
