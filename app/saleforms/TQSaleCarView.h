#pragma once
// The native sale-car form hosted by the photo check screen, made there by class name. For now
// a white page that keeps the car it is given and tells the screen to count completeness again.

#include <memory>

#include "app/records/TQSaleCarViewProtocol.h"
#include "app/uikit/TQView.h"

class TQSaleCarView : public TQView, public TQSaleCarViewProtocol {
  QV_CLASS(TQSaleCarView, TQView)

 public:
  static std::shared_ptr<TQSaleCarView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQSaleCarView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQSaleCarCheckView> checkView() const { return checkView_.lock(); }
  void setCheckView(std::weak_ptr<TQSaleCarCheckView> checkView) override {
    checkView_ = std::move(checkView);
  }
  void initView() override {}
  void setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) override;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit() const override { return mCarInfoEdit_; }

 private:
  std::weak_ptr<TQSaleCarCheckView> checkView_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit_;
};
