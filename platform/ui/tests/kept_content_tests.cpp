// Drawing kept between frames must never show something stale: after any change, the next
// picture equals that of a tree built fresh in the changed state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/layer_animation.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "platform/ui/visual_effect_view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

// Keeping content composites it once more, which may round a channel differently; where two
// antialiased edges cross in one pixel (a photo's edge under a rounded clip) their coverages
// multiply instead of being measured together, which shows more. Anything stale differs by far
// more than that, in far more pixels.
constexpr int kNoise = 3;
constexpr int kEdgeNoise = 64;
constexpr double kMostEdgePixels = 0.01;

std::shared_ptr<Image> photo(int seed) {
  Bitmap pixels(40, 30);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      pixels.setRgba(x, y,
                     {static_cast<std::uint8_t>(x * 6 + seed * 40),
                      static_cast<std::uint8_t>(y * 8), static_cast<std::uint8_t>(seed * 70), 255});
  return Image::create(std::move(pixels), 2);
}

// A scene of two rounded cards with photos and labels, a button and a shadow on one and a blur
// over the other's corner; a change is applied to it (by its views) before or between frames.
struct Scene {
  std::shared_ptr<View> root = View::create({0, 0, 160, 100});
  std::vector<std::shared_ptr<View>> cards;
  std::vector<std::shared_ptr<ImageView>> photos;
  std::vector<std::shared_ptr<Label>> labels;
  std::shared_ptr<Button> button;

  Scene() {
    root->setBackgroundColor(Color::fromRGB(242, 242, 242));
    for (int i = 0; i < 2; ++i) {
      auto card = View::create({6, 6.0 + i * 46, 148, 40});
      card->setBackgroundColor(Color::white());
      card->layer()->setCornerRadius(6);
      card->setClipsToBounds(true);
      auto image = ImageView::create(photo(i));
      image->setFrame({3, 3, 40, 34});
      image->setContentMode(ContentMode::ScaleAspectFill);
      card->addSubview(image);
      auto label = Label::create({48, 4, 96, 14});
      label->setText("丰田卡罗拉 " + std::to_string(i));
      label->setFont(Font::systemFont(11));
      card->addSubview(label);
      root->addSubview(card);
      cards.push_back(card);
      photos.push_back(image);
      labels.push_back(label);
    }
    button = Button::create(ButtonType::Custom);
    button->setFrame({100, 20, 30, 16});
    button->setImage(photo(2), ControlState::Normal);
    cards[1]->addSubview(button);
    // The second card casts a shadow, which needs it not to clip.
    cards[1]->setClipsToBounds(false);
    cards[1]->layer()->setShadowOpacity(0.4);
    cards[1]->layer()->setShadowOffset({0, 2});
    // A blur over the first card's corner shows whatever changes beneath it.
    root->addSubview(blur);
  }
  std::shared_ptr<View> blur = VisualEffectView::create(BlurEffectStyle::Light, {110, 0, 50, 24});

  // Whether a frame redrew nothing but the blur, which draws afresh in every frame.
  bool onlyTheBlur(const Rect& redrawn) const {
    return redrawn.isNull() || blur->frame().insetBy(-3, -3).intersection(redrawn) == redrawn;
  }
};

// Whether two pictures differ by antialiasing noise at most.
::testing::AssertionResult alike(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  int largest = 0, noisy = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgba p = a.rgba(x, y), q = b.rgba(x, y);
      const int here = std::max(
          {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      largest = std::max(largest, here);
      noisy += here > kNoise;
    }
  }
  if (largest <= kEdgeNoise && noisy <= kMostEdgePixels * a.width() * a.height()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << noisy << " pixels differ, by up to " << largest << " in a channel";
}

using Change = std::pair<std::string, std::function<void(Scene&)>>;

// Every kind of change a kept drawing must notice.
const std::vector<Change>& changes() {
  static const std::vector<Change> all = {
      {"label text", [](Scene& s) { s.labels[0]->setText("本田雅阁"); }},
      {"label colour", [](Scene& s) { s.labels[1]->setTextColor(Color::red()); }},
      {"label highlighted",
       [](Scene& s) {
         s.labels[0]->setHighlightedTextColor(Color::blue());
         s.labels[0]->setHighlighted(true);
       }},
      {"photo", [](Scene& s) { s.photos[1]->setImage(photo(5)); }},
      {"content mode", [](Scene& s) { s.photos[0]->setContentMode(ContentMode::ScaleAspectFit); }},
      {"button pressed", [](Scene& s) { s.button->setHighlighted(true); }},
      {"card background", [](Scene& s) { s.cards[0]->setBackgroundColor(Color::yellow()); }},
      {"corner radius", [](Scene& s) { s.cards[1]->layer()->setCornerRadius(12); }},
      {"border", [](Scene& s) { s.cards[0]->layer()->setBorderWidth(2); }},
      {"no clipping", [](Scene& s) { s.cards[0]->setClipsToBounds(false); }},
      {"photo moved",
       [](Scene& s) {
         s.photos[0]->setFrame({10, 5, 40, 34});
       }},
      {"photo moved by a fraction",
       [](Scene& s) {
         s.photos[0]->setFrame({3.25, 3, 40, 34});
       }},
      {"card moved",
       [](Scene& s) {
         s.cards[1]->setFrame({10, 54, 148, 40});
       }},
      {"card moved by a fraction",
       [](Scene& s) {
         s.cards[1]->setFrame({6.5, 52.25, 148, 40});
       }},
      {"card resized",
       [](Scene& s) {
         s.cards[0]->setFrame({6, 6, 120, 30});
       }},
      {"everything scrolled",
       [](Scene& s) {
         s.root->setBounds({0, 3, 160, 100});
       }},
      {"shadow", [](Scene& s) { s.cards[1]->layer()->setShadowRadius(6); }},
      {"scrolled",
       [](Scene& s) {
         s.cards[0]->setBounds({0, 7, 148, 40});
       }},
      {"label hidden", [](Scene& s) { s.labels[1]->setHidden(true); }},
      {"photo faded", [](Scene& s) { s.photos[1]->setAlpha(0.4); }},
      {"photo turned",
       [](Scene& s) { s.photos[0]->setTransform(AffineTransform::makeRotation(0.2)); }},
      {"subview added",
       [](Scene& s) {
         auto badge = View::create({130, 2, 10, 10});
         badge->setBackgroundColor(Color::red());
         s.cards[0]->addSubview(badge);
       }},
      {"subview removed", [](Scene& s) { s.labels[0]->removeFromSuperview(); }},
      {"order", [](Scene& s) { s.cards[0]->sendSubviewToBack(s.labels[0].get()); }},
      {"sublayer",
       [](Scene& s) {
         auto dot = Layer::create();
         dot->setFrame({1, 1, 6, 6});
         dot->setBackgroundColor(Color::green());
         s.cards[1]->layer()->addSublayer(dot);
       }},
      {"tint",
       [](Scene& s) {
         s.photos[0]->setImage(photo(3)->withRenderingMode(ImageRenderingMode::AlwaysTemplate));
         s.root->setTintColor(Color::orange());
       }},
  };
  return all;
}

TEST(KeptContent, AChangeShowsInTheNextFrameAsInAFreshTree) {
  for (const auto& [name, change] : changes()) {
    SCOPED_TRACE(name);
    Scene kept;
    for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
    change(kept);
    auto afterChange = snapshotView(*kept.root, 2);
    Scene fresh;
    change(fresh);
    auto expected = snapshotView(*fresh.root, 2);
    EXPECT_TRUE(alike(afterChange->bitmap(), expected->bitmap()));
    // And again, now that the changed state is kept in its turn.
    for (int frame = 0; frame < 2; ++frame) snapshotView(*kept.root, 2);
    EXPECT_TRUE(alike(snapshotView(*kept.root, 2)->bitmap(), expected->bitmap()));
  }
}

// A view sliding by fractions of a pixel (a screen sliding in) is drawn again into the kept
// pixels it had, which are the same size: nothing of where it was may remain, also where its own
// opaque background sets the pixels without their being cleared first.
TEST(KeptContent, AViewSlidingByFractionsOfAPixelLeavesNoTrace) {
  struct Slide {
    std::shared_ptr<View> root = View::create({0, 0, 40, 20});
    std::shared_ptr<View> strip = View::create({10, 2, 12, 16});
    Slide(double x, const std::function<void(View&)>& style) {
      root->setBackgroundColor(Color::white());
      auto bar = View::create({0, 0, 0.5, 16});
      bar->setBackgroundColor(Color::black());
      strip->addSubview(bar);
      root->addSubview(strip);
      style(*strip);
      moveTo(x);
    }
    void moveTo(double x) { strip->setFrame({x, 2, 12, 16}); }
  };
  const std::vector<std::pair<const char*, std::function<void(View&)>>> styles = {
      {"clear", [](View&) {}},
      {"opaque", [](View& v) { v.setBackgroundColor(Color::fromRGB(250, 200, 40)); }},
      {"opaque, rounded",
       [](View& v) {
         v.setBackgroundColor(Color::fromRGB(250, 200, 40));
         v.layer()->setCornerRadius(3);
       }},
  };
  for (const auto& [name, style] : styles) {
    SCOPED_TRACE(name);
    // At scale 2 the strip's origin falls at a tenth, nine tenths and a half of a pixel.
    Slide kept(10.05, style);
    for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
    for (double x : {10.45, 10.25, 10.05}) {
      SCOPED_TRACE(x);
      kept.moveTo(x);
      auto moved = snapshotView(*kept.root, 2);
      EXPECT_TRUE(alike(moved->bitmap(), snapshotView(*Slide(x, style).root, 2)->bitmap()));
    }
  }
}

TEST(FrameRenderer, RedrawsOnlyWhatChangedAndEndsWithTheSamePicture) {
  for (const auto& [name, change] : changes()) {
    SCOPED_TRACE(name);
    Scene kept;
    GraphicsContext surface(kept.root->bounds().size, true, 2);
    FrameRenderer frames(surface);
    EXPECT_EQ(frames.renderFrame(*kept.root), kept.root->bounds());
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(kept.onlyTheBlur(frames.renderFrame(*kept.root)));
    }
    change(kept);
    frames.renderFrame(*kept.root);
    Scene fresh;
    change(fresh);
    auto expected = snapshotView(*fresh.root, 2, true);
    EXPECT_TRUE(alike(surface.bitmap(), expected->bitmap()));
    frames.renderFrame(*kept.root);
    EXPECT_TRUE(kept.onlyTheBlur(frames.renderFrame(*kept.root)));
    EXPECT_TRUE(alike(surface.bitmap(), expected->bitmap()));
  }
}

