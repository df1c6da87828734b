// The filter screen's subscriptions (add, edit, cancel) and its filter history.

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/market/TQMultiFilterCell.h"
#include "app/market/TQMultiFilterHistory.h"
#include "app/market/TQMultiFilterView.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

// The server's answer when the conditions are already subscribed; its "id" is that subscription.
constexpr long long kAlreadySubscribed = 2049526;
constexpr int kToastSeconds = 2;

// The toast goes through the same shared toast view as the loading overlay, so showing an answer
// also replaces the "in progress" text.
void attentionToast(const std::string& text, bool success) {
  AMToastView::toastView()->showMessage(
      text, ui::Image::named(success ? AMToastView::kSuccessIconName : AMToastView::kErrorIconName),
      kToastSeconds);
}

// A message of the server's when there is one; otherwise the loading overlay must not stay.
void toastOrHide(const std::optional<std::string>& message, bool success) {
  if (message && !message->empty())
    attentionToast(*message, success);
  else
    AMToastView::toastView()->hide();
}

// The loading overlay's tap gives the request up.
std::function<void()> cancellingAttention(std::weak_ptr<APIHelper> request) {
  // The overlay's callback holds the request weakly, so a tap after the screen has dropped the
  // request only hides the overlay. The hide is needed here because answered() ignores a cancelled
  // request and leaves the overlay alone.
  return [request] {
    if (auto running = request.lock()) running->cancel();
    AMToastView::toastView()->hide();
  };
}

// The envelope of an answer, or none after a failure (told with `failureText`, else the error's
// own text) or an empty answer (the overlay goes).
std::optional<BaseModel> envelopeOf(const APIHelper& request,
                                    const std::optional<base::Error>& error,
                                    const char* failureText) {
  // The error is checked before the data, so nothing is parsed after a failure. Each path that
  // returns none has already replaced or hidden the overlay, and the callers can simply return.
  if (error) {
    attentionToast(failureText ? failureText : error->domain, false);
    return std::nullopt;
  }
  if (request.data().empty()) {
    AMToastView::toastView()->hide();
    return std::nullopt;
  }
  return BaseModel::initWithData(request.data());
}

long long idOf(const BaseModel& envelope) {
  return base::integerValue(base::member(envelope.result, "id"));
}

}  // namespace

void TQMultiFilterView::onClickSubscribeBtn() {
  // Style 3 edits the subscription in attentionID_, styles 2 and 5 add one on each tap, and the
  // remaining styles toggle between adding and cancelling by attentionAdded().
  if (style() == 3) return editAttentionAPI();
  if (style() == 2 || style() == 5) return addAttentionAPI();
  attentionAdded() ? deleteAttentionAPI() : addAttentionAPI();
}

std::shared_ptr<APIHelper> TQMultiFilterView::attentionRequest(const std::string& text,
                                                               bool blocking, bool cancellable,
                                                               Answer answer) {
  // Add, edit and delete share one request object, so at most one of them runs at a time. The
  // earlier one is cancelled before its finish block is replaced below.
  if (apiAttention_)
    apiAttention_->cancel();
  else
    apiAttention_ = APIHelper::create();
  // A request that is not cancellable passes no tap callback, so its overlay stays until an answer
  // comes.
  AMToastView::toastView(blocking)->showLoading(
      text, cancellable ? cancellingAttention(apiAttention_) : nullptr);
  attentionOverlay_ = true;
  // The screen owns the request, so its finish block holds the screen weakly; a strong reference
  // would make the two keep each other alive. An answer after the screen is gone is dropped.
  apiAttention_->setFinishBlock(
      [weak = weakSelf(), answer](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = weak.lock()) (screen.get()->*answer)(error);
      });
  return apiAttention_;
}

bool TQMultiFilterView::answered(const std::optional<base::Error>& error) {
  // After a cancel the overlay belongs to someone else: either the tap has hidden it, or a newer
  // request is showing its own text, which this late answer must not clear.
  if (error && error->code == RequestFailure::kCancelled) return false;
  attentionOverlay_ = false;
  return true;
}

