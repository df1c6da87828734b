#pragma once
// The blue top bar of the levels of the multi-level sliding table: a 44-point strip at the bottom
// with a left button, a white title in the middle half and a right button. Unlike TQTopBar it lays
// the strip and buttons out again whenever its frame changes.

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/view.h"

class KZTopBar : public ui::View {
  QV_CLASS(KZTopBar, ui::View)

 public:
  static std::shared_ptr<KZTopBar> create(const ui::Rect& frame) {
    return ui::makeView<KZTopBar>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void setFrame(const ui::Rect& frame) override;

  void setTitle(const std::string& title);
  // "返回" also gives the left button the back arrow; any text becomes its title.
  void setLetfTitle(const std::string& title);
  void setRightTitle(const std::string& title);

  const std::shared_ptr<ui::View>& vBar() const { return vBar_; }
  void setVBar(std::shared_ptr<ui::View> bar) { vBar_ = std::move(bar); }
  const std::shared_ptr<ui::Button>& btnTitle() const { return btnTitle_; }
  void setBtnTitle(std::shared_ptr<ui::Button> button) { btnTitle_ = std::move(button); }
  const std::shared_ptr<ui::Button>& btnLeft() const { return btnLeft_; }
  void setBtnLeft(std::shared_ptr<ui::Button> button) { btnLeft_ = std::move(button); }
  const std::shared_ptr<ui::Button>& btnRight() const { return btnRight_; }
  void setBtnRight(std::shared_ptr<ui::Button> button) { btnRight_ = std::move(button); }

 private:
  // Places the strip and the three buttons from the bar's current size.
  void layoutBar();

  std::shared_ptr<ui::View> vBar_;
  std::shared_ptr<ui::Button> btnTitle_;
  std::shared_ptr<ui::Button> btnLeft_;
  std::shared_ptr<ui::Button> btnRight_;
};