TEST(FrameRenderer, AChangedLabelSpoilsItsOwnAreaAndNotTheScreen) {
  Scene scene;
  scene.blur->removeFromSuperview();
  GraphicsContext surface(scene.root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*scene.root);
  EXPECT_TRUE(frames.renderFrame(*scene.root).isNull());
  scene.labels[1]->setText("¥ 9.98万");
  const Rect redrawn = frames.renderFrame(*scene.root);
  const Rect label =
      scene.labels[1]->convertRectToView(scene.labels[1]->bounds(), scene.root.get());
  EXPECT_TRUE(redrawn.intersection(label) == label)
      << redrawn.minX() << ", " << redrawn.minY() << " " << redrawn.width() << " × "
      << redrawn.height();
  EXPECT_LT(redrawn.width() * redrawn.height(), 2 * 160 * 24.0)
      << redrawn.minX() << ", " << redrawn.minY() << " " << redrawn.width() << " × "
      << redrawn.height();

  // A scrolled root moves everything.
  scene.root->setBounds({0, 4, 160, 100});
  EXPECT_EQ(frames.renderFrame(*scene.root), scene.root->bounds().offsetBy(0, -4));
}

// A view that asks for no context until it is told to draw, as an overlay without its gradient.
class LateDrawing : public View {
  QV_CLASS(LateDrawing, View)

 public:
  static std::shared_ptr<LateDrawing> create(const Rect& frame) {
    return makeView<LateDrawing>(frame);
  }
  bool draws = false;

 protected:
  void drawRect(const Rect&) override {
    if (!draws) return;
    auto* context = GraphicsContext::current();
    context->setFillColor(Color::fromRGB(200, 0, 0, 0.5));
    context->fillRect({20, 20, 60, 40});
  }
};

// A clear overlay drawing nothing of its own, faded with a small panel on it (a loading panel
// over a screen), redraws the panel's area and not the screen beneath; once marked for display
// and drawing after all, it shows what it draws.
TEST(FrameRenderer, AClearOverlayFadingSpoilsOnlyWhatItHolds) {
  auto build = [](double alpha, bool draws) {
    Scene scene;
    scene.blur->removeFromSuperview();
    auto overlay = LateDrawing::create(scene.root->bounds());
    overlay->draws = draws;
    overlay->setAlpha(alpha);
    auto panel = View::create({60, 30, 40, 30});
    panel->setBackgroundColor(Color::fromRGB(30, 30, 30));
    overlay->addSubview(panel);
    scene.root->addSubview(overlay);
    return std::pair{scene, overlay};
  };
  auto [scene, overlay] = build(1, false);
  GraphicsContext surface(scene.root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  for (int frame = 0; frame < 3; ++frame) frames.renderFrame(*scene.root);
  const Rect panel = overlay->subviews().front()->frame();
  for (double alpha : {0.2, 0.6}) {
    overlay->setAlpha(alpha);
    const Rect redrawn = frames.renderFrame(*scene.root);
    EXPECT_TRUE(panel.insetBy(-3, -3).intersection(redrawn) == redrawn)
        << redrawn.minX() << ", " << redrawn.minY() << " " << redrawn.width() << " × "
        << redrawn.height();
    EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*build(alpha, false).first.root, 2)->bitmap()));
  }
  overlay->draws = true;
  overlay->setNeedsDisplay();
  frames.renderFrame(*scene.root);
  EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*build(0.6, true).first.root, 2)->bitmap()));
}

TEST(FrameRenderer, TheScreenFollowsItsWindowsAndStatusBar) {
  Scene scene;
  auto window = Window::create();
  window->setBackgroundColor(Color::white());
  window->addSubview(scene.root);
  scene.root->setFrame({0, 20, 160, 100});
  window->makeKeyAndVisible();
  const Size size = Screen::main().bounds().size;
  GraphicsContext surface(size, true, 2);
  FrameRenderer frames(surface);
  EXPECT_EQ(frames.renderScreen(), Rect(0, 0, size.width, size.height));
  EXPECT_TRUE(scene.onlyTheBlur(frames.renderScreen().offsetBy(0, -20)));

  auto overlay = Window::create({40, 200, 200, 100});
  overlay->setWindowLevel(kWindowLevelAlert);
  overlay->setBackgroundColor(Color::fromRGB(0, 0, 0, 0.4));
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"label", [&] { scene.labels[0]->setText("本田雅阁"); }},
      {"status bar style", [] { StatusBar::shared().setStyle(StatusBarStyle::LightContent); }},
      {"status bar hidden", [] { StatusBar::shared().setHidden(true); }},
      {"overlay shown", [&] { overlay->makeKeyAndVisible(); }},
      {"overlay moved",
       [&] {
         overlay->setFrame({40, 260, 200, 100});
       }},
      {"card under the overlay", [&] { scene.cards[1]->setBackgroundColor(Color::yellow()); }},
      {"overlay hidden", [&] { overlay->setHidden(true); }},
      {"window gone", [&] { window.reset(); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    frames.renderScreen();
    EXPECT_TRUE(alike(surface.bitmap(), snapshotScreen(2)->bitmap()));
  }
  StatusBar::shared().setHidden(false);
  StatusBar::shared().setStyle(StatusBarStyle::Default);
}

// Counts its drawings; draws a bar as wide as `level`.
class Meter : public View {
  QV_CLASS(Meter, View)

 public:
  static std::shared_ptr<Meter> create(const Rect& frame) { return makeView<Meter>(frame); }
  int draws = 0;
  double level = 10;

 protected:
  void drawRect(const Rect&) override {
    ++draws;
    auto& context = *GraphicsContext::current();
    context.setFillColor(Color::blue());
    context.fillRect({0, 0, level, bounds().height()});
  }
};

TEST(KeptContent, AViewDrawsItselfAgainOnlyWhenMarkedForDisplay) {
  auto root = View::create({0, 0, 60, 20});
  root->setBackgroundColor(Color::white());
  auto meter = Meter::create({5, 5, 50, 10});
  root->addSubview(meter);
  for (int frame = 0; frame < 5; ++frame) snapshotView(*root, 2);
  EXPECT_LE(meter->draws, 2);
  const int before = meter->draws;

  meter->level = 40;
  meter->setNeedsDisplay();
  auto image = snapshotView(*root, 2);
  EXPECT_EQ(meter->draws, before + 1);
  EXPECT_EQ(image->bitmap().rgba(2 * 40, 2 * 8), (Rgba{0, 0, 255, 255}));
}

// The largest difference of a colour channel between two pictures of one size.
int largestChannelGap(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      const Rgba p = a.rgba(x, y), q = b.rgba(x, y);
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  }
  return largest;
}

// A picture at a lower scale (a capture for a blur) between frames leaves what the screen keeps:
// the next frame is drawn from it, not drawn again; the capture scaled down from kept pixels
// looks like one drawn afresh at that scale, and the plain snapshot at that scale is drawn afresh.
TEST(KeptContent, APictureAtALowerScaleLeavesTheKeptPixels) {
  Scene kept, fresh;
  auto meter = Meter::create({60, 4, 40, 10});
  kept.cards[0]->addSubview(meter);
  fresh.cards[0]->addSubview(Meter::create({60, 4, 40, 10}));
  for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
  const int draws = meter->draws;

  auto blurred = snapshotViewToBlur(*kept.root, 0.5);
  EXPECT_EQ(meter->draws, draws);
  const Bitmap expected = snapshotView(*fresh.root, 0.5)->bitmap();
  // Scaled down from four pixels a side, an edge falls between pixels differently.
  EXPECT_LE(largestChannelGap(blurred->bitmap(), expected), 96);
  EXPECT_TRUE(alike(snapshotView(*kept.root, 0.5)->bitmap(), expected));
  EXPECT_EQ(meter->draws, draws + 1);

  EXPECT_TRUE(alike(snapshotView(*kept.root, 2)->bitmap(), snapshotView(*fresh.root, 2)->bitmap()));
  EXPECT_EQ(meter->draws, draws + 1);
}

// Hairlines one pixel wide at scale 2, every fourth pixel: a quarter of the ink in every block
// of four.
class Hairlines : public View {
  QV_CLASS(Hairlines, View)

