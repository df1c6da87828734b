// Everything a view hands out (delayed calls, timers, control actions, completions) holds it
// weakly: once its owner lets it go it is freed at once and none of those calls reach it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/timer.h"
#include "platform/base/timer_token.h"
#include "platform/base/weak_bind.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// A panel that saves from a button of the screen around it and reloads from a request.
class Panel : public View {
  QV_CLASS(Panel, View)

 public:
  Log* log = nullptr;
  std::function<void(const std::string&)> completion;

  void start(Control& saveButton) {
    base::performAfterDelay(self(), 1, [this] { log->push_back("delayed"); });
    refresh_ = base::Timer::schedule(1.5, true, [this](base::Timer&) { log->push_back("timer"); });
    saveButton.addTarget(this, &Panel::save, ControlEvent::TouchUpInside);
    completion = base::bindWeak(this, &Panel::didLoad);
  }
  void save() { log->push_back("save"); }
  void didLoad(const std::string& text) { log->push_back("loaded " + text); }

 private:
  base::TimerToken refresh_;
};

struct OwnerScreen {
  Log log;
  std::shared_ptr<View> root = View::create({0, 0, 375, 667});
  std::shared_ptr<Button> save = Button::create({20, 20, 100, 44});
  std::shared_ptr<Panel> panel = makeView<Panel>(Rect{0, 100, 375, 200});
  std::shared_ptr<Window> window;
  qvtest::ViewDriver driver;

  OwnerScreen() {
    root->addSubview(save);
    root->addSubview(panel);
    panel->log = &log;
    panel->start(*save);
    window = qvtest::showInWindow(root);
    driver.settle();
  }
  // Lets everything the panel scheduled fall due, taps the button and answers the request.
  void fireEverything(const std::function<void(const std::string&)>& completion) {
    qvtest::advance(2);
    EXPECT_TRUE(driver.tap(save));
    completion("cars");
  }
};

TEST(OwnerLifetime, EverythingReachesAPanelThatLives) {
  OwnerScreen s;
  s.fireEverything(s.panel->completion);
  EXPECT_EQ(s.log, (Log{"delayed", "timer", "save", "loaded cars"}));
}

TEST(OwnerLifetime, NothingRunsAfterThePanelIsFreed) {
  OwnerScreen s;
  auto completion = s.panel->completion;
  std::weak_ptr<Panel> watch = s.panel;
  s.panel->removeFromSuperview();
  s.panel.reset();
  ASSERT_TRUE(watch.expired());

  s.fireEverything(completion);
  qvtest::advance(5);
  EXPECT_EQ(s.log, Log{});
  // The button let go of the dead target's action.
  EXPECT_TRUE(s.save->allTargets().empty());
  EXPECT_EQ(s.save->allControlEvents(), 0u);
}

class Target : public View {
  QV_CLASS(Target, View)

 public:
  Log log;
  void plain() { log.push_back("plain"); }
  void withSender(Control& sender) { log.push_back("sender " + std::to_string(sender.tag())); }
  void withEvent(Control&, const Event* event) {
    log.push_back(event ? "with event" : "without event");
  }
};

// A member action may take nothing, the sender, or the sender and the event; removing by the
// target's address and naming an action work as for the other actions.
TEST(ControlTargets, MemberActionsInEveryShapeAndTheirRemoval) {
  auto target = makeView<Target>(Rect{});
  auto control = Control::create();
  control->setTag(7);
  control->addTarget(target, &Target::plain, ControlEvent::TouchUpInside);
  control->addTarget(std::weak_ptr(target), &Target::withSender, ControlEvent::ValueChanged);
  control->addTarget(target.get(), &Target::withEvent, ControlEvent::TouchDown, "down");
  control->addTarget(target.get(), &Target::withEvent, ControlEvent::TouchCancel, "down");

  control->sendActionsForControlEvents(ControlEvent::TouchUpInside | ControlEvent::ValueChanged);
  control->sendActionsForControlEvents(ControlEvent::TouchCancel);
  EXPECT_EQ(target->log, (Log{"plain", "sender 7", "without event"}));
  EXPECT_EQ(control->allTargets(), std::vector<const void*>{target.get()});

  control->removeTarget(target.get(), ControlEvent::AllEvents);
  control->sendActionsForControlEvents(ControlEvent::AllEvents);
  EXPECT_EQ(target->log.size(), 3u);
  EXPECT_EQ(control->allControlEvents(), 0u);
}

}  // namespace
}  // namespace ui
