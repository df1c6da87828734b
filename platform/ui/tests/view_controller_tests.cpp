/*
 * Checks when view controllers load their views, hear appearance hooks, hold their children and
 * present one another. The controllers in each test append their hook calls to one log, which is
 * compared with the exact order expected. The window and modal tests clear it after set-up, so a
 * comparison covers only the step at hand. The modal test also advances the test clock, because
 * completions run only after the presentation's duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/modal_presentation.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Appends "name: call" for every hook it hears.
class LoggingController : public ViewController {
  QV_CLASS(LoggingController, ViewController)

 public:
  // Has to run before any hook fires: note() writes through log_, which is null until then.
  void init(std::string name, Log* log) {
    name_ = std::move(name);
    log_ = log;
  }

 protected:
  void loadView() override {
    note("loadView");
    ViewController::loadView();
  }
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }

 private:
  void note(const char* call) { log_->push_back(name_ + ": " + call); }
  std::string name_;
  // Not owned. Each test declares its Log before its controllers, so the log outlives them.
  Log* log_ = nullptr;
};

std::shared_ptr<LoggingController> controller(const char* name, Log& log) {
  return makeViewController<LoggingController>(name, &log);
}

TEST(ViewControllerTest, MakesItsViewOnceOnFirstAccess) {
  Log log;
  auto c = controller("c", log);
  EXPECT_FALSE(c->isViewLoaded());
  EXPECT_TRUE(log.empty());
  auto view = c->view();
  // The second access returns the same view and adds nothing to the log compared below.
  EXPECT_EQ(view, c->view());
  EXPECT_EQ(view->frame(), Screen::main().bounds());
  EXPECT_EQ(log, (Log{"c: loadView", "c: viewDidLoad"}));
}

TEST(ViewControllerTest, RootAndItsChildrenInViewAppearWhenTheWindowBecomesVisible) {
  Log log;
  auto root = controller("root", log);
  auto inside = controller("inside", log);
  auto outside = controller("outside", log);
  root->addChildViewController(inside);
  root->addChildViewController(outside);
  // Both controllers are children, but only this one's view joins the root's view, and that
  // decides who hears the appearance hooks.
  root->view()->addSubview(inside->view());
  outside->view();  // loaded, but its view is nowhere in the root's
  log.clear();

  auto window = Window::create();
  window->setRootViewController(root);
  EXPECT_EQ(window->rootView(), root->view());
  EXPECT_TRUE(log.empty()) << "a hidden window shows nothing";
  window->makeKeyAndVisible();
  // Every "will" comes before the first "did", and within each round the parent comes before its
  // child.
  EXPECT_EQ(log, (Log{"root: viewWillAppear", "inside: viewWillAppear", "root: viewDidAppear",
                      "inside: viewDidAppear"}));
  log.clear();
  window->makeKeyAndVisible();
  EXPECT_TRUE(log.empty()) << "already visible";

  // Replacing the root controller of a visible window: the old one goes, the new one comes.
  auto next = controller("next", log);
  window->setRootViewController(next);
  // The old root hears its whole disappearance before the new one even loads its view.
  EXPECT_EQ(log, (Log{"root: viewWillDisappear", "inside: viewWillDisappear",
                      "root: viewDidDisappear", "inside: viewDidDisappear", "next: loadView",
                      "next: viewDidLoad", "next: viewWillAppear", "next: viewDidAppear"}));
  EXPECT_EQ(root->view()->superview(), nullptr);
}

TEST(ViewControllerTest, ParentHoldsChildrenAndAChildOnlyPointsBack) {
  Log log;
  auto parent = controller("parent", log);
  std::weak_ptr<ViewController> weakChild;
  {
    auto child = controller("child", log);
    weakChild = child;
    parent->addChildViewController(child);
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent);
  }
  // The block's own pointer is gone, so the parent alone keeps the child alive; adding it twice
  // still left one entry.
  ASSERT_EQ(parent->childViewControllers().size(), 1u);
  // The pointer from lock() is a temporary that ends with this statement, so the next line sees
  // whether anything else held the child.
  weakChild.lock()->removeFromParentViewController();
  EXPECT_TRUE(weakChild.expired());

  std::weak_ptr<ViewController> weakParent;
  auto orphan = controller("orphan", log);
  {
    auto shortLived = controller("p", log);
    weakParent = shortLived;
    shortLived->addChildViewController(orphan);
  }
  EXPECT_TRUE(weakParent.expired()) << "a child must not keep its parent";
  EXPECT_EQ(orphan->parentViewController(), nullptr);
}

TEST(ViewControllerTest, PresentsOverTheScreenAndIsFreedOnceDismissed) {
  Log log;
  auto base = controller("base", log);
  auto window = Window::create();
  window->setRootViewController(base);
  window->makeKeyAndVisible();
  log.clear();

  std::weak_ptr<ViewController> weakPicker;
  {
    auto picker = controller("picker", log);
    weakPicker = picker;
    base->presentViewController(picker, true, [&] { log.push_back("presented"); });
    base->presentViewController(controller("second", log), true);  // one at a time
  }
  // No strong pointer of the test's survived the block, so a successful lock shows that being
  // presented keeps the picker alive.
  auto picker = weakPicker.lock();
  ASSERT_TRUE(picker);
  EXPECT_EQ(base->presentedViewController(), picker);
  EXPECT_EQ(picker->presentingViewController(), base);
  EXPECT_EQ(presentedModalView(), picker->view());
  // With animation, viewDidAppear and the completion are still to come. The refused second
  // controller never loaded its view, so it left no entry.
  EXPECT_EQ(log, (Log{"picker: loadView", "picker: viewDidLoad", "picker: viewWillAppear"}));
  qvtest::advance(kModalPresentationDuration);
  EXPECT_EQ(log.back(), "presented");
  EXPECT_TRUE(picker->hasAppeared());
  log.clear();

  picker->dismissViewController(true, [&] { log.push_back("dismissed"); });  // from itself
  // Drops the test's own pointer, so that the picker's end depends only on the dismissal.
  picker.reset();
  EXPECT_EQ(log, (Log{"picker: viewWillDisappear"}));
  qvtest::advance(kModalPresentationDuration);
  EXPECT_EQ(log, (Log{"picker: viewWillDisappear", "picker: viewDidDisappear", "dismissed"}));
  EXPECT_EQ(base->presentedViewController(), nullptr);
  EXPECT_EQ(presentedModalView(), nullptr);
  EXPECT_TRUE(weakPicker.expired());
}

}  // namespace
}  // namespace ui
