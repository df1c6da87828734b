// The sheet that offers the camera or the album to a photo strip of the edit form. For the car
// photos it also carries a shooting hint and an example of the wanted angles, which the user may
// fold away; the device remembers that choice.

#include "app/saleforms/SaleCarEditRows.h"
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

constexpr double kPanelHeight = 140;
constexpr double kPromptHeight = 225;
constexpr double kUnfoldedHeight = 365;
constexpr double kFoldedHeight = 200;
// The folded sheet still shows the hint's top above the buttons.
constexpr double kFoldedPanelTop = 60;
constexpr double kSourceButtonHeight = 95;
constexpr double kFoldSize = 64;
const ui::Color kButtonTitle = ui::Color::fromRGB(11, 149, 255);
const ui::Color kPressed = ui::Color::fromRGB(199, 199, 199);

double sheetHeight(int tag, bool example) {
  if (tag != TQSaleCarEditView::kTagCarPhotos) return kPanelHeight;
  return example ? kUnfoldedHeight : kFoldedHeight;
}

std::shared_ptr<ui::Button> sheetButton(const ui::Rect& frame, const std::string& title) {
  auto button = ui::Button::create(ui::ButtonType::Custom, frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kButtonTitle, ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setBackgroundImage(ImageUtil::imageWithColor(kPressed, {1, 1}),
                             ui::ControlState::Highlighted);
  return button;
}

bool readExampleFlag() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  if (base::isAbsentOrNull(defaults.objectForKey(TQSaleCarEditView::kShowExamplePhotoKey))) {
    defaults.setBool(true, TQSaleCarEditView::kShowExamplePhotoKey);
    return true;
  }
  return defaults.boolForKey(TQSaleCarEditView::kShowExamplePhotoKey);
}

}  // namespace

void TQSaleCarEditView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  clickUploadPhotosTag_ = strip.tag();
  endEditing(true);
  setShowChoosePhotoView(&strip);
}

void TQSaleCarEditView::closeChooseView() {
  endEditing(true);
  setShowChoosePhotoView(nullptr);
}

void TQSaleCarEditView::onClickCancelUploadBtn() { closeChooseView(); }

void TQSaleCarEditView::buildChooseView(double height) {
  const double width = bounds().width();
  vChoosePhoto_ = ui::View::create({0, bounds().height() - height, width, height});
  vChoosePhoto_->setBackgroundColor(ui::Color::white());
  vChoosePhoto_->setClipsToBounds(true);
  vChoosePhotoBtn_ = ui::View::create({0, height - kPanelHeight, width, kPanelHeight});
  vChoosePhotoBtn_->setBackgroundColor(ui::Color::white());
  vChoosePhoto_->addSubview(vChoosePhotoBtn_);
  auto& panel = *vChoosePhotoBtn_;
  const double line = rows::hairlineWidth();
  rows::addLine(panel, {0, 0, width, line});
  const std::pair<std::shared_ptr<ui::Image>, const char*> sources[] = {
      {ui::Image::named("releasecar_photograph"), "拍照"},
      {ui::Image::named("releasecar_album"), "从相册选择"}};
  for (int tag = 0; tag < 2; ++tag) {
    auto button =
        sheetButton({tag * width / 2, line, width / 2, kSourceButtonHeight}, sources[tag].second);
    button->setTag(tag);
    button->setImage(sources[tag].first, ui::ControlState::Normal);
    // The picture stands above its title.
    button->setImageEdgeInsets({-24, 0, 0, 0});
    button->setTitleEdgeInsets({48, -40, 0, 0});
    button->addTarget(weakSelf(), &TQSaleCarEditView::onClickGetPhotoBtn,
                      ui::ControlEvent::TouchUpInside);
    panel.addSubview(button);
  }
  rows::addLine(panel, {width / 2, line + (kSourceButtonHeight - 55) / 2, line, 55});
  const double cancelTop = line + kSourceButtonHeight;
  auto cancel = sheetButton({0, cancelTop, width, kPanelHeight - cancelTop}, "取消");
  cancel->addTarget(weakSelf(), &TQSaleCarEditView::onClickCancelUploadBtn,
                    ui::ControlEvent::TouchUpInside);
  panel.addSubview(cancel);
  rows::addLine(panel, {0, cancelTop, width, line});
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
  vChoosePhoto_->insertSubviewBelow(vChoosePhotoPrompt_, vChoosePhotoBtn_.get());
}

void TQSaleCarEditView::setShowChoosePhotoView(const TQUploadPhotosView* strip) {
  isShowChooseView_ = !isShowChooseView_;
  isShowExamplePhoto_ = readExampleFlag();
  const int tag = strip ? strip->tag() : kTagCarPhotos;
  const double height = sheetHeight(tag, isShowExamplePhoto_);
  if (!isShowChooseView_) {
    auto backdrop = viewWithTag(kTagChooseBackdrop);
    if (!backdrop) return;
    auto sheet = vChoosePhoto_;
    ui::View::animate(
        0.2,
        [&] {
          ViewUtil::setMinY(*sheet, backdrop->bounds().height());
          backdrop->setBackgroundColor(ui::Color::clear());
        },
        [backdrop, sheet](bool) {
          // The sheet and its content are kept for the next time.
          sheet->removeFromSuperview();
          backdrop->removeFromSuperview();
        });
    return;
  }
  auto backdrop = ui::Control::create(bounds());
  backdrop->setTag(kTagChooseBackdrop);
  backdrop->setBackgroundColor(ui::Color::clear());
  backdrop->addTarget(weakSelf(), &TQSaleCarEditView::onClickCancelUploadBtn,
                      ui::ControlEvent::TouchUpInside);
  addSubview(backdrop);
  if (!vChoosePhoto_) buildChooseView(height);
  if (tag == kTagCarPhotos && !vChoosePhotoPrompt_) buildExamplePrompt();
  backdrop->addSubview(vChoosePhoto_);
  ViewUtil::setHeight(*vChoosePhoto_, height);
  ViewUtil::setMinY(*vChoosePhotoBtn_, tag == kTagCarPhotos ? height - kPanelHeight : 0);
  if (vChoosePhotoPrompt_) vChoosePhotoPrompt_->setHidden(tag != kTagCarPhotos);
  ViewUtil::setMinY(*vChoosePhoto_, backdrop->bounds().height());
  ui::View::animate(0.3, [&] {
    backdrop->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    ViewUtil::setMinY(*vChoosePhoto_, backdrop->bounds().height() - height);
  });
}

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
  ViewUtil::setHeight(*vChoosePhoto_, kUnfoldedHeight);
  auto backdrop = viewWithTag(kTagChooseBackdrop);
  const double bottom = backdrop ? backdrop->bounds().height() : bounds().height();
  const bool unfolded = isShowExamplePhoto_;
  ui::View::animate(
      0.2,
      [&] {
        ViewUtil::setMinY(*vChoosePhoto_, bottom - (unfolded ? kUnfoldedHeight : kFoldedHeight));
        ViewUtil::setMinY(*vChoosePhotoBtn_, unfolded ? kPromptHeight : kFoldedPanelTop);
      },
      [weak = weakSelf(), unfolded](bool) {
        auto form = std::static_pointer_cast<TQSaleCarEditView>(weak.lock());
        if (form && !unfolded) ViewUtil::setHeight(*form->vChoosePhoto_, kFoldedHeight);
      });
}
