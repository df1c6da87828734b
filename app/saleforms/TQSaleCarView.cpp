#include "app/saleforms/TQSaleCarView.h"

#include "app/records/TQCarInfoEditModel.h"
#include "platform/ui/color.h"

QV_REGISTER_CLASS(TQSaleCarView)

void TQSaleCarView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
}

void TQSaleCarView::setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) {
  // The form edits its own copy; the host's model changes only when the form publishes.
  mCarInfoEdit_ = car ? car->copyWithZone() : nullptr;
  if (auto check = checkView()) check->resetModelProress();
}
