#pragma once
// A main tab's content screen with its top bar titled after the tab. The same screen may also be
// opened as a page on the view stack ("router" mode), where the bar's back button closes it.
// Screens that are for now only a titled page with a way back stand on it in router mode. It is
// white: the screen below slides half a screen aside while a page opens and must not show through.

#include <memory>

#include "app/uikit/TQView.h"

class TQTopBar;

class TQTabPageView : public TQView {
  QV_CLASS(TQTabPageView, TQView)

 public:
  void initWithFrame(const ui::Rect& frame) override;

  bool isRouter() const { return isRouter_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }

 protected:
  // The tab's title, shown in the top bar.
  virtual const char* title() const = 0;
  // The animation option the back button closes the page with (from the right by default).
  virtual int closeAnimationOption() const { return 1; }
  // The back button of a page on the stack: closes the page. A page that reports its leaving
  // overrides it and calls this.
  virtual void onClickBackBtn();

  template <class Screen>
  static std::shared_ptr<Screen> create(const ui::Rect& frame, bool isRouter) {
    auto screen = ui::makeView<Screen>(frame);
    if (isRouter) screen->becomeRouter();
    return screen;
  }

 private:
  void becomeRouter();

  std::shared_ptr<TQTopBar> topBar_;
  bool isRouter_ = false;
};
