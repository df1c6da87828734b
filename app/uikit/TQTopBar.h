#pragma once
// The standard top bar of a screen: a 44-point strip at the bottom of the view (the 20 points
// above lie under the status bar) with a left button, a title button in the middle half, a right
// button and a second right-hand button, hidden until a screen shows it. The owning screen adds
// the targets and writes the texts. Laid out once: a later frame change moves the strip with the
// bottom edge but leaves the buttons' widths.
//
//   auto bar = TQTopBar::create({0, 0, 375, uikit::kTopBarHeight});
//   bar->setLetfTitle("返回");
//   bar->btnTitle()->setTitle("车源详情", ui::ControlState::Normal);

#include <memory>
#include <string>

#include "app/uikit/TopBarHeight.h"
#include "platform/ui/button.h"
#include "platform/ui/view.h"

class TQTopBar : public ui::View {
  QV_CLASS(TQTopBar, ui::View)

 public:
  static std::shared_ptr<TQTopBar> create(const ui::Rect& frame) {
    return ui::makeView<TQTopBar>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // "返回" also gives the left button the back arrow; any text becomes its title.
  void setLetfTitle(const std::string& title);
  void setRightTitle(const std::string& title);

  const std::shared_ptr<ui::Button>& btnLeft() const { return btnLeft_; }
  const std::shared_ptr<ui::Button>& btnRight() const { return btnRight_; }
  const std::shared_ptr<ui::Button>& btnTitle() const { return btnTitle_; }
  const std::shared_ptr<ui::Button>& btnMiddle() const { return btnMiddle_; }

 private:
  std::shared_ptr<ui::Button> btnLeft_;
  std::shared_ptr<ui::Button> btnRight_;
  std::shared_ptr<ui::Button> btnTitle_;
  std::shared_ptr<ui::Button> btnMiddle_;
};
