#pragma once
// The pull-to-refresh control that a screen attaches to its table or scroll view (the phone's
// ready-made kind): it sits above the content, says "pull" while the content is pulled down, "let
// go" once pulled its own height, and when let go there it spins in the space it keeps open at the
// top and sends ValueChanged. The screen ends it with endRefreshing when its data has come.
// beginRefreshing shows the spinning state without sending anything.
//
//   pullRefresh_ = ui::PullRefreshControl::create(table);
//   pullRefresh_->setTitle("下拉即可刷新", ui::PullRefreshState::Pulling);
//   pullRefresh_->addTarget(this, [this](ui::Control&, const ui::Event*) { refresh(); },
//                           ui::ControlEvent::ValueChanged);

#include <memory>
#include <optional>
#include <string>

#include "platform/base/notification_center.h"
#include "platform/ui/control.h"
#include "platform/ui/scroll_view.h"

namespace ui {

class ActivityIndicatorView;
class Label;

enum class PullRefreshState { Idle, Pulling, Ready, Refreshing };

class PullRefreshControl : public Control {
  QV_CLASS(PullRefreshControl, Control)

 public:
  // Attaches a control to `scrollView`, above its content; the scroll view's top inset now is the
  // one it rests at.
  static std::shared_ptr<PullRefreshControl> create(const std::shared_ptr<ScrollView>& scrollView);
  void initWithFrame(const Rect& frame) override;
  static constexpr double kHeight = 60;
  static constexpr double kInsetAnimationDuration = 0.25;

  PullRefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == PullRefreshState::Refreshing; }
  // The text for a state (Pulling also stands for Idle).
  void setTitle(std::optional<std::string> title, PullRefreshState state);
  std::optional<std::string> titleForState(PullRefreshState state) const;
  // A second line under the title, such as when the data was last refreshed.
  void setLastUpdatedText(std::optional<std::string> text);

  // The top inset the scroll view rests at when not refreshing.
  double originalTopInset() const { return originalTopInset_; }
  void setOriginalTopInset(double inset);

  // Spins and keeps itself open, scrolling into view when the content is at its top. A disabled
  // control still does; only pulling it is switched off.
  void beginRefreshing();
  void endRefreshing();

  std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

 protected:
  void layoutSubviews() override;

 private:
  void attach(const std::shared_ptr<ScrollView>& scrollView);
  void scrollViewChanged(ScrollView& scrollView, ScrollEvent event);
  void setState(PullRefreshState state);
  void setTopInset(double inset);
  void updateLook();

  std::weak_ptr<ScrollView> scrollView_;
  base::ObserverToken observation_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> lastUpdatedLabel_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
  std::shared_ptr<View> arrow_;
  std::optional<std::string> titles_[3];
  PullRefreshState state_ = PullRefreshState::Idle;
  double originalTopInset_ = 0;
};

}  // namespace ui
