// The full form's "完成": the check of the car in a fixed order with its messages and red titles,
// the publish request with the page's photos and the ticked options, its answer, and the failure
// alert that keeps the car in the draft box or tries again. What follows a publish is shared with
// the edit form (TQPublishOutcome).

#include "app/core/api/CarPublishEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/photos/TQCheckPhotosView.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/CommentHistory.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/TQPublishOutcome.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/label.h"
#include "platform/ui/placeholder_text_view.h"

namespace {

using sale_car_check::filled;
using sale_car_check::showRefusal;

// A recorded 0 counts as not filled in, for mileage and price as well as for the ids.
bool zeroValue(const base::Json& value) { return base::doubleValue(value) == 0; }

// The full-size addresses of the page's photos, the first photo first; empty while none is
// uploaded.
std::string photoAddresses(const TQCheckPhotosView* page) {
  std::string list;
  auto append = [&list](const std::shared_ptr<TQNewCarPhotoView>& photo) {
    if (!photo || !filled(photo->fullImg())) return;
    // The comma goes before each address but the first one added, so skipped photos leave no empty
    // places between commas.
    list += (list.empty() ? "" : ",") + *photo->fullImg();
  };
  if (!page) return list;
  append(page->headerPhoto());
  for (const auto& photo : page->arrCarPhotos()) append(photo);
  return list;
}

// The ids of the options the car has, as the request sends them.
std::string presentOptions(const base::Json& options) {
  std::string ids;
  for (const auto& option : options) {
    // Options 3, 5 and 8 with isexist 1, 0 and 1 give "3,8".
    if (base::integerValue(base::member(option, "isexist")) != 1) continue;
    ids += (ids.empty() ? "" : ",") + base::stringValue(base::member(option, "optionid"));
  }
  return ids;
}

// Tells listeners which list has changed: didReleaseCar posts 1 after a publish, and the failure
// alert posts 0 after keeping a draft.
void postCarStatus(int style) {
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr,
                                                 base::Json{{"style", style}});
}

}  // namespace

// A car not yet published carries a negative carid. The choice of loading text and the whole
// course after the answer depend on this.
bool TQSaleCarView::isNewCar() const { return base::doubleValue(mCarInfoEdit_->carid) < 0; }