 public:
  static std::shared_ptr<Hairlines> create(const Rect& frame) { return makeView<Hairlines>(frame); }

 protected:
  void drawRect(const Rect&) override {
    auto& context = *GraphicsContext::current();
    context.setFillColor(Color::black());
    for (double x = 1.5; x < bounds().width(); x += 2)
      context.fillRect({x, 0, 0.5, bounds().height()});
  }
};

// A capture scaled down from kept pixels takes the mean of all that each of its pixels covers, as
// drawing afresh at its scale would, and misses no detail between sampled pixels.
TEST(KeptContent, ACaptureScaledDownFromKeptPixelsAveragesWhatEachPixelCovers) {
  auto root = View::create({0, 0, 40, 8});
  root->setBackgroundColor(Color::white());
  root->addSubview(Hairlines::create(root->bounds()));
  for (int frame = 0; frame < 3; ++frame) snapshotView(*root, 2);

  const Bitmap captured = snapshotViewToBlur(*root, 0.5)->bitmap();
  int lightest = 0, darkest = 255;
  for (int y = 0; y < captured.height(); ++y) {
    for (int x = 0; x < captured.width(); ++x) {
      lightest = std::max<int>(lightest, captured.rgba(x, y).g);
      darkest = std::min<int>(darkest, captured.rgba(x, y).g);
    }
  }
  EXPECT_NEAR(lightest, 191, 6);
  EXPECT_NEAR(darkest, 191, 6);
}

// A screen leaves itself out of the capture that blurs what lies below it once it is shown: the
// picture is the tree without it, and the screen's next frame is still drawn from what the layers
// that hold it kept.
TEST(KeptContent, ACaptureLeavingAScreenOutLeavesTheKeptPixels) {
  // The cards and a screen over part of them, in one holder below the root.
  auto addScreen = [](Scene& scene) {
    auto holder = View::create({0, 0, 160, 100});
    for (const auto& card : scene.cards) holder->addSubview(card);
    auto screen = View::create({100, 0, 60, 100});
    screen->setBackgroundColor(Color::fromRGB(30, 60, 90));
    holder->addSubview(screen);
    scene.root->addSubview(holder);
    return screen;
  };
  Scene kept, fresh;
  auto leftOut = addScreen(kept);
  auto freshScreen = addScreen(fresh);
  // Frames until what is kept no longer changes.
  std::size_t bytes = 0;
  for (int frame = 0; frame < 10 && (frame < 3 || keptPixelBytes(*kept.root) != bytes); ++frame) {
    bytes = keptPixelBytes(*kept.root);
    snapshotView(*kept.root, 2);
  }
  ASSERT_GT(bytes, 0u);

  const auto blurred = snapshotViewToBlur(*kept.root, 0.5, false, {leftOut.get()});
  EXPECT_EQ(keptPixelBytes(*kept.root), bytes);
  freshScreen->setHidden(true);
  const Bitmap expected = snapshotView(*fresh.root, 0.5)->bitmap();
  freshScreen->setHidden(false);
  EXPECT_LE(largestChannelGap(blurred->bitmap(), expected), 96) << "the screen is left out";
  EXPECT_TRUE(alike(snapshotView(*kept.root, 2)->bitmap(), snapshotView(*fresh.root, 2)->bitmap()));
  EXPECT_EQ(keptPixelBytes(*kept.root), bytes);
}

// Like a web engine's picture: never kept, drawn afresh wherever a frame redraws it.
class LiveMeter : public Meter {
  QV_CLASS(LiveMeter, Meter)

 public:
  static std::shared_ptr<LiveMeter> create(const Rect& frame) { return makeView<LiveMeter>(frame); }
  bool drawsLiveContent() const override { return true; }
};

TEST(KeptContent, LiveContentIsDrawnInEveryFrame) {
  auto root = View::create({0, 0, 60, 20});
  root->setBackgroundColor(Color::white());
  auto meter = LiveMeter::create({5, 5, 50, 10});
  root->addSubview(meter);
  for (int frame = 0; frame < 3; ++frame) snapshotView(*root, 2);
  EXPECT_EQ(meter->draws, 3);
  meter->level = 40;
  EXPECT_EQ(snapshotView(*root, 2)->bitmap().rgba(2 * 40, 2 * 8), (Rgba{0, 0, 255, 255}));
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
  return true;
}

// Makes the view clear, its colour in a subview that fills it.
void clearHolder(View& view) {
  auto content = View::create(view.bounds());
  content->setBackgroundColor(view.backgroundColor());
  view.setBackgroundColor(Color::clear());
  view.addSubview(content);
}

// A screen opened over another: what lies wholly under an opaque view where drawing reaches is
// not drawn, and the picture is the one without it.
TEST(KeptContent, ViewsUnderAnOpaqueViewAreNotDrawn) {
  struct Case {
    const char* name;
    std::function<void(View&)> adjust;
    bool hides;
  };
  const std::vector<Case> cases = {
      {"opaque over all", [](View&) {}, true},
      {"larger, off by fractions",
       [](View& c) {
         c.setFrame({-0.5, -3.25, 70, 30});
       },
       true},
      {"faded", [](View& c) { c.setAlpha(0.99); }, false},
      {"translucent colour",
       [](View& c) { c.setBackgroundColor(Color::fromRGB(30, 160, 90, 0.9)); }, false},
      {"no colour", [](View& c) { c.setBackgroundColor(std::nullopt); }, false},
      {"rounded", [](View& c) { c.layer()->setCornerRadius(4); }, false},
      {"short of an edge",
       [](View& c) {
         c.setFrame({0, 0, 60, 19.5});
       },
       false},
      {"turned", [](View& c) { c.setTransform(AffineTransform::makeRotation(0.1)); }, false},
      {"hidden", [](View& c) { c.setHidden(true); }, false},
      // A screen's content inside the clear views that host it.
      {"clear, holding an opaque view", clearHolder, true},
      {"clear, holding an opaque view within rounded corners",
       [](View& c) {
         clearHolder(c);
         c.layer()->setCornerRadius(4);
         c.setClipsToBounds(true);
       },
       false},
      {"clear, holding an opaque view a little smaller",
       [](View& c) {
         clearHolder(c);
         c.subviews().front()->setFrame({0, 0.5, 60, 19.5});
       },
       false},
  };
  for (const auto& [name, adjust, hides] : cases) {
    SCOPED_TRACE(name);
    auto root = View::create({0, 0, 60, 20});
    root->setBackgroundColor(Color::white());
    auto below = LiveMeter::create({5, 5, 50, 10});
    root->addSubview(below);
    auto cover = View::create(root->bounds());
    cover->setBackgroundColor(Color::fromRGB(30, 160, 90));
    root->addSubview(cover);
    adjust(*cover);
    auto picture = snapshotView(*root, 2);
    EXPECT_EQ(below->draws, hides ? 0 : 1);
    if (!hides) continue;
    below->removeFromSuperview();
    EXPECT_TRUE(samePixels(picture->bitmap(), snapshotView(*root, 2)->bitmap()));
  }
}

