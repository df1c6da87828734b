// Leaving and submitting the edit form: the question that keeps a started new car in the draft
// box, the check of the car in a fixed order with its messages and red titles, the request, its
// answer and the alerts of these paths. The outcome shared with the full form is TQPublishOutcome.

#include "app/core/api/CarPublishEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/object.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_field.h"

namespace {

using sale_car_check::filled;
using sale_car_check::hasModel;
using sale_car_check::showRefusal;
constexpr const char* kLeaveMessage = "是否取消发布此车辆，取消后车辆将保存到未填完列表";
constexpr const char* kSavedMessage =
    "信息修改成功，但由于缓存问题，你修改的信息在详情页可能存在半小时左右的展示延迟";

bool isZero(const base::Json& value) { return base::doubleValue(value) == 0; }

// Gives an empty text when the view has no text field with this tag, so rows that this kind of
// account does not have read as empty.
std::string fieldText(ui::View& root, int tag) {
  auto field = std::dynamic_pointer_cast<ui::TextField>(root.viewWithTag(tag));
  return field ? field->text() : std::string();
}

bool switchOn(ui::View& root, int tag) {
  auto control = std::dynamic_pointer_cast<ui::Switch>(root.viewWithTag(tag));
  return control && control->isOn();
}

}  // namespace

// A negative carid marks a car still to be published; it decides between the publish and the edit
// request in releaseCar.
bool TQSaleCarEditView::isNewCar() const { return base::doubleValue(mCarInfoEdit_->carid) < 0; }

// Returns the tags of the unfilled rows in a fixed order. submitRefusal uses the size for its
// message and the tags to colour the titles, so a row must be added once at most.
std::vector<int> TQSaleCarEditView::unfilledRows() const {
  const auto& car = *mCarInfoEdit_;
  const SalesPersonModel empty;
  const SalesPersonModel& person = car.salesPerson ? *car.salesPerson : empty;
  std::vector<int> rows;
  auto add = [&](bool missing, int tag) {
    if (missing) rows.push_back(tag);
  };
  add(!hasModel(car), kTagCar);
  add(isZero(car.bookprice), kTagPrice);
  add(isZero(car.drivemileage), kTagMileage);
  add(isZero(car.colorid), kTagColour);
  add(!filled(car.firstregtime), kTagLicenseRow);
  if (isBusiness_) {
    add(isZero(car.purposeid), kTagPurpose);
    // Name and phone share one row here, so missing both counts as one; the other branch has a row
    // for each.
    add(!filled(person.salesname) || !filled(person.salesphone), kTagContactName);
    // The warranty is checked on screen, not in the car, and just while its switch is on.
    const bool warranty = switchOn(*svMain_, kTagWarrantySwitch);
    add(warranty && fieldText(*svMain_, kTagWarrantyTime).empty(), kTagWarrantyTime);
    // The mileage is parsed, so a typed 0 is unfilled too.
    add(warranty && base::doubleValueOfText(fieldText(*svMain_, kTagWarrantyMileage)) == 0,
        kTagWarrantyMileage);
  } else {
    add(!filled(person.salesname), kTagContactName);
    add(base::utf16Length(person.salesphone.value_or("")) != 11, kTagContactNumber);
    // 4, 5 and 6 follow the four date rows of initCarLicenseView and must keep to its row order.
    add(isZero(car.drivingpermit), kTagLicenseRow + 4);
    add(isZero(car.registration), kTagLicenseRow + 5);
    add(isZero(car.invoice), kTagLicenseRow + 6);
  }
  return rows;
}

