#pragma once
// The buying tab's content screen.

#include <memory>

#include "app/uikit/TQView.h"

class TQTopBar;

class TQCollectionHomeView : public TQView {
  QV_CLASS(TQCollectionHomeView, TQView)

 public:
  static constexpr const char* kTitle = "收车";

  static std::shared_ptr<TQCollectionHomeView> create(const ui::Rect& frame) {
    return ui::makeView<TQCollectionHomeView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }

 private:
  std::shared_ptr<TQTopBar> topBar_;
};
