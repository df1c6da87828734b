// The "更多" panel: where it rises to and lays its entries out on both phone widths, what each
// kind of tap closes and reports (and in which order), the tap debounce, and that a closed panel
// leaves nothing behind in the window.

#include <gtest/gtest.h>

#include "app/core/util/OMG.h"
#include "app/inventory/TQCarOperateView.h"
#include "app/uikit/TQBlurView.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Writes each callback into the harness log together with whether the panel still had its backdrop
// at that moment. A closed panel has a null blurView(), so the suffix lets the tests check the
// order of closing and reporting, not just that both took place.
class PanelOwner : public TQCarOperateViewDelegate {
 public:
  explicit PanelOwner(qvtest::EventLog& log) : log_(log) {}
  // Each flag is what the matching respondsTo method returns. Clearing one makes an owner that
  // takes only part of the delegate's calls, and such a case expects nothing in the log.
  bool answersSelect = true;
  bool answersCancel = true;

  bool respondsToCarOperateViewDidSelectItemAtIndex() const override { return answersSelect; }
  void carOperateView(TQCarOperateView& view, unsigned index) override {
    log_.add("owner", "didSelectItemAtIndex " + std::to_string(index) +
                          (view.blurView() ? " (open)" : " (closed)"));
  }
  bool respondsToCarOperateCancelled() const override { return answersCancel; }
  void carOperateCancelled(TQCarOperateView& view) override {
    log_.add("owner", std::string("cancelled") + (view.blurView() ? " (open)" : " (closing)"));
  }

 private:
  qvtest::EventLog& log_;
};

// One open panel with its owner in a window of its own. The harness must stay the first member:
// the owner's initializer already takes harness.log(), and members are built in the order they are
// declared.
struct OperatePanel {
  qvtest::ScreenHarness harness;
  std::shared_ptr<PanelOwner> owner = std::make_shared<PanelOwner>(harness.log());
  std::shared_ptr<TQCarOperateView> panel = TQCarOperateView::create();

  explicit OperatePanel(qvtest::Phone phone = qvtest::Phone::Standard,
                        const std::string& title = "")
      : harness(phone) {
    harness.show(ui::View::create(ui::Screen::main().bounds()));
    panel->setDelegate(owner);
    panel->setTitle(title);
    // Past the debounce of any tap before this test.
    qvtest::advance(1);
    // The constructor returns while the panel is still sliding up. A test that wants its taps
    // accepted has to call settle() first.
    panel->openOperateView();
  }
  // Lets the slide end so that the panel takes touches.
  void settle() { qvtest::advanceFrameByFrame(TQCarOperateView::kSlideDuration + 0.02); }
  // The text is matched against the labels among the button's direct subviews, because an entry is
  // built from an icon and a label. With no match the result is null.
  std::shared_ptr<ui::Button> entry(const std::string& title) {
    return harness.driver().find<ui::Button>([title](const ui::Button& button) {
      for (auto& sub : button.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && label->text() == title)
          return true;
      return false;
    });
  }
  // Cancel is recognised by its size alone. The entries measure 70 × 70, so 32 × 32 cannot pick
  // one of them by mistake.
  std::shared_ptr<ui::Button> cancel() {
    return harness.driver().find<ui::Button>([](const ui::Button& b) {
      return b.frame().size == ui::Size{32, 32};
    });
  }
};