void TQSaleCarEditView::onClickCancel() {
  auto& car = *mCarInfoEdit_;
  // The photo lists go into the car before anything else, because the draft kept from the leave
  // question and the imgurls test below read them from there.
  car.set(&TQCarInfoEditModel::imgurls, vUploadPhotos_->stringImageUrls());
  if (vUploadTextReportPhoto_) {
    car.set(&TQCarInfoEditModel::dctionimg, vUploadTextReportPhoto_->stringImageUrls());
  }
  if (vUploadDrivingLicense_) {
    car.set(&TQCarInfoEditModel::driverlicenseimage, vUploadDrivingLicense_->stringImageUrls());
  }
  if (isEditMode_) {
    doCancel();
    return;
  }
  if (car.isNull() || base::doubleValue(car.carid) > 0) {
    doCancel();
    AnalyticsStatistics::eventAttributes("addCarQuit", base::Json{{"count", "0"}});
    return;
  }
  // What leaving would leave unfilled; the dates count one by one here.
  std::size_t count = base::utf16Length(car.vincode.value_or("")) != 17 ? 1 : 0;
  // Each condition adds 0 or 1. With none of these filled the sum is 1 for vincode, 3 here, 1 for
  // province and city together, 1 for the colour and 4 for the dates: 10.
  count += !hasModel(car) + isZero(car.bookprice) + isZero(car.drivemileage);
  count += isZero(car.provinceid) || isZero(car.cityid);
  count += isZero(car.colorid);
  for (const auto* date :
       {&car.firstregtime, &car.verifytime, &car.veticaltaxtime, &car.insurancedate}) {
    count += !filled(*date);
  }
  // Only the rows not counted above are taken from unfilledRows; the price, for one, would
  // otherwise count twice.
  if (isBusiness_) {
    for (int tag : unfilledRows()) {
      count += tag == kTagPurpose || tag == kTagContactName || tag == kTagWarrantyTime ||
               tag == kTagWarrantyMileage;
    }
  }
  if (count > 0) {
    AnalyticsStatistics::eventAttributes("addCarQuit",
                                         base::Json{{"count", std::to_string(count)}});
  }
  // The question comes only when there is a photo or a text in the car row to keep; otherwise
  // leaving goes on without asking.
  if (filled(car.imgurls) || !fieldText(*svMain_, kTagCar).empty()) {
    auto alert = ui::AlertView::create(std::nullopt, kLeaveMessage, self(), "确定", {"继续填写"});
    alert->setTag(kAlertLeave);
    alert->show();
    return;
  }
  doCancel();
}

// Returns the first message in this order, or nothing when the car may be sent. It also changes
// the car on the way: licence photos, report type and report photos are written as their checks
// pass, and a later check may still refuse.
std::optional<std::string> TQSaleCarEditView::submitRefusal() {
  auto& car = *mCarInfoEdit_;
  const bool agency = sale_car_check::isAgency();
  if (vUploadPhotos_->totalImageNum() == 0) return "请添加车辆图片";
  if (auto refusal = sale_car_check::vinRefusal(car, agency)) return refusal;
  const auto licence =
      vUploadDrivingLicense_ ? vUploadDrivingLicense_->stringImageUrls() : std::nullopt;
  // An agency must have a licence photo; for others an empty strip passes and leaves the car's
  // stored value alone.
  if (agency && (!vUploadDrivingLicense_ || vUploadDrivingLicense_->totalImageNum() == 0 ||
                 !filled(licence))) {
    return "请添加行驶证图片";
  }
  if (filled(licence)) car.set(&TQCarInfoEditModel::driverlicenseimage, licence);
  if (auto refusal = sale_car_check::commentRefusal(car.usercomment)) return refusal;
  if (auto refusal = sale_car_check::peerTradeRefusal(car)) return refusal;
  const bool report =
      isShowTestReportView_ && vUploadTextReportPhoto_ && switchOn(*svMain_, kTagReportSwitch);
  if (isShowTestReportView_ && vUploadTextReportPhoto_) {
    if (report) {
      if (vUploadTextReportPhoto_->totalImageNum() == 0) return "请先添加检测报告";
      car.set(&TQCarInfoEditModel::certificatetype, base::Json(10));
      car.set(&TQCarInfoEditModel::dctionimg, vUploadTextReportPhoto_->stringImageUrls());
    } else {
      // With the switch off the report is cleared, so the request carries no photos left from when
      // it was on.
      car.set(&TQCarInfoEditModel::dctionimg, std::optional<std::string>());
      car.set(&TQCarInfoEditModel::certificatetype, base::Json(0));
    }
  }
  // With three tags the message says 还有3项未填写, and all three titles change colour at once.
  if (const auto rows = unfilledRows(); !rows.empty()) {
    for (int tag : rows) setTitleColour(tag, sale_car_check::missingColour());
    return "还有" + std::to_string(rows.size()) + "项未填写";
  }
  if (const long long waiting = vUploadPhotos_->notUploadNum(); waiting > 0) {
    return "有" + std::to_string(waiting) + "张图片未上传成功";
  }
  if (vUploadDrivingLicense_ && vUploadDrivingLicense_->totalImageNum() > 0 &&
      vUploadDrivingLicense_->notUploadNum() >= 1) {
    return "行驶证未上传成功";
  }
  if (report && vUploadTextReportPhoto_->notUploadNum() > 0) {
    return "有" + std::to_string(vUploadTextReportPhoto_->notUploadNum()) + "张检测报告未上传成功";
  }
  return std::nullopt;
}

