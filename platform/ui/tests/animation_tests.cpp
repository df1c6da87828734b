/*
 * Tests view and layer animations on a clock that qvtest::advance moves by hand, so that values
 * can be checked at exact times. An animated change reaches the model at once, while the layer's
 * presentation value travels there from what showed before; many checks compare the two.
 * Completions of view blocks can also wait for the main loop, which is why some tests drain it.
 * Layer animations are added directly, with keys, repeats and keyframes, and the last test covers
 * the measurements of the shared screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/layer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(ViewAnimationTest, ModelChangesAtOnceAndCompletionFollowsTheClock) {
  auto view = View::create({0, 0, 100, 100});
  std::vector<std::string> log;
  // A delay of 0.2 plus a duration of 0.3 puts the completion at 0.5, so 0.49 is still too early
  // and 0.01 more is enough.
  View::animate(
      0.3, 0.2, AnimationOption::CurveEaseOut,
      [&] {
        view->setAlpha(0);
        view->setFrame({50, 0, 100, 100});
      },
      [&](bool finished) { log.push_back(finished ? "done" : "stopped"); });
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->frame().origin.x, 50);
  qvtest::advance(0.49);
  EXPECT_TRUE(log.empty());
  qvtest::advance(0.01);
  EXPECT_EQ(log, std::vector<std::string>{"done"});

  // A zero duration still completes later, on the main loop.
  View::animate(
      0, [&] { view->setAlpha(1); }, [&](bool) { log.push_back("instant"); });
  EXPECT_EQ(log.size(), 1u);
  qvtest::drainMainLoop();
  EXPECT_EQ(log.back(), "instant");
}

TEST(ViewAnimationTest, ChainedAndNestedAnimationsCompleteInOrder) {
  auto view = View::create({0, 0, 10, 10});
  std::vector<std::string> log;
  // The ends are inner at 0.1, first at 0.2, outer at 0.25 and second at 0.5, since the 0.3 of the
  // last starts only when first completes.
  View::animate(
      0.2,
      [&] {
        view->setCenter({100, 100});
      },
      [&](bool) {
        log.push_back("first");
        View::animate(
            0.3, [&] { view->setAlpha(0.5); }, [&](bool) { log.push_back("second"); });
      });
  View::animate(
      0.25,
      [&] {
        View::animate(
            0.1, [&] { view->setTransform(AffineTransform::makeScale(2, 2)); },
            [&](bool) { log.push_back("inner"); });
      },
      [&](bool) { log.push_back("outer"); });
  // Two steps to 0.2 let the chained animation start right there; the last step reaches 0.55, past
  // its end at 0.5.
  qvtest::advance(0.1);
  qvtest::advance(0.1);
  qvtest::advance(0.05);
  qvtest::advance(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "first", "outer", "second"}));
}

TEST(ViewAnimationTest, AnimatingViewsTakeNoTouchesUnlessAllowed) {
  auto root = View::create();
  auto box = View::create({0, 0, 100, 100});
  root->addSubview(box);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;
  View::animate(0.3, [&] { box->setFrame({10, 10, 100, 100}); });
  EXPECT_FALSE(driver.tap(box));
  qvtest::advance(0.3);
  EXPECT_TRUE(driver.tap(box));
  View::animate(0.3, 0, AnimationOption::AllowUserInteraction, [&] { box->setAlpha(0.5); });
  EXPECT_TRUE(driver.tap(box));
  // Changes made without animation leave the view touchable.
  View::animate(0.3, [&] { View::performWithoutAnimation([&] { box->setAlpha(1); }); });
  // The earlier fade still runs here, but it allows touches, and the unanimated change adds no
  // block of its own.
  EXPECT_TRUE(driver.tap(box));
  qvtest::advance(1);
}

TEST(ViewAnimationTest, RemovingAnimationsEndsThemUnfinished) {
  auto view = View::create({0, 0, 10, 10});
  std::vector<bool> finished;
  View::transition(
      view, 0.2, AnimationOption::TransitionCrossDissolve,
      [&] { view->setBackgroundColor(Color::red()); },
      [&](bool done) { finished.push_back(done); });
  EXPECT_TRUE(view->isInteractionBlockedByAnimation());
  // Removal lifts the touch block at once; the completion arrives with false by the time the main
  // loop has run, and the further second adds no second call.
  view->layer()->removeAllAnimations();
  EXPECT_FALSE(view->isInteractionBlockedByAnimation());
  qvtest::drainMainLoop();
  qvtest::advance(1);
  EXPECT_EQ(finished, std::vector<bool>{false});
}

// What the layer shows of a view now, as the renderer reads it.
template <typename T>
T shown(const View& view, const char* keyPath) {
  // T must be the type held for the key path: std::get throws when the value holds another.
  return std::get<T>(*view.layer()->presentationValue(keyPath));
}

TEST(ViewAnimationTest, ChangesShowOnTheirWayFromWhatShowedWithTheBlocksTiming) {
  // One second, linear unless said: at a time t the value is `from` + (to − from) × fraction.
  struct Case {
    const char* what;
    AnimationOptions options;
    double delay;
    double at;
    double fraction;  // of the way, at `at` after the block
  };
  // The fraction depends on the time since the delay ended: with a delay of 0.5, time 1 is
  // half-way through the one second, and time 0.25 has not begun it.
  const Case cases[] = {
      {"half-way, linear", AnimationOption::CurveLinear, 0, 0.5, 0.5},
      {"a quarter, linear", AnimationOption::CurveLinear, 0, 0.25, 0.25},
      {"a quarter, eased in and out", AnimationOption::CurveEaseInOut, 0, 0.25,
       applyTiming(TimingFunction::EaseInEaseOut, 0.25)},
      {"a quarter, eased out", AnimationOption::CurveEaseOut, 0, 0.25,
       applyTiming(TimingFunction::EaseOut, 0.25)},
      {"still waiting for its delay", AnimationOption::CurveLinear, 0.5, 0.25, 0},
      {"half-way after its delay", AnimationOption::CurveLinear, 0.5, 1, 0.5},
      {"at its end", AnimationOption::CurveLinear, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = View::create({0, 0, 375, 667});
    auto view = View::create({0, 0, 100, 100});
    root->addSubview(view);
    view->setBackgroundColor(Color::white());
    View::animate(1, c.delay, c.options, [&] {
      // Set before the transform, the frame is still a plain one: centre 250, width 100. Scaling
      // by 3 about that centre then gives a width of 300 starting at 250 - 150 = 100.
      view->setFrame({200, 0, 100, 100});
      view->setAlpha(0);
      view->setBackgroundColor(Color::black());
      view->setTransform(AffineTransform::makeScale(3, 3));
    });
    // The model is final at once.
    EXPECT_EQ(view->frame().origin.x, 200 - 100);  // scaled about its centre
    EXPECT_EQ(view->alpha(), 0);
    qvtest::advance(c.at);
    // The centre goes from 50 to 250, white to black takes green from 1 to 0, and the scale grows
    // from 1 to 3: a quarter of the way that is 100, 0.75 and 1.5.
    EXPECT_NEAR(shown<Point>(*view, "position").x, 50 + 200 * c.fraction, 1e-6);
    EXPECT_NEAR(shown<double>(*view, "opacity"), 1 - c.fraction, 1e-6);
    EXPECT_NEAR(shown<Color>(*view, "backgroundColor").g, 1 - c.fraction, 1e-6);
    EXPECT_NEAR(shown<AffineTransform>(*view, "transform").a, 1 + 2 * c.fraction, 1e-6);
    qvtest::advance(1.5);
    EXPECT_FALSE(view->layer()->hasAnimations()) << "gone once over";
  }
}

TEST(ViewAnimationTest, AnInterruptedAnimationGoesOnFromWhereItShows) {
  auto root = View::create({0, 0, 375, 667});
  auto view = View::create({0, 0, 10, 10});
  root->addSubview(view);
  View::animate(1, 0, AnimationOption::CurveLinear, [&] { view->setCenter({100, 5}); });
  qvtest::advance(0.5);
  ASSERT_NEAR(shown<Point>(*view, "position").x, 52.5, 1e-6);
  // Back again, and a change of what the first left alone, which keeps its own way.
  View::animate(1, 0, AnimationOption::CurveLinear, [&] {
    view->setCenter({5, 5});
    view->setAlpha(0.5);
  });
  qvtest::advance(0.5);
  // From the 52.5 that showed, the middle of the way back to 5 is 28.75; setting out from the
  // model's 100 would give 52.5 again.
  EXPECT_NEAR(shown<Point>(*view, "position").x, (52.5 + 5) / 2, 1e-6);
  EXPECT_NEAR(shown<double>(*view, "opacity"), 0.75, 1e-6);
  qvtest::advance(0.5);
  EXPECT_EQ(shown<Point>(*view, "position"), Point(5, 5));
}

TEST(ViewAnimationTest, AGrowingViewShowsItsNewSizeAtOnceAndMovesItsOrigin) {
  auto root = View::create({0, 0, 375, 667});
  auto panel = View::create({0, 0, 100, 0});
  root->addSubview(panel);
  View::animate(1, 0, AnimationOption::CurveLinear, [&] { panel->setFrame({0, 0, 100, 300}); });
  // The growth itself is not drawn: the position is the centre, and 150 with the new height of 300
  // puts the top at 0.
  EXPECT_EQ(shown<Point>(*panel, "position"), Point(50, 150)) << "stays at its top";
  // Blending the old centre 150 with the new one 250 would show 200 half-way; blending the tops
  // gives 100, and half the new height makes it 150.
  View::animate(1, 0, AnimationOption::CurveLinear, [&] { panel->setFrame({0, 200, 100, 100}); });
  qvtest::advance(0.5);
  // Its top half-way from 0 to 200, at its new height of 100.
  EXPECT_NEAR(shown<Point>(*panel, "position").y, 100 + 50, 1e-6);
  qvtest::advance(1);
}

TEST(ViewAnimationTest, CancelledOrRemovedViewsStopAnimatingWhileOthersGoOn) {
  auto root = View::create({0, 0, 300, 300});
  auto cancelled = View::create({0, 0, 10, 10});
  auto removed = View::create({0, 0, 10, 10});
  auto other = View::create({0, 0, 10, 10});
  for (auto& v : {cancelled, removed, other}) root->addSubview(v);
  std::vector<bool> finished;
  auto slideAll = [&] {
    for (auto& v : {cancelled, removed, other}) v->setCenter({105, 5});
  };
  // The block moves three views but has one completion, so cancelling a single view already ends
  // it as unfinished, while `other` keeps moving.
  View::animate(1, 0, AnimationOption::CurveLinear, slideAll, [&](bool done) {
    finished.push_back(done);
  });
  qvtest::advance(0.5);
  cancelled->cancelAnimations();
  removed->removeFromSuperview();
  // A view that stops shows its model value, 105, at once and does not stay at the half-way 55.
  EXPECT_EQ(shown<Point>(*cancelled, "position"), Point(105, 5));
  EXPECT_EQ(shown<Point>(*removed, "position"), Point(105, 5));
  EXPECT_FALSE(removed->layer()->hasAnimations());
  EXPECT_NEAR(shown<Point>(*other, "position").x, 55, 1e-6);
  qvtest::drainMainLoop();
  EXPECT_EQ(finished, std::vector<bool>{false}) << "the block ended with the cancel";
  qvtest::advance(1);
  EXPECT_FALSE(other->layer()->hasAnimations());
}

// To be drawn on its way, a change needs an enabled animate block with a duration and a view
// already in a superview when the block starts. The cases take one of these away, or make the
// change as the content of another view's transition, and 0.5 must then show at once.
TEST(ViewAnimationTest, NothingIsDrawnOnItsWayWithoutAnimationOrDurationOrAPlaceToGoFrom) {
  using Fade = std::function<void()>;
  struct Case {
    const char* what;
    // Runs `fade` (which halves the view's alpha) as the case says; the view lies in `root`.
    std::function<void(View& root, View& view, const Fade& fade)> run;
  };
  const Case cases[] = {
      {"zero duration", [](View&, View&, const Fade& fade) { View::animate(0, fade); }},
      {"without animation",
       [](View&, View&, const Fade& fade) {
         View::animate(1, [&] { View::performWithoutAnimation(fade); });
       }},
      {"animations off",
       [](View&, View&, const Fade& fade) {
         View::setAnimationsEnabled(false);
         View::animate(1, fade);
         // The switch is static and so shared by all views; left off, it would spoil the cases
         // that follow.
         View::setAnimationsEnabled(true);
       }},
      {"a transition's content",
       [](View&, View&, const Fade& fade) {
         View::transition(View::create(), 1, AnimationOption::TransitionCrossDissolve, fade);
       }},
      {"outside any superview",
       [](View&, View& view, const Fade& fade) {
         view.removeFromSuperview();
         View::animate(1, fade);
       }},
      {"put into its superview in the block",
       [](View& root, View& view, const Fade& fade) {
         view.removeFromSuperview();
         View::animate(1, [&] {
           root.addSubview(view.sharedFromThis());
           fade();
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = View::create({0, 0, 375, 667});
    auto view = View::create({0, 0, 10, 10});
    root->addSubview(view);
    c.run(*root, *view, [&] { view->setAlpha(0.5); });
    EXPECT_FALSE(view->layer()->hasAnimations());
    EXPECT_DOUBLE_EQ(shown<double>(*view, "opacity"), 0.5);
    qvtest::advance(1);
  }
}

TEST(ViewAnimationTest, AnimationsInFlightUntilTheLastEndingOneIsOver) {
  auto root = View::create({0, 0, 375, 667});
  auto view = View::create({0, 0, 10, 10});
  root->addSubview(view);
  auto spin = BasicAnimation::create("transform.rotation.z");
  spin->setToValue(M_PI);
  // An endless animation has to be left out of animationsInFlight, or a wait for it to turn false
  // would never finish.
  spin->setRepeatCount(INFINITY);
  view->layer()->addAnimation(spin, "spin");
  EXPECT_FALSE(View::animationsInFlight()) << "an endless spin never settles";
  View::animate(0.3, 0.1, 0, [&] { view->setAlpha(0.5); });
  auto fade = BasicAnimation::create("opacity");
  fade->setDuration(0.6);
  view->layer()->addAnimation(fade, "fade");
  // The block ends at 0.1 + 0.3 = 0.4 and the layer's fade at 0.6: at 0.5 the fade still runs, and
  // at 0.6 only the spin is left.
  qvtest::advance(0.5);
  EXPECT_TRUE(View::animationsInFlight());
  qvtest::advance(0.1);
  EXPECT_FALSE(View::animationsInFlight());
  view->layer()->removeAllAnimations();
}

TEST(LayerAnimationTest, SpinRepeatsForeverCumulativelyUnderItsKey) {
  auto layer = Layer::create();
  auto spin = BasicAnimation::create("transform.rotation.z");
  spin->setToValue(M_PI);
  spin->setDuration(0.4);
  spin->setTimingFunction(TimingFunction::Linear);
  // Cumulative adds each round to the ones before: 1.0 / 0.4 = 2.5 rounds of a half-turn give 2.5
  // pi, where plain repeats would show 0.5 pi.
  spin->setCumulative(true);
  spin->setRepeatCount(HUGE_VALF);
  spin->setRemovedOnCompletion(false);
  bool stopped = false;
  spin->didStop = [&](bool finished) { stopped = !finished; };
  layer->addAnimation(spin, "loadingAnimation");
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"loadingAnimation"});
  qvtest::advance(1.0);  // two and a half half-turns
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("transform.rotation.z")), 2.5 * M_PI,
              1e-9);
  // The model keeps 0 while the layer spins, so the shown angle falls back to 0 once the animation
  // is removed.
  EXPECT_EQ(std::get<double>(*layer->modelValue("transform.rotation.z")), 0);
  qvtest::advance(100);
  EXPECT_NE(layer->animationForKey("loadingAnimation"), nullptr);
  layer->removeAnimationForKey("loadingAnimation");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(std::get<double>(*layer->presentationValue("transform.rotation.z")), 0);
}

TEST(LayerAnimationTest, ShakeReversesRepeatsAndGoesWhenFinished) {
  auto view = View::create({100, 100, 20, 20});  // position (110, 110)
  auto shake = BasicAnimation::create("position");
  Point position = view->layer()->position();
  shake->setFromValue(Point{position.x + 10, position.y});
  shake->setToValue(Point{position.x - 10, position.y});
  shake->setTimingFunction(TimingFunction::EaseInEaseOut);
  shake->setDuration(0.08);
  // One repeat is 0.08 out and 0.08 back, so three take 0.48. The readings at 0.08 and 0.16 fall
  // on the turning points, 100 and 120, where the easing makes no difference.
  shake->setAutoreverses(true);
  shake->setRepeatCount(3);
  bool finished = false;
  shake->didStop = [&](bool done) { finished = done; };
  view->layer()->addAnimation(shake, "");
  EXPECT_TRUE(view->layer()->animationKeys().empty());  // no key: not to be looked up
  qvtest::advance(0.08);
  EXPECT_NEAR(std::get<Point>(*view->layer()->presentationValue("position")).x, 100, 1e-9);
  qvtest::advance(0.08);
  EXPECT_NEAR(std::get<Point>(*view->layer()->presentationValue("position")).x, 120, 1e-9);
  qvtest::advance(0.33);  // past 3 × 0.16
  EXPECT_TRUE(finished);
  EXPECT_EQ(std::get<Point>(*view->layer()->presentationValue("position")), position);
}

TEST(LayerAnimationTest, KeyframesInterpolateBetweenKeyTimes) {
  auto layer = ShapeLayer::create();
  auto fill = KeyframeAnimation::create("strokeEnd");
  fill->setValues({0.0, 0.8, 1.0});
  // Time 0.25 is half-way through the first stretch, from 0 to 0.8, giving 0.4; time 0.75 is
  // half-way through the second, from 0.8 to 1, giving 0.9.
  fill->setKeyTimes({0, 0.5, 1});
  fill->setDuration(1);
  fill->setTimingFunction(TimingFunction::Linear);
  layer->addAnimation(fill, "fill");
  qvtest::advance(0.25);
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("strokeEnd")), 0.4, 1e-9);
  qvtest::advance(0.5);
  EXPECT_NEAR(std::get<double>(*layer->presentationValue("strokeEnd")), 0.9, 1e-9);
  qvtest::advance(0.5);
  EXPECT_EQ(layer->animationForKey("fill"), nullptr);
  EXPECT_EQ(std::get<double>(*layer->presentationValue("strokeEnd")), 1);
}

TEST(ScreenTest, ApplicationFrameAndHairlineFollowTheProfileAndStatusBar) {
  auto& screen = Screen::main();
  auto& bar = StatusBar::shared();
  EXPECT_EQ(screen.bounds(), Rect(0, 0, 375, 667));
  // The hairline is one device pixel, 1 / scale: 0.5 at scale 2 and a third at scale 3.
  EXPECT_EQ(screen.hairline(), 0.5);
  // The status bar takes 20 from the top, leaving 667 - 20 = 647; hidden, it takes nothing.
  EXPECT_EQ(screen.applicationFrame(), Rect(0, 20, 375, 647));
  bar.setHidden(true, StatusBarAnimation::Fade);
  EXPECT_EQ(screen.applicationFrame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(bar.lastAnimation(), StatusBarAnimation::Fade);
  bar.setHidden(false);
  screen.setBounds({0, 0, 414, 736});
  screen.setScale(3);
  EXPECT_EQ(Window::create()->frame(), Rect(0, 0, 414, 736));
  EXPECT_DOUBLE_EQ(screen.hairline(), 1.0 / 3);
  // The screen object is shared, so the bounds and scale the test began with are put back for
  // later tests.
  screen.setBounds({0, 0, 375, 667});
  screen.setScale(2);
}

}  // namespace
}  // namespace ui