// A view's own drawing and background under its opaque subviews: left out where they hide it,
// the picture is the one a painter gets who draws the view alone and then each subview over it.
TEST(KeptContent, WhatOpaqueSubviewsHideOfTheirViewIsLeftOutAndThePictureIsTheSame) {
  struct Case {
    const char* name;
    std::function<void(View& view, View& cover)> adjust;
    bool drawsOwn;
  };
  auto add = [](View& view, const Rect& frame) {
    auto extra = View::create(frame);
    extra->setBackgroundColor(Color::fromRGB(200, 90, 30));
    view.addSubview(extra);
    return extra;
  };
  const std::vector<Case> cases = {
      {"opaque over all", [](View&, View&) {}, false},
      {"beyond, off by fractions", [](View&, View& c) { c.setFrame({-0.25, -0.75, 61, 41}); },
       false},
      {"faded", [](View&, View& c) { c.setAlpha(0.5); }, true},
      {"hidden", [](View&, View& c) { c.setHidden(true); }, true},
      {"turned", [](View&, View& c) { c.setTransform(AffineTransform::makeRotation(0.2)); },
       true},
      {"scaled down", [](View&, View& c) { c.setTransform(AffineTransform::makeScale(0.55, 0.7)); },
       true},
      {"rounded", [](View&, View& c) { c.layer()->setCornerRadius(6); }, true},
      {"part of it", [](View&, View& c) { c.setFrame({10, 10, 30, 20}); }, true},
      {"edges between pixels", [](View&, View& c) { c.setFrame({0.25, 0.75, 59.5, 38.5}); },
       true},
      {"two halves", [&](View& v, View& c) { c.setFrame({0, 0, 30, 40}), add(v, {30, 0, 30, 40}); },
       false},
      {"two halves meeting between pixels",
       [&](View& v, View& c) { c.setFrame({0, 0, 30.25, 40}), add(v, {30.25, 0, 29.75, 40}); },
       true},
      {"cells with gaps",
       [&](View& v, View& c) {
         c.setFrame({4, 2, 52, 11.25});
         add(v, {4, 14.5, 52, 11.5});
         add(v, {4, 27.75, 52, 11});
       },
       true},
      {"clear, holding an opaque view", [](View&, View& c) { clearHolder(c); }, false},
      {"clear, holding an opaque view within rounded corners",
       [](View&, View& c) {
         clearHolder(c);
         c.layer()->setCornerRadius(4);
         c.setClipsToBounds(true);
       },
       true},
      {"translucent colour",
       [](View&, View& c) { c.setBackgroundColor(Color::fromRGB(30, 160, 90, 0.9)); }, true},
      {"the view rounded and clipping",
       [](View& v, View&) {
         v.layer()->setCornerRadius(8);
         v.setClipsToBounds(true);
       },
       true},
      {"the view clipping between pixels",
       [](View& v, View& c) {
         v.setBounds({0.25, 0.25, 60, 40});
         v.setClipsToBounds(true);
         c.setFrame({0, 0, 61, 41});
       },
       true},
  };
  // The view in a picture, plain or under a rounded clip already there.
  auto picture = [](const View& view, bool rounded, const std::function<void(GraphicsContext&)>& draw) {
    GraphicsContext context(view.bounds().size, false, 2);
    if (rounded) {
      context.addRoundedRect({0, 0, 60, 40}, 10);
      context.clip();
    }
    draw(context);
    return context.takeImage();
  };
  for (const bool underRoundedClip : {false, true}) {
    for (const auto& [name, adjust, drawsOwn] : cases) {
      SCOPED_TRACE(std::string(name) + (underRoundedClip ? ", under a rounded clip" : ""));
      // Each picture from a tree of its own: nothing one learns while drawing helps the other.
      auto build = [&] {
        auto view = Meter::create({0, 0, 60, 40});
        view->level = 45;
        view->setBackgroundColor(Color::red());
        auto cover = View::create(view->bounds());
        cover->setBackgroundColor(Color::fromRGB(30, 160, 90));
        view->addSubview(cover);
        adjust(*view, *cover);
        return view;
      };
      auto view = build();
      auto whole =
          picture(*view, underRoundedClip, [&](GraphicsContext& c) { renderView(*view, c); });
      if (!underRoundedClip) {
        EXPECT_EQ(view->draws, drawsOwn ? 1 : 0);
      }
      auto alone = build();
      auto painted = picture(*alone, underRoundedClip, [&](GraphicsContext& c) {
        const auto subviews = alone->subviews();
        for (const auto& subview : subviews) subview->removeFromSuperview();
        renderView(*alone, c);
        if (alone->clipsToBounds()) {
          c.addRoundedRect(alone->bounds(), alone->layer()->cornerRadius());
          c.clip();
        }
        for (const auto& subview : subviews) {
          const Rect b = subview->bounds();
          c.saveGState();
          c.translate(subview->center().x, subview->center().y);
          c.concat(subview->transform());
          c.translate(-b.width() / 2 - b.minX(), -b.height() / 2 - b.minY());
          renderView(*subview, c);
          c.restoreGState();
        }
      });
      EXPECT_TRUE(samePixels(whole->bitmap(), painted->bitmap()));
    }
  }
}

// A frame clears what it redraws unless the tree sets every pixel of it: what a moved view
// leaves behind is gone, whether the root is opaque, see-through or opaque only in part.
TEST(FrameRenderer, WhatAMovedViewLeavesBehindIsGoneWhateverTheRootShows) {
  const std::vector<std::pair<const char*, std::function<void(View&)>>> roots = {
      {"opaque", [](View&) {}},
      {"clear", [](View& r) { r.setBackgroundColor(std::nullopt); }},
      {"see-through", [](View& r) { r.setBackgroundColor(Color::fromRGB(0, 0, 255, 0.5)); }},
      {"rounded", [](View& r) { r.layer()->setCornerRadius(12); }},
      {"faded", [](View& r) { r.setAlpha(0.5); }},
      {"an opaque view short of an edge",
       [](View& r) {
         r.setBackgroundColor(std::nullopt);
         auto inside = View::create({0, 0, 60, 39.75});
         inside->setBackgroundColor(Color::white());
         r.addSubview(inside);
       }},
  };
  for (const bool opaqueSurface : {true, false}) {
    for (const auto& [name, adjust] : roots) {
      SCOPED_TRACE(std::string(name) + (opaqueSurface ? "" : ", see-through picture"));
      auto build = [&](double x) {
        auto root = View::create({0, 0, 60, 40});
        root->setBackgroundColor(Color::white());
        adjust(*root);
        auto moving = View::create({x, 10, 10, 10});
        moving->setBackgroundColor(Color::red());
        root->addSubview(moving);
        return root;
      };
      auto root = build(5);
      GraphicsContext surface(root->bounds().size, opaqueSurface, 2);
      FrameRenderer frames(surface);
      frames.renderFrame(*root);
      root->subviews().back()->setFrame({40, 10, 10, 10});
      frames.renderFrame(*root);
      EXPECT_TRUE(
          samePixels(surface.bitmap(), snapshotView(*build(40), 2, opaqueSurface)->bitmap()));
    }
  }
}

// A list gliding over photos drawn smaller: its frames draw each photo from one scaled copy
// moved to its place instead of resampling it in every frame, and once the list rests the
// picture is the one of the list drawn fresh where it came to rest.
TEST(FrameRenderer, PhotosInAGlidingListAreResampledOnlyAtRest) {
  struct List {
    std::shared_ptr<ScrollView> list = ScrollView::create({0, 0, 160, 100});
    List() {
      list->setBackgroundColor(Color::white());
      list->setShowsVerticalScrollIndicator(false);
      for (int i = 0; i < 8; ++i) {
        auto row = View::create({0, i * 30.0, 160, 30});
        row->setBackgroundColor(Color::fromRGB(242, 242, 242));
        auto picture = ImageView::create(photo(i % 3));
        picture->setFrame({10.25, 4, 30, 22.5});  // three quarters of the photo's size
        row->addSubview(picture);
        auto label = Label::create({50, 8, 100, 14});
        label->setText("丰田卡罗拉 " + std::to_string(i));
        row->addSubview(label);
        list->addSubview(row);
      }
      list->setContentSize({160, 240});
    }
  };
  GraphicsContext::purgeScaledImages();
  List gliding;
  GraphicsContext surface(gliding.list->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*gliding.list);
  const std::size_t copies = GraphicsContext::scaledImageBytes();
  const Point rest{0, 7.3};  // no row comes into view
  gliding.list->setContentOffset(rest, true);
  for (int frame = 0; frame < 60; ++frame) {
    qvtest::advance(1.0 / 60);
    if (!gliding.list->isAnimatingScroll()) break;
    frames.renderFrame(*gliding.list);
    EXPECT_LE(GraphicsContext::scaledImageBytes(), copies) << "frame " << frame;
  }
  ASSERT_FALSE(gliding.list->isAnimatingScroll());
  ASSERT_EQ(gliding.list->contentOffset(), rest);
  frames.renderFrame(*gliding.list);
  List fresh;
  fresh.list->setContentOffset(rest);
  EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*fresh.list, 2, true)->bitmap()));
}

// A list gliding by fractions of a pixel moves its rows' kept pixels instead of drawing the rows
// again in every frame; once it rests they are drawn again, exactly where it came to rest.
TEST(FrameRenderer, RowsOfAGlidingListAreMovedNotDrawnUntilItRests) {
  struct List {
    std::shared_ptr<ScrollView> list = ScrollView::create({0, 0, 160, 100});
    std::vector<std::shared_ptr<Meter>> meters;
    List() {
      list->setBackgroundColor(Color::white());
      list->setShowsVerticalScrollIndicator(false);
      for (int i = 0; i < 8; ++i) {
        auto row = View::create({0, i * 30.0, 160, 28});
        row->setBackgroundColor(Color::fromRGB(242, 242, 242));
        auto meter = Meter::create({6, 4, 40, 20});
        meter->level = 5 + i * 4;
        row->addSubview(meter);
        auto label = Label::create({50, 8, 100, 14});
        label->setText("丰田卡罗拉 " + std::to_string(i));
        row->addSubview(label);
        list->addSubview(row);
        meters.push_back(meter);
      }
      list->setContentSize({160, 240});
    }
    int draws() const {
      int all = 0;
      for (const auto& meter : meters) all += meter->draws;
      return all;
    }
  };
  List gliding;
  GraphicsContext surface(gliding.list->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*gliding.list);
  const Point rest{0, 7.3};  // no row comes into view
  gliding.list->setContentOffset(rest, true);
  // The first frame that moves the rows keeps them, as any frame that redraws them unchanged.
  int drawn = 0, moved = 0;
  for (int frame = 0; frame < 60; ++frame) {
    qvtest::advance(1.0 / 60);
    if (!gliding.list->isAnimatingScroll()) break;
    EXPECT_FALSE(frames.renderFrame(*gliding.list).isNull());
    if (++moved == 1) drawn = gliding.draws();
  }
  EXPECT_GT(moved, 2);
  EXPECT_EQ(gliding.draws(), drawn);
  ASSERT_EQ(gliding.list->contentOffset(), rest);
  frames.renderFrame(*gliding.list);
  EXPECT_GT(gliding.draws(), drawn);
  List fresh;
  fresh.list->setContentOffset(rest);
  EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*fresh.list, 2, true)->bitmap()));
}