// Returns the first message that stops the publish, or nothing when the car may go. The checks run
// in the order the user should meet them: single faults first, then one count of all that is still
// unfilled. It is not a pure check, since it turns titles red and stores the licence's addresses
// in the record.
std::optional<std::string> TQSaleCarView::submitRefusal() {
  auto& car = *mCarInfoEdit_;
  auto mark = [this](const std::string& title) {
    if (auto label = leftTitle(title)) label->setTextColor(sale_car_check::missingColour());
  };
  if (auto check = checkView(); check && check->isUploading()) return "请等待车辆照片上传完成";
  const bool agency = sale_car_check::isAgency();
  if (auto refusal = sale_car_check::vinRefusal(car, agency)) {
    mark("VIN码");
    return refusal;
  }
  const struct {
    bool missing;
    const char* title;
    const char* message;
  } required[] = {{!filled(car.firstregtime), "首次上牌", "请选择首次上牌时间"},
                  {zeroValue(car.drivemileage), "行驶里程", "请输入行驶里程"},
                  {zeroValue(car.bookprice), "售价", "请填写售价"}};
  // Only the first missing entry is reported and marked, so the order of the table is the order of
  // the messages.
  for (const auto& row : required) {
    if (!row.missing) continue;
    mark(row.title);
    return row.message;
  }
  if (auto refusal = sale_car_check::peerTradeRefusal(car)) {
    // The title is marked by comparing the message's text, so it must stay identical to the one
    // peerTradeRefusal returns.
    if (*refusal == "请填写售价") mark("售价");
    return refusal;
  }
  if (zeroValue(car.colorid)) {
    mark("颜色");
    return "请选择颜色";
  }
  const auto& licence = *vUploadDrivingLicense_;
  const auto licenceUrls = licence.stringImageUrls();
  // Only an agency must supply a licence; for others the next line just refuses one whose upload
  // has not finished.
  if (agency && (licence.totalImageNum() == 0 || !filled(licenceUrls))) return "请上传行驶证";
  // Until it is uploaded the strip holds the photo's local cache name, no address to send.
  if (licence.totalImageNum() > 0 && licence.notUploadNum() >= 1) return "行驶证未上传成功";
  // Runs only after the upload checks, so that no local cache name gets into the record.
  if (filled(licenceUrls)) car.set(&TQCarInfoEditModel::driverlicenseimage, licenceUrls);
  if (auto refusal = sale_car_check::commentRefusal(filled(car.usercomment) ? car.usercomment
                                                                            : std::nullopt)) {
    return refusal;
  }

  // A bool starts the count at 0 or 1, and the sums below add one for each missing entry. With no
  // model, no location and no insurance date the message is 还有3项未填写.
  std::size_t unfilled = !sale_car_check::hasModel(car);
  if (locationTextField_->text().empty()) {
    ++unfilled;
    mark("交易地点");
  }
  unfilled += !filled(car.verifytime) + !filled(car.veticaltaxtime) + !filled(car.insurancedate);
  // Business users have two more entries. A salesperson lacking both name and phone still counts
  // once.
  if (isBusiness_) {
    unfilled += zeroValue(car.purposeid);
    const auto& person = car.salesPerson;
    if (!person || !filled(person->salesname) || !filled(person->salesphone)) {
      ++unfilled;
      mark("销售代表");
    }
  }
  if (unfilled > 0) return "还有" + std::to_string(unfilled) + "项未填写";
  return std::nullopt;
}

void TQSaleCarView::onClickButton(ui::Control&) {
  endEditing(true);
  if (auto refusal = submitRefusal()) {
    showRefusal(*refusal);
    return;
  }
  releaseCar();
}

// Sends the car. Both the form's button and the failure alert's retry come here, and the retry
// does not repeat submitRefusal, so the photos are checked in this method for both.
void TQSaleCarView::releaseCar() {
  const std::string photos = photoAddresses(checkPage().get());
  if (photos.empty()) {
    showRefusal("图片未上传");
    return;
  }
  if (!apiReleaseCar_) apiReleaseCar_ = APIHelper::create();
  // The request object is reused, so an earlier run is stopped before it gets a new finish block.
  apiReleaseCar_->cancel();
  endEditing(true);
  // The overlay holds the request weakly: its cancel does nothing once the request has gone.
  std::weak_ptr<APIHelper> request = apiReleaseCar_;
  AMToastView::toastView(true)->showLoading(isNewCar() ? "正在发布…" : "提交中…", [request] {
    if (auto running = request.lock()) running->cancel();
  });
  auto& car = *mCarInfoEdit_;
  car.set(&TQCarInfoEditModel::imgurls, std::optional(photos));
  // The form owns the request and the request holds this block, so a strong reference to the form
  // would keep both alive for ever.
  std::weak_ptr<TQSaleCarView> weak = self();
  apiReleaseCar_->setFinishBlock(
      [weak](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto form = weak.lock()) form->didReleaseCar(error);
      });
  // With no options loaded, the configs already in the record are sent unchanged instead of being
  // replaced by an empty list.
  if (!configArr_->empty()) {
    car.set(&TQCarInfoEditModel::configs, std::optional(presentOptions(*configArr_)));
  }
  api::releaseCarWithCarInfoEditModel(*apiReleaseCar_, car);
}