void TQSaleCarEditView::onClickRelease() {
  endEditing(true);
  if (auto refusal = submitRefusal()) {
    showRefusal(*refusal);
    return;
  }
  // Taken after the checks, which have made sure no car photo is still waiting for upload.
  mCarInfoEdit_->set(&TQCarInfoEditModel::imgurls, vUploadPhotos_->stringImageUrls());
  releaseCar();
}

// Reached from the release button after the checks and from the failure alert without them.
void TQSaleCarEditView::releaseCar() {
  if (!apiReleaseCar_) apiReleaseCar_ = APIHelper::create();
  apiReleaseCar_->cancel();
  endEditing(true);
  std::weak_ptr<APIHelper> request = apiReleaseCar_;
  AMToastView::toastView(true)->showLoading(isNewCar() ? "正在发布…" : "提交中…", [request] {
    if (auto running = request.lock()) running->cancel();
  });
  auto weak = std::weak_ptr(std::static_pointer_cast<TQSaleCarEditView>(self()));
  apiReleaseCar_->setFinishBlock(
      [weak](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto form = weak.lock()) form->didReleaseCar(error);
      });
  if (isNewCar()) {
    api::releaseCarWithCarInfoEditModel(*apiReleaseCar_, *mCarInfoEdit_);
  } else {
    api::editCarWithCarInfoEditModel(*apiReleaseCar_, *mCarInfoEdit_);
  }
}

void TQSaleCarEditView::showFailedAlert(const std::string& message) {
  auto alert = ui::AlertView::create(std::nullopt, message, self(), "保存到未填完", {"继续发布"});
  alert->setTag(kAlertFailed);
  alert->show();
}