// A screen sliding in (only its position animated) draws the same in every frame: it is drawn
// when the slide starts and kept, moved from frame to frame. At rest it is painted from what it
// kept where that is exact, and drawn again where it is not: resting between pixels, or holding a
// photo that its slide drew from the photo's copy for another place.
TEST(FrameRenderer, AViewSlidingInIsKeptWhileItMovesAndDrawnAgainAtRestOnlyWhereInexact) {
  struct Case {
    const char* name;
    double from, to;
    bool withPhoto, drawnAtRest;
  };
  const Case cases[] = {
      {"rests on a whole pixel", 160, 0, false, false},
      {"rests between pixels", 160, 0.25, false, true},
      // At its start the photo lies on whole pixels, in the slide and at rest between them.
      {"holds a photo drawn moved", 100.25, 0, true, true},
  };
  struct Slide {
    std::shared_ptr<View> root = View::create({0, 0, 160, 100});
    std::shared_ptr<Meter> screen;
    Slide(double x, bool withPhoto) : screen(Meter::create({x, 0, 160, 100})) {
      root->setBackgroundColor(Color::white());
      screen->setBackgroundColor(Color::fromRGB(242, 242, 242));
      auto label = Label::create({10, 40, 140, 20});
      label->setText("丰田卡罗拉 2016款");
      screen->addSubview(label);
      if (withPhoto) {
        auto picture = ImageView::create(photo(1));
        picture->setFrame({10.25, 4, 30, 22.5});  // three quarters of the photo's size
        screen->addSubview(picture);
      }
      root->addSubview(screen);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsContext::purgeScaledImages();
    Slide slide(c.from, c.withPhoto);
    GraphicsContext surface(slide.root->bounds().size, true, 2);
    FrameRenderer frames(surface);
    frames.renderFrame(*slide.root);
    View::animate(0.3, [&] { slide.screen->setFrame({c.to, 0, 160, 100}); });
    int moved = 0;
    const int before = slide.screen->draws;
    for (int frame = 0; frame < 30; ++frame) {
      qvtest::advance(1.0 / 60);
      if (!slide.screen->layer()->hasAnimations()) break;
      frames.renderFrame(*slide.root);
      ++moved;
    }
    EXPECT_GT(moved, 10);
    EXPECT_LE(slide.screen->draws - before, 2) << "drawn in " << moved << " frames of its slide";
    const int moving = slide.screen->draws;
    frames.renderFrame(*slide.root);
    EXPECT_EQ(slide.screen->draws > moving, c.drawnAtRest);
    EXPECT_TRUE(
        alike(surface.bitmap(), snapshotView(*Slide(c.to, c.withPhoto).root, 2, true)->bitmap()));
  }
}

// A screen sliding in over another: the one below is drawn only where it still shows, and the
// picture is the one of both drawn whole.
TEST(FrameRenderer, AScreenBelowOneSlidingInIsDrawnOnlyWhereItShows) {
  // Draws a changing bar, so that it is drawn afresh in every frame, and tells where it may draw.
  class Screen : public Meter {
   public:
    static std::shared_ptr<Screen> create(const Rect& frame) { return makeView<Screen>(frame); }
    Rect lastClip;

   protected:
    void drawRect(const Rect& rect) override {
      lastClip = GraphicsContext::current()->clipBoundingBox();
      Meter::drawRect(rect);
    }
  };
  struct Slide {
    std::shared_ptr<View> root = View::create({0, 0, 160, 100});
    std::shared_ptr<Screen> below = Screen::create({0, 0, 160, 100});
    std::shared_ptr<View> above = View::create({0, 0, 160, 100});
    explicit Slide(double x) {
      below->setBackgroundColor(Color::fromRGB(242, 242, 242));
      root->addSubview(below);
      above->setFrame({x, 0, 160, 100});
      above->setBackgroundColor(Color::white());
      auto label = Label::create({10, 40, 140, 20});
      label->setText("丰田卡罗拉 2016款");
      above->addSubview(label);
      root->addSubview(above);
    }
  };
  Slide slide(160);
  GraphicsContext surface(slide.root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*slide.root);
  View::animate(0.3, [&] { slide.above->setFrame({0, 0, 160, 100}); });
  int narrowed = 0;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    qvtest::advance(1.0 / 60);
    if (!slide.above->layer()->hasAnimations()) break;
    slide.below->level = 10 + frame;
    slide.below->setNeedsDisplay();
    const int draws = slide.below->draws;
    frames.renderFrame(*slide.root);
    const auto position = slide.above->layer()->presentationValue("position");
    ASSERT_TRUE(position && std::holds_alternative<Point>(*position));
    const double x = std::round((std::get<Point>(*position).x - 80) * 2) / 2;
    // Once the one sliding over it covers a good part, the screen below is drawn only left of it
    // (and a pixel more: the cover is where the slide is, the drawing on the nearest pixel).
    if (x < 100 && x > 0) {
      EXPECT_GT(slide.below->draws, draws);
      EXPECT_LE(slide.below->lastClip.maxX(), x + 0.5);
      ++narrowed;
    }
    Slide fresh(x);
    fresh.below->level = slide.below->level;
    EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*fresh.root, 2, true)->bitmap()))
        << "at " << x;
  }
  EXPECT_GT(narrowed, 3);
}

// A screen sliding out over the list it kept at rest is drawn from the list's pixels in every
// frame: a copy of its own would copy them into a fresh bitmap of its size while the slide waits,
// and hold them twice. Its frames show what a tree drawn fresh at its place shows.
TEST(FrameRenderer, AScreenSlidingOutOverItsKeptListKeepsNoCopyOfItsOwn) {
  struct Slide {
    std::shared_ptr<View> root = View::create({0, 0, 160, 200});
    std::shared_ptr<View> screen = View::create({0, 0, 160, 200});
    std::shared_ptr<View> list = View::create({0, 30, 160, 170});
    explicit Slide(double x) {
      root->setBackgroundColor(Color::white());
      screen->setFrame({x, 0, 160, 200});
      screen->setBackgroundColor(Color::fromRGB(242, 242, 242));
      auto bar = Label::create({0, 0, 160, 30});
      bar->setText("在售车源");
      bar->setTextAlignment(TextAlignment::Center);
      screen->addSubview(bar);
      list->setBackgroundColor(Color::white());
      for (int i = 0; i < 5; ++i) {
        auto row = Label::create({8, 4.0 + 32 * i, 140, 26});
        row->setText("丰田卡罗拉 2016款 " + std::to_string(i));
        list->addSubview(row);
      }
      screen->addSubview(list);
      root->addSubview(screen);
    }
  };
  Slide slide(160);
  GraphicsContext surface(slide.root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*slide.root);
  View::animate(0.3, [&] { slide.screen->setFrame({0, 0, 160, 200}); });
  for (int frame = 0; frame < 30 && slide.screen->layer()->hasAnimations(); ++frame) {
    qvtest::advance(1.0 / 60);
    frames.renderFrame(*slide.root);
  }
  frames.renderFrame(*slide.root);
  // At rest the screen changes around its list, which keeps its pixels as the screen is drawn.
  slide.screen->setNeedsDisplay();
  frames.renderFrame(*slide.root);
  ASSERT_GT(keptPixelBytes(*slide.list), 0u) << "the list at rest keeps its pixels";

  View::animate(0.3, [&] { slide.screen->setFrame({160, 0, 160, 200}); });
  const std::size_t screenBytes = 320 * 400 * 4;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    qvtest::advance(1.0 / 60);
    if (!slide.screen->layer()->hasAnimations()) break;
    frames.renderFrame(*slide.root);
    EXPECT_LT(keptPixelBytes(*slide.screen) - keptPixelBytes(*slide.list), screenBytes / 2);
    // In motion the screen lies on the whole pixel nearest its place.
    const auto position = slide.screen->layer()->presentationValue("position");
    ASSERT_TRUE(position && std::holds_alternative<Point>(*position));
    const double x = std::round((std::get<Point>(*position).x - 80) * 2) / 2;
    EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*Slide(x).root, 2, true)->bitmap()))
        << "at " << x;
  }
}

// A view sliding between pixels, changing as it goes (nothing of it can be kept), is drawn on
// whole pixels while it moves: its edges are sharp, where drawn between pixels they would blend
// with what lies beside them.
TEST(FrameRenderer, AViewInMotionIsDrawnOnWholePixels) {
  auto root = View::create({0, 0, 160, 40});
  root->setBackgroundColor(Color::white());
  auto sliding = Meter::create({100.25, 10, 40, 20});
  sliding->setBackgroundColor(Color::red());
  root->addSubview(sliding);
  GraphicsContext surface(root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*root);
  View::animate(0.3, [&] { sliding->setFrame({10, 10, 40, 20}); });
  for (int frame = 0; frame < 30; ++frame) {
    qvtest::advance(1.0 / 60);
    if (!sliding->layer()->hasAnimations()) break;
    sliding->level = frame;
    sliding->setNeedsDisplay();
    frames.renderFrame(*root);
    int blended = 0;
    for (int x = 0; x < surface.bitmap().width(); ++x) {
      const Rgba p = surface.bitmap().rgba(x, 40);
      blended += p != Rgba{255, 255, 255, 255} && p != Rgba{255, 0, 0, 255} &&
                 p != Rgba{0, 0, 255, 255};
    }
    EXPECT_EQ(blended, 0) << "frame " << frame;
  }
}

