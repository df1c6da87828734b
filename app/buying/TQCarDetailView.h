#pragma once
// The detail of a car for sale. For now a page with its title and a way back, keeping the car it
// shows.

#include <memory>

#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQCarDetailView : public TQTabPageView {
  QV_CLASS(TQCarDetailView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "车源详情";

  static std::shared_ptr<TQCarDetailView> create(
      const ui::Rect& frame = ui::Screen::main().bounds(),
      std::shared_ptr<TQCarInfoModel> carInfo = nullptr) {
    auto screen = TQTabPageView::create<TQCarDetailView>(frame, true);
    screen->mCarInfo_ = std::move(carInfo);
    return screen;
  }

  const std::shared_ptr<TQCarInfoModel>& mCarInfo() const { return mCarInfo_; }

 protected:
  const char* title() const override { return kTitle; }

 private:
  std::shared_ptr<TQCarInfoModel> mCarInfo_;
};
