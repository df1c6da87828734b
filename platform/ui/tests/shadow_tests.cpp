// Shadows cast by a shadow path: a rectangle's shadow is drawn from its edges' blur and must look
// as the blurred silhouette does; the blurred mask is kept with its layer across changes of the
// content and made again only when the path, the blur, the transform or the scale changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/bezier_path.h"
#include "platform/ui/blur.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// The blur here and the one drawn round differently: one in whole steps per pass, one in full
// precision.
constexpr int kShadowNoise = 3;

struct ShadowCase {
  const char* name;
  Rect frame;
  Size offset;
  double radius;
  double scale;
  bool opaque;  // the card has a white background over its own shadow
  // A white view the card holds, in its bounds, over the shadow where it lies (none when empty).
  Rect held = Rect::null();
};

std::shared_ptr<View> shadowed(const ShadowCase& c) {
  auto card = View::create(c.frame);
  if (c.opaque) card->setBackgroundColor(Color::white());
  auto* layer = card->layer().get();
  layer->setShadowColor(Color::black());
  layer->setShadowOpacity(1);
  layer->setShadowOffset(c.offset);
  layer->setShadowRadius(c.radius);
  layer->setShadowPath(BezierPath::rect(card->bounds()));
  if (!c.held.isNull()) {
    auto list = View::create(c.held);
    list->setBackgroundColor(Color::white());
    card->addSubview(list);
  }
  return card;
}

// The silhouette of the rectangle in the picture's pixels, each pixel as much as the rectangle
// covers it, blurred as a shadow's silhouette is.
Bitmap referenceShadow(const ShadowCase& c, int width, int height) {
  const double x0 = (c.frame.minX() + c.offset.width) * c.scale;
  const double x1 = (c.frame.maxX() + c.offset.width) * c.scale;
  const double y0 = (c.frame.minY() + c.offset.height) * c.scale;
  const double y1 = (c.frame.maxY() + c.offset.height) * c.scale;
  auto cover = [](double a, double b, int i) {
    return std::clamp(std::min(b, i + 1.0) - std::max(a, double(i)), 0.0, 1.0);
  };
  Bitmap silhouette(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      silhouette.setPixel(
          x, y, std::uint32_t(std::lround(255 * cover(x0, x1, x) * cover(y0, y1, y))) << 24);
  return fastGaussianBlur(silhouette, c.radius * c.scale / 2);
}

TEST(PathShadow, ARectanglesShadowLooksAsItsBlurredSilhouette) {
  const ShadowCase cases[] = {
      {"whole points", {20, 20, 40, 30}, {0, 3}, 3, 2, false},
      {"fractional place", {20.25, 19.75, 40.5, 30.25}, {-1.5, 2.25}, 3, 2, false},
      {"too narrow for a solid middle", {30, 25, 2, 1.5}, {0, 0}, 4, 2, false},
      {"sharp", {20, 20, 40, 30}, {2, 2}, 0, 2, false},
      {"wide blur", {24, 22, 30, 24}, {0, 0}, 8, 2, false},
      {"scale 3", {20.5, 20, 40, 30}, {-5, 0}, 3, 3, false},
      {"over its opaque card, as a screen's edge", {20, 10, 50, 60}, {-5, 0}, 3, 2, true},
      {"opaque, moved below", {20, 20, 40, 30}, {0, 6}, 6, 2, true},
      // A clear screen whose list hides its shadow below its bar, not above.
      {"under a clear card's opaque list", {20, 10, 50, 60}, {-5, 0}, 3, 2, false, {0, 12, 50, 48}},
      {"under a clear card's list between pixels", {20, 10, 50, 60}, {-5, 0}, 3, 2, false,
       {0.25, 12.25, 49.5, 47.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = View::create({0, 0, 90, 80});
    root->addSubview(shadowed(c));
    auto image = snapshotView(*root, c.scale);
    const Bitmap& drawn = image->bitmap();
    const Bitmap expected = referenceShadow(c, drawn.width(), drawn.height());
    int worst = 0, wrong = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const Point at{(x + 0.5) / c.scale, (y + 0.5) / c.scale};
        const Rect white = c.opaque ? c.frame : c.held.offsetBy(c.frame.minX(), c.frame.minY());
        const bool onCard = !white.isNull() && white.insetBy(-0.5, -0.5).contains(at);
        if (onCard) {
          if (!white.insetBy(0.5, 0.5).contains(at)) continue;  // the card's own edge
          wrong += drawn.rgba(x, y) != Rgba{255, 255, 255, 255};
          continue;
        }
        const int difference =
            std::abs(int(drawn.pixel(x, y) >> 24) - int(expected.pixel(x, y) >> 24));
        worst = std::max(worst, difference);
      }
    }
    EXPECT_LE(worst, kShadowNoise);
    EXPECT_EQ(wrong, 0) << "pixels of the card not white";
  }
}

// The largest difference of a channel between two pictures of one size.
int largestChannelStep(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a.pixel(x, y) >> shift) & 0xff) -
                                         int((b.pixel(x, y) >> shift) & 0xff)));
  return worst;
}

