/*
 * Carries a strip's request for a picture through an optional network question and a sliding
 * sheet, then hands the chosen source back to a strip. Opening, choosing and dismissing all end in
 * setShowChoosePhotoView, so one flag decides which way the sheet moves. Host and strip are held
 * weakly and locked again at each use, because either may go away while the question or the sheet
 * is up.
 */
#include "app/shop/PhotoSourcePanel.h"

#include "app/core/network/APIHelper.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/saleforms/SaleCarPhotoSource.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/ImageUtil.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

constexpr int kPanelWifi = 1;

// The picture above the title, both centred in the button.
void stackPictureOverTitle(ui::Button& button) {
  // The negative insets cancel the width that each part takes up beside the other. With a picture
  // 40 wide and a title 60 wide, the title gets left -40 and the picture right -60; 36 on top and
  // 29 at the bottom then part them vertically.
  const double imageWidth = button.imageView()->sizeThatFits({}).width;
  const double titleWidth = button.titleLabel()->sizeThatFits({}).width;
  button.setTitleEdgeInsets({36, -imageWidth, 0, 0});
  button.setImageEdgeInsets({0, 0, 29, -titleWidth});
}

}  // namespace

// The host must already be owned by a shared pointer, since its own shared reference is taken
// here.
std::shared_ptr<PhotoSourcePanel> PhotoSourcePanel::create(ui::View& host, Policy policy) {
  return std::make_shared<PhotoSourcePanel>(
      std::static_pointer_cast<ui::View>(host.sharedFromThis()), std::move(policy));
}

PhotoSourcePanel::PhotoSourcePanel(std::weak_ptr<ui::View> host, Policy policy)
    : host_(std::move(host)), policy_(std::move(policy)) {}

void PhotoSourcePanel::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  // Kept apart from the weak strip, so the policy's target still receives the tag if the strip has
  // gone by the time a source is chosen.
  clickUploadPhotosTag_ = strip.tag();
  auto asked = std::static_pointer_cast<TQUploadPhotosView>(strip.sharedFromThis());
  if (!policy_.confirmOffWifi || APIHelper::currentNetworkStatus() == kPanelWifi) {
    setShowChoosePhotoView(asked);
    return;
  }
  auto alert = ui::AlertView::create(std::nullopt, kWifiQuestion, nullptr, std::nullopt,
                                     {"确定", "取消"});
  // The answer comes later, so the handler keeps neither panel nor strip alive. Index 0 is "确定";
  // any other answer leaves the panel's state as it was.
  BUIView::showWithCompletionHandler(
      *alert, [weak = weakSelf(), strip = std::weak_ptr(asked)](long index) {
        auto self = weak.lock();
        if (self && index == 0) self->setShowChoosePhotoView(strip.lock());
      });
}

void PhotoSourcePanel::setShowChoosePhotoView(const std::shared_ptr<TQUploadPhotosView>& strip) {
  currentPhotosView_ = strip;
  auto host = host_.lock();
  if (!host) return;
  isShowChooseView_ = !isShowChooseView_;
  if (!isShowChooseView_) {
    sale_photo_source::slideDown(*host, vChoosePhoto_);
    return;
  }
  auto backdrop = sale_photo_source::addBackdrop(*host, host->bounds());
  backdrop->setBackgroundColor(ui::Color::black().withAlpha(0));
  backdrop->addTarget(this, &PhotoSourcePanel::onClickCloseChooseViewControl,
                      ui::ControlEvent::TouchUpInside);
  // Must come before slideUp and the setFrame below: buildSheet sets both vChoosePhoto_ and
  // vChoosePhotoBtn_.
  if (!vChoosePhoto_) buildSheet(host->bounds().width());
  sale_photo_source::slideUp(*backdrop, vChoosePhoto_, sale_photo_source::kPanelHeight);
  vChoosePhotoBtn_->setFrame({{0, 0}, vChoosePhotoBtn_->frame().size});
}

void PhotoSourcePanel::buildSheet(double width) {
  const double height = sale_photo_source::kPanelHeight;
  vChoosePhoto_ = ui::View::create({0, 0, width, height});
  vChoosePhoto_->setBackgroundColor(ui::Color::white());
  vChoosePhoto_->setClipsToBounds(true);
  auto panel = sale_photo_source::makePanel(width);
  vChoosePhotoBtn_ = panel.view;
  vChoosePhoto_->addSubview(vChoosePhotoBtn_);
  for (const auto& button : {panel.camera, panel.album, panel.cancel}) {
    button->setBackgroundImage(
        ImageUtil::imageWithColor(ui::Color::fromRGB(199, 199, 199), button->frame().size),
        ui::ControlState::Highlighted);
  }
  for (const auto& source : {panel.camera, panel.album}) {
    stackPictureOverTitle(*source);
    source->addTarget(this, &PhotoSourcePanel::onClickGetPhotoBtn,
                      ui::ControlEvent::TouchUpInside);
  }
  panel.cancel->addTarget(this, &PhotoSourcePanel::onClickCloseChooseViewControl,
                          ui::ControlEvent::TouchUpInside);
}

void PhotoSourcePanel::onClickGetPhotoBtn(ui::Control& button) {
  const auto asked = currentPhotosView_.lock();
  // A policy's target may be handed a null `asked` and must cope with it. Without a target the tap
  // ends here, before the event and the toggle.
  const auto target = policy_.target ? policy_.target(asked, clickUploadPhotosTag_) : asked;
  if (!target) return;
  if (policy_.choiceEvent) {
    AnalyticsStatistics::eventAttributes(*policy_.choiceEvent,
                                         base::Json{{"type", button.tag() == 0 ? "拍照" : "相册"}});
  }
  // The strip gets the tap while the panel is still open; the toggle below then closes it. The
  // strip remembered afterwards is the target, which may differ from the one that asked.
  target->onClickGetPhotoBtn(button);
  clickUploadPhotosTag_ = target->tag();
  setShowChoosePhotoView(target);
}

void PhotoSourcePanel::onClickCloseChooseViewControl() { setShowChoosePhotoView(nullptr); }