void TQMultiFilterView::addAttentionAPI() {
  // The finish block is in place before the endpoint call gets the request, so the answer finds
  // its handler.
  auto request = attentionRequest("正在订阅...", false, true, &TQMultiFilterView::didAddAttention);
  // A subscription from the toggling or adding styles keeps a dealer type the user chose.
  const bool keepsDealerType = style() == 0 || style() == 2 || style() == 5;
  api::addAttentionWithAttentionParams(*request, conditionParams(!keepsDealerType), dictCarParams_,
                                       mArea_);
}

void TQMultiFilterView::didAddAttention(const std::optional<base::Error>& error) {
  if (!answered(error)) return;
  const auto answer = envelopeOf(*apiAttention_, error, kNetworkFailed);
  if (!answer) return;
  const BaseModel& envelope = *answer;
  if (envelope.returncode != 0) {
    toastOrHide(envelope.message, false);
    // "Already subscribed" is still told as a failure, but style 0 takes over the id of the
    // existing subscription, so that deleteAttentionAPI has the right one to send.
    if (envelope.returncode == kAlreadySubscribed && style() == 0) {
      attentionID_ = idOf(envelope);
      setSubscribed(true);
    }
    return;
  }
  // The delegate and the notification come before closeSelf(), so listeners hear of the new
  // subscription while the screen is still open. In styles 2 and 5 the close then reports the
  // conditions a second time, as a changed filter.
  if (auto listener = delegate(); listener && listener->respondsToDidAddAttention())
    listener->multiFilterViewDidAddAttention(*this, arrFilter_, mSelectedCar_, mArea_);
  base::NotificationCenter::defaultCenter().post(kRefreshAttentionNotification, this);
  if (style() == 2 || style() == 5) {
    closeSelf();
  } else {
    attentionID_ = idOf(envelope);
    setSubscribed(true);
  }
  // The envelope is a local copy, so its message can still be shown after closeSelf().
  toastOrHide(envelope.message, true);
}

void TQMultiFilterView::editAttentionAPI() {
  auto request =
      attentionRequest("正在编辑订阅...", false, false, &TQMultiFilterView::didEditAttention);
  // The opener must have set attentionID_ to the subscription being edited. Passing false keeps a
  // dealer type the user chose, whatever the style.
  api::editAttentionWithID(*request, attentionID_, conditionParams(false), dictCarParams_, mArea_);
}

void TQMultiFilterView::didEditAttention(const std::optional<base::Error>& error) {
  if (!answered(error)) return;
  const auto answer = envelopeOf(*apiAttention_, error, kNetworkFailed);
  if (!answer) return;
  const BaseModel& envelope = *answer;
  // Only a return code of 0 tells the delegate and closes; after any other code the screen stays
  // open with the edits in place, so the user can try again.
  const bool success = envelope.returncode == 0;
  if (success) {
    if (auto listener = delegate(); listener && listener->respondsToDidEditAttention())
      listener->multiFilterViewDidEditAttention(*this, arrFilter_, mSelectedCar_, mArea_,
                                                attentionID_);
    closeSelf();
  }
  toastOrHide(envelope.message, success);
}

void TQMultiFilterView::deleteAttentionAPI() {
  auto request =
      attentionRequest("正在取消订阅...", true, true, &TQMultiFilterView::didDeleteAttention);
  // Unlike adding and editing, this request runs under an overlay that blocks touches, though a
  // tap on the overlay still gives it up.
  api::deleteConcernCars(*request, attentionID_);
}