// A card with a label on it, whose shadow path's shadow is drawn frame after frame.
struct ShadowScene {
  std::shared_ptr<View> root = View::create({0, 0, 120, 100});
  std::shared_ptr<View> card = View::create({20, 20, 60, 40});
  std::shared_ptr<Label> label = Label::create({4, 4, 50, 16});
  double scale = 2;

  ShadowScene() {
    root->setBackgroundColor(Color::fromRGB(242, 242, 242));
    card->setBackgroundColor(Color::white());
    auto* layer = card->layer().get();
    layer->setShadowColor(Color::black());
    layer->setShadowOpacity(0.5);
    layer->setShadowOffset({-5, 0});
    layer->setShadowPath(BezierPath::rect(card->bounds()));
    label->setText("¥ 8.98万");
    card->addSubview(label);
    root->addSubview(card);
  }
  std::shared_ptr<Image> frame() { return snapshotView(*root, scale); }
};

TEST(PathShadow, TheMaskIsKeptAcrossContentChangesAndMadeAgainWhenWhatItDependsOnChanges) {
  struct Change {
    const char* name;
    std::function<void(ShadowScene&)> apply;
    bool madeAgain;
  };
  const Change changes[] = {
      {"label text", [](ShadowScene& s) { s.label->setText("¥ 9.98万"); }, false},
      {"card background", [](ShadowScene& s) { s.card->setBackgroundColor(Color::red()); }, false},
      {"subview added",
       [](ShadowScene& s) {
         s.card->addSubview(View::create({1, 1, 5, 5}));
       },
       false},
      {"shadow colour", [](ShadowScene& s) { s.card->layer()->setShadowColor(Color::blue()); },
       false},
      {"shadow offset",
       [](ShadowScene& s) {
         s.card->layer()->setShadowOffset({0, 4});
       },
       false},
      {"moved by whole pixels",
       [](ShadowScene& s) {
         s.card->setFrame({26, 31.5, 60, 40});
       },
       false},
      {"faded", [](ShadowScene& s) { s.card->setAlpha(0.5); }, false},
      {"shadow radius", [](ShadowScene& s) { s.card->layer()->setShadowRadius(6); }, true},
      {"shadow path",
       [](ShadowScene& s) {
         s.card->layer()->setShadowPath(BezierPath::rect({0, 0, 60, 30}));
       },
       true},
      {"rounded shadow path",
       [](ShadowScene& s) {
         s.card->layer()->setShadowPath(BezierPath::roundedRect({0, 0, 60, 40}, 8));
       },
       true},
      {"moved by a fraction of a pixel",
       [](ShadowScene& s) {
         s.card->setFrame({20.25, 20, 60, 40});
       },
       true},
      {"turned", [](ShadowScene& s) { s.card->setTransform(AffineTransform::makeRotation(0.3)); },
       true},
      {"scale", [](ShadowScene& s) { s.scale = 3; }, true},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    ShadowScene kept;
    for (int frame = 0; frame < 3; ++frame) kept.frame();
    const std::uint64_t before = shadowMasksMade();
    change.apply(kept);
    auto afterChange = kept.frame();
    EXPECT_EQ(shadowMasksMade() - before, change.madeAgain ? 1u : 0u);
    kept.frame();
    EXPECT_EQ(shadowMasksMade() - before, change.madeAgain ? 1u : 0u) << "and kept after that";
    // What the kept mask draws is what a fresh tree in the changed state shows.
    ShadowScene fresh;
    change.apply(fresh);
    EXPECT_LE(largestChannelStep(afterChange->bitmap(), fresh.frame()->bitmap()), kShadowNoise);
  }
}

TEST(PathShadow, AShadowOutsideThePictureIsNeitherMadeNorDrawn) {
  ShadowScene scene;
  scene.card->setFrame({300, 20, 60, 40});
  const std::uint64_t before = shadowMasksMade();
  scene.frame();
  EXPECT_EQ(shadowMasksMade(), before);
  scene.card->setFrame({20, 20, 60, 40});
  scene.frame();
  EXPECT_EQ(shadowMasksMade(), before + 1) << "made once it comes into the picture";
}

}  // namespace
}  // namespace ui
