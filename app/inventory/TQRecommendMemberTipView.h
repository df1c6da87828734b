#pragma once
// The tip that covers the local recommendation screen below its top bar for a dealer who is not a
// paying member: recommendation cannot be used, what it would do, and two ways out. "联系顾问"
// dials the dealer's adviser (the responsible person's mobile, or the adviser hotline of the
// deployment when the dealer has none) and goes half a second later; any other tap closes it.
// It is a plain view over the screen, never on the view stack, and reports nothing.
//
//   TQRecommendMemberTipView::showInView(self());

#include <memory>
#include <string>

#include "app/uikit/TQView.h"

namespace ui {
struct Color;
class Label;
}  // namespace ui

class TQRecommendMemberTipView : public TQView {
  QV_CLASS(TQRecommendMemberTipView, TQView)

 public:
  // The info-table key of the adviser hotline, and the number dialled when the table has none.
  static constexpr const char* kAdviserHotlineKey = "QVAdviserHotline";
  static constexpr const char* kDefaultAdviserHotline = "4006123456";
  static constexpr double kRemoveDelay = 0.5;

  static std::shared_ptr<TQRecommendMemberTipView> create(const ui::Rect& frame) {
    return ui::makeView<TQRecommendMemberTipView>(frame);
  }
  // Covers `view` below the 64-point top bar.
  static std::shared_ptr<TQRecommendMemberTipView> showInView(
      const std::shared_ptr<ui::View>& view);
  // The number "联系顾问" dials when the dealer has no responsible person's mobile.
  static std::string adviserHotline();

  void initSubViews();
  void closeView();
  void btnContactDidClick();
  void notBuyBtnDidClick() { closeView(); }

  const std::shared_ptr<ui::View>& vContainer() const { return vContainer_; }
  void setVContainer(std::shared_ptr<ui::View> container) { vContainer_ = std::move(container); }

 private:
  // A label of the tip's texts that wraps at the screen width minus 40.
  static std::shared_ptr<ui::Label> labelWithFontSize(double size, const ui::Color& colour,
                                                      const std::string& text);

  std::shared_ptr<ui::View> vContainer_;
};
