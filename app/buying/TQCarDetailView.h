#pragma once
// The detail of a car for sale. Here: the screen as others open it, with the car it shows.

#include <memory>

#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQView.h"

class TQCarDetailView : public TQView {
  QV_CLASS(TQCarDetailView, TQView)

 public:
  static std::shared_ptr<TQCarDetailView> create(const ui::Rect& frame,
                                                 std::shared_ptr<TQCarInfoModel> carInfo) {
    auto screen = ui::makeView<TQCarDetailView>(frame);
    screen->mCarInfo_ = std::move(carInfo);
    return screen;
  }

  const std::shared_ptr<TQCarInfoModel>& mCarInfo() const { return mCarInfo_; }

 private:
  std::shared_ptr<TQCarInfoModel> mCarInfo_;
};