TEST(TQCarOperateViewTest, RisesOverTheWholeWindowWithTheEntriesAroundTheCentre) {
  struct Case {
    qvtest::Phone phone;
    double width, height;
    std::string title;
    double rowTop;
  };
  // A title needs room above the entries, so their row starts at 55 instead of 61. Both phone
  // widths are run without a title.
  const Case cases[] = {{qvtest::Phone::Small, 320, 568, "", 61},
                        {qvtest::Phone::Standard, 375, 667, "", 61},
                        {qvtest::Phone::Standard, 375, 667, "宝马3系 2015款", 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    OperatePanel open(c.phone, c.title);
    auto& panel = *open.panel;
    ASSERT_NE(panel.blurView(), nullptr);
    EXPECT_EQ(panel.blurView()->superview().get(), static_cast<ui::View*>(&open.harness.window()));
    EXPECT_EQ(panel.blurView()->frame(), ui::Rect(0, 0, c.width, c.height));
    EXPECT_EQ(panel.blurView()->alpha(), 1);
    // The open panel is 192 high and sits on the bottom edge: on the small phone it starts at 568
    // - 192 = 376.
    EXPECT_EQ(panel.vMainView()->frame(), ui::Rect(0, c.height - 192, c.width, 192));
    ASSERT_EQ(panel.arrNames().size(), 2u);
    EXPECT_EQ(panel.arrNames()[1].image, "carsource_solded");

    auto takeDown = open.entry("下架"), sold = open.entry("已售");
    ASSERT_TRUE(takeDown && sold);
    // Two entries of 70 with a gap of 35 are centred together, hence 70 + 17.5 = 87.5 to the left.
    // At width 320 they cover 72.5 to 142.5 and 177.5 to 247.5, around the centre at 160.
    EXPECT_EQ(takeDown->frame(), ui::Rect(c.width / 2 - 87.5, c.rowTop, 70, 70));
    EXPECT_EQ(sold->frame(), ui::Rect(c.width / 2 + 17.5, c.rowTop, 70, 70));
    // The tags are the same numbers the owner later receives as the index, 0 for the first entry
    // and 1 for the second.
    EXPECT_EQ(takeDown->tag(), 0);
    EXPECT_EQ(sold->tag(), 1);
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(sold->subviews().at(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frame(), ui::Rect(10, 0, 50, 50));
    EXPECT_EQ(sold->subviews().at(1)->frame(), ui::Rect(0, 55, 70, 15));
    EXPECT_EQ(open.cancel()->frame(), ui::Rect(c.width / 2 - 16, 140, 32, 32));
    // Without a title the search runs for "-", a text no label of the panel carries, so the null
    // result shows that no heading was made.
    auto heading = open.harness.driver().find<ui::Label>(c.title.empty() ? "-" : c.title);
    if (c.title.empty()) {
      EXPECT_EQ(heading, nullptr);
    } else {
      ASSERT_NE(heading, nullptr);
      EXPECT_EQ(heading->frame(), ui::Rect(0, 20, c.width, 20));
    }
    open.panel->hideOperateView(false);
  }
}

TEST(TQCarOperateViewTest, TheSlideTakesAThirdOfASecondAndNoTouchesMeanwhile) {
  OperatePanel open;
  qvtest::advanceFrameByFrame(0.25);
  // This tap comes 0.25 seconds into the slide and must be lost entirely. Had it counted as
  // accepted, the debounce would also swallow the second tap only 0.07 seconds later.
  open.harness.driver().tap(open.entry("已售"));
  EXPECT_TRUE(open.harness.log().lines().empty());
  EXPECT_NE(open.panel->blurView(), nullptr);
  qvtest::advanceFrameByFrame(0.07);
  open.harness.driver().tap(open.entry("已售"));
  EXPECT_EQ(open.harness.log().take(),
            (qvtest::EventLog::Lines{"owner: didSelectItemAtIndex 1 (closed)"}));
}

TEST(TQCarOperateViewTest, EachTapClosesAsItsKindSaysAndReportsOnlyWhatTheOwnerAnswers) {
  struct Case {
    const char* name;
    bool answersSelect, answersCancel;
    std::function<void(OperatePanel&)> tap;
    // True where the backdrop leaves the window during the tap itself. False where it stays there
    // until the slide down has ended.
    bool closesAtOnce;
    qvtest::EventLog::Lines reported;
  };
  const Case cases[] = {
      {"下架",
       true,
       true,
       [](OperatePanel& p) { p.harness.driver().tap(p.entry("下架")); },
       true,
       {"owner: didSelectItemAtIndex 0 (closed)"}},
      {"已售",
       true,
       true,
       [](OperatePanel& p) { p.harness.driver().tap(p.entry("已售")); },
       true,
       {"owner: didSelectItemAtIndex 1 (closed)"}},
      {"已售, owner without the choice",
       false,
       true,
       [](OperatePanel& p) { p.harness.driver().tap(p.entry("已售")); },
       true,
       {}},
      {"cancel",
       true,
       true,
       [](OperatePanel& p) { p.harness.driver().tap(p.cancel()); },
       false,
       {"owner: cancelled (closing)"}},
      {"cancel, owner with the choice only",
       true,
       false,
       [](OperatePanel& p) { p.harness.driver().tap(p.cancel()); },
       false,
       {}},
      {"blank of the panel",
       true,
       true,
       [](OperatePanel& p) {
         // The point lies 10 from the left and 10 above the bottom edge. On the 375 wide phone the
         // first entry starts at x = 100 and cancel at 171.5, so neither is hit.
         const ui::Rect panel = p.panel->vMainView()->frame();
         p.harness.driver().tapAt({10, panel.maxY() - 10});
       },
       false,
       {}},
      {"backdrop",
       true,
       true,
       [](OperatePanel& p) {
         // On the standard phone the panel starts at 667 - 192 = 475, so this point is well above
         // it. Closing this way tells the owner nothing, even though it answers the cancel call.
         p.harness.driver().tapAt({100, 100});
       },
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OperatePanel open;
    open.owner->answersSelect = c.answersSelect;
    open.owner->answersCancel = c.answersCancel;
    open.settle();
    // The weak pointers are there to prove at the end that the views are freed. The strong ones
    // below keep them alive meanwhile, so their state can be read after the panel has let go of
    // them.
    std::weak_ptr<ui::View> blur = open.panel->blurView(), panel = open.panel->vMainView();
    auto shown = blur.lock();
    auto shownPanel = panel.lock();
    c.tap(open);
    EXPECT_EQ(open.harness.log().take(), c.reported);
    // The panel forgets its backdrop during the tap in every case, even when that view is still
    // sliding in the window.
    EXPECT_EQ(open.panel->blurView(), nullptr);
    EXPECT_EQ(shown->superview() == nullptr, c.closesAtOnce);
    EXPECT_EQ(shown->alpha(), 0);
    qvtest::advanceFrameByFrame(TQCarOperateView::kSlideDuration + 0.02);
    EXPECT_EQ(shown->superview(), nullptr);
    // The slide ends with the panel's top at the lower edge of the backdrop, that is, just out of
    // sight.
    EXPECT_EQ(shownPanel->frame().minY(), shown->frame().height());
    EXPECT_EQ(shownPanel->frame().height(), TQCarOperateView::kClosedHeight);
    // The test's own holds must go first. If a weak pointer is still alive after that, something
    // else is keeping the closed views.
    shown.reset();
    shownPanel.reset();
    EXPECT_TRUE(blur.expired());
    EXPECT_TRUE(panel.expired());
  }
}

TEST(TQCarOperateViewTest, AnEntryOrCancelWithinAThirdOfASecondOfAnAcceptedTapDoesNothing) {
  for (const char* which : {"已售", "cancel"}) {
    SCOPED_TRACE(which);
    OperatePanel open;
    open.settle();
    auto button = std::string(which) == "cancel" ? open.cancel() : open.entry(which);
    // Asking isValidClick() is itself an accepted tap and starts the debounce, which the panel's
    // buttons share. The button is therefore refused at 0.29 seconds and accepted at 0.31.
    ASSERT_TRUE(OMG::isValidClick());  // a tap elsewhere in the application
    qvtest::advance(0.29);
    open.harness.driver().tap(button);
    EXPECT_TRUE(open.harness.log().lines().empty());
    EXPECT_NE(open.panel->blurView(), nullptr);
    qvtest::advance(0.02);
    open.harness.driver().tap(button);
    EXPECT_EQ(open.harness.log().take().size(), 1u);
    EXPECT_EQ(open.panel->blurView(), nullptr);
  }
}

TEST(TQCarOperateViewTest, OpeningAnOpenPanelAgainReplacesIt) {
  OperatePanel open;
  std::weak_ptr<ui::View> first = open.panel->blurView();
  // There is no settle() before this, so the second opening hits a panel still sliding up. The
  // first backdrop must be freed at once, without waiting for an animation to end.
  open.panel->openOperateView();
  EXPECT_TRUE(first.expired());
  int backdrops = 0;
  for (auto& view : open.harness.window().subviews())
    backdrops += view->isKindOfClass("TQBlurView");
  EXPECT_EQ(backdrops, 1);
  open.panel->hideOperateView(false);
}

TEST(TQCarOperateViewTest, TheOwnersPanelOpensAgainAfterClosing) {
  OperatePanel open;
  open.settle();
  open.harness.driver().tapAt({100, 100});
  // 0.4 seconds is longer than the slide, so the first closing is complete before the same panel
  // object opens again.
  qvtest::advanceFrameByFrame(0.4);
  open.panel->openOperateView();
  open.settle();
  qvtest::advance(1);
  open.harness.driver().tap(open.entry("下架"));
  EXPECT_EQ(open.harness.log().take(),
            (qvtest::EventLog::Lines{"owner: didSelectItemAtIndex 0 (closed)"}));
}

}  // namespace
