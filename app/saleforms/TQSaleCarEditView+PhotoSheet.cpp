// The sheet that offers the camera or the album to a photo strip of the edit form. For the car
// photos it also carries a shooting hint and an example of the wanted angles, which the user may
// fold away; the device remembers that choice.

#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/SaleCarPhotoSource.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace rows = sale_edit_rows;

namespace {

constexpr double kPanelHeight = sale_photo_source::kPanelHeight;
// The values go in pairs: 365 - 225 and 200 - 60 both leave 140 for the button panel, so one of a
// pair cannot change alone.
constexpr double kPromptHeight = 225;
constexpr double kUnfoldedHeight = 365;
constexpr double kFoldedHeight = 200;
// The folded sheet still shows the hint's top above the buttons.
constexpr double kFoldedPanelTop = 60;
constexpr double kFoldSize = 64;

// A strip other than the car photos gets the bare button panel, whatever the example choice is.
double sheetHeight(int tag, bool example) {
  if (tag != TQSaleCarEditView::kTagCarPhotos) return kPanelHeight;
  return example ? kUnfoldedHeight : kFoldedHeight;
}

// Asks for the stored object first to tell a choice not yet made from a stored false; with none,
// the example starts shown and that is saved.
bool readExampleFlag() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  if (base::isAbsentOrNull(defaults.objectForKey(TQSaleCarEditView::kShowExamplePhotoKey))) {
    defaults.setBool(true, TQSaleCarEditView::kShowExamplePhotoKey);
    return true;
  }
  return defaults.boolForKey(TQSaleCarEditView::kShowExamplePhotoKey);
}

}  // namespace

// Opens the sheet for the strip, and closes it when it is already open, because
// setShowChoosePhotoView flips the state. The tag is kept because the later tap on camera or album
// brings just the button.
void TQSaleCarEditView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  clickUploadPhotosTag_ = strip.tag();
  endEditing(true);
  setShowChoosePhotoView(&strip);
}

// Made for an open sheet: the state is flipped here too, so a call while it is closed would open
// it for the car photos.
void TQSaleCarEditView::closeChooseView() {
  endEditing(true);
  setShowChoosePhotoView(nullptr);
}

void TQSaleCarEditView::onClickCancelUploadBtn() { closeChooseView(); }

// Runs at the first opening, whichever strip asks. The view is kept, so later openings adjust the
// height and the panel position instead of building anew.
void TQSaleCarEditView::buildChooseView(double height) {
  const double width = bounds().width();
  vChoosePhoto_ = ui::View::create({0, bounds().height() - height, width, height});
  vChoosePhoto_->setBackgroundColor(ui::Color::white());
  vChoosePhoto_->setClipsToBounds(true);
  auto panel = sale_photo_source::makePanel(width);
  vChoosePhotoBtn_ = panel.view;
  ViewUtil::setMinY(*vChoosePhotoBtn_, height - kPanelHeight);
  vChoosePhoto_->addSubview(vChoosePhotoBtn_);
  for (const auto& source : {panel.camera, panel.album}) {
    source->addTarget(weakSelf(), &TQSaleCarEditView::onClickGetPhotoBtn,
                      ui::ControlEvent::TouchUpInside);
  }
  panel.cancel->addTarget(weakSelf(), &TQSaleCarEditView::onClickCancelUploadBtn,
                          ui::ControlEvent::TouchUpInside);
}

void TQSaleCarEditView::buildExamplePrompt() {
  const double width = vChoosePhoto_->bounds().width();
  vChoosePhotoPrompt_ = ui::View::create({0, 0, width, kPromptHeight});
  vChoosePhotoPrompt_->setBackgroundColor(ui::Color::white());
  auto hint = ui::Label::create({14, 17, width - 28 - kFoldSize, 0});
  hint->setFont(ui::Font::systemFont(11));
  hint->setNumberOfLines(2);
  hint->setText("横向拍摄效果更佳\n上传以下全部角度图片可提高列表排名");
  hint->sizeToFit();
  ViewUtil::setOrigin(*hint, {14, 17});
  vChoosePhotoPrompt_->addSubview(hint);
  auto fold =
      ui::Button::create(ui::ButtonType::Custom, {width - kFoldSize, 0, kFoldSize, kFoldSize});
  fold->setTag(kTagExampleFold);
  fold->setImage(
      ui::Image::named(isShowExamplePhoto_ ? "releasecar_extend_hide" : "releasecar_extend_show"),
      ui::ControlState::Normal);
  fold->addTarget(weakSelf(), &TQSaleCarEditView::onClickSetShowExamplePhotoBtn,
                  ui::ControlEvent::TouchUpInside);
  vChoosePhotoPrompt_->addSubview(fold);
  auto example = ui::ImageView::create(ui::Image::named("releasecar_referencephoto"));
  ViewUtil::setOrigin(*example, {(width - example->frame().width()) / 2, kFoldSize});
  vChoosePhotoPrompt_->addSubview(example);
  // The panel must be in front: folded, it starts at 60 and covers the rest of the 225 high
  // prompt.
  vChoosePhoto_->insertSubviewBelow(vChoosePhotoPrompt_, vChoosePhotoBtn_.get());
}

