/*
 * Lays out the done page once, while the view is initialised, as a column of labels, a picture and
 * a button measured from the title downwards. The dealer id and company type are read only when a
 * button is tapped, so the opener may set them after creation. The company type's name then
 * decides both which upload screen opens and whether the statistics events carry attributes.
 */
#include "app/account/TQRegisterSuccessView.h"

#include "app/records/ScreenArguments.h"

#include "app/account/AccountNavigation.h"
#include "app/core/util/CoreHelpers.h"
#include "app/records/ScreenArguments.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQRegisterSuccessView)

namespace {

const ui::Color kSuccessGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kSuccessBlue = ui::Color::fromRGB(11, 149, 255);

// A grey centred label sized to its text, centred across `width` with its top at `top`.
std::shared_ptr<ui::Label> centredLabel(const char* text, double size, double width, double top) {
  auto label = ui::Label::create();
  label->setText(text);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(kSuccessGrey);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  // The fitted size must be known before the frame is set, since it yields the left edge: text 200
  // wide in a width of 320 starts at (320 - 200) / 2 = 60.
  label->sizeToFit();
  const ui::Size fitted = label->frame().size;
  label->setFrame({(width - fitted.width) / 2, top, fitted.width, fitted.height});
  return label;
}

}  // namespace

void TQRegisterSuccessView::initWithFrame(const ui::Rect& frame) {
  // The base class goes first because initView takes its measurements from bounds().
  TQView::initWithFrame(frame);
  initView();
}

std::shared_ptr<TQTopBar> TQRegisterSuccessView::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  bar->setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));
  bar->btnTitle()->setTitle("提交成功", ui::ControlState::Normal);
  bar->setLetfTitle("关闭");
  bar->btnLeft()->setTitleColor(kSuccessBlue, ui::ControlState::Normal);
  bar->btnLeft()->addTarget(self(), &TQRegisterSuccessView::onClickBackBtn,
                            ui::ControlEvent::TouchUpInside);
  return bar;
}

void TQRegisterSuccessView::initView() {
  // Counted when the page is built, not when it is shown.
  AnalyticsStatistics::event("regDoneView");
  const double width = bounds().size.width;
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  tbTop_ = creatTopBarView({0, 0, width, 64});
  addSubview(tbTop_);

  auto block = ui::View::create();
  auto title = centredLabel("您的申请已提交", 20, width, 0);
  auto picture = ui::ImageView::create(ui::Image::named("reg_done"));
  // The title sits at 0 in the block, so the picture's top is -110 and its bottom -10, leaving a
  // gap of 10. It lies outside the block's frame and shows only as long as the block does not
  // clip.
  picture->setFrame({(width - 100) / 2, title->frame().minY() - 110, 100, 100});
  auto hours =
      centredLabel("客服将在工作日9：00-17：00与您联系", 15, width, title->frame().maxY() + 5);
  auto upload = ui::Button::create({10, hours->frame().maxY() + 60, width - 20, 44});
  upload->setTitle("上传资质证件，优先发车", ui::ControlState::Normal);
  upload->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  upload->titleLabel()->setFont(ui::Font::systemFont(20));
  // One image serves all three states, so the button keeps its colour while pressed.
  auto blue = core_helpers::imageWithColor(kSuccessBlue, {width - 20, 44});
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    upload->setBackgroundImage(blue, state);
  upload->layer()->setCornerRadius(5);
  // Without clipping, the background image would cover the rounded corners.
  upload->setClipsToBounds(true);
  upload->addTarget(self(), &TQRegisterSuccessView::onClickButton, ui::ControlEvent::TouchUpInside);
  auto trial = centredLabel("未上传资质证件，只能成为15天的试用会员", 13, width,
                            upload->frame().maxY() + 10);
  // Replaces the centred left edge with 10, in line with the button, and keeps the top and size.
  trial->setFrame({{10, trial->frame().minY()}, trial->frame().size});
  // The list type is spelled out because the elements are pointers to different classes, from
  // which no common type can be deduced.
  for (const auto& view :
       std::initializer_list<std::shared_ptr<ui::View>>{title, picture, hours, upload, trial})
    block->addSubview(view);
  block->setFrame({0, 0, width, trial->frame().maxY()});
  // With a height of 568 the block's centre lands at 284 + 64 = 348. The picture's overhang of 110
  // puts the middle of the visible group 55 higher, at 293.
  block->setCenter({bounds().midX(), bounds().midY() + 64});
  addSubview(block);
}

base::Json TQRegisterSuccessView::typeAttributes() const {
  base::Json attributes = base::Json::object();
  if (companytypeName_) attributes["type"] = *companytypeName_;
  return attributes;
}

void TQRegisterSuccessView::onClickButton() {
  TQLogStatistics::c_app_qvn_uploadcertificate(className());
  if (companytypeName_) {
    AnalyticsStatistics::eventAttributes("regDoneUpload", typeAttributes());
  } else {
    AnalyticsStatistics::event("regDoneUpload");
  }
  // An empty optional compares unequal to the text, so a missing name takes the credentials route
  // without a separate test.
  const bool person = companytypeName_ == "个人经纪";
  base::Json arguments = {
      {"dealerid", dealerid_ ? base::Json(*dealerid_) : base::Json()},
      {"companytype", companytype_},
      {"companytypeName", companytypeName_ ? base::Json(*companytypeName_) : base::Json()}};
  // This key exists only for the personal type, whereas the three above are always present, with
  // an empty Json standing in for a missing id or name.
  if (person) arguments["person"] = true;
  auto upload = account::neighbourScreen(person ? "TQUploadAgreemenView" : "TQUploadCredentialsView",
                                         account::navigatorBounds(), arguments);
  // The upload ends the road from the page below this one.
  if (upload) screen_arguments::setDelegate(*upload, "successView", weakSelf());
  // Opened last, once the delegate is in place. The delegate is a weak reference, so the upload
  // screen does not keep this page alive.
  account::openFromRight(upload);
}

void TQRegisterSuccessView::onClickBackBtn() {
  if (companytypeName_) {
    AnalyticsStatistics::eventAttributes("regDoneClose", typeAttributes());
  } else {
    AnalyticsStatistics::event("regDoneClose");
  }
  // The tap has already been counted by now, even if nothing can be closed. The view closed is the
  // one aboveSubview finds, not this page; if it finds none, the page stays open.
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  if (auto registration = navigator->aboveSubview(this)) navigator->closeView(registration, 1);
}
