/*
 * Watches a scroll view and moves between idle, loading and no more data. Scroll events drive two
 * separate things: size changes put the control back at the end of the content, while scrolling by
 * hand can start a load. State changes go through setState(), which keeps the title and spinner in
 * step; only the scroll path also sends ValueChanged. The bottom inset is shared with the scroll
 * view's other users, so this code adds and removes just its own height.
 */
#include "platform/ui/load_more_control.h"

#include "platform/base/weak_bind.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/label.h"

namespace ui {

QV_REGISTER_CLASS(LoadMoreControl)

std::shared_ptr<LoadMoreControl> LoadMoreControl::create(
    const std::shared_ptr<ScrollView>& scrollView) {
  auto control = makeView<LoadMoreControl>(Rect{0, 0, 0, kHeight});
  if (scrollView) control->attach(scrollView);
  return control;
}

void LoadMoreControl::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
  titleLabel_ = Label::create();
  titleLabel_->setFont(Font::systemFont(14));
  titleLabel_->setTextColor(Color::fromRGB(90, 90, 90));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
  addSubview(titleLabel_);
  addSubview(spinner_);
}

// The weak reference must be set first, since keepRoom() finds the scroll view through it. The
// observation lasts as long as the stored token.
void LoadMoreControl::attach(const std::shared_ptr<ScrollView>& scrollView) {
  scrollView_ = scrollView;
  scrollView->addSubview(sharedFromThis());
  keepRoom(true);
  place(*scrollView);
  observation_ =
      scrollView->observeScrollEvents(base::bindWeak(this, &LoadMoreControl::scrollViewChanged));
}

// The flag makes repeated calls harmless: a bottom inset of 10 becomes 54 once, and returns to 10
// when the room is given up.
void LoadMoreControl::keepRoom(bool keep) {
  auto view = scrollView();
  if (!view || keep == keepsRoom_) return;
  keepsRoom_ = keep;
  EdgeInsets insets = view->contentInset();
  insets.bottom += keep ? kHeight : -kHeight;
  view->setContentInset(insets);
}

void LoadMoreControl::place(ScrollView& view) {
  setFrame({0, view.contentSize().height, view.bounds().width(), kHeight});
}

void LoadMoreControl::scrollViewChanged(ScrollView& view, ScrollEvent event) {
  switch (event) {
    case ScrollEvent::ContentSizeChanged:
    case ScrollEvent::FrameChanged:
      place(view);
      break;
    case ScrollEvent::DidScroll: {
      if (state_ != LoadMoreState::Idle || !isEnabled() || isHidden()) break;
      // Scrolling set off by code, with no drag or deceleration, does not start a load.
      if (!view.isDragging() && !view.isDecelerating()) break;
      EdgeInsets insets = view.contentInset();
      double height = view.bounds().height();
      // Only a list longer than the view loads more, once this control shows whole.
      if (view.contentSize().height + insets.top <= height) break;
      // With content 1000 high, a bottom inset of 44 and a view 480 high, loading starts at offset
      // 564, where the control's lower edge meets the view's.
      if (view.contentOffset().y + height >= view.contentSize().height + insets.bottom) {
        // The state changes before the action is sent, so further scroll events cannot start a
        // second load, and a handler that calls endLoading() straight away takes effect.
        setState(LoadMoreState::Loading);
        sendActionsForControlEvents(ControlEvent::ValueChanged);
      }
      break;
    }
    default:
      break;
  }
}

void LoadMoreControl::setTitle(std::optional<std::string> title, LoadMoreState state) {
  titles_[size_t(state)] = std::move(title);
  // Shows the title of the current state, which may differ from the one just given a title.
  titleLabel_->setText(titles_[size_t(state_)]);
}

std::optional<std::string> LoadMoreControl::titleForState(LoadMoreState state) const {
  return titles_[size_t(state)];
}

void LoadMoreControl::beginLoading() { setState(LoadMoreState::Loading); }

void LoadMoreControl::endLoading() {
  // A late call after endLoadingWithNoMoreData() changes nothing, so the list stays marked as
  // complete.
  if (state_ == LoadMoreState::Loading) setState(LoadMoreState::Idle);
}

void LoadMoreControl::endLoadingWithNoMoreData() { setState(LoadMoreState::NoMoreData); }

void LoadMoreControl::resetNoMoreData() {
  if (state_ == LoadMoreState::NoMoreData) setState(LoadMoreState::Idle);
}

void LoadMoreControl::setHiddenKeepingNoRoom(bool hidden) {
  setHidden(hidden);
  keepRoom(!hidden);
}

void LoadMoreControl::setState(LoadMoreState state) {
  state_ = state;
  titleLabel_->setText(titles_[size_t(state)]);
  if (state == LoadMoreState::Loading) {
    spinner_->startAnimating();
  } else {
    spinner_->stopAnimating();
  }
  setNeedsLayout();
}

void LoadMoreControl::layoutSubviews() {
  Rect b = bounds();
  titleLabel_->setFrame(b);
  // Sits 90 to the left of the middle, beside the centred title: at width 320 its centre is at x
  // 70.
  spinner_->setCenter({b.width() / 2 - 90, b.midY()});
}

}  // namespace ui
