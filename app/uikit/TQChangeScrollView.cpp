/*
 * Turns the distance of an over-pull into ring progress while scrolling, and into a page-turn
 * request when the drag ends. create makes the view its own scroll delegate; only with turning on
 * does it also build the header and footer bars and watch the content size. The bars lie just
 * outside the content, at -60 and at the content's height, so over-pulling uncovers them. With
 * turning off the rings and labels stay null, which is why the methods that use them check
 * isOpenTurning_ first. Owners listen through delegateChange_, not through the scroll delegate.
 */
#include "app/uikit/TQChangeScrollView.h"

#include <algorithm>
#include <cmath>

#include "app/core/util/StringUtil.h"
#include "platform/ui/bezier_path.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

QV_REGISTER_CLASS(TQChangeScrollView)

namespace {

constexpr double kBarHeight = 60;
constexpr double kRingRadius = 10;
constexpr double kHintX = 70;
// The ring starts filling 30 points into a pull and is full at 60, where letting go turns.
constexpr double kPullStart = 30;
constexpr double kPullToTurn = 60;
const ui::Color kAccent = ui::Color::fromRGB(11, 149, 255);

ui::BezierPath ringArc(double start, double end) {
  return ui::BezierPath::arc({0, 0}, kRingRadius, start, end, true);
}

}  // namespace

std::shared_ptr<TQChangeScrollView> TQChangeScrollView::create(const ui::Rect& frame,
                                                               bool isOpenTurning) {
  auto view = ui::makeView<TQChangeScrollView>(frame);
  view->isOpenTurning_ = isOpenTurning;
  view->setDelegate(view);
  if (isOpenTurning) {
    view->contentSizeObservation_ =
        view->observeScrollEvents([raw = view.get()](ui::ScrollView&, ui::ScrollEvent event) {
          if (event == ui::ScrollEvent::ContentSizeChanged) raw->reloadFootView();
        });
    view->initHeaderAndFooterview(frame);
  }
  return view;
}

// Returns the ring's view and hands its moving layer back through progress, for setProgress to
// redraw. The grey track is a full circle that is not touched again.
std::shared_ptr<ui::View> TQChangeScrollView::makeRing(std::shared_ptr<ui::ShapeLayer>& progress) {
  auto ring = ui::View::create({18, 0, 60, 60});
  ring->setBackgroundColor(ui::Color::clear());
  auto track = ui::ShapeLayer::create();
  progress = ui::ShapeLayer::create();
  for (const auto& layer : {track, progress}) {
    // Paths are drawn round the layer's origin, which sits at the ring view's centre.
    layer->setFrame({30, 30, 60, 60});
    layer->setFillColor(ui::Color::clear());
    layer->setLineWidth(2);
    ring->layer()->addSublayer(layer);
  }
  track->setStrokeColor(ui::Color::fromRGB(199, 199, 199));
  track->setPath(ringArc(0, 2 * M_PI));
  progress->setStrokeColor(kAccent);
  // Start and end coincide, so no blue shows until setProgress supplies a longer arc.
  progress->setPath(ringArc(0, 0));
  return ring;
}