// Rows gliding by fractions of a pixel are moved by whole pixels, not resampled: every colour a
// frame in motion shows is one the list shows at rest, where resampling would blend each edge
// with what lies next to it.
TEST(FrameRenderer, RowsOfAGlidingListMoveByWholePixels) {
  const Color background = Color::white(), row = Color::fromRGB(242, 242, 242);
  const Color mark = Color::fromRGB(220, 40, 40);
  auto list = ScrollView::create({0, 0, 160, 100});
  list->setBackgroundColor(background);
  list->setShowsVerticalScrollIndicator(false);
  for (int i = 0; i < 8; ++i) {
    auto cell = View::create({0, i * 30.0, 160, 28});
    cell->setBackgroundColor(row);
    auto inside = View::create({6, 4, 40, 20});
    inside->setBackgroundColor(mark);
    cell->addSubview(inside);
    list->addSubview(cell);
  }
  list->setContentSize({160, 240});
  GraphicsContext surface(list->bounds().size, true, 2);
  FrameRenderer frames(surface);
  // Drawn twice at rest, the rows are kept at the phase they rest at.
  frames.renderFrame(*list);
  list->setNeedsDisplay();
  frames.renderFrame(*list);
  auto rgba = [](const Color& c) {
    return Rgba{static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                static_cast<std::uint8_t>(c.b * 255), 255};
  };
  const std::vector<Rgba> atRest{rgba(background), rgba(row), rgba(mark)};
  list->setContentOffset({0, 7.3}, true);
  int moved = 0;
  for (int frame = 0; frame < 60 && list->isAnimatingScroll(); ++frame) {
    qvtest::advance(1.0 / 60);
    frames.renderFrame(*list);
    if (!list->isAnimatingScroll()) break;
    ++moved;
    int blended = 0;
    const Bitmap& picture = surface.bitmap();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        blended += std::find(atRest.begin(), atRest.end(), picture.rgba(x, y)) == atRest.end();
      }
    }
    EXPECT_EQ(blended, 0) << "frame " << frame << " at " << list->contentOffset().y;
  }
  EXPECT_GT(moved, 2);
}

TEST(FrameRenderer, AChangeUnderAnOpaqueViewIsNotDrawn) {
  auto root = View::create({0, 0, 60, 20});
  root->setBackgroundColor(Color::white());
  auto below = LiveMeter::create({5, 5, 20, 10});
  root->addSubview(below);
  // Over the meter, not over the whole picture.
  auto cover = View::create({0, 0, 30, 20});
  cover->setBackgroundColor(Color::fromRGB(30, 160, 90));
  root->addSubview(cover);
  GraphicsContext surface(root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*root);
  EXPECT_EQ(below->draws, 1) << "the first frame draws all of the picture";
  for (int frame = 0; frame < 3; ++frame) {
    below->setNeedsDisplay();
    EXPECT_FALSE(frames.renderFrame(*root).isNull());
  }
  EXPECT_EQ(below->draws, 1) << "the meter changes in every frame, wholly under the cover";
  below->removeFromSuperview();
  EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*root, 2, true)->bitmap()));
}

// A list gliding under a translucent top bar: every frame keeps it under the bar, as a picture drawn
// afresh would, at whole, half and quarter points.
TEST(FrameRenderer, ContentGlidingUnderATranslucentBarStaysUnderIt) {
  auto root = View::create({0, 0, 375, 667});
  root->setBackgroundColor(Color::white());
  auto list = ScrollView::create(root->bounds());
  list->setBackgroundColor(Color::fromRGB(235, 235, 235));
  root->addSubview(list);
  for (int i = 0; i < 30; ++i) {
    auto row = View::create({0, 15.0 + i * 60, 375, 55});
    row->setBackgroundColor(Color::white());
    auto label = Label::create();
    label->setText("本地推荐 " + std::to_string(i));
    label->setFrame({20, 10, 300, 30});
    row->addSubview(label);
    list->addSubview(row);
  }
  list->setContentSize({375, 1900});
  auto bar = View::create({0, 0, 375, 64});
  bar->setBackgroundColor(Color::fromRGB(250, 250, 250, 0.94));
  auto title = Label::create();
  title->setText("编辑");
  title->setFrame({160, 30, 60, 20});
  bar->addSubview(title);
  root->addSubview(bar);
  GraphicsContext surface(root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderFrame(*root);
  for (double y : {3.0, 10.5, 37.25, 80.0, 200.0, 199.5, 120.0, -40.0, 0.0}) {
    SCOPED_TRACE(y);
    list->setContentOffset({0, y});
    frames.renderFrame(*root);
    EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*root, 2, true)->bitmap()));
  }
}

// A screen opened over another, the covered one changing as a web page does by itself and as a
// label does when told: frames draw nothing of it until the screen over it goes.
TEST(FrameRenderer, ACoveredScreenDrawsNothing) {
  struct Case {
    const char* name;
    Rect meter;  // in the covered screen
    bool drawn;
  };
  const Case cases[] = {
      {"wholly under the screen over it", {5, 5, 50, 10}, false},
      {"reaching out from under it", {5, 5, 50, 30}, true},
  };
  for (const auto& [name, meterFrame, drawn] : cases) {
    SCOPED_TRACE(name);
    auto root = View::create({0, 0, 60, 40});
    root->setBackgroundColor(Color::white());
    // The view stack's clear holder, the screens in it.
    auto stack = View::create({0, 0, 60, 20});
    root->addSubview(stack);
    auto covered = View::create(stack->bounds());
    covered->setBackgroundColor(Color::white());
    auto meter = LiveMeter::create(meterFrame);
    covered->addSubview(meter);
    auto label = Label::create({5, 5, 50, 10});
    label->setFont(Font::systemFont(7));
    covered->addSubview(label);
    stack->addSubview(covered);
    auto screen = View::create(stack->bounds());
    screen->setBackgroundColor(Color::fromRGB(30, 160, 90));
    clearHolder(*screen);
    stack->addSubview(screen);
    GraphicsContext surface(root->bounds().size, true, 2);
    FrameRenderer frames(surface);
    frames.renderFrame(*root);
    const int draws = meter->draws;
    for (int frame = 0; frame < 3; ++frame) {
      label->setText("北京 " + std::to_string(frame));
      meter->setNeedsDisplay();
      EXPECT_EQ(frames.renderFrame(*root).isNull(), !drawn) << frame;
    }
    EXPECT_EQ(meter->draws > draws, drawn);

    screen->removeFromSuperview();
    EXPECT_FALSE(frames.renderFrame(*root).isNull());
    EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*root, 2, true)->bitmap()));
  }
}

// A frame draws nothing of what lies wholly outside it (rows of a list below its edge), yet what an
// animation still shows on its way out, or a scroll brings into view, shows as a fresh picture
// would.
TEST(FrameRenderer, WhatLiesOutsideTheFrameIsNotDrawnUntilItComesIntoView) {
  auto root = View::create({0, 0, 160, 100});
  root->setBackgroundColor(Color::white());
  auto list = ScrollView::create(root->bounds());
  list->setShowsVerticalScrollIndicator(false);
  std::vector<std::shared_ptr<Meter>> meters;
  for (int i = 0; i < 6; ++i) {
    auto row = View::create({0, i * 40.0, 160, 38});
    row->setBackgroundColor(Color::fromRGB(242, 242, 242));
    auto meter = Meter::create({6, 4, 40, 20});
    row->addSubview(meter);
    list->addSubview(row);
    meters.push_back(meter);
  }
  list->setContentSize({160, 240});
  root->addSubview(list);
  // Beyond the right edge; later sliding out there, its model already beyond the edge.
  auto sliding = Meter::create({200, 70, 40, 20});
  root->addSubview(sliding);
  GraphicsContext surface(root->bounds().size, true, 2);
  FrameRenderer frames(surface);
  // The second time the list is drawn unchanged its pixels are kept: still without those rows.
  for (const Color& background : {Color::white(), Color::fromRGB(250, 250, 250)}) {
    root->setBackgroundColor(background);
    frames.renderFrame(*root);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(meters[i]->draws > 0, i * 40.0 < 100) << "row " << i;
  }
  ASSERT_GT(keptPixelBytes(*list), 0u);
  EXPECT_EQ(sliding->draws, 0);

  auto slide = BasicAnimation::create("position.x");
  slide->setFromValue(80.0);
  slide->setToValue(320.0);
  slide->setDuration(1.0);
  slide->setTimingFunction(TimingFunction::Linear);
  sliding->layer()->addAnimation(slide, "slide");
  qvtest::advance(0.1);
  frames.renderFrame(*root);
  EXPECT_GT(sliding->draws, 0);
  EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*root, 2, true)->bitmap()));

  list->setContentOffset({0, 130});
  frames.renderFrame(*root);
  EXPECT_GT(meters[5]->draws, 0);
  EXPECT_TRUE(samePixels(surface.bitmap(), snapshotView(*root, 2, true)->bitmap()));
}

