/*
 * Exercises the order and ownership of subviews, the hooks a subclass hears, layout, geometry, hit
 * testing, the first responder and the layer behind a view. The tests build small trees, change
 * them and compare tags, logs or rectangles with values that can be worked out by hand. Layout
 * waits for the main loop, so tests that count passes drain it before they look. Where one rule
 * has many cases, a table holds them and the case's name is printed on failure.
 */
#include "platform/ui/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_tree_dump.h"

namespace ui {
namespace {

// Records the hooks a screen would override.
class RecordingView : public View {
  QV_CLASS(RecordingView, View)

 public:
  // The log goes to the constructor and the frame to initWithFrame, which already writes to the
  // log, so log_ has to be set first.
  static std::shared_ptr<RecordingView> create(const Rect& frame, std::vector<std::string>* log) {
    return makeView<RecordingView>(frame, log);
  }
  explicit RecordingView(std::vector<std::string>* log) : log_(log) {}
  void initWithFrame(const Rect& frame) override {
    View::initWithFrame(frame);
    log_->push_back("init " + toString(frame.size));
    // The initialiser may already call what subclasses override.
    setNeedsLayout();
  }
  // Logs before calling the base, so this entry precedes whatever the base call sets off.
  void addSubview(const std::shared_ptr<View>& view) override {
    log_->push_back("addSubview");
    View::addSubview(view);
  }
  int layoutCount = 0;

 protected:
  void layoutSubviews() override {
    ++layoutCount;
    log_->push_back("layoutSubviews");
  }
  // A null window means the view is leaving its window, and it gets an entry of its own so that
  // the log tells both directions apart.
  void willMoveToWindow(Window* window) override {
    log_->push_back(window ? "willMoveToWindow" : "willMoveToWindow(null)");
  }
  void didMoveToSuperview() override { log_->push_back("didMoveToSuperview"); }

 private:
  // Not owned; the test's vector has to outlive the view.
  std::vector<std::string>* log_;
};

// Lists the tags from back to front: the first subview is drawn lowest and the last lies on top.
std::vector<int> tagsOf(const View& view) {
  std::vector<int> tags;
  for (auto& s : view.subviews()) tags.push_back(s->tag());
  return tags;
}

std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
  auto v = View::create(frame);
  v->setTag(tag);
  return v;
}

TEST(ViewTreeTest, InsertsReordersAndRemovesSubviews) {
  auto root = View::create();
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubview(c, 0);
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 1, 2}));
  root->insertSubviewAbove(d, c.get());
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 4, 1, 2}));
  // The view leaves its old place before the new one is counted: {3, 4, 1, 2} without 3 is {4, 1,
  // 2}, and going in below 2 gives {4, 1, 3, 2}.
  root->insertSubviewBelow(c, b.get());  // moving down past siblings
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 1, 3, 2}));
  root->bringSubviewToFront(a.get());
  // From {4, 1, 3, 2}, bringing 1 to the front gives {4, 3, 2, 1}, then sending 2 to the back
  // gives {2, 4, 3, 1}.
  root->sendSubviewToBack(b.get());
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 4, 3, 1}));
  root->addSubview(d);  // adding again brings it to the front
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 3, 1, 4}));
  // An index past the end counts as the end: with 1 taken out, {2, 3, 4} remains and 1 goes last.
  root->insertSubview(a, 99);
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 3, 4, 1}));

  auto other = View::create();
  other->addSubview(c);  // moves it
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 4, 1}));
  EXPECT_EQ(c->superview(), other);
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 1}));

  // A view never becomes its own ancestor's subview.
  a->addSubview(root);
  EXPECT_TRUE(a->subviews().empty());
}

TEST(ViewTreeTest, ViewWithTagSearchesSelfFirstThenDepthFirst) {
  auto root = tagged(7);
  auto first = tagged(1), nested = tagged(5), second = tagged(5);
  root->addSubview(first);
  first->addSubview(nested);
  root->addSubview(second);
  EXPECT_EQ(root->viewWithTag(7), root);
  // The nested view wins although it lies deeper than second, because the whole subtree of first
  // is searched before its sibling.
  EXPECT_EQ(root->viewWithTag(5), nested);
  EXPECT_EQ(root->viewWithTag(42), nullptr);
}

