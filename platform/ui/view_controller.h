#pragma once
// The view controller: owns one view, made on first access (loadView, then viewDidLoad), hears
// when that view comes on screen or goes (appearance calls), holds child controllers and presents
// other controllers modally over everything (through ui::presentModalView).
//
// Appearance calls reach a controller when its view enters a visible window as the window's root
// (Window::setRootViewController, or makeKeyAndVisible of a window that has one), when it is
// presented or dismissed, and from its parent for as long as its view lies inside the parent's.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/object.h"
#include "platform/ui/modal_presentation.h"

namespace ui {

class View;

// Constructs a controller of class T and runs its initialiser, so that overrides of init (and of
// what it calls) take effect.
template <typename T, typename... Args>
std::shared_ptr<T> makeViewController(Args&&... args) {
  auto controller = std::make_shared<T>();
  controller->init(std::forward<Args>(args)...);
  return controller;
}

class ViewController : public base::Object {
  QV_CLASS(ViewController, base::Object)

 public:
  static std::shared_ptr<ViewController> create() { return makeViewController<ViewController>(); }
  ViewController();
  ~ViewController() override;
  void init() {}

  // ---- The view ----
  // Made on first access: loadView, then viewDidLoad.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }

  // ---- Appearance ----
  // Whether the view is on screen (between viewWillAppear and viewWillDisappear).
  bool isAppearing() const { return appearance_ == Appearance::Appearing; }
  bool hasAppeared() const { return appearance_ == Appearance::Appeared; }
  // A transition of this controller and of the children whose views lie inside its view: repeated
  // calls for the state it is already heading to are dropped.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  // ---- Children ----
  // The parent holds its children; adding a child that has another parent moves it.
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
    return children_;
  }
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }

  // ---- Modal presentation ----
  // How this controller comes and goes when presented (full screen, rising from the bottom, unless
  // set otherwise before the presentation).
  ModalPresentationStyle modalPresentationStyle() const { return presentation_.style; }
  void setModalPresentationStyle(ModalPresentationStyle style) { presentation_.style = style; }
  ModalTransitionStyle modalTransitionStyle() const { return presentation_.transition; }
  void setModalTransitionStyle(ModalTransitionStyle style) { presentation_.transition = style; }
  // Presents `controller` over the whole screen in its presentation and transition styles; this
  // controller holds it until it is dismissed.
  // `completion` runs once it is in place. A controller that already presents one ignores the call.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  // Dismisses the controller this one presents, or, when it presents none, this one itself from
  // its presenter; `completion` runs once it has gone.
  void dismissViewController(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

 protected:
  // Makes the view; the default is a plain view with the main screen's bounds.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  // The children taking part in this controller's transition.
  std::vector<std::shared_ptr<ViewController>> childrenInView() const;

  std::shared_ptr<View> view_;
  Appearance appearance_ = Appearance::Disappeared;
  bool transitionAnimated_ = false;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::weak_ptr<ViewController> parent_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  ModalPresentation presentation_;
};

}  // namespace ui
