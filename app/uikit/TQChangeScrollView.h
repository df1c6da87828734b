#pragma once
// A vertical scroll view for a detail page that turns to a neighbouring page by over-pulling:
// pulled beyond its top or bottom it shows a ring that fills with the pull and a hint, and let go
// far enough it asks its delegate to turn. With turning off it only forwards its scroll events.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/notification_center.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/scroll_view.h"

namespace ui {
class Label;
class ShapeLayer;
}  // namespace ui

class TQChangeScrollView;

class TQChangeScrollViewDelegate {
 public:
  virtual ~TQChangeScrollViewDelegate() = default;
  virtual void TQChangeScrollViewDidScroll(TQChangeScrollView&) {}
  virtual void TQChangeScrollViewDidEndDragging(TQChangeScrollView&, bool /*willDecelerate*/) {}
  // kPullTop or kPullBottom.
  virtual void TQChangeScrollViewDidPull(TQChangeScrollView&, int /*pullType*/) {}
};

class TQChangeScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
  QV_CLASS(TQChangeScrollView, ui::ScrollView)

 public:
  static constexpr int kPullTop = 101;
  static constexpr int kPullBottom = 100;
  static constexpr int kTopRing = 200;
  static constexpr int kBottomRing = 201;

  static std::shared_ptr<TQChangeScrollView> create(const ui::Rect& frame, bool isOpenTurning);

  bool isOpenTurning() const { return isOpenTurning_; }
  std::shared_ptr<TQChangeScrollViewDelegate> delegateChange() const {
    return delegateChange_.lock();
  }
  void setDelegateChange(std::shared_ptr<TQChangeScrollViewDelegate> delegate) {
    ui::checkDelegateHeld(delegate, "TQChangeScrollView::setDelegateChange");
    delegateChange_ = delegate;
  }

  // The two hints and which rings show (the second flag is the bottom ring's); a label whose
  // ring is hidden is centred. Ignored with turning off.
  void setHeaderText(const std::optional<std::string>& headerText, bool topCircleHidden,
                     const std::optional<std::string>& footerText, bool bottomCircleHidden);
  // Redraws the top ring (kTopRing) or the bottom ring (any other position) for the progress.
  void setProgress(double progress, int position);
  // Puts the footer at the end of the content.
  void reloadFootView();

  const std::shared_ptr<ui::View>& vHeader() const { return vHeader_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::Label>& labHeader() const { return labHeader_; }
  const std::shared_ptr<ui::Label>& labFooter() const { return labFooter_; }
  const std::shared_ptr<ui::View>& vCircleTop() const { return vCircleTop_; }
  const std::shared_ptr<ui::View>& vCircleBottom() const { return vCircleBottom_; }
  const std::shared_ptr<ui::ShapeLayer>& layerTop() const { return layerTop_; }
  const std::shared_ptr<ui::ShapeLayer>& layerBottom() const { return layerBottom_; }

  // Its own scroll delegate.
  void scrollViewDidScroll(ui::ScrollView&) override;
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

 private:
  void initHeaderAndFooterview(const ui::Rect& frame);
  std::shared_ptr<ui::View> makeRing(std::shared_ptr<ui::ShapeLayer>& progress);
  std::shared_ptr<ui::Label> makeHint(double width);
  void placeHint(ui::Label& label, const ui::View& ring, const std::optional<std::string>& text,
                 bool ringHidden);

  bool isOpenTurning_ = false;
  std::weak_ptr<TQChangeScrollViewDelegate> delegateChange_;
  std::shared_ptr<ui::View> vHeader_, vFooter_, vCircleTop_, vCircleBottom_;
  std::shared_ptr<ui::Label> labHeader_, labFooter_;
  std::shared_ptr<ui::ShapeLayer> layerTop_, layerBottom_;
  base::ObserverToken contentSizeObservation_;
};