TEST(ViewTreeTest, ClosingAScreenFreesItsViews) {
  std::weak_ptr<View> weakScreen, weakChild, weakGrandchild;
  auto window = Window::create({0, 0, 375, 667});
  {
    auto screen = View::create({0, 0, 375, 667});
    auto child = View::create({0, 0, 10, 10});
    auto grandchild = View::create({0, 0, 5, 5});
    child->addSubview(grandchild);
    screen->addSubview(child);
    window->addSubview(screen);
    // Only weak pointers leave the block. From here the window holds the screen, the screen its
    // child and the child the grandchild.
    weakScreen = screen, weakChild = child, weakGrandchild = grandchild;
  }
  qvtest::drainMainLoop();  // a pending layout pass holds nothing strongly
  ASSERT_FALSE(weakScreen.expired());
  // Breaks the chain at its top; the temporary from lock() ends with the statement, so all three
  // views should go at once.
  weakScreen.lock()->removeFromSuperview();
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakChild.expired());
  EXPECT_TRUE(weakGrandchild.expired());
}

TEST(ViewTreeTest, SubclassHooksRunInThePhonesOrder) {
  std::vector<std::string> log;
  auto view = RecordingView::create({0, 0, 50, 20}, &log);
  auto window = Window::create({0, 0, 100, 100});
  window->addSubview(view);
  view->addSubview(View::create());
  // The layout asked for in initWithFrame has waited until now, and the log shows a single
  // layoutSubviews for all the changes before it.
  qvtest::drainMainLoop();
  view->removeFromSuperview();
  // The window hook comes before the superview hook both on the way in and on the way out.
  EXPECT_EQ(log, (std::vector<std::string>{"init {50, 20}", "willMoveToWindow",
                                           "didMoveToSuperview", "addSubview", "layoutSubviews",
                                           "willMoveToWindow(null)", "didMoveToSuperview"}));
}