// A screen seen unchanged is kept once a frame redraws all of it: a frame that spoils only part
// of it (a badge over it changing) draws that part afresh and makes no copy of the whole screen.
// (Small layers are kept either way: their copies cost little.)
TEST(FrameRenderer, AScreenIsKeptOnlyByAFrameThatRedrawsAllOfIt) {
  struct Case {
    const char* name;
    std::function<void(View& screen, View& badge)> change;
    bool kept;
  };
  const Case cases[] = {
      {"a badge over part of it changing",
       [](View&, View& badge) { badge.setBackgroundColor(Color::fromRGB(30, 160, 90)); }, false},
      {"the screen moving", [](View& screen, View&) { screen.setFrame({0, 2, 300, 240}); },
       true},
  };
  for (const auto& [name, change, kept] : cases) {
    SCOPED_TRACE(name);
    auto build = [&] {
      auto root = View::create({0, 0, 300, 240});
      root->setBackgroundColor(Color::white());
      auto screen = View::create(root->bounds());
      screen->setBackgroundColor(Color::fromRGB(242, 242, 242));
      for (int row = 0; row < 4; ++row) {
        auto label = Label::create({6, 6.0 + row * 22, 140, 16});
        label->setFont(Font::systemFont(11));
        label->setText("丰田卡罗拉 2016款 " + std::to_string(row));
        screen->addSubview(label);
      }
      root->addSubview(screen);
      auto badge = View::create({260, 4, 16, 10});
      badge->setBackgroundColor(Color::red());
      root->addSubview(badge);
      return root;
    };
    auto root = build();
    View& screen = *root->subviews()[0];
    View& badge = *root->subviews()[1];
    GraphicsContext surface(root->bounds().size, true, 2);
    FrameRenderer frames(surface);
    frames.renderFrame(*root);
    change(screen, badge);
    frames.renderFrame(*root);
    // Its labels may keep theirs; a copy of the screen's own is as large as the screen.
    EXPECT_EQ(keptPixelBytes(screen) >= 600u * 480u * 4u, kept);
    auto fresh = build();
    change(*fresh->subviews()[0], *fresh->subviews()[1]);
    EXPECT_TRUE(alike(surface.bitmap(), snapshotView(*fresh, 2, true)->bitmap()));
  }
}

// A view that only holds one other (a clear view around a screen's content, an image view
// showing just its picture) keeps no copy of its own: what it holds is kept once, and the picture
// is the one drawn afresh, with the holder's opacity, clipping and placement applied. A holder
// that keeps a copy draws what it holds into it, which keeps none then.
TEST(KeptContent, AHolderOfOneKeptViewKeepsNoCopyOfItsOwnAndDrawsTheSame) {
  struct Holding {
    std::shared_ptr<View> root = View::create({0, 0, 80, 60});
    std::shared_ptr<View> holder;
    std::shared_ptr<View> card = View::create({4, 3.5, 60, 40});
  };
  struct Case {
    const char* name;
    std::function<void(Holding&)> adjust;
    bool holderKeeps;
    // An image view draws its picture from the picture's own scaled pixels.
    bool heldKeeps = true;
  };
  const std::vector<Case> cases = {
      {"clear holder", [](Holding&) {}, false},
      {"faded holder", [](Holding& h) { h.holder->setAlpha(0.5); }, false},
      {"holder moved by a fraction",
       [](Holding& h) {
         h.holder->setFrame({5.25, 4.75, 70, 50});
       },
       false},
      {"holder clipping with rounded corners",
       [](Holding& h) {
         h.holder->layer()->setCornerRadius(8);
         h.holder->setClipsToBounds(true);
         h.card->setFrame({-4, -4, 60, 40});
       },
       false},
      {"image view showing only its picture",
       [](Holding& h) {
         h.card->removeFromSuperview();
         auto image = ImageView::create(photo(1));
         image->setFrame({3, 2.5, 70, 45});
         h.holder->addSubview(image);
       },
       false, false},
      {"holder with a colour of its own",
       [](Holding& h) { h.holder->setBackgroundColor(Color::fromRGB(200, 220, 240)); }, true,
       false},
      {"holder with a border", [](Holding& h) { h.holder->layer()->setBorderWidth(1); }, true,
       false},
      {"holder of two views",
       [](Holding& h) {
         auto other = View::create({50, 30, 15, 15});
         other->setBackgroundColor(Color::red());
         h.holder->addSubview(other);
       },
       true, false},
  };
  auto build = [](const Case& c) {
    Holding h;
    h.root->setBackgroundColor(Color::fromRGB(242, 242, 242));
    h.holder = View::create({4, 4, 70, 50});
    h.card->setBackgroundColor(Color::white());
    auto label = Label::create({6, 6, 50, 14});
    label->setText("丰田卡罗拉");
    label->setFont(Font::systemFont(11));
    h.card->addSubview(label);
    auto image = ImageView::create(photo(0));
    image->setFrame({6, 22, 20, 15});
    h.card->addSubview(image);
    h.holder->addSubview(h.card);
    h.root->addSubview(h.holder);
    c.adjust(h);
    return h;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Holding kept = build(c);
    for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
    const auto picture = snapshotView(*kept.root, 2);
    Holding fresh = build(c);
    EXPECT_TRUE(alike(picture->bitmap(), snapshotView(*fresh.root, 2)->bitmap()));
    // The holder's own copy would be as large as everything it holds.
    const std::size_t held = keptPixelBytes(*kept.holder->subviews().front());
    EXPECT_EQ(held > 0, c.heldKeeps);
    EXPECT_EQ(keptPixelBytes(*kept.holder) > held, c.holderKeeps);
  }
}

// A faded view of one colour and nothing else (a dimming backdrop) is filled straight into the
// picture, as its colour made more see-through, and a faded picture alone (a blurred backdrop, a
// photo fading in) is painted straight with its opacity; each must look as when drawn through a
// group.
TEST(KeptContent, AFadedViewDrawnStraightLooksAsWhenDrawnThroughAGroup) {
  using Make = std::function<std::shared_ptr<View>(const Rect&)>;
  const Make colour = [](const Rect& bounds) {
    auto backdrop = View::create(bounds);
    backdrop->setBackgroundColor(Color::black());
    return backdrop;
  };
  const Make picture = [](const Rect& bounds) {
    auto image = ImageView::create(photo(1));
    image->setFrame(bounds);
    image->setContentMode(ContentMode::ScaleToFill);
    return std::shared_ptr<View>(image);
  };
  struct Case {
    const char* name;
    Make make;
    std::function<void(View&)> adjust;
  };
  const auto roundedBetweenPixels = [](View& v) {
    v.setFrame({10.25, 8.75, 90.5, 60.5});
    v.layer()->setCornerRadius(9);
  };
  const std::vector<Case> cases = {
      {"colour, whole screen", colour, [](View&) {}},
      {"colour, rounded, between pixels", colour, roundedBetweenPixels},
      {"see-through colour", colour,
       [](View& v) { v.setBackgroundColor(Color::fromRGB(0, 0, 80, 0.5)); }},
      {"picture, whole screen, stretched", picture, [](View&) {}},
      {"picture, rounded, clipped, between pixels", picture,
       [&](View& v) {
         roundedBetweenPixels(v);
         static_cast<ImageView&>(v).setContentMode(ContentMode::ScaleAspectFill);
         v.setClipsToBounds(true);
       }},
      {"picture smaller than its view", picture,
       [](View& v) { static_cast<ImageView&>(v).setContentMode(ContentMode::Center); }},
      {"picture filling past its view, unclipped", picture,
       [](View& v) {
         v.setFrame({30, 20, 40, 60});
         static_cast<ImageView&>(v).setContentMode(ContentMode::ScaleAspectFill);
       }},
  };
  auto build = [](const Case& c, bool group) {
    Scene scene;
    auto faded = c.make(scene.root->bounds());
    faded->setAlpha(0.6);
    c.adjust(*faded);
    // An empty view inside makes the faded view more than one colour or picture to the renderer.
    if (group) faded->addSubview(View::create({0, 0, 1, 1}));
    scene.root->addSubview(faded);
    return scene;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene straight = build(c, false), grouped = build(c, true);
    for (int frame = 0; frame < 2; ++frame) snapshotView(*straight.root, 2);
    straight.labels[0]->setText("已改");
    grouped.labels[0]->setText("已改");
    EXPECT_TRUE(alike(snapshotView(*straight.root, 2)->bitmap(),
                      snapshotView(*grouped.root, 2)->bitmap()));
  }
}

// A faded layer the screen keeps (a blurred backdrop over its opaque tint fading in, a panel)
// is painted from its kept pixels with its opacity: once kept, whatever its opacity, no group is
// composited for it, and it looks as when drawn through one.
TEST(KeptContent, AFadedLayerKeptIsPaintedStraightFromItsPixels) {
  using Make = std::function<std::shared_ptr<View>(const Rect&)>;
  struct Case {
    const char* name;
    Make make;
  };
  const std::vector<Case> cases = {
      {"picture over an opaque tint",
       [](const Rect& bounds) {
         auto backdrop = ImageView::create(photo(1));
         backdrop->setFrame(bounds);
         backdrop->setContentMode(ContentMode::ScaleToFill);
         backdrop->setBackgroundColor(Color::fromRGB(20, 20, 20));
         return std::shared_ptr<View>(backdrop);
       }},
      {"rounded panel with a label and a photo",
       [](const Rect&) {
         auto panel = View::create({10, 8.5, 90, 60});
         panel->setBackgroundColor(Color::white());
         panel->layer()->setCornerRadius(9);
         panel->setClipsToBounds(true);
         auto label = Label::create({6, 6, 70, 14});
         label->setText("选择车型");
         label->setFont(Font::systemFont(11));
         panel->addSubview(label);
         auto image = ImageView::create(photo(2));
         image->setFrame({6, 24, 40, 30});
         panel->addSubview(image);
         return panel;
       }},
  };
  struct Faded {
    std::shared_ptr<View> root = View::create({0, 0, 160, 100});
    std::shared_ptr<View> faded;
  };
  auto build = [](const Case& c, double alpha) {
    Faded f;
    f.root->setBackgroundColor(Color::fromRGB(242, 242, 242));
    auto below = ImageView::create(photo(0));
    below->setFrame({20, 30, 80, 60});
    f.root->addSubview(below);
    f.faded = c.make(f.root->bounds());
    f.faded->setAlpha(alpha);
    f.root->addSubview(f.faded);
    return f;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Faded kept = build(c, 0);
    snapshotView(*kept.root, 2);
    View::animate(0.3, [&] { kept.faded->setAlpha(1); });
    std::uint64_t grouped = 0;
    std::shared_ptr<Image> picture;
    // The fade's first frame draws it afresh, the second keeps it.
    for (int frame = 0; frame < 8; ++frame) {
      qvtest::advance(1.0 / 60);
      const std::uint64_t before = groupsComposited();
      picture = snapshotView(*kept.root, 2);
      if (frame >= 2) grouped += groupsComposited() - before;
    }
    EXPECT_EQ(grouped, 0u);
    const auto shown = kept.faded->layer()->presentationValue("opacity");
    ASSERT_TRUE(shown && std::get<double>(*shown) < 1);
    // Drawn for the first time, the faded layer goes through a group.
    const std::uint64_t before = groupsComposited();
    Faded fresh = build(c, std::get<double>(*shown));
    EXPECT_TRUE(alike(picture->bitmap(), snapshotView(*fresh.root, 2)->bitmap()));
    EXPECT_GT(groupsComposited(), before);
    qvtest::advance(0.3);
  }
}

