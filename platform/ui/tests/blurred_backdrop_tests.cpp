// A translucent view's blurred backdrop: made from a reduced copy of what lies below, it must look
// like the same blur of it at full resolution, and it is blurred again exactly when that changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/visual_effect_view.h"

namespace ui {
namespace {

Bitmap backdropPattern(int width, int height, const std::function<bool(int, int)>& dark) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.setRgba(x, y, dark(x, y) ? Rgba{20, 40, 200, 255} : Rgba{250, 240, 90, 255});
  return b;
}

// Over the pixels at least `margin` from every edge.
int largestChannelDifference(const Bitmap& a, const Bitmap& b, int margin) {
  int largest = 0;
  for (int y = margin; y < a.height() - margin; ++y)
    for (int x = margin; x < a.width() - margin; ++x) {
      const Rgba p = a.rgba(x, y), q = b.rgba(x, y);
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                          std::abs(p.a - q.a)});
    }
  return largest;
}

TEST(BlurredBackdrop, LooksLikeTheBlurAtFullResolution) {
  struct Case {
    std::string name;
    double scale;
    double radius;
    std::function<bool(int, int)> dark;
  };
  const std::vector<Case> cases = {
      {"an edge at scale 2", 2, VisualEffectView::kBlurRadius, [](int x, int) { return x < 150; }},
      {"a diagonal at scale 3", 3, VisualEffectView::kBlurRadius,
       [](int x, int y) { return x + 2 * y < 300; }},
      {"fine stripes at scale 2", 2, VisualEffectView::kBlurRadius,
       [](int x, int) { return x % 6 < 3; }},
      {"a small square at scale 2", 2, VisualEffectView::kBlurRadius,
       [](int x, int y) { return x >= 140 && x < 160 && y >= 30 && y < 50; }},
      {"an edge at scale 1, a smaller reduction", 1, VisualEffectView::kBlurRadius,
       [](int x, int) { return x < 77; }},
      {"a narrow blur, not reduced", 2, 3, [](int x, int y) { return (x / 8 + y / 8) % 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Size size{150, 40};
    const int width = int(size.width * c.scale), height = int(size.height * c.scale);
    const Bitmap below = backdropPattern(width, height, c.dark);
    GraphicsContext context(size, true, c.scale);
    context.drawImage(*Image::create(below, c.scale), {{0, 0}, size});
    BlurredBackdrop backdrop;
    backdrop.draw(context, {{0, 0}, size}, c.radius);
    // What the same blur makes of every pixel: alike inside; near the edges, where the reduced
    // copy repeats a block's mean instead of the edge pixel, a little less so.
    const Bitmap expected = fastGaussianBlur(below, c.radius * c.scale / 2);
    EXPECT_LE(largestChannelDifference(context.bitmap(), expected, 0), 32);
    EXPECT_LE(largestChannelDifference(context.bitmap(), expected, int(c.radius * c.scale)), 8);
  }
}

// White with a coloured block under the left half of a blur, and one beside it.
struct BlurScene {
  std::shared_ptr<View> root = View::create({0, 0, 200, 100});
  std::shared_ptr<View> under = View::create({20, 10, 40, 30});
  std::shared_ptr<View> beside = View::create({20, 70, 40, 20});
  std::shared_ptr<VisualEffectView> blur =
      VisualEffectView::create(BlurEffectStyle::Light, {0, 0, 100, 50});

  BlurScene() {
    root->setBackgroundColor(Color::white());
    under->setBackgroundColor(Color::fromRGB(200, 30, 30));
    beside->setBackgroundColor(Color::fromRGB(30, 30, 200));
    for (const auto& view : {under, beside, std::static_pointer_cast<View>(blur)})
      root->addSubview(view);
  }
};

TEST(BlurredBackdrop, BlursAgainOnlyWhenWhatLiesBelowChanged) {
  struct Case {
    std::string name;
    std::function<void(BlurScene&)> change;
    int blurs;
    // Whether the frame after the change draws the blur view's area again.
    bool redrawsBlur;
  };
  const std::vector<Case> cases = {
      {"nothing", [](BlurScene&) {}, 0, false},
      {"a view beside the blur", [](BlurScene& s) { s.beside->setBackgroundColor(Color::black()); },
       0, false},
      {"the colour under it", [](BlurScene& s) { s.under->setBackgroundColor(Color::black()); }, 1,
       true},
      {"a view moved under it",
       [](BlurScene& s) {
         s.under->setFrame({50, 10, 40, 30});
       },
       1, true},
      {"a view moved away from under it",
       [](BlurScene& s) {
         s.under->setFrame({120, 60, 40, 30});
       },
       1, true},
      // Its own blur at its scale; the screen's is still the one it kept.
      {"a capture for a blur between frames",
       [](BlurScene& s) { snapshotViewToBlur(*s.root, 0.5); }, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BlurScene scene;
    GraphicsContext surface(scene.root->bounds().size, true, 2);
    FrameRenderer frames(surface);
    frames.renderFrame(*scene.root);
    // Frames with nothing new below the blur view leave it as it is: no drawing, no blur.
    const auto first = BlurredBackdrop::blursMade();
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(frames.renderFrame(*scene.root).isNull());
    EXPECT_EQ(BlurredBackdrop::blursMade(), first);

    c.change(scene);
    EXPECT_EQ(frames.renderFrame(*scene.root).intersects(scene.blur->frame()), c.redrawsBlur);
    EXPECT_TRUE(frames.renderFrame(*scene.root).isNull());
    EXPECT_EQ(BlurredBackdrop::blursMade() - first, std::uint64_t(c.blurs));
    BlurScene fresh;
    c.change(fresh);
    EXPECT_LE(
        largestChannelDifference(surface.bitmap(), snapshotView(*fresh.root, 2, true)->bitmap(), 0),
        2);
  }
}

}  // namespace
}  // namespace ui
