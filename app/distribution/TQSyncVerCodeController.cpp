/*
 * Lays out the code-entry screen and passes events between its code panel and its own delegate.
 * The model's status code picks the panel style when the screen is built, so the model has to be
 * in place before the views are. The panel asks this screen for a picture, and the screen answers
 * with the address in the model's recipe. A typed code goes out to the delegate, and the screen
 * then closes.
 */
#include "app/distribution/TQSyncVerCodeController.h"

#include "app/distribution/TQSyncModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQSyncVerCodeController)

namespace {
constexpr double kVerCodeBarHeight = 64;
}

std::shared_ptr<TQSyncVerCodeController> TQSyncVerCodeController::create(
    const ui::Rect& frame, std::shared_ptr<TQSyncModel> model) {
  auto screen = std::make_shared<TQSyncVerCodeController>();
  // createSubViews runs inside initWithFrame and reads msync_. Set any later, the model would be
  // ignored and the picture style chosen.
  screen->msync_ = std::move(model);
  screen->initWithFrame(frame);
  return screen;
}

void TQSyncVerCodeController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  createSubViews();
}

std::string TQSyncVerCodeController::maskedPhone(const std::string& phone) {
  // Too short to have a 4th to 7th character: shown as it is.
  if (base::utf16Length(phone) < 7) return phone;
  // "13812345678" gives "1234" at offset 3, so the result is "138****5678". A repeated group is
  // masked twice: "13811111111" becomes "138********".
  return base::replaceAll(phone, base::utf16Substring(phone, {3, 4}), "****");
}

void TQSyncVerCodeController::createSubViews() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const double width = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, width, kVerCodeBarHeight});
  tbTop_->setLetfTitle("返回");
  tbTop_->btnTitle()->setTitle("操作", ui::ControlState::Normal);
  tbTop_->btnLeft()->addTarget(this, &TQSyncVerCodeController::onClickBack,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  const bool textMessage = msync_ && msync_->statuscode == TQSyncModel::kTextCodeDemand;
  // The panel starts at 64 + 15 = 79, or at 95 below the 16-point phone line.
  double top = kVerCodeBarHeight + 15;
  if (textMessage) {
    labPhoneDesc_ = ui::Label::create({15, top, width - 30, 16});
    labPhoneDesc_->setFont(ui::Font::systemFont(12));
    labPhoneDesc_->setTextColor(ui::Color::fromRGB(141, 142, 144));
    labPhoneDesc_->setText("已向您" + maskedPhone(msync_->strSalesPhone) + "的手机号发送了验证码");
    addSubview(labPhoneDesc_);
    top = labPhoneDesc_->frame().maxY();
  }
  vSyncCode_ = TQSyncVerCodeView::create(
      {0, top, width, bounds().height() - top},
      textMessage ? TQSyncVerCodeView::kTextMessageCode : TQSyncVerCodeView::kPictureCode);
  vSyncCode_->setDelegate(self());
  addSubview(vSyncCode_);
  // Loads the first picture without waiting for a tap.
  syncVerCodeViewDidChange(*vSyncCode_);
}

void TQSyncVerCodeController::syncVerCodeViewDidChange(TQSyncVerCodeView& view) {
  if (!msync_) return;
  view.reloadImageCodeWithURL(base::stringValue(base::member(msync_->dicPostData, "VerifyCodeUrl")));
}

void TQSyncVerCodeController::syncVerCodeView(TQSyncVerCodeView&, const std::string& code) {
  if (code.empty()) {
    AMToastView::toastView()->showMessage("请输入验证码",
                                          ui::Image::named(AMToastView::kErrorIconName), 2);
    return;
  }
  // The delegate is told while the screen is still open. If it is gone, the screen closes all the
  // same.
  if (auto delegate = delegate_.lock()) delegate->syncVerCodeController(*this, msync_, code);
  onClickBack();
}

void TQSyncVerCodeController::onClickBack() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