// A faded picture holding opaque panels (a blurred backdrop fading in with a share panel sliding
// up on it), over its tint or not, or a faded colour holding them, is painted straight, left out
// under the panels, with each panel faded on its own from its kept pixels: it looks as when drawn
// through a group of its size, and needs none. Panels that overlap, or one holding a badge that
// reaches out of it, go through the group.
TEST(KeptContent, AFadedPictureWithOpaquePanelsSlidingOnItIsDrawnStraight) {
  struct Case {
    const char* name;
    std::vector<Rect> panels;
    bool badge, straight;
    bool picture = true;
    std::optional<Color> tint;
  };
  const Color tint = Color::fromRGB(30, 30, 30);
  const std::vector<Case> cases = {
      {"a panel", {{0, 60.3, 160, 40}}, false, true},
      {"two panels side by side", {{0, 60, 80, 40}, {80, 60, 80, 40}}, false, true},
      {"a panel on a picture over its tint", {{0, 60, 160, 40}}, false, true, true, tint},
      {"a panel on a colour", {{0, 60, 160, 40}}, false, true, false, tint},
      {"overlapping panels", {{0, 60, 100, 40}, {80, 50, 80, 40}}, false, false},
      {"a panel with a badge reaching out", {{0, 60, 160, 40}}, true, false},
  };
  struct Backdrop {
    std::shared_ptr<View> root = View::create({0, 0, 160, 100});
    std::shared_ptr<ImageView> faded = ImageView::create();
    Backdrop(const Case& c, bool grouped) {
      root->setBackgroundColor(Color::fromRGB(242, 242, 242));
      if (c.picture) faded->setImage(photo(1));
      faded->setBackgroundColor(c.tint);
      auto below = ImageView::create(photo(0));
      below->setFrame({20, 30, 80, 60});
      root->addSubview(below);
      faded->setFrame(root->bounds());
      faded->setContentMode(ContentMode::ScaleToFill);
      faded->setAlpha(0);
      root->addSubview(faded);
      for (const Rect& frame : c.panels) {
        auto panel = View::create(frame.offsetBy(0, 40));
        panel->setBackgroundColor(Color::white());
        auto label = Label::create({8, 12, 60, 14});
        label->setText("微信好友");
        label->setFont(Font::systemFont(11));
        panel->addSubview(label);
        if (c.badge) {
          auto badge = View::create({150, -5, 10, 10});
          badge->setBackgroundColor(Color::red());
          panel->addSubview(badge);
        }
        faded->addSubview(panel);
      }
      // An empty view makes the faded picture more than a picture and opaque panels.
      if (grouped) faded->addSubview(View::create({0, 0, 1, 1}));
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Backdrop straight(c, false), grouped(c, true);
    for (auto* backdrop : {&straight, &grouped}) {
      // The first drawing tells that the picture's view draws nothing but its picture.
      snapshotView(*backdrop->root, 2);
      View::animate(0.3, [&] {
        backdrop->faded->setAlpha(0.8);
        for (size_t i = 0; i < c.panels.size(); ++i)
          backdrop->faded->subviews()[i]->setFrame(c.panels[i]);
      });
    }
    // From the third frame the panels are kept.
    std::uint64_t straightGroups = 0;
    for (int frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(frame);
      qvtest::advance(1.0 / 60);
      const std::uint64_t before = groupsComposited();
      const auto picture = snapshotView(*straight.root, 2);
      if (frame >= 2) straightGroups += groupsComposited() - before;
      EXPECT_TRUE(alike(picture->bitmap(), snapshotView(*grouped.root, 2)->bitmap()));
    }
    EXPECT_EQ(straightGroups == 0, c.straight);
    qvtest::advance(0.3);
  }
}

// A clear view holding a few small views (an index down the side of a list) keeps pixels only
// where they draw, not over its whole area, and draws the same.
TEST(KeptContent, AClearViewKeepsOnlyWhereWhatItHoldsDraws) {
  auto build = [] {
    auto root = View::create({0, 0, 160, 200});
    root->setBackgroundColor(Color::white());
    auto index = View::create({0, 0, 160, 200});
    for (int i = 0; i < 3; ++i) {
      auto letter = Label::create({146, 60.5 + 14 * i, 12, 14});
      letter->setText(std::string(1, static_cast<char>('A' + i)));
      letter->setFont(Font::systemFont(10));
      index->addSubview(letter);
    }
    root->addSubview(index);
    return std::pair{root, index};
  };
  auto [root, index] = build();
  for (int frame = 0; frame < 3; ++frame) snapshotView(*root, 2);
  EXPECT_TRUE(alike(snapshotView(*root, 2)->bitmap(), snapshotView(*build().first, 2)->bitmap()));
  const std::size_t wholeArea = 2 * 160 * 2 * 200 * 4;
  EXPECT_GT(keptPixelBytes(*index), 0u);
  EXPECT_LT(keptPixelBytes(*index), wholeArea / 10);
}

// A screen kept whole at its first frames holds its list, toolbar and rows in its one copy
// rather than each in a copy of its own, and still shows every later change: the parts that did
// not change are kept on their own once the screen changed around them.
TEST(KeptContent, AScreenKeptWholeHoldsNoCopiesOfItsPartsUntilItChanges) {
  struct Screen {
    std::shared_ptr<View> root = View::create({0, 0, 160, 200});
    std::shared_ptr<View> screen = View::create({20, 0, 140, 200});
    std::shared_ptr<View> list = View::create({0, 30, 140, 170});
    std::vector<std::shared_ptr<Label>> rows;
    Screen() {
      root->setBackgroundColor(Color::fromRGB(242, 242, 242));
      screen->setBackgroundColor(Color::white());
      auto bar = Label::create({0, 0, 140, 30});
      bar->setText("选择省份");
      bar->setBackgroundColor(Color::fromRGB(250, 250, 250));
      screen->addSubview(bar);
      for (int i = 0; i < 5; ++i) {
        auto row = Label::create({8, 4.0 + 30 * i, 120, 26});
        row->setText("省份 " + std::to_string(i));
        row->setBackgroundColor(Color::white());
        list->addSubview(row);
        rows.push_back(row);
      }
      screen->addSubview(list);
      root->addSubview(screen);
    }
  };
  Screen kept;
  for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
  EXPECT_TRUE(
      alike(snapshotView(*kept.root, 2)->bitmap(), snapshotView(*Screen().root, 2)->bitmap()));
  EXPECT_GT(keptPixelBytes(*kept.screen), 0u);
  for (const auto& part : kept.screen->subviews()) EXPECT_EQ(keptPixelBytes(*part), 0u);

  kept.rows[2]->setText("北京");
  Screen fresh;
  fresh.rows[2]->setText("北京");
  const Bitmap expected = snapshotView(*fresh.root, 2)->bitmap();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(alike(snapshotView(*kept.root, 2)->bitmap(), expected));
  }
  EXPECT_GT(keptPixelBytes(*kept.rows[0]), 0u) << "an unchanged row is kept once its list changed";
}

// A memory warning lets go of what was kept, also under a hidden view (a tab not shown); the
// pictures after are those of a tree never drawn, and are kept again.
TEST(KeptContent, ReleasedPixelsAreDrawnAfreshAndKeptAgain) {
  Scene kept;
  for (int frame = 0; frame < 3; ++frame) snapshotView(*kept.root, 2);
  kept.cards[0]->setHidden(true);
  snapshotView(*kept.root, 2);
  ASSERT_GT(keptPixelBytes(*kept.cards[0]), 0u) << "a hidden card keeps what it drew";
  ASSERT_GT(keptPixelBytes(*kept.cards[1]), 0u);

  releaseKeptPixels(*kept.root);
  EXPECT_EQ(keptPixelBytes(*kept.root), 0u);
  kept.cards[0]->setHidden(false);
  const Bitmap expected = snapshotView(*Scene().root, 2)->bitmap();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(alike(snapshotView(*kept.root, 2)->bitmap(), expected));
  }
  EXPECT_GT(keptPixelBytes(*kept.root), 0u);
}

}  // namespace
}  // namespace ui
