// The licence photo's source chooser of the full form: the strip's add slot dims the form and
// slides up "拍照", "从相册选择" and "取消"; a choice hands the tap to the strip and closes it.

#include "app/saleforms/SaleCarPhotoSource.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/screen.h"

namespace {

// A strip without a tag of its own (the car photos) gets the taller sheet.
constexpr double kUntaggedSheetHeight = 200;

}  // namespace

void TQSaleCarView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  onClickChoosePhoto(&strip);
}

// Toggles the sheet: a call with a strip opens it, and the next call closes it, with a strip or
// with null. The null callers below are therefore meant for an open sheet; on a closed one they
// would open it with no strip to take the choice.
void TQSaleCarView::onClickChoosePhoto(TQUploadPhotosView* strip) {
  onClickCloseKeyboard();
  setShowChoosePhotoView(strip);
  resetModelProress();
}

void TQSaleCarView::onClickCloseChooseViewControl() { onClickChoosePhoto(nullptr); }

void TQSaleCarView::onClickCancelUploadBtn() { onClickChoosePhoto(nullptr); }

void TQSaleCarView::buildChooseView() {
  const double width = bounds().width();
  vChoosePhoto_ = ui::View::create({0, 0, width, sale_photo_source::kPanelHeight});
  vChoosePhoto_->setBackgroundColor(ui::Color::white());
  vChoosePhoto_->setClipsToBounds(true);
  auto panel = sale_photo_source::makePanel(width);
  vChoosePhotoBtn_ = panel.view;
  vChoosePhoto_->addSubview(vChoosePhotoBtn_);
  // Both buttons share one handler, which passes the tapped button on to the strip, so the form
  // itself never tells camera from album.
  for (const auto& source : {panel.camera, panel.album}) {
    source->addTarget(weakSelf(), &TQSaleCarView::onClickGetPhotoBtn,
                      ui::ControlEvent::TouchUpInside);
  }
  panel.cancel->addTarget(weakSelf(), &TQSaleCarView::onClickCancelUploadBtn,
                          ui::ControlEvent::TouchUpInside);
}

void TQSaleCarView::setShowChoosePhotoView(TQUploadPhotosView* strip) {
  // The strip must already be owned by a shared_ptr for sharedFromThis to work. The form keeps
  // only a weak link to it, which onClickGetPhotoBtn locks.
  current_ =
      strip ? std::static_pointer_cast<TQUploadPhotosView>(strip->sharedFromThis()) : nullptr;
  isShowChooseView_ = !isShowChooseView_;
  const double height =
      strip && strip->tag() != 0 ? sale_photo_source::kPanelHeight : kUntaggedSheetHeight;
  if (!isShowChooseView_) return sale_photo_source::slideDown(*this, vChoosePhoto_);
  auto backdrop = sale_photo_source::addBackdrop(
      *this, {0, 0, ui::Screen::main().bounds().width(), bounds().height()});
  backdrop->addTarget(weakSelf(), &TQSaleCarView::onClickCloseChooseViewControl,
                      ui::ControlEvent::TouchUpInside);
  // Built on the first opening and kept for later ones. It has to come before the next line, which
  // dereferences vChoosePhotoBtn_.
  if (!vChoosePhoto_) buildChooseView();
  ViewUtil::setMinY(*vChoosePhotoBtn_, 0);
  sale_photo_source::slideUp(*backdrop, vChoosePhoto_, height);
}

// The locked pointer keeps the strip alive through both calls. If the strip has gone, the choice
// is dropped and the sheet still closes, since strip.get() is then null.
void TQSaleCarView::onClickGetPhotoBtn(ui::Control& button) {
  auto strip = current_.lock();
  if (strip) strip->onClickGetPhotoBtn(button);
  onClickChoosePhoto(strip.get());
}

void TQSaleCarView::stopCarPhotoRequest() {
  // doCancel also comes through here, so a form without a licence strip must pass quietly.
  if (vUploadDrivingLicense_) vUploadDrivingLicense_->stopCarPhotoRequest();
}

void TQSaleCarView::onSuccessUpload() { resetModelProress(); }

void TQSaleCarView::onSuccessDelete() { resetModelProress(); }