void TQSaleCarEditView::didReleaseCar(const std::optional<base::Error>& error) {
  const bool newCar = isNewCar();
  // acceptedAnswer gets the failure alert as a callback. Without an accepted answer nothing below
  // runs, so the draft is not removed here.
  const auto answer = publish_outcome::acceptedAnswer(
      error, apiReleaseCar_->data(), newCar,
      [this](const std::string& message) { showFailedAlert(message); });
  if (!answer) return;
  const BaseModel& envelope = *answer;
  AMToastView::toastView(true)->hide();
  publish_outcome::removeDraft(*mCarInfoEdit_);
  // Only an object is a car; any other result gives the delegate nothing to take.
  const bool carAnswer = envelope.result.is_object();
  auto delegate = delegate_.lock();
  if (carAnswer && delegate) {
    delegate->releaseCarFinish(TQCarInfoEditModel::initWithJson(envelope.result));
  }
  auto navigator = TQViewController::sharedNavigator();
  if (newCar) {
    // A delegate of this class ends a new car here: the form closes without the published report
    // and the account lookup below.
    auto list = std::dynamic_pointer_cast<base::Object>(delegate);
    if (list && std::string_view(list->className()) == "TQCarStatusListView") {
      AnalyticsStatistics::event("changeDateDone");
      if (navigator) navigator->closeView(self(), 1);
      return;
    }
    const base::Json& savedColour = base::member(envelope.result, "colorid");
    publish_outcome::sendPublished(*mCarInfoEdit_, savedColour, carPurposes_, dicCarColors_);
    // carid_ goes to the next page; an answer without an id leaves it as it was.
    if (carAnswer && !base::isAbsentOrNull(base::member(envelope.result, "carid"))) {
      carid_ = base::stringValue(base::member(envelope.result, "carid"));
    }
    helper();
    return;
  }
  base::NotificationCenter::defaultCenter().post("RefreshCarsource");
  // From this page the form stays until the notice is dismissed; the alert handler then closes it.
  if (fromPage_ == 1) {
    auto alert = ui::AlertView::create(std::nullopt, kSavedMessage, self(), "知道了");
    alert->setTag(kAlertSaved);
    alert->show();
  } else if (navigator) {
    navigator->closeView(self(), 1);
  }
}

// Index 0 is the saving button of both the leave and the failure alert. The other button goes back
// to the form in the first and submits again in the second.
void TQSaleCarEditView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const int tag = alert.tag();
  if (tag == kAlertSaved) {
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
    return;
  }
  if (tag == kAlertLeave) {
    AnalyticsStatistics::eventAttributes(
        "addCarSave", base::Json{{"text", buttonIndex == 0 ? "确定" : "继续填写"}});
  }
  if (tag != kAlertLeave && tag != kAlertFailed) return;
  if (buttonIndex == 0) {
    auto& car = *mCarInfoEdit_;
    // The draft takes these three from the screen. An emptied field stores null, not 0, so an old
    // value does not survive.
    const std::string months = fieldText(*svMain_, kTagWarrantyTime);
    const std::string mileage = fieldText(*svMain_, kTagWarrantyMileage);
    const std::string wholesale = fieldText(*svMain_, kTagWholesalePrice);
    car.set(&TQCarInfoEditModel::qualityassdate,
            months.empty() ? base::Json() : base::Json(base::integerValueOfText(months)));
    car.set(&TQCarInfoEditModel::qualityassmile,
            mileage.empty() ? base::Json() : base::Json(base::doubleValueOfText(mileage)));
    car.set(&TQCarInfoEditModel::pifaprice,
            wholesale.empty() ? base::Json() : base::Json(base::doubleValueOfText(wholesale)));
    // The draft must be kept before doCancel leaves the form.
    cacheEditCars(tag);
    doCancel();
  } else if (tag == kAlertFailed) {
    releaseCar();
  }
}

void TQSaleCarEditView::cacheEditCars(int) { publish_outcome::keepDraft(mCarInfoEdit_); }

// Shows a loading toast that getHelperData takes down; the weak pointer lets the form go away
// while the lookup runs.
void TQSaleCarEditView::helper() {
  AMToastView::toastView()->showLoading("加载中", {});
  helperRequest_ = publish_outcome::lookUpAccounts(
      [weak = std::weak_ptr(std::static_pointer_cast<TQSaleCarEditView>(self()))](
          const base::Json& answer) {
        if (auto form = weak.lock()) form->getHelperData(answer);
      });
}

void TQSaleCarEditView::getHelperData(const base::Json& answer) {
  AMToastView::toastView()->hide();
  // Without a superview the form's own bounds size the next page.
  auto page = publish_outcome::nextPage(answer, superview() ? superview()->bounds() : bounds(),
                                        mCarInfoEdit_, carid_, isBusiness_);
  if (!page) return;
  screen_arguments::setDelegate(*page, "preView", weakSelf());
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(page, 1, 0);
}
