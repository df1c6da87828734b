/*
 * Runs one upload form in two modes: identity card only for a broker, or lease agreement plus
 * identity card for a company. The first viewdidLoad builds it from the arguments the opener set,
 * so those have to be in place before the view is shown. Submitting counts the tap, runs the
 * checks in a fixed order, posts the values and hands the answer to the shared credential form
 * code. The mode also decides the event names, the fields sent and how much the back button
 * closes.
 */
#include "app/shop/TQUploadAgreemenView.h"

#include <algorithm>
#include <cctype>

#include "app/core/util/StringUtil.h"
#include "app/records/ScreenArguments.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQUploadAgreemenView)

namespace {

constexpr const char* kAgreementPage = "TQUploadAgreemenView";
// Failed checks report under this id in both modes, as the statistics have always had them.
constexpr const char* kCheckEvent = "uploadRentAction";
constexpr int kHolderNameRow = 0;
constexpr int kIdentityNumberRow = 1;

std::string storedPhoto(const std::optional<std::string>& photo) {
  return StringUtil::trimUploadImageUrl(photo.value_or(""));
}

}  // namespace

// Looks at length and characters only, with no checksum or date test. Seventeen digits and an X
// make 18 characters and pass; sixteen digits and an X make 17, match neither length and fail.
// Empty text gets a zero character as its last one, because back() may not be called on an empty
// string.
bool TQUploadAgreemenView::isIdentityNumber(const std::string& number) {
  auto digits = [](std::string_view text) { return std::ranges::all_of(text, ::isdigit); };
  if (number.size() == 15) return digits(number);
  const char last = number.empty() ? '\0' : number.back();
  return number.size() == 18 && digits(std::string_view(number).substr(0, 17)) &&
         (std::isdigit(static_cast<unsigned char>(last)) || last == 'X' || last == 'x');
}

void TQUploadAgreemenView::viewdidLoad() {
  if (!built_) initView();
  TQView::viewdidLoad();
}

void TQUploadAgreemenView::initView() {
  built_ = true;
  road_ = credential_form::RegistrationRoad::of(*this);
  // Read before anything is laid out, since the title, the view event and the strip frames below
  // depend on it.
  isPerson_ = base::boolValue(base::member(screen_arguments::of(*this), "person"));
  const auto form = std::static_pointer_cast<TQUploadAgreemenView>(self());
  const double width = bounds().width();
  AnalyticsStatistics::event(isPerson_ ? "uploadCardView" : "uploadRentView");
  tbTop_ = shop_screen::addHead(*this, isPerson_ ? "上传身份证" : "上传租赁协议",
                                isPerson_ ? "关闭" : "返回", "提交")
               .tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQUploadAgreemenView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQUploadAgreemenView::onClickSureButton,
                                ui::ControlEvent::TouchUpInside);
  const double top = tbTop_->frame().maxY();
  vScroll_ = ui::ScrollView::create({0, top, width, bounds().height() - top});
  vScroll_->setBackgroundColor(ui::Color::clear());
  addSubview(vScroll_);
  // A broker's form gets this strip too, but with an empty frame, so the layout below needs no
  // second branch: the identity strip starts at 0 + 15 = 15 for a broker and at 15 + 97 + 15 = 127
  // for a company.
  agreemengPhotoView_ = credential_form::addStrip(
      *vScroll_,
      isPerson_ ? ui::Rect{} : ui::Rect{0, credential_form::kGap, width, credential_form::kStripHeight},
      TQUploadPhotosViewStyleLeaseAgreement, "协议甲乙签字页（需盖合同章）", std::nullopt, kLeaseTag,
      form);
  idPhotoView_ = credential_form::addStrip(
      *vScroll_,
      {0, agreemengPhotoView_->frame().maxY() + credential_form::kGap, width,
       credential_form::kStripHeight},
      TQUploadPhotosViewStyleIdCard, credential_form::kTips, std::nullopt, kIdentityTag, form);
  listView_ = credential_form::addFieldList(
      *vScroll_, idPhotoView_->frame().maxY(),
      {{"姓名", ""}, {"身份证号", "", credential_form::IdentityNumberPad::create()}}, form);
  vScroll_->setContentSize({width, listView_->frame().maxY()});
  panel_ = PhotoSourcePanel::create(*this, {});
  keyboard_ = std::make_unique<credential_form::KeyboardRider>(*this, vScroll_);
}

void TQUploadAgreemenView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  panel_->onClickChoosePhotoButton(strip);
}

// Returns only the first failure, and asks for the number before the name although the name is the
// upper row. The uploading test dereferences the identity photo, so it has to stay below the check
// that there is one; a missing lease, normal for a broker, counts there as empty text.
std::optional<std::string> TQUploadAgreemenView::checkFailure() const {
  const auto lease = credential_form::firstPhoto(*agreemengPhotoView_);
  const auto identity = credential_form::firstPhoto(*idPhotoView_);
  const std::string number = credential_form::fieldText(*this, kIdentityNumberRow);
  if (!isPerson_ && !lease) return "请上传租赁协议照片";
  if (number.empty()) return "请填写身份证号码";
  if (!isIdentityNumber(number)) return "请填写正确身份证号码";
  if (credential_form::fieldText(*this, kHolderNameRow).empty()) return "请填写姓名";
  if (!identity) return "请上传身份证照片";
  if (credential_form::anyUploading({lease.value_or(""), *identity}))
    return credential_form::kStillUploading;
  return std::nullopt;
}

void TQUploadAgreemenView::onClickSureButton() {
  // Counted before the checks, so the count reported on leaving includes taps that failed them.
  ++submitcount_;
  if (auto failure = checkFailure()) {
    AnalyticsStatistics::eventAttributes(kCheckEvent, {{"code", *failure}});
    shop_screen::showError(*failure);
    return;
  }
  base::Json params = {{"userpapersimg", storedPhoto(credential_form::firstPhoto(*idPhotoView_))}};
  if (!isPerson_)
    params["housingagreementimg"] = storedPhoto(credential_form::firstPhoto(*agreemengPhotoView_));
  params["userpapername"] = credential_form::fieldText(*this, kHolderNameRow);
  params["userpaperscode"] = credential_form::fieldText(*this, kIdentityNumberRow);
  params["dealerid"] = road_.dealerid;
  credential_form::submit(
      apiHelper_, std::move(params), [weak = weakSelf()](const credential_form::Answer& answer) {
        // The answer may arrive after the form was closed; the weak reference neither keeps the
        // form alive until then nor lets a freed one be used.
        auto self = std::static_pointer_cast<TQUploadAgreemenView>(weak.lock());
        if (!self) return;
        credential_form::answerUpload(answer, kAgreementPage,
                                      self->isPerson_ ? "uploadCardAction" : "uploadRentAction",
                                      self->road_, self);
      });
}

void TQUploadAgreemenView::onClickBackBtn() {
  const bool identity = credential_form::firstPhoto(*idPhotoView_).has_value();
  const std::string count = std::to_string(submitcount_);
  if (isPerson_) {
    AnalyticsStatistics::eventAttributes(
        "uploadCardBack", {{"status", identity ? "已传" : "未传"}, {"count", count}});
    road_.close(self());
    return;
  }
  const bool lease = credential_form::firstPhoto(*agreemengPhotoView_).has_value();
  const char* status = lease && identity ? "都已传"
                       : lease          ? "只传租赁协议"
                       : identity       ? "只传身份证"
                                        : "都未传";
  AnalyticsStatistics::eventAttributes("uploadRentBack", {{"status", status}, {"count", count}});
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
