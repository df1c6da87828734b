#include "app/shell/RootViewController.h"

#include "app/shell/LaunchViewController.h"
#include "app/shell/MainViewController.h"
#include "platform/ui/view.h"

QV_REGISTER_CLASS(RootViewController)

std::shared_ptr<RootViewController> RootViewController::initWithLaunchOptions(
    const device::LaunchOptions& options) {
  return ui::makeViewController<RootViewController>(options);
}

void RootViewController::init(const device::LaunchOptions& options) {
  vcLaunch_ = makeLaunchHost();
  addChildViewController(vcLaunch_);
  vcMain_ = MainViewController::initWithLaunchOptions(options);
  addChildViewController(vcMain_);
}

std::shared_ptr<LaunchViewController> RootViewController::makeLaunchHost() {
  std::weak_ptr<RootViewController> weak = weakSelf();
  return LaunchViewController::initWithCloseBlock([weak](bool) {
    if (auto root = weak.lock()) root->removeLaunchViewController();
  });
}

// The child's view fills the root's and follows its size.
void RootViewController::addFilling(const std::shared_ptr<ui::ViewController>& child) {
  auto childView = child->view();
  childView->setFrame(view()->bounds());
  childView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
  view()->addSubview(childView);
}

void RootViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::white());
  addFilling(vcMain_);
  addFilling(vcLaunch_);
  coverMain(true);
}

// While the launch host covers it the navigator is not drawn: its screens (the home tab's page
// loading, its badge arriving) would otherwise be redrawn unseen, frame after frame, holding up
// the advert and the skip tap.
void RootViewController::coverMain(bool covered) {
  if (vcMain_ && vcMain_->isViewLoaded()) vcMain_->view()->setHidden(covered);
}

void RootViewController::removeLaunchViewController() {
  auto host = vcLaunch_;
  if (!host) return;
  coverMain(false);
  std::weak_ptr<RootViewController> weak = weakSelf();
  ui::View::animate(
      kLaunchFadeDuration, [&] { host->view()->setAlpha(0); },
      [weak, weakHost = std::weak_ptr<LaunchViewController>(host)](bool) {
        auto root = weak.lock();
        auto gone = weakHost.lock();
        if (!root || !gone || root->vcLaunch_ != gone) return;
        gone->view()->removeFromSuperview();
        gone->removeFromParentViewController();
        root->vcLaunch_.reset();
      });
}

void RootViewController::showLaunchViewController() {
  vcLaunch_ = makeLaunchHost();
  addChildViewController(vcLaunch_);
  addFilling(vcLaunch_);
  coverMain(true);
}
