/*
 * Turns a scroll view's events into a small state machine for pulling down to refresh. While a
 * finger drags, the distance pulled past the resting inset picks the state; letting go in Ready
 * widens the top inset and tells the targets. Changes of state go through setState, which has
 * updateLook refresh the title, arrow and spinner from the state alone. beginRefreshing and
 * endRefreshing enter and leave the refreshing state from code, and endRefreshing is the only way
 * out of it.
 */
#include "platform/ui/pull_refresh_control.h"

#include <cmath>

#include "platform/base/weak_bind.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/label.h"

namespace ui {
namespace {

const Color kTextGrey = Color::fromRGB(90, 90, 90);

// Index into titles_. Idle and Pulling share entry 0, so the title stays the same when a pull
// starts.
size_t slot(PullRefreshState state) {
  switch (state) {
    case PullRefreshState::Ready:
      return 1;
    case PullRefreshState::Refreshing:
      return 2;
    default:
      return 0;
  }
}

// A grey arrow pointing down: "pull"; turned half round it says "let go".
class PullRefreshArrow : public View {
  QV_CLASS(PullRefreshArrow, View)

 protected:
  void drawRect(const Rect&) override {
    auto* context = GraphicsContext::current();
    if (!context) return;
    Rect b = bounds();
    context->setStrokeColor(kTextGrey);
    context->setLineWidth(2);
    context->setLineCap(LineCap::Round);
    context->beginPath();
    // The shaft stops two points short of the edges, leaving room for the round caps of a line two
    // points wide. In 20 by 30 it runs from (10, 2) to (10, 28).
    context->moveTo({b.midX(), b.minY() + 2});
    context->lineTo({b.midX(), b.maxY() - 2});
    context->moveTo({b.midX() - 6, b.maxY() - 8});
    context->lineTo({b.midX(), b.maxY() - 2});
    context->lineTo({b.midX() + 6, b.maxY() - 8});
    context->strokePath();
  }
};

}  // namespace

QV_REGISTER_CLASS(PullRefreshControl)

std::shared_ptr<PullRefreshControl> PullRefreshControl::create(
    const std::shared_ptr<ScrollView>& scrollView) {
  double width = scrollView ? scrollView->bounds().width() : 0;
  auto control = makeView<PullRefreshControl>(Rect{0, -kHeight, width, kHeight});
  if (scrollView) control->attach(scrollView);
  return control;
}

void PullRefreshControl::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
  setAutoresizingMask(Autoresizing::FlexibleWidth);
  titleLabel_ = Label::create();
  titleLabel_->setFont(Font::systemFont(13));
  titleLabel_->setTextColor(kTextGrey);
  titleLabel_->setTextAlignment(TextAlignment::Center);
  lastUpdatedLabel_ = Label::create();
  lastUpdatedLabel_->setFont(Font::systemFont(11));
  lastUpdatedLabel_->setTextColor(kTextGrey);
  lastUpdatedLabel_->setTextAlignment(TextAlignment::Center);
  lastUpdatedLabel_->setHidden(true);
  spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
  arrow_ = makeView<PullRefreshArrow>(Rect{0, 0, 20, 30});
  arrow_->setOpaque(false);
  // The casts give the list one element type; arrow_ is already held as a View.
  for (auto view : {std::static_pointer_cast<View>(titleLabel_),
                    std::static_pointer_cast<View>(lastUpdatedLabel_),
                    std::static_pointer_cast<View>(spinner_), arrow_}) {
    addSubview(view);
  }
  // Needs the labels, spinner and arrow to exist, so it comes last.
  updateLook();
}

void PullRefreshControl::attach(const std::shared_ptr<ScrollView>& scrollView) {
  scrollView_ = scrollView;
  // Read before the control ever widens the inset; otherwise the refreshing space would count as
  // part of the resting position.
  originalTopInset_ = scrollView->contentInset().top;
  scrollView->insertSubview(sharedFromThis(), 0);
  observation_ =
      scrollView->observeScrollEvents(base::bindWeak(this, &PullRefreshControl::scrollViewChanged));
}

void PullRefreshControl::setTitle(std::optional<std::string> title, PullRefreshState state) {
  titles_[slot(state)] = std::move(title);
  updateLook();
}

std::optional<std::string> PullRefreshControl::titleForState(PullRefreshState state) const {
  return titles_[slot(state)];
}

void PullRefreshControl::setLastUpdatedText(std::optional<std::string> text) {
  lastUpdatedLabel_->setText(text);
  // Only an absent text hides the line; an empty string still takes up its height in the layout.
  lastUpdatedLabel_->setHidden(!text);
  setNeedsLayout();
}

// Only records the value: the scroll view's own inset stays as it is until a refresh begins or
// ends.
void PullRefreshControl::setOriginalTopInset(double inset) { originalTopInset_ = inset; }

