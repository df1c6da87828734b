#pragma once
// The load-more control that a screen attaches to the end of its table or scroll view (the
// phone's ready-made kind): it sits below the content, keeping room for itself in the bottom
// inset, and when the person scrolls it fully into view it spins and sends ValueChanged. The
// screen ends it with endLoading, or with endLoadingWithNoMoreData when the list is complete (the
// control then says so and no longer loads until reset). Nothing loads while the content is
// shorter than the view.
//
//   loadMore_ = ui::LoadMoreControl::create(table);
//   loadMore_->setTitle("正在加载更多…", ui::LoadMoreState::Loading);
//   loadMore_->addTarget(this, [this](ui::Control&, const ui::Event*) { nextPage(); },
//                        ui::ControlEvent::ValueChanged);

#include <memory>
#include <optional>
#include <string>

#include "platform/base/notification_center.h"
#include "platform/ui/control.h"
#include "platform/ui/scroll_view.h"

namespace ui {

class ActivityIndicatorView;
class Label;

enum class LoadMoreState { Idle, Loading, NoMoreData };

class LoadMoreControl : public Control {
  QV_CLASS(LoadMoreControl, Control)

 public:
  static std::shared_ptr<LoadMoreControl> create(const std::shared_ptr<ScrollView>& scrollView);
  void initWithFrame(const Rect& frame) override;
  static constexpr double kHeight = 44;

  LoadMoreState state() const { return state_; }
  bool isLoading() const { return state_ == LoadMoreState::Loading; }
  void setTitle(std::optional<std::string> title, LoadMoreState state);
  std::optional<std::string> titleForState(LoadMoreState state) const;

  // Spins without a scroll (and without sending anything).
  void beginLoading();
  void endLoading();
  void endLoadingWithNoMoreData();
  // Back to idle after "no more data" (a refresh started the list again).
  void resetNoMoreData();
  // A hidden control keeps no room and never loads.
  void setHiddenKeepingNoRoom(bool hidden);

  std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

 protected:
  void layoutSubviews() override;

 private:
  void attach(const std::shared_ptr<ScrollView>& scrollView);
  void scrollViewChanged(ScrollView& scrollView, ScrollEvent event);
  void place(ScrollView& scrollView);
  void setState(LoadMoreState state);
  void keepRoom(bool keep);

  std::weak_ptr<ScrollView> scrollView_;
  base::ObserverToken observation_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
  std::optional<std::string> titles_[3];
  LoadMoreState state_ = LoadMoreState::Idle;
  bool keepsRoom_ = false;
};

}  // namespace ui