// A view without a tint of its own shows its nearest superview's, or the system's; asked once
// more after each change, it follows tints set anywhere above it and the moves of it or of them.
TEST(ViewTreeTest, AnInheritedTintFollowsEveryChangeAbove) {
  // Read from a view that stands alone, so the test does not depend on which colour the system
  // uses.
  const Color system = View::create()->tintColor();
  auto top = View::create(), middle = View::create(), other = View::create();
  auto leaf = View::create();
  top->addSubview(middle);
  middle->addSubview(leaf);
  // One change to the tree and the tint the leaf should then show. Steps build on each other, so
  // their order matters: putting the leaf back under the middle gives red only because the top's
  // tint is still set and the middle's was taken away.
  struct Step {
    const char* change;
    std::function<void()> apply;
    Color expected;
  };
  const Step steps[] = {
      {"nothing set", [] {}, system},
      {"the top's tint", [&] { top->setTintColor(Color::red()); }, Color::red()},
      {"the middle's tint", [&] { middle->setTintColor(Color::green()); }, Color::green()},
      {"the middle's tint taken away", [&] { middle->setTintColor(std::nullopt); }, Color::red()},
      {"moved under another", [&] { other->addSubview(leaf); }, system},
      {"the other's tint", [&] { other->setTintColor(Color::blue()); }, Color::blue()},
      {"the middle back under it", [&] { middle->addSubview(leaf); }, Color::red()},
      {"the middle out of the top", [&] { middle->removeFromSuperview(); }, system},
      {"its own tint", [&] { leaf->setTintColor(Color::black()); }, Color::black()},
      {"the middle's again",
       [&] {
         leaf->setTintColor(std::nullopt);
         middle->setTintColor(Color::white());
       },
       Color::white()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(leaf->tintColor(), step.expected);
    // A second read without a change in between has to give the same answer as the first look-up
    // after the change.
    EXPECT_EQ(leaf->tintColor(), step.expected) << "asked again";
  }
  // A superview gone leaves the system's tint.
  other->addSubview(leaf);
  // Blue was set on this view several steps earlier and is still there, so the leaf leaves the
  // middle's white for it.
  EXPECT_EQ(leaf->tintColor(), Color::blue());
  // The steps capture by reference, so this was the last strong pointer to the superview. The leaf
  // lives on through the test's own pointer.
  other.reset();
  EXPECT_EQ(leaf->tintColor(), system);
}

TEST(ViewLayoutTest, LayoutRunsOnceOnTheMainLoopOrWhenForced) {
  std::vector<std::string> log;
  auto view = RecordingView::create({0, 0, 50, 20}, &log);
  qvtest::drainMainLoop();
  // This pass comes from the setNeedsLayout in initWithFrame; the view needs no window for it.
  EXPECT_EQ(view->layoutCount, 1);
  view->setNeedsLayout();
  view->setNeedsLayout();
  EXPECT_TRUE(view->needsLayout());
  view->layoutIfNeeded();
  // Two requests are served by one forced pass, taking the count from 1 to 2.
  EXPECT_EQ(view->layoutCount, 2);
  qvtest::drainMainLoop();
  // The forced pass has used up the request, so the main loop finds nothing left to do.
  EXPECT_EQ(view->layoutCount, 2);
  view->setFrame({0, 0, 60, 20});  // a new size lays out again
  view->setFrame({5, 5, 60, 20});  // a move does not
  qvtest::drainMainLoop();
  EXPECT_EQ(view->layoutCount, 3);
}

TEST(ViewGeometryTest, FrameFollowsCentreBoundsAndTransform) {
  auto view = View::create({10, 20, 100, 50});
  // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
  EXPECT_EQ(view->center(), (Point{60, 45}));
  EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
  view->setTransform(AffineTransform::makeScale(2, 2));
  // Scaling works about the centre, which stays at (60, 45). The size doubles to 200 by 100, so
  // the origin is 60 - 100 = -40 and 45 - 50 = -5, while the bounds keep their size.
  EXPECT_EQ(view->frame(), Rect(-40, -5, 200, 100));
  EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
  view->setTransform(AffineTransform::makeRotation(M_PI / 2));
  Rect rotated = view->frame();
  // A quarter turn makes the 100 by 50 view cover 50 by 100, so its left edge is 60 - 25 = 35. The
  // comparison allows a small error because M_PI / 2 is not an exact quarter turn in floating
  // point.
  EXPECT_NEAR(rotated.origin.x, 35, 1e-9);
  EXPECT_NEAR(rotated.size.width, 50, 1e-9);
  EXPECT_NEAR(rotated.size.height, 100, 1e-9);
  view->setTransform({});
  view->setFrame({0, 0, 10, 10});
  EXPECT_EQ(view->frame(), Rect(0, 0, 10, 10));
}

TEST(ViewGeometryTest, ConvertsPointsAndRectsBetweenAnyTwoViews) {
  auto window = Window::create({0, 0, 320, 480});
  auto scroll = View::create({0, 64, 320, 416});
  scroll->setBounds({0, 100, 320, 416});  // scrolled down by 100
  auto row = View::create({10, 150, 300, 44});
  auto side = View::create({200, 0, 100, 100});
  side->setTransform(AffineTransform::makeScale(2, 2));
  window->addSubview(scroll);
  scroll->addSubview(row);
  window->addSubview(side);

  // The row's corner is (10, 150) in the scrolled view. Taking off the bounds origin of 100 and
  // adding the frame's 64 gives 114. A null view gives the same numbers as the window here.
  EXPECT_EQ(row->convertPointToView({0, 0}, nullptr), (Point{10, 114}));
  EXPECT_EQ(row->convertPointToView({5, 5}, window.get()), (Point{15, 119}));
  EXPECT_EQ(window->convertPointToView({15, 119}, row.get()), (Point{5, 5}));
  EXPECT_EQ(row->convertPointFromView({15, 119}, nullptr), (Point{5, 5}));
  // side: centre (250, 50), scaled 2× about it, so its (0, 0) sits at (150, -50).
  EXPECT_EQ(side->convertPointToView({0, 0}, window.get()), (Point{150, -50}));
  // In the window the row's corner is (10, 114). Undoing the side view's offset and scale gives
  // (10 - 150) / 2 = -70 and (114 + 50) / 2 = 82.
  EXPECT_EQ(row->convertPointToView({0, 0}, side.get()), (Point{-70, 82}));
  EXPECT_EQ(row->convertRectToView(row->bounds(), window.get()), Rect(10, 114, 300, 44));
  EXPECT_EQ(side->convertRectToView({0, 0, 10, 10}, window.get()), Rect(150, -50, 20, 20));
  EXPECT_EQ(window->convertRectToView({150, -50, 20, 20}, side.get()), Rect(0, 0, 10, 10));

  // Views of separate trees meet through the space their roots sit in.
  auto loose = View::create({100, 100, 10, 10});
  // The loose view starts at (100, 100), so the row's (10, 114) becomes (10 - 100, 114 - 100).
  EXPECT_EQ(row->convertPointToView({0, 0}, loose.get()), (Point{-90, 14}));
}

// One change to the target view, and whether a touch should still reach it afterwards.
struct HitCase {
  const char* name;
  std::function<void(View& target)> change;
  bool hit;
};

TEST(HitTestTest, FollowsThePhonesRules) {
  const HitCase cases[] = {
      {"plain", [](View&) {}, true},
      {"hidden", [](View& v) { v.setHidden(true); }, false},
      {"alpha below 0.01", [](View& v) { v.setAlpha(0.009); }, false},
      {"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
      {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, false},
      {"animating", [](View& v) { v.beginAnimationBlock(false); }, false},
      {"animating with interaction", [](View& v) { v.beginAnimationBlock(true); }, true},
  };
  for (const auto& c : cases) {
    // A fresh tree for each case keeps one case's change from reaching the next.
    auto root = View::create({0, 0, 100, 100});
    auto target = View::create({10, 10, 50, 50});
    root->addSubview(target);
    c.change(*target);
    // The point lies inside both views, so when the target is passed over the answer should be the
    // root, not null.
    auto hit = root->hitTest({20, 20}, nullptr);
    EXPECT_EQ(hit == target, c.hit) << c.name;
    if (!c.hit) {
      EXPECT_EQ(hit, root) << c.name;
    }
  }
}

TEST(HitTestTest, LaterSubviewsWinAndOutsideBoundsIsNotDelivered) {
  auto root = View::create({0, 0, 100, 100});
  auto parent = View::create({0, 0, 50, 50});
  auto overflowing = View::create({40, 40, 40, 40});  // reaches beyond its superview
  auto below = View::create({0, 0, 100, 100});
  auto above = View::create({0, 0, 30, 30});
  // The root's children from back to front are below, parent and above.
  root->addSubview(below);
  root->addSubview(parent);
  parent->addSubview(overflowing);
  root->addSubview(above);

  // The point lies in all three children, and the one added last is asked first.
  EXPECT_EQ(root->hitTest({10, 10}, nullptr), above);
  // Above ends at 30, so the parent, which reaches to 50, is next, and its subview starting at 40
  // contains the point.
  EXPECT_EQ(root->hitTest({45, 45}, nullptr), overflowing);
  // Inside the overflowing part but outside its superview: passed over even without clipping.
  EXPECT_EQ(root->hitTest({60, 60}, nullptr), below);
  // The far edge does not belong to the bounds: in a view 100 wide, x has to be less than 100.
  EXPECT_EQ(root->hitTest({100, 50}, nullptr), nullptr);
  // Hiding the parent hides its subtree.
  parent->setHidden(true);
  EXPECT_EQ(root->hitTest({45, 45}, nullptr), below);
}

TEST(HitTestTest, HonoursTransformsAndBoundsOrigin) {
  auto root = View::create({0, 0, 200, 200});
  auto content = View::create({0, 0, 200, 200});
  content->setBounds({0, 100, 200, 200});
  auto row = View::create({0, 150, 200, 20});
  root->addSubview(content);
  content->addSubview(row);
  // The content's bounds start at y = 100, so 55 becomes 155 inside it, and the row covers 150 to
  // 170.
  EXPECT_EQ(root->hitTest({5, 55}, nullptr), row);
  auto scaled = View::create({150, 150, 10, 10});
  scaled->setTransform(AffineTransform::makeScale(3, 3));  // covers 140…170
  root->addSubview(scaled);
  // Undoing the scale about the centre, 155 + (142 - 155) / 3 is about 150.7, which lies within
  // the unscaled frame.
  EXPECT_EQ(root->hitTest({142, 142}, nullptr), scaled);
}

// A view that can take the first responder's place, with a switch for refusing to give it up.
class FocusView : public View {
  QV_CLASS(FocusView, View)

 public:
  static std::shared_ptr<FocusView> create() { return makeView<FocusView>({}); }
  bool canBecomeFirstResponder() const override { return true; }
  bool canResignFirstResponder() const override { return allowResign; }
  bool allowResign = true;
};

TEST(FirstResponderTest, BecomesResignsAndIsFoundInASubtree) {
  auto root = View::create();
  auto form = View::create();
  auto first = FocusView::create(), second = FocusView::create();
  root->addSubview(form);
  form->addSubview(first);
  form->addSubview(second);

  EXPECT_FALSE(root->becomeFirstResponder());  // a plain view cannot
  EXPECT_EQ(root->findFirstResponder(), nullptr);
  EXPECT_TRUE(first->becomeFirstResponder());
  EXPECT_EQ(root->findFirstResponder(), first);
  first->allowResign = false;
  // Taking over needs the current responder to resign first. It refuses, so the attempt fails and
  // the first view stays in place.
  EXPECT_FALSE(second->becomeFirstResponder());
  EXPECT_FALSE(root->endEditing(false));
  EXPECT_TRUE(first->isFirstResponder());
  // Passing true overrides the refusal that stopped the call with false.
  EXPECT_TRUE(root->endEditing(true));
  EXPECT_EQ(Responder::currentFirstResponder(), nullptr);

  EXPECT_TRUE(second->becomeFirstResponder());
  // The responder's superview is removed, not the responder itself, so leaving has to reach down
  // the subtree.
  form->removeFromSuperview();  // leaving the tree resigns
  EXPECT_FALSE(second->isFirstResponder());
}

TEST(ViewTreeDumpTest, ShowsClassFrameStateTextAndTag) {
  auto root = View::create({0, 0, 320, 480});
  auto hidden = View::create({0, 0, 10, 10});
  hidden->setHidden(true);
  hidden->setAlpha(0.5);
  hidden->setTag(9);
  hidden->addSubview(View::create({1, 1, 2, 2}));
  root->addSubview(hidden);
  // Alpha and tag are printed only where they were set, and the innermost view is not marked
  // hidden although its superview is.
  EXPECT_EQ(qvtest::dumpViewTree(*root),
            "View {{0, 0}, {320, 480}}\n"
            "  View {{0, 0}, {10, 10}} hidden alpha=0.5 tag=9\n"
            "    View {{1, 1}, {2, 2}}\n");
  // The hidden view keeps its own line; only what lies beneath it is left out.
  EXPECT_EQ(qvtest::dumpViewTree(*root, {.skipHidden = true}),
            "View {{0, 0}, {320, 480}}\n"
            "  View {{0, 0}, {10, 10}} hidden alpha=0.5 tag=9\n");
}

TEST(LayerTest, BackingLayerSharesTheViewsStateAndOrdersSublayersByZ) {
  auto view = View::create({10, 10, 40, 40});
  view->setBackgroundColor(Color::red());
  view->setClipsToBounds(true);
  view->setAlpha(0.5);
  auto& layer = *view->layer();
  EXPECT_EQ(layer.owningView(), view.get());
  EXPECT_EQ(layer.backgroundColor(), Color::red());
  EXPECT_TRUE(layer.masksToBounds());
  EXPECT_EQ(layer.opacity(), 0.5);
  EXPECT_EQ(layer.frame(), Rect(10, 10, 40, 40));
  // The sharing also works the other way: a frame set on the layer is the view's frame.
  layer.setFrame({0, 0, 20, 20});
  EXPECT_EQ(view->frame(), Rect(0, 0, 20, 20));

  auto ring = ShapeLayer::create();
  ring->setPath(BezierPath::arc({0, 0}, 10, 0, 2 * M_PI, true));
  auto low = Layer::create(), high = Layer::create();
  high->setZPosition(100);
  layer.addSublayer(high);
  layer.addSublayer(ring);
  layer.insertSublayer(low, 0);
  // The sublayers stand as low, high, ring. Sorting by z moves high, at 100, to the end, and the
  // other two, equal in z, keep their order.
  auto order = layer.sublayersInDrawingOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], low);
  EXPECT_EQ(order[1], ring);
  EXPECT_EQ(order[2], high);
  // A full circle of radius 10 about (0, 0) reaches from -10 to 10 on both axes.
  EXPECT_EQ(ring->path()->bounds(), Rect(-10, -10, 20, 20));
  ring->removeFromSuperlayer();
  EXPECT_EQ(layer.sublayers().size(), 2u);
  EXPECT_EQ(ring->superlayer(), nullptr);
}

}  // namespace
}  // namespace ui
