/*
 * Builds small trees of coloured views and layers, draws them into bitmaps and compares chosen
 * pixels with the colours that geometry, stacking and blending should give there. A typical test
 * assembles its tree with box, takes a snapshot with snapshotView and reads single points back
 * through pixelAt. Points are picked just inside and just outside an edge, so that a shift of one
 * pixel shows. Where colours blend, the checks allow a small tolerance or a range. The animation
 * and spinner tests also move the test clock between building the tree and drawing it, and the
 * screen test works on the shared screen and status bar, whose state outlives a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"
#include "tests/support/ui/view_tree_dump.h"

namespace ui {
namespace {

// Compared for exact equality, alpha included, so they suit only points that one opaque colour
// covers completely.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// With std::nullopt as the colour the view gets no background, so whatever lies behind it stays
// visible.
std::shared_ptr<View> box(const Rect& frame, std::optional<Color> colour) {
  auto view = View::create(frame);
  view->setBackgroundColor(colour);
  return view;
}

// Pixel at a point (x, y) of a scale-2 snapshot.
Rgba pixelAt(const Image& image, double x, double y) {
  // The cast cuts off the fraction, so a point names the pixel that contains it. At scale 2, 19.9
  // becomes 39.8 and then pixel 39, the last one of a box ending at 20, while 20 becomes pixel 40,
  // the first one outside.
  return image.bitmap().rgba(static_cast<int>(x * image.scale()),
                             static_cast<int>(y * image.scale()));
}

// The red box covers pixels 20 to 39 across and 10 to 29 down. The four points test both sides of
// its edges: the near edge belongs to the box, the far edge does not.
TEST(Renderer, DrawsBackgroundsAndSubviewsWhereTheirFramesSay) {
  auto root = box({0, 0, 40, 30}, Color::white());
  root->addSubview(box({10, 5, 10, 10}, Color::red()));
  auto image = snapshotView(*root, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->bitmap().width(), 80);
  EXPECT_EQ(image->bitmap().height(), 60);
  EXPECT_EQ(pixelAt(*image, 10, 5), kRed);
  EXPECT_EQ(pixelAt(*image, 19.9, 14.9), kRed);
  EXPECT_EQ(pixelAt(*image, 20, 15), kWhite);
  EXPECT_EQ(pixelAt(*image, 9.9, 5), kWhite);
}

TEST(Renderer, HiddenAndTransparentViewsDrawNothingAndAlphaBlends) {
  auto root = box({0, 0, 30, 10}, Color::white());
  auto hidden = box({0, 0, 10, 10}, Color::red());
  hidden->setHidden(true);
  auto gone = box({10, 0, 10, 10}, Color::red());
  gone->setAlpha(0);
  auto half = box({20, 0, 10, 10}, Color::red());
  half->setAlpha(0.5);
  half->addSubview(box({0, 0, 5, 5}, Color::blue()));  // alpha applies to the whole subtree
  for (auto& v : {hidden, gone, half}) root->addSubview(v);
  auto image = snapshotView(*root, 1);
  EXPECT_EQ(pixelAt(*image, 5, 5), kWhite);
  EXPECT_EQ(pixelAt(*image, 15, 5), kWhite);
  // Lies in the half-faded view but outside its blue child: red at 0.5 over white keeps r at 255
  // and brings g to about 127.
  const Rgba blended = pixelAt(*image, 27, 7);
  EXPECT_EQ(blended.r, 255);
  EXPECT_NEAR(blended.g, 127, 2);
  // Here the blue child covers the red. The subtree is first put together opaque and then faded
  // once, giving about (127, 127, 255). Fading each view separately would let red through and
  // leave b near 191, so the exact check on b tells the two apart.
  const Rgba blueOverWhite = pixelAt(*image, 21, 1);
  EXPECT_NEAR(blueOverWhite.r, 127, 2);
  EXPECT_EQ(blueOverWhite.b, 255);
}

TEST(Renderer, ClipsSubviewsOnlyWhenAskedAndFollowsRoundedCorners) {
  auto make = [](bool clips) {
    auto root = box({0, 0, 40, 40}, Color::white());
    auto parent = box({10, 10, 20, 20}, Color::blue());
    parent->setClipsToBounds(clips);
    parent->layer()->setCornerRadius(clips ? 8 : 0);
    // In the root's coordinates this child spans (5, 5) to (35, 15), so (7, 7) is in the child but
    // outside the parent, and (20, 12) is in both.
    parent->addSubview(box({-5, -5, 30, 10}, Color::red()));
    root->addSubview(parent);
    return snapshotView(*root, 2);
  };
  auto open = make(false), clipped = make(true);
  EXPECT_EQ(pixelAt(*open, 7, 7), kRed) << "reaches beyond its superview";
  EXPECT_EQ(pixelAt(*clipped, 7, 7), kWhite);
  // The corner's circle has its centre at (18, 18) and radius 8. This point is more than 10 away
  // from it, so neither the blue parent nor the red child may show here.
  EXPECT_EQ(pixelAt(*clipped, 10.5, 10.5), kWhite) << "rounded corner cut off";
  EXPECT_EQ(pixelAt(*clipped, 20, 12), kRed);
  EXPECT_EQ(pixelAt(*clipped, 20, 25), kBlue);
}

// The blue subview fills the whole root, so red can appear only if the border is drawn after it.
// Two points of border are pixels 0 to 3: 1.9 falls in pixel 3 and is red, 2 falls in pixel 4 and
// is blue.
TEST(Renderer, BordersLieInsideTheBoundsAboveSubviews) {
  auto root = box({0, 0, 20, 20}, Color::white());
  root->layer()->setBorderWidth(2);
  root->layer()->setBorderColor(Color::red());
  root->addSubview(box({0, 0, 20, 20}, Color::blue()));
  auto image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 0, 10), kRed);
  EXPECT_EQ(pixelAt(*image, 1.9, 10), kRed);
  EXPECT_EQ(pixelAt(*image, 2, 10), kBlue);
  EXPECT_EQ(pixelAt(*image, 19.9, 19.9), kRed);
}

TEST(Renderer, AppliesTransformsAboutTheCentreAndBoundsOrigin) {
  auto root = box({0, 0, 40, 40}, Color::white());
  auto bar = box({10, 15, 20, 10}, Color::red());  // centre (20, 20)
  // A quarter turn about the centre moves the bar from x 10–30, y 15–25 to x 15–25, y 10–30. So
  // (20, 11) is covered only after the turn, and (12, 20) only before it.
  bar->setTransform(AffineTransform::makeRotation(M_PI / 2));
  root->addSubview(bar);
  auto turned = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*turned, 20, 11), kRed) << "now 10 wide and 20 high";
  EXPECT_EQ(pixelAt(*turned, 12, 20), kWhite);

  auto scroller = box({0, 0, 40, 40}, Color::white());
  scroller->addSubview(box({0, 20, 40, 10}, Color::red()));
  // The bounds origin is subtracted from the subviews' positions: the bar at y 20–30 shows at
  // 5–15.
  scroller->setBounds({0, 15, 40, 40});  // scrolled down by 15
  auto scrolled = snapshotView(*scroller, 2);
  EXPECT_EQ(pixelAt(*scrolled, 20, 6), kRed);
  EXPECT_EQ(pixelAt(*scrolled, 20, 16), kWhite);
}

TEST(Renderer, LaterSiblingsAndHigherZPositionsDrawAbove) {
  auto root = box({0, 0, 20, 10}, Color::white());
  auto low = box({0, 0, 20, 10}, Color::red());
  auto high = box({0, 0, 10, 10}, Color::blue());
  root->addSubview(high);
  root->addSubview(low);           // later, so above…
  high->layer()->setZPosition(1);  // …unless the other stands higher
  auto image = snapshotView(*root, 1);
  EXPECT_EQ(pixelAt(*image, 5, 5), kBlue);
  EXPECT_EQ(pixelAt(*image, 15, 5), kRed);
}

TEST(Renderer, ShapeLayersFillStrokeAndTrimTheirPath) {
  auto root = box({0, 0, 40, 20}, Color::white());
  auto line = ShapeLayer::create();
  line->setFrame({0, 0, 40, 20});
  BezierPath path;
  path.moveTo({0, 10});
  path.lineTo({40, 10});
  line->setPath(path);
  line->setFillColor(std::nullopt);
  line->setStrokeColor(Color::red());
  line->setLineWidth(4);
  // The path is 40 long, so half of it ends at x = 20. With a line width of 4 the stroke covers y
  // 8 to 12.
  line->setStrokeEnd(0.5);
  root->layer()->addSublayer(line);
  auto dot = ShapeLayer::create();
  dot->setFrame({30, 0, 10, 10});
  dot->setPath(BezierPath::oval({0, 0, 10, 10}));
  dot->setFillColor(Color::blue());
  root->layer()->addSublayer(dot);
  auto image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 5, 10), kRed);
  EXPECT_EQ(pixelAt(*image, 25, 10), kWhite) << "past the stroke end";
  EXPECT_EQ(pixelAt(*image, 35, 5), kBlue);
  // Inside the dot's frame but outside its inscribed circle, so the frame itself must not be
  // filled.
  EXPECT_EQ(pixelAt(*image, 30.5, 0.5), kWhite);
}

// The card ends at y = 40 and its shadow, moved down by 6, at y = 46. That leaves a strip from 40
// to 46 where only the shadow can be seen; 44 lies in it and 47 beyond it.
TEST(Renderer, ShadowsFallBelowTheOffsetAndSoftenWithRadius) {
  auto make = [](double radius, bool withPath, bool masks = false) {
    auto root = box({0, 0, 60, 60}, Color::white());
    auto card = box({20, 20, 20, 20}, Color::white());
    card->layer()->setShadowOpacity(1);
    card->layer()->setShadowColor(Color::black());
    card->layer()->setShadowOffset({0, 6});
    card->layer()->setShadowRadius(radius);
    // The path equals the card's bounds, so a shadow derived from the content and one given by a
    // path must pass the same checks.
    if (withPath) card->layer()->setShadowPath(BezierPath::rect({0, 0, 20, 20}));
    card->setClipsToBounds(masks);
    root->addSubview(card);
    return snapshotView(*root, 2);
  };
  for (bool withPath : {false, true}) {
    auto sharp = make(0, withPath, false);
    EXPECT_EQ(pixelAt(*sharp, 30, 44), (Rgba{0, 0, 0, 255})) << withPath;
    EXPECT_EQ(pixelAt(*sharp, 30, 30), kWhite) << "content above its shadow";
    EXPECT_EQ(pixelAt(*sharp, 30, 47), kWhite);
    auto soft = make(6, withPath);
    // A blurred shadow is about half strength at its own edge, y = 46. The wide range asks only
    // for neither full black nor plain white, not for one particular blur.
    const Rgba edge = pixelAt(*soft, 30, 46);
    EXPECT_GT(edge.r, 30) << withPath;
    EXPECT_LT(edge.r, 230) << withPath;
    EXPECT_EQ(pixelAt(*make(0, withPath, true), 30, 44), kWhite) << "masking cuts the shadow away";
  }
}

// Draws an ellipse through the current graphics context and counts how often it is asked to, which
// lets tests check both the coordinates drawRect works in and the number of calls.
class Target : public View {
  QV_CLASS(Target, View)

 public:
  static std::shared_ptr<Target> create(const Rect& frame) { return makeView<Target>(frame); }
  int draws = 0;

 protected:
  void drawRect(const Rect& rect) override {
    ++draws;
    auto* context = GraphicsContext::current();
    // A failure here returns from drawRect only; the test that asked for the drawing runs on.
    ASSERT_NE(context, nullptr);
    context->setFillColor(Color::red());
    context->fillEllipse(rect);
    context->setFillColor(Color::blue());  // left set: must not leak into the next view
  }
};

TEST(Renderer, ViewsDrawThemselvesInTheirOwnCoordinates) {
  auto root = box({0, 0, 40, 20}, Color::white());
  auto target = Target::create({20, 0, 20, 20});
  root->addSubview(target);
  auto image = snapshotView(*root, 2);
  // One snapshot must ask the view to draw exactly once.
  EXPECT_EQ(target->draws, 1);
  EXPECT_EQ(pixelAt(*image, 30, 10), kRed);
  // A corner of the view's frame lies outside the ellipse, so the root's white shows through.
  EXPECT_EQ(pixelAt(*image, 20.5, 0.5), kWhite);
}

TEST(Renderer, RenderingTwiceGivesTheSamePixelsAndLeavesTheTreeAlone) {
  auto root = box({0, 0, 50, 50}, Color::fromRGB(240, 240, 240));
  auto card = box({5, 5, 40, 30}, Color::white());
  card->layer()->setCornerRadius(6);
  card->layer()->setShadowOpacity(0.4);
  card->layer()->setShadowRadius(3);
  card->setAlpha(0.8);
  card->setTransform(AffineTransform::makeRotation(0.1));
  card->addSubview(Target::create({10, 5, 20, 20}));
  root->addSubview(card);
  // Taken before the first drawing, so that a change made by either snapshot shows in the
  // comparison at the end. The card combines rotation, fading, shadow and rounded corners, each of
  // which could leave state behind.
  const std::string before = qvtest::dumpViewTree(*root);
  auto first = snapshotView(*root, 2);
  auto second = snapshotView(*root, 2);
  EXPECT_EQ(first->bitmap(), second->bitmap());
  EXPECT_EQ(qvtest::dumpViewTree(*root), before);
}

TEST(Renderer, RendersIntoAContextAtItsTransformAndTheLayerContents) {
  Bitmap pixels(2, 2);
  pixels.fill({0, 0, 255, 255});
  auto view = box({100, 100, 10, 10}, Color::red());
  auto picture = Layer::create();
  picture->setFrame({5, 0, 5, 10});
  // The bitmap is 2 by 2 but the layer 5 by 10. The blue point checked below is 5 down in the
  // layer, where an unscaled picture in the top-left corner would not reach.
  picture->setContents(Image::create(pixels));
  view->layer()->addSublayer(picture);
  GraphicsContext context({30, 30}, false, 1);
  context.translate(10, 10);
  // After the translation the view covers 10 to 20 both ways. Had its frame origin of (100, 100)
  // been added, it would fall outside the 30 by 30 context and both colour checks would fail.
  renderView(*view, context);  // the view's own position is left out
  EXPECT_EQ(context.bitmap().rgba(12, 15), kRed);
  EXPECT_EQ(context.bitmap().rgba(17, 15), kBlue);
  EXPECT_EQ(context.bitmap().rgba(5, 5).a, 0);
}

}  // namespace
}  // namespace ui

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/layer_animation.h"
#include "platform/ui/page_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

TEST(Renderer, ShowsRunningLayerAnimationsAtTheirPresentValue) {
  auto root = box({0, 0, 40, 40}, Color::white());
  auto bar = box({10, 15, 20, 10}, Color::red());
  root->addSubview(bar);
  auto spin = BasicAnimation::create("transform.rotation.z");
  spin->setFromValue(0.0);
  spin->setToValue(M_PI);
  spin->setDuration(1.0);
  // Linear timing makes the value at half the duration exactly half the way, which the expected
  // angle and opacity rely on.
  spin->setTimingFunction(TimingFunction::Linear);
  bar->layer()->addAnimation(spin, "spin");
  auto fade = BasicAnimation::create("opacity");
  fade->setFromValue(0.0);
  fade->setToValue(1.0);
  fade->setDuration(1.0);
  fade->setTimingFunction(TimingFunction::Linear);
  bar->layer()->addAnimation(fade, "fade");
  qvtest::advance(0.5);  // a quarter turn, half faded in
  auto image = snapshotView(*root, 1);
  // Upright, the bar spans x 15–25 and y 10–30, so its old left end at (12, 20) is bare and (20,
  // 12) is covered, by red at half opacity.
  EXPECT_EQ(image->bitmap().rgba(12, 20), kWhite) << "standing upright now";
  const Rgba middle = image->bitmap().rgba(20, 12);
  EXPECT_EQ(middle.r, 255);
  EXPECT_NEAR(middle.g, 127, 3);
  EXPECT_TRUE(bar->transform().isIdentity()) << "the model stays";
}

TEST(Renderer, DrawsPageDotsSpinnersAndSwitchesInTheirState) {
  auto root = box({0, 0, 120, 40}, Color::black());
  auto pages = PageControl::create({0, 0, 60, 37});
  pages->setNumberOfPages(3);
  pages->setCurrentPage(2);
  pages->setPageIndicatorTintColor(Color::blue());
  pages->setCurrentPageIndicatorTintColor(Color::red());
  root->addSubview(pages);
  auto toggle = Switch::create({65, 4, 0, 0});
  toggle->setOn(true);
  root->addSubview(toggle);
  auto image = snapshotView(*root, 2);
  // These frames are in the page control's coordinates. They serve as root points unchanged
  // because the control sits at the root's origin.
  const auto dots = pages->dotFrames();
  EXPECT_EQ(pixelAt(*image, dots[0].midX(), dots[0].midY()), kBlue);
  EXPECT_EQ(pixelAt(*image, dots[2].midX(), dots[2].midY()), kRed);
  EXPECT_EQ(pixelAt(*image, 65 + 10, 4 + 15.5), (Rgba{76, 217, 100, 255})) << "on: green track";
  // The switch was created with no size and takes its own; the sums here count on 51 by 31, with
  // the thumb's centre 15.5 in from the right end.
  EXPECT_EQ(pixelAt(*image, 65 + 51 - 15.5, 4 + 15.5), kWhite) << "thumb at the right";
  toggle->setOn(false);
  image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 65 + 38, 4 + 15.5), kWhite) << "off: white track";

  auto spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
  spinner->startAnimating();
  auto before = snapshotView(*spinner, 2);
  // A step lasts 1/12 s, about 0.083 s, so 0.1 s is enough to pass one.
  qvtest::advance(0.1);  // one step of twelve a second
  auto after = snapshotView(*spinner, 2);
  EXPECT_FALSE(before->bitmap() == after->bitmap()) << "the spokes turn with the clock";
}

TEST(Renderer, TheScreenShowsWindowsAndTheStatusBarInTheirOrder) {
  const Rect screen = Screen::main().bounds();
  auto main = Window::create();
  main->setBackgroundColor(Color::white());
  main->makeKeyAndVisible();
  auto image = snapshotScreen(1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), screen.size);
  // Glyph positions depend on the font and the text shown, so any dark pixel in the top 20 rows
  // counts as text.
  bool darkInBar = false;
  for (int x = 0; x < image->bitmap().width() && !darkInBar; ++x)
    for (int y = 0; y < 20 && !darkInBar; ++y) darkInBar = image->bitmap().rgba(x, y).r < 100;
  EXPECT_TRUE(darkInBar) << "status bar text";
  EXPECT_EQ(image->bitmap().rgba(100, 300), kWhite);

  auto overlay = Window::create({0, 0, screen.width(), 40});
  overlay->setBackgroundColor(Color::red());
  overlay->setWindowLevel(kWindowLevelStatusBar);
  overlay->makeKeyAndVisible();
  image = snapshotScreen(1);
  // Sampling across the whole width finds status bar text drawn over the overlay, wherever it
  // stands.
  for (int x = 0; x < image->bitmap().width(); x += 7) {
    ASSERT_EQ(image->bitmap().rgba(x, 10), kRed) << "a window at the status bar's level covers it";
  }
  overlay->setHidden(true);
  StatusBar::shared().setHidden(true);
  image = snapshotScreen(1);
  // The status bar is shared, so it is shown again as soon as the picture is taken. The assertions
  // below can leave the test early, and doing this after them could leave the bar hidden for later
  // tests.
  StatusBar::shared().setHidden(false);
  for (int x = 0; x < image->bitmap().width(); x += 7)
    ASSERT_EQ(image->bitmap().rgba(x, 10), kWhite);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Faded and shadowed views draw through a group bounded by what they can reach; subviews and
// sublayers beyond their bounds must still show.
TEST(Renderer, FadedAndShadowedViewsKeepWhatReachesBeyondTheirBounds) {
  for (bool shadowed : {false, true}) {
    auto root = box({0, 0, 80, 40}, Color::white());
    auto parent = box({10, 10, 20, 20}, Color::blue());
    if (shadowed) {
      parent->layer()->setShadowOpacity(1);
      // With no radius and no offset the shadow lies exactly under the content and adds no reach
      // of its own.
      parent->layer()->setShadowRadius(0);
      parent->layer()->setShadowOffset({0, 0});
    } else {
      // Barely faded, so red over white keeps g near 255 × 0.01, about 3, under the limit of 5
      // that both variants share.
      parent->setAlpha(0.99);
    }
    auto child = box({30, 0, 10, 10}, Color::red());       // beyond the parent's right edge
    child->addSubview(box({20, 15, 5, 5}, Color::red()));  // further still
    // The child covers (40, 10) to (50, 20) in the root and turns onto itself about (45, 15). The
    // grandchild's centre goes from (62.5, 27.5) to (27.5, 2.5), above the parent, so the reach
    // must be worked out with the transform applied.
    child->setTransform(AffineTransform::makeRotation(M_PI));
    parent->addSubview(child);
    auto line = ShapeLayer::create();
    // Lands at (0, 0) to (5, 5) in the root, outside the parent on the two sides the child does
    // not reach.
    line->setFrame({-10, -10, 5, 5});
    line->setPath(BezierPath::rect({0, 0, 5, 5}));
    line->setFillColor(Color::red());
    parent->layer()->addSublayer(line);
    root->addSubview(parent);
    auto image = snapshotView(*root, 2);
    EXPECT_GT(pixelAt(*image, 45, 15).r, 250) << shadowed;
    EXPECT_LT(pixelAt(*image, 45, 15).g, 5) << shadowed;
    EXPECT_LT(pixelAt(*image, 27.5, 2.5).g, 5) << "grandchild turned with its parent, " << shadowed;
    EXPECT_LT(pixelAt(*image, 2, 2).g, 5) << "sublayer above and left, " << shadowed;
  }
}

TEST(Renderer, AHostedBackingLayerDrawsWithItsViewsContent) {
  auto root = box({0, 0, 40, 20}, Color::white());
  // A view whose layer is hosted in another's, not added as a subview: its background, its own
  // drawing and its subviews show where its frame says, below the host's subviews.
  auto hosted = box({0, 0, 20, 20}, Color::blue());
  hosted->addSubview(box({10, 0, 10, 10}, Color::red()));
  // Index 0 puts the hosted layer beneath the root's other sublayers, including the one of the
  // subview added next.
  root->layer()->insertSublayer(hosted->layer(), 0);
  root->addSubview(box({30, 0, 10, 20}, Color::red()));
  auto image = snapshotView(*root, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 5, 15), kBlue);
  EXPECT_EQ(pixelAt(*image, 15, 5), kRed);
  EXPECT_EQ(pixelAt(*image, 25, 5), kWhite);
  EXPECT_EQ(pixelAt(*image, 35, 5), kRed);
  // Moves the hosted view to x 20–40 through the view, not the layer: (5, 15) must fall back to
  // white and (25, 15) turn blue.
  hosted->setFrame({20, 0, 20, 20});  // follows its view's frame
  image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 5, 15), kWhite);
  EXPECT_EQ(pixelAt(*image, 25, 15), kBlue);
  EXPECT_EQ(pixelAt(*image, 35, 5), kRed);  // the host's subview stays above
}

// A block animation's frames show each changed view on its way: slid, faded, grown.
TEST(Renderer, DrawsABlockAnimationsChangesOnTheirWay) {
  auto root = box({0, 0, 100, 40}, Color::white());
  auto slid = box({0, 0, 10, 10}, Color::red());
  auto faded = box({0, 20, 10, 10}, Color::red());
  auto grown = box({50, 20, 10, 10}, Color::blue());
  for (auto& v : {slid, faded, grown}) root->addSubview(v);
  View::animate(1, 0, AnimationOption::CurveLinear, [&] {
    slid->setFrame({80, 0, 10, 10});
    faded->setAlpha(0);
    grown->setTransform(AffineTransform::makeScale(3, 1));
  });
  // Half the time on a linear curve is half the way: the sliding box stands at x 40–50, the fading
  // one has alpha 0.5, and the growing one, scaled by 2 about x = 55, spans 45–65.
  qvtest::advance(0.5);
  auto image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 45, 5), kRed) << "half-way";
  EXPECT_EQ(pixelAt(*image, 5, 5), kWhite);
  EXPECT_EQ(pixelAt(*image, 85, 5), kWhite);
  EXPECT_NEAR(pixelAt(*image, 5, 25).g, 127, 2) << "half faded";
  EXPECT_EQ(pixelAt(*image, 46, 25), kBlue) << "twice as wide";
  EXPECT_EQ(pixelAt(*image, 44, 25), kWhite);
  // Completes the one second. The growing box now spans 40–70, so 41 is blue, and the faded one is
  // gone.
  qvtest::advance(0.5);
  image = snapshotView(*root, 2);
  EXPECT_EQ(pixelAt(*image, 85, 5), kRed);
  EXPECT_EQ(pixelAt(*image, 5, 25), kWhite);
  EXPECT_EQ(pixelAt(*image, 41, 25), kBlue);
}

}  // namespace
}  // namespace ui
