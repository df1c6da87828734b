#pragma once
// The base of the market's right-hand panels (the option panel, the side panel, the range
// picker): a container 82 % of the screen wide that slides in from the right in 0.2 s, over a
// blurred picture of the application when the panel has one, with a 64-point top bar; a tap
// outside the panel's rows ends it. A panel ends once: later taps, buttons and recognisers find
// it closing and do nothing.

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/ui/gesture_recognizer.h"

class TQBlurView;
class TQTopBar;
namespace ui {
struct Color;
class TableView;
class Touch;
}  // namespace ui

class TQSlidePanelView : public TQView, public ui::GestureRecognizerDelegate {
  QV_CLASS(TQSlidePanelView, TQView)

 public:
  static constexpr double kSlideDuration = 0.2;
  static constexpr double kPanelShare = 0.82;
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kGap = 10;

  void viewWillShow(bool animated) override;
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                          const ui::Touch& touch) override;

  const std::shared_ptr<TQBlurView>& vBlur() const { return vBlur_; }
  const std::shared_ptr<ui::View>& vContainer() const { return vContainer_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  bool isClosing() const { return closing_; }

 protected:
  // The backdrop (when `blurred`), the container off the right edge and the titled top bar; the
  // slide starts after the subclass added its own views.
  void buildPanel(const std::string& title, bool blurred, const ui::Color& containerColor);
  // The plain option table under the bar: no separators, grey, 10-point clear header and footer.
  std::shared_ptr<ui::TableView> buildOptionTable();
  // The slide in and the recogniser of taps outside (one finger, one tap) that calls tappedOutside.
  void slideIn();
  // True the first time: the panel is now closing.
  bool beginClosing();
  // Slides out and leaves the view stack (animation option 1).
  void slideOut();
  virtual void tappedOutside() = 0;
  // Whether a touch on `view` is one for the recogniser; rows keep theirs.
  virtual bool tapReceives(const ui::View& view) const;

 private:
  std::shared_ptr<TQBlurView> vBlur_;
  std::shared_ptr<ui::View> vContainer_;
  std::shared_ptr<TQTopBar> tbTop_;
  bool closing_ = false;
};