void TQMultiFilterView::didDeleteAttention(const std::optional<base::Error>& error) {
  if (!answered(error)) return;
  // Without a failure text of its own, a failed cancellation shows the error's domain string.
  const auto answer = envelopeOf(*apiAttention_, error, nullptr);
  if (!answer) return;
  const BaseModel& envelope = *answer;
  const bool success = envelope.returncode == 0;
  if (success && style() == 0) setSubscribed(false);
  const std::string message = envelope.message.value_or("");
  // The server's message wins; an empty or absent one falls back to a fixed text for the outcome,
  // so a toast replaces the overlay in either case.
  attentionToast(!message.empty() ? message : success ? "取消订阅成功" : "取消订阅失败", success);
}

// ---- Filter history ----

base::Json TQMultiFilterView::getDicFilters() const { return conditionParams(style() != 0); }

void TQMultiFilterView::cacheFilterHistory() {
  if (style() != 0) return;
  TQMultiFilterHistory::Conditions entry;
  auto append = [](std::string& text, const std::string& part) {
    text += (text.empty() ? "" : "，") + part;
  };
  // A tree of fewer groups than the history reads leaves the missing ones empty.
  const FilterItems none;
  // The entry's texts are built by position: the first group holds the rows, the second the
  // switches.
  const FilterItems& rows = arrFilter_.size() > 0 ? arrFilter_[0]->items : none;
  const FilterItems& switches = arrFilter_.size() > 1 ? arrFilter_[1]->items : none;
  for (size_t n = 0; n < rows.size(); ++n) {
    const TQFilterItemModel& row = *rows[n];
    const std::string text = TQMultiFilterCell::summaryOfItem(row);
    const bool unlimited = text == TQMultiFilterCell::kUnlimited;
    if (row.key == "brand") {
      if (!unlimited) entry.title += text;
    } else if (n >= 1 && n <= 3) {
      // Rows 1 to 3 make the subtitle, where the price, mileage and age rows are named even when
      // unlimited. With price and age unlimited and a mileage summary M between them, it reads
      // "价格不限，M，车龄不限". An unlimited row with another key adds nothing.
      if (!unlimited)
        append(entry.subTitle, text);
      else if (row.key == "priceregion")
        append(entry.subTitle, "价格不限");
      else if (row.key == "mileageregion")
        append(entry.subTitle, "里程不限");
      else if (row.key == "registeageregion")
        append(entry.subTitle, "车龄不限");
    } else if (!unlimited) {
      append(entry.tailTitle, text);
    }
  }
  for (const auto& row : switches) {
    // A switch that is on adds its title. One that is off adds nothing, except for the two keys
    // that conditionParams fills in when they are absent; these get a fixed text.
    if (row->selected == 1)
      append(entry.tailTitle, row->title.value_or(""));
    else if (row->key == "dealertype")
      append(entry.tailTitle, "在售车源");
    else if (row->key == "ispic")
      append(entry.tailTitle, "有图车源");
  }
  // Only style 0 gets this far, so these parameters keep the dealer type the user chose.
  entry.dictFilter = getDicFilters();
  if (!dictCarParams_.empty()) entry.dictCarParams = dictCarParams_;
  entry.attentionID = attentionID_;
  entry.mArea = mArea_;
  TQMultiFilterHistory::Restore restore;
  restore.mSelectedCar = mSelectedCar_;
  // An empty tree is left unset; restoring such an entry gives an empty list of groups.
  if (!arrFilter_.empty()) restore.arrFilter = arrFilter_;
  TQMultiFilterHistory::record(std::move(entry), restore);
}

void TQMultiFilterView::multiFilterHistoryListView(base::Object&, int row) {
  // A negative row would turn into a huge index in the size_t conversion below.
  if (row < 0) return;
  auto restored = TQMultiFilterHistory::takeEntry(size_t(row));
  if (!restored) return;
  // The groups are replaced before the car is set, so that the car goes into the restored tree and
  // not into the one being dropped.
  arrFilter_ = restored->arrFilter.value_or(FilterItems{});
  setCarModelRows(restored->mSelectedCar);
  if (tvFilter_) tvFilter_->reloadData();
  // Closing is what hands the restored conditions to the delegate.
  closeSelf();
}