// Each call flips between open and closed. The strip matters on opening; a null one counts as the
// car photos.
void TQSaleCarEditView::setShowChoosePhotoView(const TQUploadPhotosView* strip) {
  isShowChooseView_ = !isShowChooseView_;
  isShowExamplePhoto_ = readExampleFlag();
  const int tag = strip ? strip->tag() : kTagCarPhotos;
  const double height = sheetHeight(tag, isShowExamplePhoto_);
  if (!isShowChooseView_) return sale_photo_source::slideDown(*this, vChoosePhoto_);
  auto backdrop = sale_photo_source::addBackdrop(*this, bounds());
  backdrop->addTarget(weakSelf(), &TQSaleCarEditView::onClickCancelUploadBtn,
                      ui::ControlEvent::TouchUpInside);
  if (!vChoosePhoto_) buildChooseView(height);
  // Built at the first opening for the car photos, so a sheet used just for the licence or the
  // report has no prompt.
  if (tag == kTagCarPhotos && !vChoosePhotoPrompt_) buildExamplePrompt();
  // The kept view may last have served another strip, so the panel is placed anew: at the bottom
  // edge for the car photos, at 0 when the sheet is the panel alone.
  ViewUtil::setMinY(*vChoosePhotoBtn_, tag == kTagCarPhotos ? height - kPanelHeight : 0);
  if (vChoosePhotoPrompt_) vChoosePhotoPrompt_->setHidden(tag != kTagCarPhotos);
  sale_photo_source::slideUp(*backdrop, vChoosePhoto_, height);
}

// Hands the tap to the strip whose tag was kept at opening, then closes the sheet through the same
// flip that opened it. With an unknown tag or a strip that was not built it returns and the sheet
// stays open.
void TQSaleCarEditView::onClickGetPhotoBtn(ui::Control& button) {
  TQUploadPhotosView::Ptr strip;
  if (clickUploadPhotosTag_ == kTagReportPhotos) {
    strip = vUploadTextReportPhoto_;
  } else if (clickUploadPhotosTag_ == kTagLicensePhotos) {
    strip = vUploadDrivingLicense_;
  } else if (clickUploadPhotosTag_ == kTagCarPhotos) {
    strip = vUploadPhotos_;
    AnalyticsStatistics::event("shootCarView");
    AnalyticsStatistics::eventAttributes("addCarPhotoClick",
                                         base::Json{{"type", button.tag() == 0 ? "拍照" : "相册"}});
  }
  if (!strip) return;
  strip->onClickGetPhotoBtn(button);
  onClickChoosePhotoButton(*strip);
}

void TQSaleCarEditView::onClickSetShowExamplePhotoBtn() {
  isShowExamplePhoto_ = !isShowExamplePhoto_;
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setBool(isShowExamplePhoto_, kShowExamplePhotoKey);
  defaults.synchronize();
  if (auto fold =
          std::dynamic_pointer_cast<ui::Button>(vChoosePhoto_->viewWithTag(kTagExampleFold))) {
    fold->setImage(
        ui::Image::named(isShowExamplePhoto_ ? "releasecar_extend_hide" : "releasecar_extend_show"),
        ui::ControlState::Normal);
  }
  // The full height is set before the move in both directions. When folding, the sheet slides down
  // with its lower part past the bottom, and the completion then cuts it to 200; cutting first
  // would make content vanish before the slide.
  ViewUtil::setHeight(*vChoosePhoto_, kUnfoldedHeight);
  auto backdrop = viewWithTag(kTagChooseBackdrop);
  const double bottom = backdrop ? backdrop->bounds().height() : bounds().height();
  const bool unfolded = isShowExamplePhoto_;
  ui::View::animate(
      0.2,
      [&] {
        // With a bottom of 667 the top moves between 302 unfolded and 467 folded.
        ViewUtil::setMinY(*vChoosePhoto_, bottom - (unfolded ? kUnfoldedHeight : kFoldedHeight));
        ViewUtil::setMinY(*vChoosePhotoBtn_, unfolded ? kPromptHeight : kFoldedPanelTop);
      },
      [weak = weakSelf(), unfolded](bool) {
        auto form = std::static_pointer_cast<TQSaleCarEditView>(weak.lock());
        if (form && !unfolded) ViewUtil::setHeight(*form->vChoosePhoto_, kFoldedHeight);
      });
}
