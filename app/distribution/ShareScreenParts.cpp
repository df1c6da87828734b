/*
 * Gives the share screens one way to read an answer and keeps a share's server record between two
 * requests. create stores the address and id from an accepted answer, and reportChannel sends that
 * id back with the channel, so a create has to succeed first. Each kind of request has its own
 * helper object, reused from call to call, so a report does not cancel a create.
 */
#include "app/distribution/ShareScreenParts.h"

#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/image.h"

namespace share_parts {

void toastError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName),
                                        kToastSeconds);
}

ui::Color background() { return ui::Color::fromRGB(236, 238, 240); }

std::shared_ptr<TQTopBar> makeTopBar(double width, const std::string& title) {
  auto bar = TQTopBar::create({0, 0, width, kTopBarHeight});
  bar->setLetfTitle("返回");
  bar->btnTitle()->setTitle(title, ui::ControlState::Normal);
  return bar;
}

std::optional<BaseModel> acceptedAnswer(const APIHelper& helper,
                                        const std::optional<base::Error>& error,
                                        const std::string& failureText, bool hideToast) {
  if (error) {
    // The transport error is judged before the body is looked at; a cancel leaves even the loading
    // toast alone.
    if (error->code != RequestFailure::kCancelled)
      toastError(failureText.empty() ? error->domain : failureText);
    return std::nullopt;
  }
  if (helper.data().empty()) {
    if (hideToast) AMToastView::toastView()->hide();
    return std::nullopt;
  }
  BaseModel envelope = BaseModel::initWithData(helper.data());
  // Code 0 is the one accepted value, whatever message comes with it.
  if (envelope.returncode == 0) return envelope;
  // A message replaces the toast on screen even when hideToast is false; the flag matters only for
  // a refusal without text.
  if (envelope.message && !envelope.message->empty())
    toastError(*envelope.message);
  else if (hideToast)
    AMToastView::toastView()->hide();
  return std::nullopt;
}

DealerShareRecord::DealerShareRecord() = default;

DealerShareRecord::~DealerShareRecord() {
  // The finish block of create holds a bare this, so its request must not outlive the record.
  if (apiShareUrl_) apiShareUrl_->cancel(false);
  if (apiUpdateShare_) apiUpdateShare_->cancel(false);
}

namespace {

// The request object of its kind: made on first use, else its running request cancelled.
APIHelper& reuse(std::shared_ptr<APIHelper>& helper) {
  // The old request is cancelled before the caller sets a new finish block on the same object.
  if (helper)
    helper->cancel(true);
  else
    helper = APIHelper::create();
  return *helper;
}

}  // namespace

void DealerShareRecord::create(long type, const std::string& title, const std::string& content,
                               const base::Json& carids, const std::string& loadingText,
                               std::function<void()> created) {
  AMToastView::toastView()->showLoading(loadingText, {});
  APIHelper& helper = reuse(apiShareUrl_);
  helper.setFinishBlock([this, created = std::move(created)](
                            const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
    auto envelope = acceptedAnswer(*helper, error, kNetworkFailed, true);
    if (!envelope) return;
    // Both values are stored before created runs, so the callback can read them. After a failure
    // they keep what the last accepted answer left.
    shareURL_ = base::stringValue(base::member(envelope->result, "shareurl"));
    shareID_ = base::member(envelope->result, "shareid");
    if (created) created();
  });
  api::addDealerShare(helper, type, title, content, carids);
}

void DealerShareRecord::reportChannel(unsigned channelType, std::function<void()> accepted) {
  APIHelper& helper = reuse(apiUpdateShare_);
  // Captures no this, only the caller's callback, and an empty one is allowed.
  helper.setFinishBlock([accepted = std::move(accepted)](const APIHelper::Ptr& helper,
                                                         const std::optional<base::Error>& error) {
    // A failed report goes unnoticed.
    if (error || helper->data().empty()) return;
    if (BaseModel::initWithData(helper->data()).returncode == 0 && accepted) accepted();
  });
  api::updateDealerShareWithShareid(helper, shareID_, channelType);
}

}  // namespace share_parts