void PullRefreshControl::scrollViewChanged(ScrollView& view, ScrollEvent event) {
  switch (event) {
    case ScrollEvent::FrameChanged:
      setFrame({0, -kHeight, view.bounds().width(), kHeight});
      break;
    case ScrollEvent::DidScroll: {
      // The open inset would otherwise read as a pull and overwrite the refreshing state.
      if (isRefreshing()) break;
      // With a resting inset of 64, an offset of -100 is a pull of 36 (Pulling) and -124 is a pull
      // of 60 (Ready).
      double pull = -(view.contentOffset().y + originalTopInset_);
      if (view.isDragging() && isEnabled()) {
        setState(pull >= kHeight ? PullRefreshState::Ready
                 : pull > 0      ? PullRefreshState::Pulling
                                 : PullRefreshState::Idle);
      } else if (pull <= 0) {
        // Once the finger is up, the state holds until the content is back at rest, so Ready is
        // still there for DidEndDragging to find.
        setState(PullRefreshState::Idle);
      }
      break;
    }
    case ScrollEvent::DidEndDragging:
      // Let go far enough: keep the control open while the screen refreshes.
      if (state_ == PullRefreshState::Ready && isEnabled()) {
        // The state changes first, so that a DidScroll caused by the new inset is ignored. The
        // action goes last: a target may call endRefreshing at once and finds the inset already
        // open.
        setState(PullRefreshState::Refreshing);
        setTopInset(originalTopInset_ + kHeight);
        sendActionsForControlEvents(ControlEvent::ValueChanged);
      }
      break;
    default:
      break;
  }
}

void PullRefreshControl::setTopInset(double inset) {
  auto view = scrollView();
  if (!view) return;
  EdgeInsets insets = view->contentInset();
  insets.top = inset;
  view->setContentInset(insets);
}

void PullRefreshControl::beginRefreshing() {
  auto view = scrollView();
  if (isRefreshing() || !view) return;
  // Measured before the inset changes, with half a point of tolerance: at a resting inset of 64,
  // offsets up to -63.5 count as the top. Content scrolled further down is left where the user is
  // reading.
  bool atTop = view->contentOffset().y <= -originalTopInset_ + 0.5;
  setState(PullRefreshState::Refreshing);
  setTopInset(originalTopInset_ + kHeight);
  if (atTop && !view->isDragging()) {
    view->setContentOffset({view->contentOffset().x, -(originalTopInset_ + kHeight)}, true);
  }
}

void PullRefreshControl::endRefreshing() {
  auto view = scrollView();
  if (!isRefreshing()) return;
  // Done even when the scroll view is gone, so the control never stays stuck spinning.
  setState(PullRefreshState::Idle);
  if (!view) return;
  const Point rest{view->contentOffset().x, -originalTopInset_};
  // Taken while the open inset still applies, before setTopInset can affect the position.
  bool showing = view->contentOffset().y < rest.y;
  // The slide-in of beginRefreshing may still run: it would carry the content on to the open
  // position after the answer, so it is ended here either way.
  bool slidingIn = view->isAnimatingScroll() && view->contentOffset().y <= rest.y;
  setTopInset(originalTopInset_);
  // The inset is already restored; the position is left to the finger.
  if (view->isDragging()) return;
  if (showing) {
    view->setContentOffset(rest, true);
  } else if (slidingIn) {
    view->setContentOffset(rest);  // not moved yet: stop it where it is
  }
}

void PullRefreshControl::setState(PullRefreshState state) {
  if (state == state_) return;
  state_ = state;
  updateLook();
}

void PullRefreshControl::updateLook() {
  // setTitle also leads here without a change of state, so everything is set from state_ and
  // repeating it must be harmless.
  titleLabel_->setText(titles_[slot(state_)]);
  bool refreshing = isRefreshing();
  arrow_->setHidden(refreshing);
  arrow_->setTransform(state_ == PullRefreshState::Ready ? AffineTransform::makeRotation(M_PI)
                                                         : AffineTransform::identity());
  if (refreshing) {
    spinner_->startAnimating();
  } else {
    spinner_->stopAnimating();
  }
  setNeedsLayout();
}

void PullRefreshControl::layoutSubviews() {
  Rect b = bounds();
  bool second = !lastUpdatedLabel_->isHidden();
  double titleHeight = 18, detailHeight = second ? 16 : 0;
  // Centres the lines as one block: in a height of 60, a lone title starts at 21; with a second
  // line it starts at 13 and the detail at 31.
  double top = (b.height() - titleHeight - detailHeight) / 2;
  titleLabel_->setFrame({0, top, b.width(), titleHeight});
  lastUpdatedLabel_->setFrame({0, top + titleHeight, b.width(), detailHeight});
  // Arrow and spinner share a spot 90 points left of the middle, as only one shows at a time: x is
  // 70 in a width of 320.
  double side = b.width() / 2 - 90;
  arrow_->setCenter({side, b.midY()});
  spinner_->setCenter({side, b.midY()});
}

}  // namespace ui