std::shared_ptr<ui::Label> TQChangeScrollView::makeHint(double width) {
  // The hint starts at 70 and leaves 20 points free on the right: a width of 320 gives a label of
  // 230 ending at 300.
  auto label = ui::Label::create({kHintX, 0, width - 90, kBarHeight});
  label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setFont(ui::Font::systemFont(ui::Font::kSmallSystemFontSize));
  label->setTextColor(ui::Color::fromWhite(0.5, 1));
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

void TQChangeScrollView::initHeaderAndFooterview(const ui::Rect& frame) {
  const double width = frame.width();
  setBackgroundColor(ui::Color::clear());
  vHeader_ = ui::View::create({0, -kBarHeight, width, kBarHeight});
  // Only a first position; reloadFootView moves the footer whenever the content size changes.
  vFooter_ = ui::View::create({0, contentSize().height, width, kBarHeight});
  vCircleTop_ = makeRing(layerTop_);
  vCircleBottom_ = makeRing(layerBottom_);
  labHeader_ = makeHint(width);
  labFooter_ = makeHint(width);
  vHeader_->addSubview(vCircleTop_);
  vHeader_->addSubview(labHeader_);
  vFooter_->addSubview(vCircleBottom_);
  vFooter_->addSubview(labFooter_);
  addSubview(vHeader_);
  addSubview(vFooter_);
}

void TQChangeScrollView::placeHint(ui::Label& label, const ui::View& ring,
                                   const std::optional<std::string>& text, bool ringHidden) {
  label.setText(StringUtil::dNull(text));
  // Measured within 240 by 60 and rounded up, so that a fraction of a point does not cut the text
  // short.
  const double width = std::ceil(
      StringUtil::sizeWithFontEX(label.text().value_or(""), label.font(), {240, 60}).width);
  ui::Rect frame = label.frame();
  frame.size.width = width;
  const double barWidth = ring.superview() ? ring.superview()->bounds().width() : 0;
  // In a bar of 320, a text 100 wide starts at 110 when the ring is hidden, and at 70, beside the
  // ring, when it shows.
  frame.origin.x = ringHidden ? (barWidth - width) / 2 : kHintX;
  label.setFrame(frame);
}

void TQChangeScrollView::setHeaderText(const std::optional<std::string>& headerText,
                                       bool topCircleHidden,
                                       const std::optional<std::string>& footerText,
                                       bool bottomCircleHidden) {
  if (!isOpenTurning_) return;
  vCircleTop_->setHidden(topCircleHidden);
  vCircleBottom_->setHidden(bottomCircleHidden);
  placeHint(*labHeader_, *vCircleTop_, headerText, topCircleHidden);
  placeHint(*labFooter_, *vCircleBottom_, footerText, bottomCircleHidden);
}

void TQChangeScrollView::setProgress(double progress, int position) {
  if (!isOpenTurning_) return;
  if (position == kTopRing) {
    // The arc begins at the ring's lowest point and a full turn ends at 2.5 pi. The lower clamp
    // keeps the end from falling before the start, so progress up to 0.2 draws nothing; 0.6 ends
    // at 1.5 pi, half a ring, and 1 or more closes it.
    const double end = std::clamp(progress * 2.5 * M_PI, M_PI / 2, 2.5 * M_PI);
    layerTop_->setPath(ringArc(M_PI / 2, end));
  } else {
    // The same scheme from the ring's highest point: the arc appears once progress passes 3/7, and
    // 5/7 ends at 2.5 pi, half a ring.
    const double end = std::clamp(progress * 3.5 * M_PI, 1.5 * M_PI, 3.5 * M_PI);
    layerBottom_->setPath(ringArc(1.5 * M_PI, end));
  }
}

void TQChangeScrollView::reloadFootView() {
  // The size observer is registered before the footer is built, and with turning off there is no
  // footer at all.
  if (!vFooter_) return;
  ui::Rect frame = vFooter_->frame();
  frame.origin.y = contentSize().height;
  vFooter_->setFrame(frame);
}

void TQChangeScrollView::scrollViewDidScroll(ui::ScrollView&) {
  if (isOpenTurning_) {
    const double y = contentOffset().y;
    // How far the visible bottom edge lies past the content: offset 1000, height 600 and content
    // 1550 give 50, hence a progress of 20 / 30, about 0.67.
    const double beyondBottom = y + bounds().height() - contentSize().height;
    if (y < -kPullStart) setProgress((-kPullStart - y) / kPullStart, kTopRing);
    if (beyondBottom > kPullStart)
      setProgress((beyondBottom - kPullStart) / kPullStart, kBottomRing);
  }
  if (auto d = delegateChange()) d->TQChangeScrollViewDidScroll(*this);
}

void TQChangeScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  auto d = delegateChange();
  if (isOpenTurning_ && d) {
    const double y = contentOffset().y;
    // A pull of exactly 60 does not turn. The pull is reported before the end of the drag, so the
    // delegate hears of the turn first.
    if (y < -kPullToTurn) d->TQChangeScrollViewDidPull(*this, kPullTop);
    if (y + bounds().height() > contentSize().height + kPullToTurn) {
      d->TQChangeScrollViewDidPull(*this, kPullBottom);
    }
  }
  if (d) d->TQChangeScrollViewDidEndDragging(*this, willDecelerate);
}