void TQSaleCarView::didReleaseCar(const std::optional<base::Error>& error) {
  // Taken once at the start, so all later steps treat the car alike even though the record is
  // handed to other functions in between.
  const bool newCar = isNewCar();
  const auto answer = publish_outcome::acceptedAnswer(
      error, apiReleaseCar_->data(), newCar,
      [this](const std::string& message) { showFailedAlert(message); });
  // No accepted answer means no publish: the comment history, the draft and the delegate stay
  // untouched. Messages from acceptedAnswer go to showFailedAlert.
  if (!answer) return;
  const BaseModel& envelope = *answer;
  if (!textView_->text().empty()) comment_history::save(textView_->text());
  publish_outcome::removeDraft(*mCarInfoEdit_);
  const bool carAnswer = envelope.result.is_object();
  // The delegate is given a car only when the answer holds an object to build it from.
  if (auto delegate = this->delegate(); delegate && carAnswer) {
    delegate->releaseCarFinish(TQCarInfoEditModel::initWithJson(envelope.result));
  }
  if (newCar) {
    publish_outcome::sendPublished(*mCarInfoEdit_, base::member(envelope.result, "colorid"),
                                   carPurposes_, dicCarColors_);
    if (carAnswer && !base::isAbsentOrNull(base::member(envelope.result, "carid"))) {
      // Has to be set before helper() is called, because getHelperData passes carid_ on to the
      // next page.
      carid_ = base::stringValue(base::member(envelope.result, "carid"));
    }
    // The look-up's own overlay follows and goes when the next page opens.
    helper();
  } else {
    AMToastView::toastView(true)->hide();
  }
  postCarStatus(1);
}

void TQSaleCarView::showFailedAlert(const std::string& message) {
  auto alert = ui::AlertView::create(std::nullopt, message, self(), "保存到未填完", {"继续发布"});
  alert->setTag(kTagFailureAlert);
  alert->show();
}

void TQSaleCarView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // The tag keeps the buttons of any other alert of this form from publishing or saving the car.
  if (alert.tag() != kTagFailureAlert) return;
  // Index 1 is "继续发布" and tries again at once; the cancel button takes the path below and keeps
  // the car as a draft.
  if (buttonIndex == 1) {
    releaseCar();
    return;
  }
  publish_outcome::keepDraft(mCarInfoEdit_);
  postCarStatus(0);
  // Fetched before doCancel, whose delegate call announces that the form is closing; preView is
  // still needed after that.
  auto check = checkView();
  doCancel();
  // Leaving the flow closes the screen it started from with everything above it, this form too.
  auto preView = check ? std::dynamic_pointer_cast<ui::View>(check->preView()) : nullptr;
  auto navigator = TQViewController::sharedNavigator();
  if (preView && navigator) navigator->closeView(preView, 4);
}

// Stops the licence strip's request before telling the delegate to close, so that no upload of
// this form goes on behind it.
void TQSaleCarView::doCancel() {
  isCloseSaleList_ = true;
  endEditing(true);
  stopCarPhotoRequest();
  if (auto delegate = this->delegate()) delegate->releaseCarClose();
}

// Starts the account look-up that decides which page follows a new car. Its overlay is given no
// cancel action, and the callback holds the form weakly.
void TQSaleCarView::helper() {
  AMToastView::toastView(true)->showLoading("加载中", {});
  std::weak_ptr<TQSaleCarView> weak = self();
  helperRequest_ = publish_outcome::lookUpAccounts([weak](const base::Json& answer) {
    if (auto form = weak.lock()) form->getHelperData(answer);
  });
}

void TQSaleCarView::getHelperData(const base::Json& answer) {
  // Hidden before the page is known, so the overlay also goes when nextPage returns none and the
  // form stays.
  AMToastView::toastView(true)->hide();
  auto page = publish_outcome::nextPage(answer, superview() ? superview()->bounds() : bounds(),
                                        mCarInfoEdit_, carid_, isBusiness_);
  if (!page) return;
  auto check = checkView();
  // Hands the flow's starting screen on to the new page, since this form and the photo-check page
  // that knows it are about to go. Null is passed when there is no check page.
  screen_arguments::setDelegate(*page, "preView",
                                check ? check->preView() : std::shared_ptr<base::Object>());
  // The photo-check page with this form goes once the page is open.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(page, 1, 1);
}
